#pragma once

// From notation code to a score of parts: one part per voice line, the lines of
// the note records joined one after another as playback joins them. Bar characters
// close measures, spans become slurs, ties and tuplets, dashes lengthen their note,
// and the lyric records' syllables go to the notes they stand under.

#include "musicxml/Score.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace kantorel {
class TableCursor;
}

namespace kantorel::musicxml {

// One note record as export reads it: its lines and, per line, the verses of the
// lyric records standing under that line (each text line of a lyric record is a verse).
struct SourceRecord {
    QStringList lines;
    std::vector<QStringList> verses; // per line
};

struct ScoreHeader {
    QString title, subtitle, credits;
    int keyIndex = 0;
    int beats = 4, beatType = 4;
    int tempo = 120;
};

Score scoreFromCode(const std::vector<SourceRecord>& records, const ScoreHeader& header);

// The note records of the bound document in playing order (pages in turn, each
// in ascending y), or the records with the given keys in that order, with the
// lyric records under each; and the header.
std::vector<SourceRecord> readSourceRecords(TableCursor& cursor, const QList<qint64>& keys = {});
ScoreHeader readScoreHeader(TableCursor& cursor);

} // namespace kantorel::musicxml
