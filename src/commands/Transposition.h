#pragma once

// Transposition and the note commands of the in-place editor: notation code is
// read character by character, every note's pitch is computed from its octave
// mark, degree and accidentals, moved, and written anew by the speller, so
// accidentals come out as the new key needs them, not as first written.

#include "commands/PitchSpeller.h"

#include <QList>
#include <QString>

#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

// The program-wide state the transposition commands share with keyboard entry.
struct TranspositionState {
    NoteSpeller speller;
    // The pitch base minus 1 of the octave keyboard entry writes in (35, 47, 59, 71, 83).
    int keyboardOctaveBase = 59;
};

// Transposes notation code by any number of semitones and/or changes its note
// lengths (lengthChange +1 doubles, -1 halves, 0 keeps). Returns the new text, or
// an empty text when a note would leave the range 36 … 95. The speller's
// memories must be cleared by the caller when a command starts; a bar line "/"
// clears them on the way. Octave marks read move keyboardOctaveBase, and a whole
// octave up or down moves it with the notes.
QString ZhuanDiao(const QString& text, int semitones, int lengthChange, TranspositionState& state);

// The note commands acting on the note just before the caret of the editor.
enum class NoteChange { OctaveUp, OctaveDown, LengthUp, LengthDown, SemitoneUp, SemitoneDown };

struct EditedText {
    bool changed = false;
    QString text;
    int caret = 0; // where the caret stands afterwards
};

// Finds the note ending at the caret (dingwei: back to the previous note-stop
// character or line start) and transposes or re-lengthens it. Nothing changes
// when the caret stands at the start or the result would be out of range.
EditedText changeNoteBeforeCaret(const QString& text, int caret, NoteChange change, TranspositionState& state);

// The start of the note that ends at `caret`: the caret steps back one character
// and then left until a note-stop character or a line break stands before it.
int dingwei(const QString& text, int caret);

// Flips the spelling preference and returns the caption of its menu entry
// ("ReduceSemitone" while sharps are in use, "IncreaseSemitone" while flats are).
QString toggleSpelling(TranspositionState& state);
QString spellingCaptionKey(Spelling s);

// Reads the amount typed for transposition: the whole part of a number. Empty
// when the text is not a number (the caller shows "Err_InputInvalid").
std::optional<int> parseSemitoneAmount(const QString& text);

struct RecordTransposition {
    int changed = 0;
    QList<qint64> outOfRange; // records left unchanged ("Err_NoteOutOfRange")
};

// Transposes the note records with the given keys in the bound document: their
// text is replaced and their drawing cache emptied. A record whose transposition
// fails is left as it was. The caller takes the undo snapshot first.
RecordTransposition transposeRecords(TableCursor& cursor, const QList<qint64>& keys, int semitones,
                                     TranspositionState& state);

} // namespace kantorel::commands
