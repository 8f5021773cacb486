#pragma once

// Keyboard note entry: while the in-place editor holds a note record, keys enter
// notes rather than letters. A key becomes a pitch number, and the pitch number,
// with the chosen duration, octave and semitone mode, becomes the characters of
// notation code that are typed into the editor. The cursor moves by whole notes,
// deletion removes whole notes and the function keys choose the duration.
//
// Everything here works on a plain model of the editor (EditorText), so that the
// rules are tested without widgets. The editor widget turns each key event into
// one call of applyKey and carries out the KeyResult it returns:
//
//   key press:   r = applyKey(model, state, e->key(), e->modifiers(), false, ctx)
//   key release: r = applyKey(model, state, e->key(), e->modifiers(), true, ctx)
//
//   - r.handled false: give the event to the text box as usual (plain typing, input
//     methods, the free-input style and every key the entry leaves alone);
//   - r.handled true: accept the event; when r.edit is set, replace the widget's
//     text from edit.from to edit.to by edit.text (as typed text, through a text
//     cursor, so that the box's own change handling and undo see it), then put the
//     widget's cursor and anchor at model.cursor / model.anchor;
//   - r.store: store the editor (or hide it when it is empty);
//   - r.shortcutKey: run the user's symbol shortcut of that key, if there is one;
//   - after every key, refresh the status line and the current-character display.
//
// The model's text is the widget's plain text as shown, and its positions are the
// widget's positions; a line break may be "\n" (as a text box reports it) or
// CR LF (as stored).

#include "view/BeatGrouping.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <algorithm>
#include <functional>
#include <optional>

namespace kantorel::view {

enum class KeyboardStyle {
    NumberKeys, // digits are degrees of the chosen octave
    Keyboard,   // a piano laid over the letter and digit rows
    FreeInput,  // keys type their own characters; the input method stays available
};

// The language key naming a style: "NumberKeys", "Keyboard", "FreeInput".
QString keyboardStyleKey(KeyboardStyle style);
// The three styles' keys in the order of the tool box's list.
QStringList keyboardStyleKeys();
// "IMSwitch": the style after this one; after the last comes the first again.
KeyboardStyle nextKeyboardStyle(KeyboardStyle style);

struct NoteEntryState {
    int duration = 8;    // units: 8 quarter, 4 eighth, 2 sixteenth, 1 thirty-second
    int octaveBase = 59; // 35, 47, 59, 71 or 83: one below degree "1" of the octave
    bool flatMode = false; // semitones written as flats of the degree above
    KeyboardStyle style = KeyboardStyle::NumberKeys;

    // Whether the input method of the editor may be on: only while typing freely.
    bool inputMethodAllowed() const { return style == KeyboardStyle::FreeInput; }
};

// Language keys of the entry state, as the status line and the tool box show them.
QString octaveKey(int octaveBase);  // "DLowPitch", "LowPitch", "MidPitch", "HighPitch", "DHighPitch"
QString semitoneKey(bool flatMode); // "InsSemitone" or "RdcSemitone"
QString durationName(int duration); // "4", "8", "16", "32" (a quarter is "4")

// Special pitch numbers beside the notes 36 to 95.
inline constexpr int RestPitch = 96;        // "0"
inline constexpr int SilentSignPitch = 97;  // "o"
inline constexpr int PlaceholderPitch = 98; // "l"
inline constexpr int HiddenMarkPitch = 99;  // "Σ" after the selection

// The duration letter written before an inserted accidental or dot, which keeps
// the chosen input length in the text: "" for a quarter, "B", "N", "M" for an
// eighth, a sixteenth and a thirty-second.
QString carriedDurationLetter(int duration);

// The characters a pitch number enters: for a note 36 to 95 the carried letter and
// accidental of a semitone ("<" or, in flat mode, ">" with the degree above), the
// octave mark "8" or "9" of the high octaves, the duration mark of the octave band
// and the degree; for 96 to 98 the middle octave's duration mark and "0", "o" or
// "l"; for 99 the duration mark and "Σ" (written after the selection, see
// insertPitch). Any other number gives an empty text.
QString charactersForPitch(int pitch, const NoteEntryState& state);

// The editor as keyboard entry sees it: its text, the cursor (where typing goes,
// the moving end of the selection) and the anchor (the other end).
struct EditorText {
    QString text;
    int cursor = 0;
    int anchor = 0;

    int selectionStart() const { return std::min(cursor, anchor); }
    int selectionEnd() const { return std::max(cursor, anchor); }
    int selectionLength() const { return selectionEnd() - selectionStart(); }
    QString selectedText() const { return text.mid(selectionStart(), selectionLength()); }
    void setCursor(int position) { cursor = anchor = position; }
};

// One change of the editor's text: text[from, to) is replaced by `text`.
struct TextEdit {
    int from = 0;
    int to = 0;
    QString text;
    bool operator==(const TextEdit&) const = default;
};

// Applies an edit to the model; the cursor ends after the inserted text.
void applyEdit(EditorText& editor, const TextEdit& edit);

// `Keys`: types the characters of a pitch number into the editor, replacing the
// selection as typing does; 99 keeps the selection and types after it. Returns the
// edit made (nothing for a pitch number without characters). Used by the keyboard
// styles, the note buttons of the mouse input window and MIDI keyboard input.
std::optional<TextEdit> insertPitch(EditorText& editor, int pitch, const NoteEntryState& state);

// What the editor widget does with a key.
struct KeyResult {
    bool handled = false;         // false: the widget handles the key as usual
    std::optional<TextEdit> edit; // already applied to the model; the widget repeats it
    bool cursorMoved = false;     // the model's cursor or anchor changed without an edit
    bool stateChanged = false;    // duration, octave or style changed
    bool store = false;           // store the editor (hide it when it is empty)
    int shortcutKey = 0;          // run the user's symbol shortcut of this key, if any
};

struct KeyContext {
    bool noteMode = true; // the editor holds a note record; in Word mode keys are left alone
    // The editor reaches to the canvas's right edge or beyond; key releases then do nothing.
    bool editorPastRightEdge = false;
    // The score's metre: in the translating styles a note or dot that ends a
    // beat of the metre in force is followed by a space, the group separation,
    // so that beamed notes are grouped by beats as they are typed.
    Metre metre;
};

// Handles one key press (keyUp false) or release (keyUp true) of the editor in Note
// mode. `key` is a Qt::Key as the key event reports it; keys of the number pad carry
// Qt::KeypadModifier. Shifted digits and symbols of the main keyboard ("!", "(",
// "+", "\"" …) are read as the key that carries them, so Shift+"9" and "(" are the
// same key held with Shift.
//
// In the translating styles (NumberKeys, Keyboard) a key that would type a character
// is consumed at its press, so that its own character never reaches the text, and
// translated at its release. The note-entry keys of every style (F1 to F4,
// Shift+Space, the dot, dash and bar keys, "[", "]", Shift+"=", Delete) are
// consumed the same way. Backspace, the number pad's "+", Left, Right and
// Ctrl+Enter act at the press.
KeyResult applyKey(EditorText& editor, NoteEntryState& state, int key, Qt::KeyboardModifiers modifiers, bool keyUp,
                   const KeyContext& context = {});

// The pitch number a key enters in the given style, before any semitone; nullopt
// for a key that enters no note. NumberKeys: digits of the top row and the number
// pad, Page Up; Keyboard: the piano map (nothing with Shift held).
std::optional<int> pitchForKey(int key, Qt::KeyboardModifiers modifiers, const NoteEntryState& state);

// Note boundaries: the start of the text, and every place just after a character of
// the note-level set or just after a line break (CR LF counts as one break).
bool isNoteBoundary(const QString& text, int position);
// The nearest boundary before position (0 at the start).
int previousBoundary(const QString& text, int position);
// The nearest boundary after position (the end of the text when there is none).
int nextBoundary(const QString& text, int position);

// A mouse click or drag in the editor has ended: a plain click moves the cursor back
// to the boundary at or before it; a selection is widened to whole notes (its start
// back, its end forward, each to a boundary). The direction of the selection stays.
// Returns whether the cursor or anchor moved.
bool snapMouseSelection(EditorText& editor);

// The character before the cursor, as the current-character display shows it
// (empty at the start of the text).
QString characterBeforeCursor(const EditorText& editor);

// The note operation window: a release of "0" to "7" there replaces the character
// before the editor's cursor by that digit, "8" by "o", "9" by "l" and Shift+"9" by
// "Σ". Nothing is replaced at the start of the text. Returns the edit made.
std::optional<TextEdit> replaceCharacterBeforeCursor(EditorText& editor, int key, Qt::KeyboardModifiers modifiers);

using Translate = std::function<QString(const QString& key)>;

// The status line in Note mode: "Status", the duration with "Note", the octave, the
// semitone mode, the document path (or "UnSaveDoc") and "KeyboardOK" or
// "NoKeyboard", each a language key's text, separated by "|".
QString statusLine(const NoteEntryState& state, const QString& documentPath, bool midiKeyboardOk,
                   const Translate& translate);

// The main window's caption: the document path (or "UnSaveDoc"), " - " and the
// program's caption.
QString windowCaption(const QString& documentPath, const QString& programCaption, const Translate& translate);

} // namespace kantorel::view
