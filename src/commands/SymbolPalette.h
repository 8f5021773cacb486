#pragma once

// What the buttons of the symbol palette and of the quick palette do. Most
// buttons type a character of notation code into the open editor; others add a
// drawn object, change the keyboard-entry state, type a note as keyboard entry
// does, or change the note before the caret. The palette widgets only report
// which button was pressed; everything here works on the editor model.

#include "commands/InsertCommands.h"
#include "commands/Transposition.h"
#include "view/NoteEntry.h"

#include <QChar>
#include <QString>

#include <optional>

namespace kantorel::commands {

inline constexpr int kPaletteButtons = 91; // indices 0 … 90
inline constexpr int kQuickButtons = 26;   // indices 0 … 25

// The palette's own characters: index 0 the double quote, 1 to 38 the
// characters of "?{/[]╗╘dfghjkνDGH<>O}ioASPK╖p9(m,.|←↑→"; a null character
// beyond.
QChar paletteTableCharacter(int index);

enum class PaletteKind {
    None,          // outside the palette
    Character,     // types a character (only in character mode)
    FontSymbols,   // opens the font symbol dialog
    AddObject,     // adds a drawn object or dynamic: `item`
    Duration,      // input length := `value` thirty-seconds
    Octave,        // keyboard-entry octave base := `value`
    FlipSpelling,  // sharps <-> flats
    Typing,        // types as keyboard entry does (dash, dot, bar line, notes)
    NoteChange,    // changes the note before the caret: `change`
    TupletRatio,   // asks the tuplet ratio and types it
};

struct PaletteAction {
    PaletteKind kind = PaletteKind::None;
    InsertItem item = InsertItem::Crescendo;
    int value = 0;
    NoteChange change = NoteChange::OctaveUp;
};

// The action of palette button `index` pressed with the left button; Shift turns
// the octave buttons 77 and 78 into semitone steps.
PaletteAction paletteAction(int index, bool shift = false);

// The text a Character or Typing button types, replacing the editor's selection:
// bar characters (0 … 5) with a space after them; "<", ">", "|" with the length
// letter of the input length before them; an arrow after the duration letter of
// the input length; ":" for the dash; the length letter and ";" for the dot;
// "/ " for the bar line; the characters of a note as keyboard entry writes them
// (65 rest, 66 … 72 degrees 1 … 7 of the entry octave, 73 … 75 the signs "o",
// "l" and "Σ"). Nothing for any other button.
std::optional<view::TextEdit> paletteEdit(view::EditorText& editor, int index, const view::NoteEntryState& state);

// The character a right click removes from the editor's selection, for the
// buttons that have one; nothing for the others.
std::optional<QChar> paletteRemovalCharacter(int index);

// Removes every `c` from the editor's selection. Nothing when there is no
// selection or the character does not occur in it.
std::optional<view::TextEdit> removeFromSelection(view::EditorText& editor, QChar c);

// The quick palette: button k stands for a symbol-palette button (the first
// category), and removes its own character with the right button.
int quickPaletteIndex(int quickButton); // -1 outside 0 … 25
std::optional<QChar> quickRemovalCharacter(int quickButton);

// What the tuplet-ratio dialog types: "i", then each digit d of the text as
// the d-th of "├┤┬┴┼═║╒╓╔" (0-based); other characters are skipped. Empty when
// the text holds no digit.
QString tupletRatioText(const QString& typed);
// The list the tuplet-ratio dialog offers, and where it starts.
QStringList tupletRatioChoices();
inline constexpr char kTupletRatioStart[] = "6";

} // namespace kantorel::commands
