#pragma once

// Importing a MusicXML score: the chosen parts become lines of note records laid
// over pages as the MIDI import lays them (bar by bar, a fixed number of bars per
// record or as many as fit the width), the first chosen part's lyrics become lyric
// records under its line, and the header takes the title, key, metre and tempo.

#include "musicxml/Score.h"
#include "store/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kantorel {
class DocumentSession;
class TableCursor;
}

namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::musicxml {

struct ImportOptions {
    QList<int> parts;      // 1-based part numbers; empty: every part (up to 20)
    int transposition = 0; // semitones
    int barsPerLine = -1;  // -1 fits the bars to the width
    QString noteFont = QStringLiteral("musicsignvtd");
    QString lyricFont = QStringLiteral("WenQuanYi Micro Hei");
    double lyricSize = 12;
    int textColour = 0;    // of the note records
};

struct ImportResult {
    Status status;
    int records = 0;
    int lyricRecords = 0;
    int pages = 0;
    QStringList unsupported;
};

// Adds the score to the bound (new) document. `notes` measures the notation font,
// `lyrics` the lyric font (heightIn is used).
ImportResult layScore(TableCursor& cursor, const Score& score, const notation::TextMeasurer& measurer,
                      const ImportOptions& options = {});

// A new untitled document receives the score, and is loaded again to show it
// when any record came.
ImportResult importIntoNewDocument(DocumentSession& session, const Score& score, const notation::TextMeasurer& measurer,
                                   const ImportOptions& options = {});

// The one line that names what was not imported, or empty.
QString unsupportedSummary(const QStringList& unsupported);

} // namespace kantorel::musicxml
