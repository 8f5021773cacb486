#pragma once

// The transposition panel's command over the selected note records: the
// amount is read from the panel (semitones and a direction, or a move from one
// key to another), the snapshot is taken, every selected note record is
// transposed, and the caches that depend on it are emptied.

#include "commands/RecordEdits.h"
#include "commands/Transposition.h"
#include "store/TransformChoices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

class Selection;

// The keys the panel offers, in the key list's order: "1=C", "1=#C", "1=bD", … "1=B".
QStringList transpositionKeyTexts();

// The semitone of a key as typed: "1=D" and "D" are 2; the accidental may be
// "#" or "b" before or after the letter ("1=#F", "1=F#", "1=bB", "1=Bb"), or the
// key signature's own "-" and "." before it ("1=-C", "1=.B"); letters in either
// case. Empty for anything else ("1=H", "1=", "C##").
std::optional<int> keyTextSemitone(const QString& text);

// The move from one key (semitone 0 … 11) to another: up to it, 0 … 11
// semitones, or down to it, -11 … 0.
int semitonesBetweenKeys(int from, int to, bool up);

// The panel's choice as a number of semitones (a key move raises or lowers
// to the new key as the button says); on failure the message key
// ("Err_InputInvalid" for the amount, "Err_KeyTextInvalid" for a key) and the text
// that could not be read.
struct TranspositionAmount {
    std::optional<int> semitones;
    QString errorKey;
    QString badText;
};
TranspositionAmount transpositionAmount(const TranspositionChoice& choice);

struct SelectionTransposition {
    int changed = 0;
    QList<qint64> outOfRange; // left unchanged; "Err_NoteOutOfRange" was shown once
    bool noNoteRecord = false; // nothing selected, or no note record among it
    bool cancelled = false;    // the snapshot failed; nothing changed
};

// `cmdZengDiao` / `cmdJianDiao` on the records: with no note record selected
// only "Err_SelectNoteRecord" is shown. Otherwise every selected note record's
// new text is worked out; when any differs the snapshot is taken and they are
// written with their drawing caches and those of their lyrics emptied. A record
// whose notes would leave the range keeps its text ("Err_NoteOutOfRange" is
// shown once). The window redraws afterwards.
SelectionTransposition transposeSelection(TableCursor& c, const Selection& selection, int semitones,
                                          TranspositionState& state, const Snapshot& snapshot,
                                          const Notifier& notify);

} // namespace kantorel::commands
