/*
 * Turns the key presses and releases of the note editor into edits of its notation text. An entry
 * state (keyboard style, duration, octave, sharp or flat) decides what each key writes. applyKey
 * is the entry point: it normalises shifted symbols, and keyPressed stores, deletes back and moves
 * by notes at once, consuming every key that entry will act on. keyReleased then types signs,
 * writes notes through pitchForKey and charactersForPitch, or changes the state. Text changes go
 * through applyEdit, which also places the cursor, and cursor moves snap to note boundaries.
 */
#include "view/NoteEntry.h"

#include "notation/code/NotationCode.h"

#include <array>

namespace kantorel::view {

using notation::NoteLevelSet;

namespace {

// This order is the cycle of nextKeyboardStyle and the order of keyboardStyleKeys.
constexpr std::array<KeyboardStyle, 3> AllStyles = {KeyboardStyle::NumberKeys, KeyboardStyle::Keyboard,
                                                    KeyboardStyle::FreeInput};

// Index of a duration in the columns of the duration-mark table: quarter, eighth,
// sixteenth, thirty-second. Any other value is taken as a quarter.
int durationColumn(int duration)
{
    // The values 8, 4, 2 and 1 are those F1 to F4 set in keyReleased; 8 falls to the default,
    // column 0.
    switch (duration) {
    case 4: return 1;
    case 2: return 2;
    case 1: return 3;
    default: return 0;
    }
}

// Duration marks by octave band (two low, one low, the middle and high bands).
QString durationMark(int band, int duration)
{
    static const std::array<std::array<const char16_t*, 4>, 3> marks = {{
        {u"(", u"m", u",", u"."},
        {u"*", u"v", u"b", u"n"},
        {u"", u"z", u"x", u"c"},
    }};
    // Bands 2 and above share the last row through std::min. Its quarter entry is empty, so a
    // middle-band quarter carries no mark. Example: band 0 with duration 2 gives ",".
    return QString::fromUtf16(marks[std::min(band, 2)][durationColumn(duration)]);
}

bool isLineBreakAt(const QString& text, int i)
{
    return i >= 0 && i < text.size() && (text[i] == u'\r' || text[i] == u'\n');
}

bool isNoteLevel(QChar c)
{
    return NoteLevelSet.contains(c);
}

// The key a shifted symbol of the main keyboard is typed with (US layout), so that
// Shift+"9" reads as "9" held with Shift whichever symbol the layout reports.
int unshiftedKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys and unshifted keys keep their code, so the number pad's "+" and "*" stay
    // themselves.
    if (!(modifiers & Qt::ShiftModifier) || (modifiers & Qt::KeypadModifier))
        return key;
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_Plus: return Qt::Key_Equal;
    case Qt::Key_BraceLeft: return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight: return Qt::Key_BracketRight;
    case Qt::Key_Bar: return Qt::Key_Backslash;
    case Qt::Key_Colon: return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl: return Qt::Key_Apostrophe;
    case Qt::Key_Less: return Qt::Key_Comma;
    case Qt::Key_Greater: return Qt::Key_Period;
    case Qt::Key_Question: return Qt::Key_Slash;
    case Qt::Key_AsciiTilde: return Qt::Key_QuoteLeft;
    default: return key;
    }
}

// A key that types a visible character (the space is typed like any text).
bool typesCharacter(int key)
{
    // The strict > leaves out Key_Space, and Key_AsciiTilde is the last printable ASCII code.
    return key > Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

bool isDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

// The keys that enter signs in every style, acted on when they are released.
enum class CommonKey { None, Duration, Spacer, Dot, Dash, Bar, ChordSpacer, ChordOpen, ChordClose, Delete };

CommonKey commonKey(int key, Qt::KeyboardModifiers modifiers, KeyboardStyle style)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // With Ctrl, Alt or Meta only F1 to F4 stay entry keys, so Ctrl+F2 still sets a duration.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return key >= Qt::Key_F1 && key <= Qt::Key_F4 ? CommonKey::Duration : CommonKey::None;
    switch (key) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4: return CommonKey::Duration;
    case Qt::Key_Space: return shift ? CommonKey::Spacer : CommonKey::None;
    // The keypad and the main keyboard each have their own key for the dot and for the dash:
    // keypad "*" or main "'", keypad "-" or main ";".
    case Qt::Key_Asterisk: return keypad ? CommonKey::Dot : CommonKey::None;
    case Qt::Key_Apostrophe: return keypad ? CommonKey::None : CommonKey::Dot;
    case Qt::Key_Minus: return keypad ? CommonKey::Dash : CommonKey::None;
    case Qt::Key_Semicolon: return keypad ? CommonKey::None : CommonKey::Dash;
    case Qt::Key_Slash: return CommonKey::Bar;
    case Qt::Key_Equal: return shift && !keypad ? CommonKey::ChordSpacer : CommonKey::None;
    // On the piano map "[" and "]" are keys of the keyboard; held with Shift they
    // still open and close a chord.
    case Qt::Key_BracketLeft:
        return style == KeyboardStyle::Keyboard && !shift ? CommonKey::None : CommonKey::ChordOpen;
    case Qt::Key_BracketRight:
        return style == KeyboardStyle::Keyboard && !shift ? CommonKey::None : CommonKey::ChordClose;
    case Qt::Key_Delete: return CommonKey::Delete;
    default: return CommonKey::None;
    }
}

bool isTranslating(KeyboardStyle style)
{
    return style != KeyboardStyle::FreeInput;
}

// Keys entry takes over in the given style: their press is consumed so that the
// text box never types them, and their release carries the action.
bool isEntryKey(int key, Qt::KeyboardModifiers modifiers, const NoteEntryState& state)
{
    if (commonKey(key, modifiers, state.style) != CommonKey::None)
        return true;
    // FreeInput lets every other key through to the text box.
    if (!isTranslating(state.style))
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool altOrMeta = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    if (altOrMeta)
        return false;
    if (state.style == KeyboardStyle::NumberKeys) {
        if (key == Qt::Key_PageUp)
            return true;
        if (ctrl)
            return isDigitKey(key); // a semitone; other Ctrl keys stay the window's and the box's
    }
    // In the Keyboard style every visible character key is consumed, even one outside the piano
    // map, so stray letters never reach the text.
    return !ctrl && typesCharacter(key);
}

void deleteRange(EditorText& editor, KeyResult& result, int from, int to)
{
    TextEdit edit{from, to, QString()};
    applyEdit(editor, edit);
    result.edit = edit;
}

void typeText(EditorText& editor, KeyResult& result, const QString& text)
{
    TextEdit edit{editor.selectionStart(), editor.selectionEnd(), text};
    applyEdit(editor, edit);
    result.edit = edit;
}

// Delete: the character after the cursor, and when it is no note-level character
// everything up to and including the next one, so that a note goes with its marks.
// A line break goes alone (CR LF together), and the search never crosses one.
void deleteForward(EditorText& editor, KeyResult& result)
{
    if (editor.selectionLength() > 0) {
        deleteRange(editor, result, editor.selectionStart(), editor.selectionEnd());
        return;
    }
    const QString& text = editor.text;
    const int p = editor.cursor;
    // At the end of the text there is nothing to delete, and result.edit stays unset.
    if (p >= text.size())
        return;
    if (isLineBreakAt(text, p)) {
        const int to = text[p] == u'\r' && p + 1 < text.size() && text[p + 1] == u'\n' ? p + 2 : p + 1;
        deleteRange(editor, result, p, to);
        return;
    }
    int j = p;
    while (j < text.size() && !isNoteLevel(text[j]) && !isLineBreakAt(text, j))
        ++j;
    // The search stops at a line break or at the end, and then only the marks found go. When it
    // reaches a note-level character, that character goes too. Example: two marks and then a note
    // after the cursor are removed in one step.
    deleteRange(editor, result, p, j < text.size() && isNoteLevel(text[j]) ? j + 1 : j);
}

KeyResult keyPressed(EditorText& editor, NoteEntryState& state, int key, Qt::KeyboardModifiers modifiers)
{
    KeyResult result;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool altOrMeta = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    const bool keypad = modifiers & Qt::KeypadModifier;

    // Ctrl+Return or Enter asks the caller to store the entry; nothing is typed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl && !altOrMeta) {
        result.handled = true;
        result.store = true;
        return result;
    }
    const bool backKey = key == Qt::Key_Backspace || (key == Qt::Key_Plus && keypad);
    if (backKey && !ctrl && !altOrMeta) {
        // A one-character selection counts as a cursor. From its end back to the previous note
        // boundary goes, so a note leaves together with its marks. At position 0 there is nothing
        // behind to delete.
        if (editor.selectionLength() <= 1 && editor.selectionStart() > 0) {
            result.handled = true;
            const int to = editor.selectionEnd();
            deleteRange(editor, result, previousBoundary(editor.text, to), to);
            return result;
        }
        // A longer selection is deleted by the box as usual; the number pad's "+"
        // then does nothing, and never types itself.
        result.handled = key != Qt::Key_Backspace;
        return result;
    }
    // Ctrl moves by notes as well: a word of notation code is a whole line.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !altOrMeta) {
        result.handled = true;
        // Both directions use note boundaries, so the cursor never lands inside a note's marks.
        const int target = key == Qt::Key_Left ? previousBoundary(editor.text, editor.cursor)
                                               : nextBoundary(editor.text, editor.cursor);
        // Without Shift the anchor follows, collapsing any selection; with Shift it stays put and
        // the selection grows.
        const int anchor = shift ? editor.anchor : target;
        // cursorMoved stays false when nothing changed, e.g. Left at position 0 with no selection.
        result.cursorMoved = target != editor.cursor || anchor != editor.anchor;
        editor.cursor = target;
        editor.anchor = anchor;
        return result;
    }
    // The translated keys are consumed here and act when released. Consuming the key
    // keeps its own character out of the text, so nothing has to be taken back.
    result.handled = isEntryKey(key, modifiers, state);
    return result;
}

KeyResult keyReleased(EditorText& editor, NoteEntryState& state, int key, Qt::KeyboardModifiers modifiers)
{
    KeyResult result;
    // handled is worked out exactly as on the press, so a key's press and release are consumed
    // together.
    result.handled = isEntryKey(key, modifiers, state);
    // The carried letter is empty for duration 8, "B" for 4, "N" for 2 and "M" for 1. It prefixes
    // the spacer, the dot and sharp notes.
    const QString carried = carriedDurationLetter(state.duration);
    switch (commonKey(key, modifiers, state.style)) {
    case CommonKey::Duration:
        // commonKey gives Duration only for F1 to F4, so the index runs 0 to 3: F1 sets 8 and F4
        // sets 1.
        state.duration = std::array{8, 4, 2, 1}[key - Qt::Key_F1];
        result.stateChanged = true;
        return result;
    case CommonKey::Spacer: typeText(editor, result, carried + u'L'); return result;
    case CommonKey::Dot: typeText(editor, result, carried + u';'); return result;
    case CommonKey::Dash: typeText(editor, result, QStringLiteral(":")); return result;
    case CommonKey::Bar: typeText(editor, result, QStringLiteral("/ ")); return result;
    case CommonKey::ChordSpacer: typeText(editor, result, QString(notation::ChordSpacer)); return result;
    case CommonKey::ChordOpen: typeText(editor, result, QStringLiteral("q")); return result;
    case CommonKey::ChordClose: typeText(editor, result, QStringLiteral("w")); return result;
    case CommonKey::Delete: deleteForward(editor, result); return result;
    case CommonKey::None: break;
    }
    // A key that was not consumed was typed by the box on its press and needs nothing more.
    if (!result.handled)
        return result;

    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (std::optional<int> pitch = pitchForKey(key, modifiers, state)) {
        int n = *pitch;
        // Ctrl moves a note one semitone: down in flat mode, up otherwise. Only Number-keys keys
        // arrive here with Ctrl, since the Keyboard style gives no pitch then. Pitches outside 36
        // to 95 are written unchanged. Example: base 83 with Ctrl+7 in sharp mode gives 96, so
        // nothing is entered.
        if (ctrl && n >= 36 && n <= 95) {
            n += state.flatMode ? -1 : 1;
            // A semitone beyond the lowest or highest note enters nothing rather
            // than turning into one of the special numbers.
            if (n < 36 || n > 95)
                return result;
        }
        result.edit = insertPitch(editor, n, state);
        return result;
    }
    // Only the Number-keys style has octave keys and shortcut letters, and never with Ctrl.
    if (state.style != KeyboardStyle::NumberKeys || ctrl)
        return result;
    static const QString octaveKeys = QStringLiteral("QWERT");
    // Letter key codes equal their uppercase ASCII, so indexOf works, and the key < 128 test keeps
    // other codes out of QChar. Q to T set the bases 35, 47, 59, 71 and 83, twelve apart.
    if (const int i = key < 128 ? octaveKeys.indexOf(QChar(key)) : -1; i >= 0) {
        state.octaveBase = 35 + 12 * i;
        result.stateChanged = true;
        return result;
    }
    // Other unshifted letters are still consumed and are handed back as a shortcut for the caller.
    if (!shift && key >= Qt::Key_A && key <= Qt::Key_Z)
        result.shortcutKey = key;
    return result;
}

} // namespace

QString keyboardStyleKey(KeyboardStyle style)
{
    switch (style) {
    case KeyboardStyle::NumberKeys: return QStringLiteral("NumberKeys");
    case KeyboardStyle::Keyboard: return QStringLiteral("Keyboard");
    case KeyboardStyle::FreeInput: return QStringLiteral("FreeInput");
    }
    // Reached only for a value outside the enum.
    return {};
}

QStringList keyboardStyleKeys()
{
    QStringList keys;
    for (KeyboardStyle s : AllStyles)
        keys << keyboardStyleKey(s);
    return keys;
}

KeyboardStyle nextKeyboardStyle(KeyboardStyle style)
{
    for (size_t i = 0; i < AllStyles.size(); ++i) {
        if (AllStyles[i] == style)
            return AllStyles[(i + 1) % AllStyles.size()];
    }
    // An unknown style starts the cycle over.
    return AllStyles.front();
}

QString octaveKey(int octaveBase)
{
    switch (octaveBase) {
    case 35: return QStringLiteral("DLowPitch");
    case 47: return QStringLiteral("LowPitch");
    case 71: return QStringLiteral("HighPitch");
    case 83: return QStringLiteral("DHighPitch");
    // Base 59, which "E" sets, and any other value are read as the middle octave.
    default: return QStringLiteral("MidPitch");
    }
}

QString semitoneKey(bool flatMode)
{
    return flatMode ? QStringLiteral("RdcSemitone") : QStringLiteral("InsSemitone");
}

QString durationName(int duration)
{
    static const std::array<const char*, 4> names = {"4", "8", "16", "32"};
    return QString::fromLatin1(names[durationColumn(duration)]);
}

QString carriedDurationLetter(int duration)
{
    static const std::array<const char*, 4> letters = {"", "B", "N", "M"};
    return QString::fromLatin1(letters[durationColumn(duration)]);
}

QString charactersForPitch(int pitch, const NoteEntryState& state)
{
    // Pitches 36 to 95 are five octaves of twelve, bands 0 to 4. degree and sharp map each
    // semitone to a scale digit, with a black key written as the digit below plus a mark.
    if (pitch >= 36 && pitch <= 95) {
        static constexpr std::array<int, 12> degree = {1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7};
        static constexpr std::array<bool, 12> sharp = {false, true, false, true, false, false,
                                                       true, false, true, false, true, false};
        const int band = (pitch - 36) / 12; // 0 two octaves low … 4 two octaves high
        const int step = (pitch - 36) % 12;
        QString out;
        int digit = degree[step];
        // In flat mode the same black key is written as the digit above with '>' in place of '<'.
        // Example: 61 with duration 4 gives "B<z1", or "B>z2" in flat mode; 60 with duration 8
        // gives "1".
        if (sharp[step]) {
            out += carriedDurationLetter(state.duration);
            if (state.flatMode) {
                out += u'>';
                ++digit;
            } else {
                out += u'<';
            }
        }
        // Bands 3 and 4 put '8' or '9' in front and share band 2's duration marks.
        if (band == 3)
            out += u'8';
        else if (band == 4)
            out += u'9';
        out += durationMark(band, state.duration);
        out += QChar(u'0' + digit);
        return out;
    }
    // The special pitches take the middle band's mark and one character; any other number gives an
    // empty string.
    const QString mark = durationMark(2, state.duration);
    switch (pitch) {
    case RestPitch: return mark + u'0';
    case SilentSignPitch: return mark + u'o';
    case PlaceholderPitch: return mark + u'l';
    case HiddenMarkPitch: return mark + notation::HiddenPlaceholder;
    default: return {};
    }
}

void applyEdit(EditorText& editor, const TextEdit& edit)
{
    // from is clamped into the text and to between from and the end, so a stale or reversed range
    // cannot reach past the string.
    const int from = std::clamp(edit.from, 0, int(editor.text.size()));
    const int to = std::clamp(edit.to, from, int(editor.text.size()));
    editor.text.replace(from, to - from, edit.text);
    // The cursor lands after the new text; an empty text is a deletion.
    editor.setCursor(from + int(edit.text.size()));
}

std::optional<TextEdit> insertPitch(EditorText& editor, int pitch, const NoteEntryState& state)
{
    const QString chars = charactersForPitch(pitch, state);
    // A pitch without characters leaves the text untouched.
    if (chars.isEmpty())
        return std::nullopt;
    // 99 writes its mark after the selection, which stays in the text.
    const int from = pitch == HiddenMarkPitch ? editor.selectionEnd() : editor.selectionStart();
    // For the hidden mark, from equals to, so nothing is replaced.
    TextEdit edit{from, editor.selectionEnd(), chars};
    applyEdit(editor, edit);
    return edit;
}

std::optional<int> pitchForKey(int key, Qt::KeyboardModifiers modifiers, const NoteEntryState& state)
{
    // Shifted symbols come back as their digit, so Shift+9 arrives as Key_9 with Shift held.
    key = unshiftedKey(key, modifiers);
    const bool shift = modifiers & Qt::ShiftModifier;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (state.style) {
    case KeyboardStyle::NumberKeys: {
        if (key == Qt::Key_PageUp)
            return HiddenMarkPitch;
        if (!isDigitKey(key))
            return std::nullopt;
        // The offsets are the major scale above base + 1: with base 59, "1" gives 60 and "7" gives
        // 71. Base 35 with "1" gives 36, and base 83 with "7" gives 95, the ends of the normal
        // range.
        static constexpr std::array<int, 7> offsets = {1, 3, 5, 6, 8, 10, 12};
        const int d = key - Qt::Key_0;
        if (d >= 1 && d <= 7)
            return state.octaveBase + offsets[d - 1];
        if (d == 0)
            return RestPitch;
        if (d == 8)
            return SilentSignPitch;
        // Only 9 is left here: with Shift the hidden mark, otherwise the placeholder.
        return shift ? HiddenMarkPitch : PlaceholderPitch;
    }
    case KeyboardStyle::Keyboard: {
        if (shift || (modifiers & (Qt::ControlModifier | Qt::KeypadModifier)))
            return std::nullopt;
        struct PianoKey {
            int key;
            int pitch;
        };
        // Keys map to pitches 48 to 83 as on a piano, with white keys on a row of letters and
        // black keys on the row above it; "A" is the rest.
        static constexpr PianoKey piano[] = {
            {Qt::Key_Z, 48},  {Qt::Key_S, 49},           {Qt::Key_X, 50},            {Qt::Key_D, 51},
            {Qt::Key_C, 52},  {Qt::Key_V, 53},           {Qt::Key_G, 54},            {Qt::Key_B, 55},
            {Qt::Key_H, 56},  {Qt::Key_N, 57},           {Qt::Key_J, 58},            {Qt::Key_M, 59},
            {Qt::Key_Q, 60},  {Qt::Key_2, 61},           {Qt::Key_W, 62},            {Qt::Key_3, 63},
            {Qt::Key_E, 64},  {Qt::Key_R, 65},           {Qt::Key_5, 66},            {Qt::Key_T, 67},
            {Qt::Key_6, 68},  {Qt::Key_Y, 69},           {Qt::Key_7, 70},            {Qt::Key_U, 71},
            {Qt::Key_I, 72},  {Qt::Key_9, 73},           {Qt::Key_O, 74},            {Qt::Key_0, 75},
            {Qt::Key_P, 76},  {Qt::Key_BracketLeft, 77}, {Qt::Key_Equal, 78},        {Qt::Key_BracketRight, 79},
            {Qt::Key_Backslash, 80}, {Qt::Key_Comma, 81}, {Qt::Key_L, 82},           {Qt::Key_Period, 83},
            {Qt::Key_A, RestPitch},
        };
        for (const PianoKey& p : piano) {
            if (p.key == key)
                return p.pitch;
        }
        return std::nullopt;
    }
    case KeyboardStyle::FreeInput: return std::nullopt;
    }
    return std::nullopt;
}

KeyResult applyKey(EditorText& editor, NoteEntryState& state, int key, Qt::KeyboardModifiers modifiers, bool keyUp,
                   const KeyContext& context)
{
    // Outside note mode the default result has handled false, so the box keeps the key.
    if (!context.noteMode)
        return {};
    key = unshiftedKey(key, modifiers);
    if (!keyUp)
        return keyPressed(editor, state, key, modifiers);
    // Past the right edge, a release still consumes an entry key but types nothing.
    if (context.editorPastRightEdge) {
        KeyResult result;
        result.handled = isEntryKey(key, modifiers, state);
        return result;
    }
    return keyReleased(editor, state, key, modifiers);
}

bool isNoteBoundary(const QString& text, int position)
{
    // The start is always a boundary; a position past the end never is.
    if (position <= 0)
        return true;
    if (position > text.size())
        return false;
    const QChar before = text[position - 1];
    if (before == u'\n')
        return true;
    if (before == u'\r') // a CR that a LF follows is one break with it
        return position == text.size() || text[position] != u'\n';
    // Otherwise a boundary follows each note-level character, so a note's marks in front of it
    // belong to its unit.
    return isNoteLevel(before);
}

int previousBoundary(const QString& text, int position)
{
    // Only positions strictly before position are tried, after clamping it to the end, and 0 is
    // the fallback.
    for (int q = std::min(position, int(text.size())) - 1; q > 0; --q) {
        if (isNoteBoundary(text, q))
            return q;
    }
    return 0;
}

int nextBoundary(const QString& text, int position)
{
    for (int q = std::max(position, 0) + 1; q < text.size(); ++q) {
        if (isNoteBoundary(text, q))
            return q;
    }
    // With no boundary ahead, the end of the text is returned.
    return int(text.size());
}

bool snapMouseSelection(EditorText& editor)
{
    const EditorText before = editor;
    auto atOrBefore = [&](int p) { return isNoteBoundary(editor.text, p) ? p : previousBoundary(editor.text, p); };
    auto atOrAfter = [&](int p) { return isNoteBoundary(editor.text, p) ? p : nextBoundary(editor.text, p); };
    // A plain click moves back to the boundary at or before it.
    if (editor.selectionLength() == 0) {
        editor.setCursor(atOrBefore(editor.cursor));
    } else if (editor.cursor < editor.anchor) {
        editor.cursor = atOrBefore(editor.cursor);
        editor.anchor = atOrAfter(editor.anchor);
    } else {
        editor.anchor = atOrBefore(editor.anchor);
        editor.cursor = atOrAfter(editor.cursor);
    }
    return editor.cursor != before.cursor || editor.anchor != before.anchor;
}

QString characterBeforeCursor(const EditorText& editor)
{
    if (editor.cursor <= 0 || editor.cursor > editor.text.size())
        return {};
    return editor.text.mid(editor.cursor - 1, 1);
}

std::optional<TextEdit> replaceCharacterBeforeCursor(EditorText& editor, int key, Qt::KeyboardModifiers modifiers)
{
    key = unshiftedKey(key, modifiers);
    // Only digits are taken, and only with a character before the cursor.
    if (!isDigitKey(key) || editor.cursor <= 0 || editor.cursor > editor.text.size())
        return std::nullopt;
    const int d = key - Qt::Key_0;
    QChar c = QChar(u'0' + d);
    // 0, 8 and 9 give the same characters charactersForPitch writes for the rest, the silent sign
    // and the placeholder or hidden mark; other digits give themselves.
    if (d == 8)
        c = u'o';
    else if (d == 9)
        c = modifiers & Qt::ShiftModifier ? notation::HiddenPlaceholder : QChar(u'l');
    const int cursor = editor.cursor;
    TextEdit edit{cursor - 1, cursor, QString(c)};
    applyEdit(editor, edit);
    return edit;
}

QString statusLine(const NoteEntryState& state, const QString& documentPath, bool midiKeyboardOk,
                   const Translate& translate)
{
    const QStringList parts = {
        translate(QStringLiteral("Status")),
        durationName(state.duration) + translate(QStringLiteral("Note")),
        translate(octaveKey(state.octaveBase)),
        translate(semitoneKey(state.flatMode)),
        documentPath.isEmpty() ? translate(QStringLiteral("UnSaveDoc")) : documentPath,
        translate(midiKeyboardOk ? QStringLiteral("KeyboardOK") : QStringLiteral("NoKeyboard")),
    };
    // Fields are joined by '|'; an empty path shows the translated UnSaveDoc.
    return parts.join(u'|');
}

QString windowCaption(const QString& documentPath, const QString& programCaption, const Translate& translate)
{
    const QString path = documentPath.isEmpty() ? translate(QStringLiteral("UnSaveDoc")) : documentPath;
    return path + QStringLiteral(" - ") + programCaption;
}

} // namespace kantorel::view
