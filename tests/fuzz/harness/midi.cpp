// Standard MIDI Files read and converted into notation code with any import
// settings, and the tracks laid out as note records of a blank document,
// which gains exactly the records the layout reports.
//
// Input: an option byte, a settings byte, then the file.
// Options: bits 0-1 the beat unit (4, 2, 8, 16), bit 2 ignore chords, bit 3
// ignore rests, bit 4 ties, bit 5 flats, bit 6 four bars per record.
// Settings byte: beats per bar 1 + (low four bits mod 12), transposition the
// high four bits minus 8.

#include "fuzz/FuzzSupport.h"

#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"
#include "midiimport/NotationWriter.h"
#include "store/TableCursor.h"

using namespace kantorel;
using namespace kantorel::midiimport;

KANTOREL_FUZZ_TARGET(midi)
{
    const fuzz::Input in(data, size);
    static constexpr int units[] = {4, 2, 8, 16};
    const std::uint8_t second = in.rest.isEmpty() ? 0 : std::uint8_t(in.rest[0]);

    ImportSettings settings;
    settings.denominator = units[in.options & 3];
    settings.ignoreChords = in.flag(2);
    settings.ignoreRests = in.flag(3);
    settings.ties = in.flag(4);
    settings.spelling = in.flag(5) ? commands::Spelling::Flats : commands::Spelling::Sharps;
    settings.barsPerLine = in.flag(6) ? 4 : -1;
    settings.numerator = 1 + (second & 0x0F) % 12;
    settings.transposition = (second >> 4) - 8;

    MidiReadResult r = ReadMidiFile(in.rest.mid(1), settings, QStringLiteral("Track"));
    if (!r.ok)
        return;
    fuzz::require(r.tracks.size() <= size_t(MaxMidiTracks), "more tracks than the track table holds");
    qsizetype total = 0;
    for (MidiTrack& t : r.tracks) {
        fuzz::require(t.text.size() <= NotationWriter::MaxTrackText, "a track's text passed its limit");
        total += t.text.size();
        t.selected = true;
    }
    // Laying out is bounded by the bar limit, but a long layout is slow in a
    // fuzzer's time; its rules are exercised as well by short tracks.
    if (total > 20000)
        return;
    TableCursor c;
    fuzz::require(bool(c.bind(fuzz::Workspace::get().freshDocument())), "the blank document does not open");
    MidiLayoutOptions options;
    options.barsPerLine = settings.barsPerLine;
    const MidiLayoutResult laid = LoadMidiStr(c, r.tracks, fuzz::fixedMeasurer(), options);
    // The count reported is the count of note records the document gained.
    c.query(Query::MemAll);
    int rows = 0;
    for (; !c.eof(); c.moveNext())
        ++rows;
    fuzz::require(rows == laid.records, "the records laid out are not the records reported");
}
