#pragma once

// Laying imported music out as note records, shared by the MIDI and the MusicXML
// import: one record per system, one line per voice, bar by bar, a fixed number
// of bars per record or as many as fit the line width; records go down the page
// and on to new pages. A system whose first voice carries lyrics gets a lyric
// record under it, and its note record leaves the room the lyrics take.

#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

namespace kantorel {
class TableCursor;
struct Record;
}

namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::midiimport {

struct SystemLayoutOptions {
    QString noteFont = QStringLiteral("musicsignvtd"); // the font of the new note records
    int textColour = 0;
    int barsPerLine = -1; // -1 fits the bars to the width
    QString lyricFont = QStringLiteral("WenQuanYi Micro Hei");
    double lyricSize = 12;
};

struct SystemLayoutResult {
    Status status;
    int records = 0;      // note records
    int lyricRecords = 0;
    int pages = 0;
};

// The verse lines under a system whose first voice holds bars [first, end);
// an empty list when that system has no lyrics.
using SystemLyrics = std::function<QStringList(std::size_t first, std::size_t end)>;

// Adds a note record per system to the bound document, after what it holds. Each
// voice is its bars' notation code in order; a voice without bars gives no line.
// The measurer measures the notation font (the line height and, without fixed bars
// per line, each line's width) and, with lyrics, the lyric font's height. Records
// added before a failure stay. The caller holds the transaction.
SystemLayoutResult laySystems(TableCursor& cursor, const std::vector<std::vector<QString>>& voices,
                              const notation::TextMeasurer& measurer, const SystemLayoutOptions& options,
                              const SystemLyrics& lyrics = {});

// Appends one record to the bound document.
Status addRecord(TableCursor& cursor, const Record& r);

// Chords "q" … "w" counted as the single character "1", as the line width is measured.
QString chordsAsOneNote(const QString& text);

} // namespace kantorel::midiimport
