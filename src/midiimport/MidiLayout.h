#pragma once

// Laying imported MIDI tracks out as note records: one line per chosen track, laid
// into systems over pages as every import lays its voices (SystemLayout.h).

#include "midiimport/MidiFileReader.h"
#include "midiimport/SystemLayout.h"
#include "store/Database.h"

#include <QString>

#include <vector>

namespace kantorel {
class DocumentSession;
class TableCursor;
}

namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::midiimport {

// Only the first 20 tracks can be laid out.
inline constexpr int MaxImportedTracks = 20;

struct MidiLayoutOptions {
    QString noteFont = QStringLiteral("musicsignvtd"); // the font chosen for new note records
    int textColour = 0;   // the in-place editor's text colour
    int barsPerLine = -1; // -1 fits the bars to the width
};

struct MidiLayoutResult {
    Status status;
    int records = 0;
    int pages = 0;
};

// LoadMidiStr: adds the selected tracks' notation to the bound document as note
// records. The measurer measures the notation font (at size 20) for the line
// height and, without fixed bars per line, the width of each line.
MidiLayoutResult LoadMidiStr(TableCursor& cursor, const std::vector<MidiTrack>& tracks,
                             const notation::TextMeasurer& measurer, const MidiLayoutOptions& options = {});

// LoadMidiData: a new untitled document receives the records, and is loaded again
// to show them when there are any.
MidiLayoutResult LoadMidiData(DocumentSession& session, const std::vector<MidiTrack>& tracks,
                              const notation::TextMeasurer& measurer, const MidiLayoutOptions& options = {});

} // namespace kantorel::midiimport
