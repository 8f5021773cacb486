#pragma once

// Changing the key of a score while its degrees stay. Numbered notation is
// movable-do: "1" is the tonic of whatever key the score is in, so a singer who
// asks for the song in D expects "1=D" over the same digits, not the digits
// rewritten chromatically. On the whole score the document's own key changes
// (the header, the key shown in the title block, and with them the staff lines
// and playback); on part of it a key-change mark is written above the first
// selected note record.

#include "commands/RecordEdits.h"

#include <QList>
#include <QString>

#include <optional>

namespace kantorel {
class TableCursor;
struct DocumentSettings;
} // namespace kantorel

namespace kantorel::commands {

class Selection;

// The index of a key in the key list (C, #C, bD, D, … B) for a key as typed:
// "1=D", "D", "1=#F", "1=Gb", "1=.B". A sharp or flat written picks that
// spelling; a key the list holds in one spelling only takes it ("1=#A" is
// "#A", "1=Cb" is "B"). Empty for a text that names no key.
std::optional<int> keyIndexOfText(const QString& text);

// The key/metre line of the title block ("1=C   ef", sharps written "<" and
// flats ">") with its key replaced; a text that does not start with a key is
// returned unchanged.
QString withTitleKey(const QString& titleLine, int keyIndex);

// Whether a key change on this selection is one of the whole score: nothing
// (or no note record) is selected, or every note record of the document is.
bool selectionIsWholeScore(TableCursor& c, const Selection& selection);

struct KeyChangeResult {
    bool changed = false;
    bool cancelled = false; // the snapshot failed; nothing changed
    qint64 markKey = -1;    // the key-change mark written for part of the score
};

// Sets the document's key: the header's `diao`, the key of the title block's
// key/metre record and the settings' key text. Every drawing cache is emptied,
// since each note line's staff and the title block show the key. Nothing is
// done (and no snapshot taken) when the key is already this one.
KeyChangeResult setDocumentKey(TableCursor& c, DocumentSettings& settings, int keyIndex, const Snapshot& snapshot);

// A key-change mark ("1=D", in the key signature face) in the title layer,
// just above the first of the selected note records (the highest one on the
// lowest page), so that the music below it reads in the new key. The degrees
// stay; playback and the header keep the document's key.
KeyChangeResult addKeyChangeMark(TableCursor& c, const Selection& selection, int keyIndex, const Snapshot& snapshot);

} // namespace kantorel::commands
