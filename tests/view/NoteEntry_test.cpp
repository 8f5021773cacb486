// Keyboard note entry: keys to notation code, whole-note cursor moves and deletion.

#include "view/NoteEntry.h"

#include <gtest/gtest.h>

using namespace kantorel::view;

namespace {

// Drives the entry the way the editor widget does: every key is pressed and released.
struct Typist {
    // The text, cursor and anchor that applyKey and applyEdit change in place.
    EditorText editor;
    // Tests that leave this default still get duration 8, and the status-line test shows that the
    // default state names the MidPitch band.
    NoteEntryState state;
    // Tests switch noteMode, editorPastRightEdge and metre here to reach the other branches of
    // applyKey.
    KeyContext context;

    // The fifth argument of applyKey tells a press (false) from a release (true).
    KeyResult press(int key, Qt::KeyboardModifiers mods = {})
    {
        return applyKey(editor, state, key, mods, false, context);
    }
    KeyResult release(int key, Qt::KeyboardModifiers mods = {})
    {
        return applyKey(editor, state, key, mods, true, context);
    }
    // A key stroke; a key the entry does not handle types its character, as the box would.
    void tap(int key, Qt::KeyboardModifiers mods = {})
    {
        // Any unhandled press of a printable ASCII key without Ctrl or Alt is typed over the
        // selection. Qt reports letter keys as upper-case codes, so the character is lowered
        // unless Shift is held. The release is always sent afterwards, because translated keys act
        // on release.
        const KeyResult down = press(key, mods);
        if (!down.handled && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde
            && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            QChar c(key);
            applyEdit(editor, {editor.selectionStart(), editor.selectionEnd(),
                               QString(mods & Qt::ShiftModifier ? c : c.toLower())});
        }
        release(key, mods);
    }
    // Each key is tapped without modifiers, so shifted or Ctrl strokes need tap.
    void taps(std::initializer_list<int> keys)
    {
        for (int k : keys)
            tap(k);
    }
};

// A plain state in the NumberKeys style, with flats off, unless the caller asks otherwise.
NoteEntryState entryState(int octaveBase, int duration, bool flat = false,
                          KeyboardStyle style = KeyboardStyle::NumberKeys)
{
    NoteEntryState s;
    s.octaveBase = octaveBase;
    s.duration = duration;
    s.flatMode = flat;
    s.style = style;
    return s;
}

EditorText at(const QString& text, int cursor, int anchor = -1)
{
    // A negative anchor means no selection: the anchor is put on the cursor.
    return EditorText{text, cursor, anchor < 0 ? cursor : anchor};
}

} // namespace

// Every case uses octave base 59, so each expected string depends only on pitch, duration and flat
// mode. Pitches below 36 or above 99 (35, 100 and 0 here) give an empty string, which marks a
// pitch that cannot be written.
TEST(NoteEntryPitch, CharactersOfEveryBandDurationAndSpecialNumber)
{
    struct Case {
        int pitch;
        int duration;
        bool flat;
        const char16_t* expected;
    } cases[] = {
        {60, 8, false, u"1"},     {60, 4, false, u"z1"},     {71, 1, false, u"c7"},
        {68, 4, false, u"B<z5"},  {66, 4, true, u"B>z5"},    // a semitone: carried letter, accidental first
        {61, 8, true, u">2"},     {70, 8, true, u">7"},      // flats spell the degree above
        {72, 8, false, u"81"},    {84, 2, false, u"9x1"},    {85, 4, true, u"B>9z2"},
        {52, 8, false, u"*3"},    {48, 4, false, u"v1"},     {49, 2, false, u"N<b1"}, {59, 1, false, u"n7"},
        {36, 8, false, u"(1"},    {37, 4, false, u"B<m1"},   {43, 2, false, u",5"},  {47, 1, false, u".7"},
        {95, 8, false, u"97"},
        {96, 8, false, u"0"},     {96, 4, false, u"z0"},     {97, 2, false, u"xo"},   {98, 1, false, u"cl"},
        {99, 4, false, u"z\u03A3"},
        {35, 8, false, u""},      {100, 8, false, u""},      {0, 8, false, u""},
    };
    // The streamed text names the failing pitch, its duration and flat mode.
    for (const Case& c : cases) {
        EXPECT_EQ(charactersForPitch(c.pitch, entryState(59, c.duration, c.flat)), QString::fromUtf16(c.expected))
            << c.pitch << " duration " << c.duration << (c.flat ? " flat" : "");
    }
}

TEST(NoteEntryPitch, InsertReplacesTheSelectionButTheHiddenMarkFollowsIt)
{
    const NoteEntryState eighth = entryState(59, 4);
    // The selected range 2..4 is replaced, and the reported edit is that range with the inserted
    // text. The cursor then ends after the insertion, at 2 + 2 = 4, with no selection left.
    EditorText e = at(u"1 2 3"_qs, 4, 2); // "2 " selected, cursor after it
    const auto edit = insertPitch(e, 60, eighth);
    ASSERT_TRUE(edit);
    EXPECT_EQ(*edit, (TextEdit{2, 4, u"z1"_qs}));
    EXPECT_EQ(e.text, u"1 z13"_qs);
    EXPECT_EQ(e.cursor, 4);
    EXPECT_EQ(e.anchor, 4);

    // With HiddenMarkPitch the selected "2" is kept and the text goes in after the selection's end
    // at 3, so the cursor lands at 3 + 2 = 5.
    e = at(u"1 2 3"_qs, 2, 3); // "2" selected
    ASSERT_TRUE(insertPitch(e, HiddenMarkPitch, eighth));
    EXPECT_EQ(e.text, u"1 2z\u03A3 3"_qs);
    EXPECT_EQ(e.cursor, 5);

    e = at(u"12"_qs, 1);
    // An out-of-range pitch gives no edit and leaves the text as it was.
    EXPECT_FALSE(insertPitch(e, 120, eighth));
    EXPECT_EQ(e.text, u"12"_qs);
}

// In each case the press alone is consumed and changes nothing, and the release inserts the code.
// Rows with an empty result are keys that are consumed but insert nothing, such as Ctrl at the top
// or bottom of the range. With Ctrl, flat mode changes what is written for the same key.
TEST(NoteEntryKeys, TranslatedKeysAreConsumedWhenPressedAndTypedWhenReleased)
{
    struct Case {
        NoteEntryState state;
        int key;
        Qt::KeyboardModifiers mods;
        const char16_t* expected;
    } cases[] = {
        {entryState(59, 4), Qt::Key_1, {}, u"z1"},
        {entryState(59, 4), Qt::Key_5, Qt::ControlModifier, u"B<z5"},
        {entryState(59, 4, true), Qt::Key_5, Qt::ControlModifier, u"B>z5"},
        {entryState(71, 8), Qt::Key_1, {}, u"81"},
        {entryState(47, 8), Qt::Key_3, {}, u"*3"},
        {entryState(47, 8), Qt::Key_3, Qt::KeypadModifier, u"*3"},   // the number pad too
        {entryState(35, 2), Qt::Key_7, {}, u",7"},
        {entryState(83, 8), Qt::Key_7, {}, u"97"},
        {entryState(83, 8), Qt::Key_7, Qt::ControlModifier, u""},    // no semitone above the top note
        {entryState(35, 8, true), Qt::Key_1, Qt::ControlModifier, u""}, // nor below the lowest
        {entryState(59, 4), Qt::Key_0, {}, u"z0"},
        {entryState(59, 8), Qt::Key_8, {}, u"o"},
        {entryState(59, 2), Qt::Key_9, {}, u"xl"},
        {entryState(59, 8), Qt::Key_ParenLeft, Qt::ShiftModifier, u"\u03A3"}, // Shift+"9"
        {entryState(59, 8), Qt::Key_PageUp, {}, u"\u03A3"},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_Z, {}, u"*1"},
        {entryState(59, 4, false, KeyboardStyle::Keyboard), Qt::Key_S, {}, u"B<v1"},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_Q, {}, u"1"},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_Period, {}, u"87"},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_BracketLeft, {}, u"84"},
        {entryState(59, 4, false, KeyboardStyle::Keyboard), Qt::Key_A, {}, u"z0"},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_Z, Qt::ShiftModifier, u""},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_Q, Qt::ShiftModifier, u""},
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_1, {}, u""}, // not a piano key
        {entryState(59, 8, false, KeyboardStyle::Keyboard), Qt::Key_3, Qt::KeypadModifier, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString() + " key " + std::to_string(c.key));
        // Aggregate order is editor, then state, with the context left at its defaults.
        Typist t{at(u""_qs, 0), c.state};
        const KeyResult down = t.press(c.key, c.mods);
        EXPECT_TRUE(down.handled); // the key's own character never reaches the text
        EXPECT_FALSE(down.edit);
        EXPECT_TRUE(t.editor.text.isEmpty());
        const KeyResult up = t.release(c.key, c.mods);
        EXPECT_TRUE(up.handled);
        EXPECT_EQ(t.editor.text, QString::fromUtf16(c.expected));
        // An edit is reported exactly when something was typed, so the rows with an empty result
        // also check that no empty edit comes back.
        EXPECT_EQ(up.edit.has_value(), !t.editor.text.isEmpty());
        // Text is typed at the cursor, and the cursor ends after it.
        EXPECT_EQ(t.editor.cursor, t.editor.text.size());
    }
}

TEST(NoteEntryKeys, SignKeysOfEveryStyle)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int duration;
        const char16_t* expected;
    } cases[] = {
        {Qt::Key_Space, Qt::ShiftModifier, 4, u"1BL"},
        {Qt::Key_Space, Qt::ShiftModifier, 8, u"1L"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 2, u"1N;"},
        {Qt::Key_Apostrophe, {}, 1, u"1M;"},
        {Qt::Key_Minus, Qt::KeypadModifier, 4, u"1:"},
        {Qt::Key_Semicolon, {}, 4, u"1:"},
        {Qt::Key_Slash, Qt::KeypadModifier, 4, u"1/ "},
        {Qt::Key_Slash, {}, 4, u"1/ "},
        {Qt::Key_Plus, Qt::ShiftModifier, 4, u"1\u03B1"}, // Shift+"="
        {Qt::Key_BracketLeft, {}, 4, u"1q"},
        {Qt::Key_BracketRight, {}, 4, u"1w"},
    };
    // The same sign keys work in all three styles, FreeInput included, even though that style
    // leaves note keys to the box.
    for (KeyboardStyle style : {KeyboardStyle::NumberKeys, KeyboardStyle::Keyboard, KeyboardStyle::FreeInput}) {
        for (const Case& c : cases) {
            // Only plain "[" and "]" in the Keyboard style are skipped, because there they enter
            // notes; their keypad or shifted forms would still be tested.
            const bool pianoKey = style == KeyboardStyle::Keyboard && c.mods == Qt::NoModifier
                                  && (c.key == Qt::Key_BracketLeft || c.key == Qt::Key_BracketRight);
            if (pianoKey)
                continue; // "[" and "]" are keys of the piano there
            SCOPED_TRACE(keyboardStyleKey(style).toStdString() + " " + QString::fromUtf16(c.expected).toStdString());
            // Each case starts from "1" with the cursor after it, which is why every expected
            // string begins with "1". Only the duration varies, and it changes what Shift+Space or
            // the apostrophe inserts.
            Typist t{at(u"1"_qs, 1), entryState(59, c.duration, false, style)};
            // Signs follow the rule for notes: nothing changes on press, and the text changes only
            // on release.
            EXPECT_TRUE(t.press(c.key, c.mods).handled);
            EXPECT_EQ(t.editor.text, u"1"_qs);
            EXPECT_TRUE(t.release(c.key, c.mods).handled);
            EXPECT_EQ(t.editor.text, QString::fromUtf16(c.expected));
        }
    }
    // With Shift, "[" opens a chord on the piano map as well.
    Typist t{at(u""_qs, 0), entryState(59, 8, false, KeyboardStyle::Keyboard)};
    // Shift with this key gives the same "q" that plain "[" gives in the other styles.
    t.tap(Qt::Key_BraceLeft, Qt::ShiftModifier);
    EXPECT_EQ(t.editor.text, u"q"_qs);
}

TEST(NoteEntryKeys, FunctionAndOctaveKeysChangeTheStateOnly)
{
    Typist t{at(u"1"_qs, 1)};
    // The durations are applied in the order F2, F3, F4, F1, so each step changes the state: 8, 4,
    // 2, 1 and back to 8.
    const std::pair<int, int> durations[] = {{Qt::Key_F2, 4}, {Qt::Key_F3, 2}, {Qt::Key_F4, 1}, {Qt::Key_F1, 8}};
    for (auto [key, duration] : durations) {
        EXPECT_TRUE(t.press(key).handled);
        const KeyResult up = t.release(key);
        // stateChanged comes from the release, matching the rule that translated keys act on
        // release.
        EXPECT_TRUE(up.stateChanged);
        EXPECT_EQ(t.state.duration, duration);
    }
    // Q to T set bases 12 apart, from 35 up to 83.
    const std::pair<int, int> octaves[] = {
        {Qt::Key_Q, 35}, {Qt::Key_W, 47}, {Qt::Key_E, 59}, {Qt::Key_R, 71}, {Qt::Key_T, 83}};
    for (auto [key, base] : octaves) {
        t.tap(key);
        EXPECT_EQ(t.state.octaveBase, base);
    }
    // Function and octave keys leave the text untouched.
    EXPECT_EQ(t.editor.text, u"1"_qs);

    // Ctrl+Q, W, E, R stay menu shortcuts; the octave is left alone.
    EXPECT_FALSE(t.press(Qt::Key_Q, Qt::ControlModifier).handled);
    EXPECT_FALSE(t.release(Qt::Key_Q, Qt::ControlModifier).handled);
    // 83 is the base set by the last octave key, T, so Ctrl+Q changed nothing.
    EXPECT_EQ(t.state.octaveBase, 83);

    // The piano map has no octave keys: Q is a note there.
    t.state.style = KeyboardStyle::Keyboard;
    t.tap(Qt::Key_W);
    EXPECT_EQ(t.state.octaveBase, 83);
    // W inserts "2" here, while the octave base stays at 83.
    EXPECT_EQ(t.editor.text, u"12"_qs);
}

TEST(NoteEntryKeys, KeysLeftToTheBox)
{
    // Free input types keys as they are, input method included.
    Typist free{at(u""_qs, 0), entryState(59, 4, false, KeyboardStyle::FreeInput)};
    for (int key : {int(Qt::Key_1), int(Qt::Key_A), int(Qt::Key_Q)}) {
        // Unhandled presses let the box type the key itself, so the octave and duration stay
        // unchanged.
        EXPECT_FALSE(free.press(key).handled);
        EXPECT_FALSE(free.release(key).handled);
    }
    EXPECT_EQ(free.state.octaveBase, 59);
    EXPECT_EQ(free.state.duration, 4);
    EXPECT_TRUE(free.state.inputMethodAllowed());
    // A default state is not free input, so it forbids the input method.
    EXPECT_FALSE(NoteEntryState{}.inputMethodAllowed());

    // Editing shortcuts, Up and Down, and plain spaces reach the box in every style.
    for (KeyboardStyle style : {KeyboardStyle::NumberKeys, KeyboardStyle::Keyboard}) {
        Typist t{at(u"12"_qs, 1), entryState(59, 8, false, style)};
        // Plain Space is left to the box, while Shift+Space inserts a sign in the earlier test.
        for (auto [key, mods] : {std::pair{int(Qt::Key_C), Qt::KeyboardModifiers(Qt::ControlModifier)},
                                 std::pair{int(Qt::Key_Z), Qt::KeyboardModifiers(Qt::ControlModifier)},
                                 std::pair{int(Qt::Key_Up), Qt::KeyboardModifiers()},
                                 std::pair{int(Qt::Key_Space), Qt::KeyboardModifiers()}}) {
            EXPECT_FALSE(t.press(key, mods).handled) << key;
            EXPECT_FALSE(t.release(key, mods).handled) << key;
        }
        EXPECT_EQ(t.editor.text, u"12"_qs);
    }

    // In Word mode nothing is translated.
    Typist word{at(u""_qs, 0)};
    // Turning note mode off disables all translation, Backspace's note-wise deletion included.
    word.context.noteMode = false;
    EXPECT_FALSE(word.press(Qt::Key_1).handled);
    EXPECT_FALSE(word.release(Qt::Key_1).handled);
    EXPECT_FALSE(word.press(Qt::Key_Backspace).handled);
    EXPECT_TRUE(word.editor.text.isEmpty());
}

TEST(NoteEntryKeys, ReleasesDoNothingWhileTheEditorReachesPastTheCanvas)
{
    Typist t{at(u""_qs, 0)};
    t.context.editorPastRightEdge = true;
    // Because tap types the character of any unhandled press, the empty text also shows that the
    // press of 1 is still consumed; only the releases do nothing.
    t.tap(Qt::Key_1);
    t.tap(Qt::Key_F2);
    EXPECT_TRUE(t.editor.text.isEmpty());
    // F2 would set duration 4, so the default 8 shows that its release was ignored.
    EXPECT_EQ(t.state.duration, 8);
}

TEST(NoteEntryKeys, LettersWithoutANoteAskForTheUsersShortcut)
{
    Typist t{at(u""_qs, 0)};
    EXPECT_TRUE(t.press(Qt::Key_A).handled);
    // A plain letter with no note meaning is handed back as a shortcut on release. Shifted
    // letters, octave keys, and letters in the Keyboard style return 0. These releases are sent
    // without their presses, and the text stays empty.
    EXPECT_EQ(t.release(Qt::Key_A).shortcutKey, int(Qt::Key_A));
    EXPECT_EQ(t.release(Qt::Key_A, Qt::ShiftModifier).shortcutKey, 0);
    EXPECT_EQ(t.release(Qt::Key_Q).shortcutKey, 0); // an octave key
    t.state.style = KeyboardStyle::Keyboard;
    EXPECT_EQ(t.release(Qt::Key_K).shortcutKey, 0);
    EXPECT_TRUE(t.editor.text.isEmpty());
}

TEST(NoteEntryKeys, CtrlEnterStores)
{
    Typist t{at(u"1"_qs, 1)};
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        // Return and the keypad's Enter both ask to store when Ctrl is held, and they do so on
        // press.
        const KeyResult r = t.press(key, Qt::ControlModifier);
        EXPECT_TRUE(r.handled);
        EXPECT_TRUE(r.store);
    }
    // Without Ctrl, Return does not request storing.
    EXPECT_FALSE(t.press(Qt::Key_Return).store);
}

// A two-bar melody typed key by key gives the same code in both translating styles.
TEST(NoteEntryKeys, AMelodyTypedWithNumberKeysAndOnThePianoMap)
{
    // The eighths ending the first bar's fourth beat and the third beat of the
    // second bar are followed by the group separation.
    const QString expected = u"123z4B<z4 / 81*5;v6 :/ "_qs;

    // A default Typist starts at base 59 with duration 8. F2 then switches to the shorter
    // duration, and R or W move the octave before single notes.
    Typist numbers;
    numbers.taps({Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_F2, Qt::Key_4});
    numbers.tap(Qt::Key_4, Qt::ControlModifier);
    numbers.taps({Qt::Key_Slash, Qt::Key_F1, Qt::Key_R, Qt::Key_1, Qt::Key_W, Qt::Key_5, Qt::Key_Apostrophe,
                  Qt::Key_F2, Qt::Key_6, Qt::Key_Semicolon, Qt::Key_Slash});
    EXPECT_EQ(numbers.editor.text, expected);

    Typist piano{at(u""_qs, 0), entryState(59, 8, false, KeyboardStyle::Keyboard)};
    piano.taps({Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_F2, Qt::Key_R, Qt::Key_5, Qt::Key_Slash, Qt::Key_F1,
                Qt::Key_I, Qt::Key_B, Qt::Key_Apostrophe, Qt::Key_F2, Qt::Key_N, Qt::Key_Semicolon, Qt::Key_Slash});
    EXPECT_EQ(piano.editor.text, expected);
    EXPECT_EQ(piano.editor.cursor, expected.size());
}

TEST(NoteBoundaries, PreviousAndNext)
{
    struct Case {
        const char16_t* text;
        int position;
        int previous;
        int next;
    } cases[] = {
        {u"8z1v2", 3, 0, 5},   // marks belong to the note after them
        {u"8z1v2", 5, 3, 5},
        {u"8z1v2", 1, 0, 3},
        {u"1 2", 3, 2, 3},     // a space is a position of its own
        {u"1\r\nz2", 3, 1, 5}, // CR LF is one break: no stop between CR and LF
        {u"1\r\nz2", 2, 1, 3},
        {u"1\nz2", 2, 1, 4},
        {u"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(previousBoundary(text, c.position), c.previous) << text.toStdString() << " @" << c.position;
        EXPECT_EQ(nextBoundary(text, c.position), c.next) << text.toStdString() << " @" << c.position;
    }
}

TEST(NoteBoundaries, ArrowKeysMoveByNotesAndShiftExtends)
{
    // The units of "1z2<8c3" are "1", "z2", "<" and "8c3", which gives the stops 1, 3, 4 and 7.
    Typist t{at(u"1z2<8c3"_qs, 0)};
    std::vector<int> stops;
    for (int i = 0; i < 4; ++i) {
        // Arrow keys act on press, unlike note keys. A plain Right also collapses the selection,
        // so the anchor follows the cursor to 7.
        EXPECT_TRUE(t.press(Qt::Key_Right).handled);
        stops.push_back(t.editor.cursor);
    }
    EXPECT_EQ(stops, (std::vector<int>{1, 3, 4, 7}));
    EXPECT_EQ(t.editor.anchor, 7);
    // Shift moves only the cursor, keeping the anchor at 7.
    t.press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(t.editor.cursor, 4);
    EXPECT_EQ(t.editor.anchor, 7);
    // A plain Left goes from 4 to the previous stop, 3, drops the selection, and reports
    // cursorMoved.
    const KeyResult r = t.press(Qt::Key_Left);
    EXPECT_TRUE(r.cursorMoved);
    EXPECT_EQ(t.editor.cursor, 3);
    EXPECT_EQ(t.editor.anchor, 3);
}

TEST(NoteBoundaries, BackspaceAndDeleteTakeWholeNotes)
{
    struct Case {
        const char16_t* text;
        int cursor;
        int anchor;
        int key;
        Qt::KeyboardModifiers mods;
        const char16_t* expected; // null: the key is left to the box
    } cases[] = {
        {u"1 8z1", 5, 5, Qt::Key_Backspace, {}, u"1 "},          // the marks go with the note
        {u"z1z2", 4, 4, Qt::Key_Plus, Qt::KeypadModifier, u"z1"},
        {u"1\r\nz2", 3, 3, Qt::Key_Backspace, {}, u"1z2"},       // a line break goes whole
        {u"z1z2", 3, 4, Qt::Key_Backspace, {}, u"z1"},           // a one-character selection
        {u"z1z2", 0, 0, Qt::Key_Backspace, {}, nullptr},          // at the start
        {u"z1z2", 1, 4, Qt::Key_Backspace, {}, nullptr},          // a longer selection
        {u"z1z2", 1, 4, Qt::Key_Plus, Qt::KeypadModifier, u"z1z2"}, // consumed, nothing deleted
    };
    for (const Case& c : cases) {
        Typist t{at(QString::fromUtf16(c.text), c.cursor, c.anchor)};
        const KeyResult r = t.press(c.key, c.mods);
        EXPECT_EQ(r.handled, c.expected != nullptr) << QString::fromUtf16(c.text).toStdString();
        if (c.expected)
            EXPECT_EQ(t.editor.text, QString::fromUtf16(c.expected));
    }

    // Unlike Backspace, Delete changes nothing on press and deletes on release.
    const Case deletes[] = {
        {u"z1z2", 0, 0, Qt::Key_Delete, {}, u"z2"},
        {u"z1<8z2", 2, 2, Qt::Key_Delete, {}, u"z18z2"}, // "<" is a position of its own
        {u"z1 2", 2, 2, Qt::Key_Delete, {}, u"z12"},
        {u"1\r\n2", 1, 1, Qt::Key_Delete, {}, u"12"},
        {u"1zz\r\n2", 1, 1, Qt::Key_Delete, {}, u"1\r\n2"},   // the search stops at the line's end
        {u"z1z2", 4, 4, Qt::Key_Delete, {}, u"z1z2"},
        {u"z1z2", 1, 3, Qt::Key_Delete, {}, u"z2"},          // a selection goes as it is
    };
    for (const Case& c : deletes) {
        Typist t{at(QString::fromUtf16(c.text), c.cursor, c.anchor)};
        EXPECT_TRUE(t.press(c.key).handled);
        EXPECT_EQ(t.editor.text, QString::fromUtf16(c.text)); // acts on release
        EXPECT_TRUE(t.release(c.key).handled);
        EXPECT_EQ(t.editor.text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(NoteBoundaries, MouseClicksAndSelectionsSnapToWholeNotes)
{
    struct Case {
        int cursor, anchor;
        int cursorAfter, anchorAfter;
    } cases[] = {
        {3, 3, 2, 2}, // "1 8|z2": back to the start of the note
        {5, 5, 5, 5}, // already at a boundary
        {4, 3, 5, 2}, // dragged forward: both ends widen to whole notes
        {4, 7, 2, 9}, // dragged backward: the cursor moves back, the anchor on
    };
    for (const Case& c : cases) {
        EditorText e = at(u"1 8z2 8z3"_qs, c.cursor, c.anchor);
        const bool moved = snapMouseSelection(e);
        EXPECT_EQ(e.cursor, c.cursorAfter) << c.cursor << "," << c.anchor;
        EXPECT_EQ(e.anchor, c.anchorAfter) << c.cursor << "," << c.anchor;
        // snapMouseSelection returns true only when either end moved.
        EXPECT_EQ(moved, c.cursor != c.cursorAfter || c.anchor != c.anchorAfter);
    }
}

TEST(NoteEntryDisplay, StatusLineCaptionAndStyles)
{
    // The translator wraps each key in angle brackets, so the expected strings show which key each
    // field of the status line used.
    const Translate brackets = [](const QString& key) { return u'<' + key + u'>'; };
    NoteEntryState s = entryState(47, 2, true);
    EXPECT_EQ(statusLine(s, u"C:/music/a.krm"_qs, true, brackets),
              u"<Status>|16<Note>|<LowPitch>|<RdcSemitone>|C:/music/a.krm|<KeyboardOK>"_qs);
    EXPECT_EQ(statusLine(NoteEntryState{}, QString(), false, brackets),
              u"<Status>|4<Note>|<MidPitch>|<InsSemitone>|<UnSaveDoc>|<NoKeyboard>"_qs);
    EXPECT_EQ(windowCaption(u"a.krm"_qs, u"Kantorel"_qs, brackets), u"a.krm - Kantorel"_qs);
    // With no file name the caption uses the translated UnSaveDoc key in its place.
    EXPECT_EQ(windowCaption(QString(), u"Kantorel"_qs, brackets), u"<UnSaveDoc> - Kantorel"_qs);

    const std::pair<int, const char*> octaves[] = {
        {35, "DLowPitch"}, {47, "LowPitch"}, {59, "MidPitch"}, {71, "HighPitch"}, {83, "DHighPitch"}};
    for (auto [base, key] : octaves)
        EXPECT_EQ(octaveKey(base), QString::fromLatin1(key));
    // Together with the status lines, durations 1, 2 and 8 show as 32, 16 and 4.
    EXPECT_EQ(durationName(1), u"32"_qs);

    EXPECT_EQ(keyboardStyleKeys(), (QStringList{u"NumberKeys"_qs, u"Keyboard"_qs, u"FreeInput"_qs}));
    KeyboardStyle style = KeyboardStyle::NumberKeys;
    QStringList seen;
    // Four steps from NumberKeys pass through all three styles and wrap back to Keyboard.
    for (int i = 0; i < 4; ++i) {
        style = nextKeyboardStyle(style);
        seen << keyboardStyleKey(style);
    }
    EXPECT_EQ(seen, (QStringList{u"Keyboard"_qs, u"FreeInput"_qs, u"NumberKeys"_qs, u"Keyboard"_qs}));
}

TEST(NoteEntryDisplay, NoteWindowReplacesTheCharacterBeforeTheCursor)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char16_t* expected;
    } cases[] = {
        {Qt::Key_5, {}, u"z5 2"},
        {Qt::Key_8, {}, u"zo 2"},
        {Qt::Key_9, {}, u"zl 2"},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, u"z\u03A3 2"},
    };
    for (const Case& c : cases) {
        // With the cursor at 2 in "z1 2", the character before it is "1". Each case replaces only
        // that character with the key's code and leaves the cursor at 2.
        EditorText e = at(u"z1 2"_qs, 2);
        EXPECT_EQ(characterBeforeCursor(e), u"1"_qs);
        ASSERT_TRUE(replaceCharacterBeforeCursor(e, c.key, c.mods));
        EXPECT_EQ(e.text, QString::fromUtf16(c.expected));
        EXPECT_EQ(e.cursor, 2);
    }
    EditorText start = at(u"1"_qs, 0);
    // At position 0 there is no character to replace, so the call fails and the reported character
    // is empty.
    EXPECT_FALSE(replaceCharacterBeforeCursor(start, Qt::Key_5, {}));
    EXPECT_TRUE(characterBeforeCursor(start).isEmpty());
    EditorText letter = at(u"1"_qs, 1);
    // A letter with no note meaning replaces nothing and leaves the text as it was.
    EXPECT_FALSE(replaceCharacterBeforeCursor(letter, Qt::Key_A, {}));
    EXPECT_EQ(letter.text, u"1"_qs);
}

TEST(NoteEntryBeats, BeamedNotesAreGroupedByTheBeatsOfTheMetreAsTyped)
{
    struct Case {
        const char* name;
        KeyboardStyle style;
        Metre score;
        QString before; // already in the editor, the cursor at its end
        // A nonzero first member is tapped as a duration key before the second.
        std::vector<std::pair<int, int>> keys; // (duration key F1..F4 or 0, key)
        const char16_t* expected;
    };
    const int F2 = Qt::Key_F2, F3 = Qt::Key_F3, F1 = Qt::Key_F1;
    const std::vector<Case> cases = {
        {"eighths in 4/4: a group per beat",
         KeyboardStyle::NumberKeys, {4, 4}, {},
         {{F2, Qt::Key_5}, {0, Qt::Key_5}, {0, Qt::Key_4}, {0, Qt::Key_4}},
         u"z5z5 z4z4 "},
        {"a dotted eighth and a sixteenth make one beat",
         KeyboardStyle::NumberKeys, {2, 4}, {},
         {{F2, Qt::Key_1}, {0, Qt::Key_Apostrophe}, {F3, Qt::Key_2}, {F2, Qt::Key_3}, {0, Qt::Key_3}},
         u"z1B;x2 z3z3 "},
        {"quarters stand alone and are not followed by a space",
         KeyboardStyle::NumberKeys, {4, 4}, {},
         {{F1, Qt::Key_1}, {0, Qt::Key_2}},
         u"12"},
        {"6/8 sings in dotted quarters",
         KeyboardStyle::NumberKeys, {6, 8}, {},
         {{F2, Qt::Key_1}, {0, Qt::Key_2}, {0, Qt::Key_3}, {0, Qt::Key_4}},
         u"z1z2z3 z4"},
        {"counted from the bar line",
         KeyboardStyle::NumberKeys, {4, 4}, QStringLiteral("1 z2 / "),
         {{F2, Qt::Key_5}, {0, Qt::Key_6}},
         u"1 z2 / z5z6 "},
        {"a time-signature mark in the text wins over the score's metre",
         KeyboardStyle::NumberKeys, {4, 4}, QStringLiteral("\u039D\u0394"), // 6/8
         {{F2, Qt::Key_1}, {0, Qt::Key_2}, {0, Qt::Key_3}},
         u"\u039D\u0394z1z2z3 "},
        {"the piano keyboard style groups too",
         KeyboardStyle::Keyboard, {4, 4}, {},
         {{F2, Qt::Key_Q}, {0, Qt::Key_W}},
         u"z1z2 "},
        {"a space the user typed stays as typed",
         KeyboardStyle::NumberKeys, {4, 4}, QStringLiteral("z1 "),
         {{F2, Qt::Key_2}},
         u"z1 z2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Typist t;
        t.state = entryState(59, 8, false, c.style);
        t.context.metre = c.score;
        // The cursor is put at the end of the existing text, so beats are counted through it up to
        // the cursor.
        t.editor = at(c.before, int(c.before.size()));
        for (const auto& [duration, key] : c.keys) {
            if (duration)
                t.tap(duration);
            t.tap(key);
        }
        EXPECT_EQ(t.editor.text, QString::fromUtf16(c.expected));
        EXPECT_EQ(t.editor.cursor, t.editor.text.size());
    }

    // Free input types exactly what is pressed.
    Typist free;
    free.state = entryState(59, 4, false, KeyboardStyle::FreeInput);
    free.taps({Qt::Key_Z, Qt::Key_5, Qt::Key_Z, Qt::Key_5});
    EXPECT_EQ(free.editor.text, u"z5z5"_qs);
}
