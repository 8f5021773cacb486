// MusicXML scores, plain or packed in a .mxl archive, read as a file chosen in
// the import dialog is read, then laid out as note records of a blank
// document: reading either refuses with one line or gives a score whose parts
// and measures stay within the reader's limits, and laying it out gives
// exactly the records the import reports (and the title's).
//
// Input: an option byte, then the file (a zip is recognised by its first bytes).
// Options: bits 0-2 the transposition minus 4, bit 3 four bars per record,
// bit 4 the second part alone.

#include "fuzz/FuzzSupport.h"

#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "store/TableCursor.h"

using namespace kantorel;
using namespace kantorel::musicxml;

KANTOREL_FUZZ_TARGET(musicxml)
{
    const fuzz::Input in(data, size);
    const QString file = fuzz::Workspace::get().writeFile(QStringLiteral("score.musicxml"), in.rest);
    const ReadResult r = readMusicXmlFile(file);
    if (!r.ok) {
        fuzz::require(!r.error.isEmpty(), "a refused score gives no reason");
        fuzz::require(!r.error.contains(QLatin1Char('\n')), "a refusal is more than one line");
        return;
    }
    size_t notes = 0;
    for (const Part& part : r.score.parts) {
        fuzz::require(part.measures.size() <= size_t(MaxMeasures), "a part passed the measure limit");
        for (const Measure& m : part.measures)
            notes += m.notes.size();
    }
    // Laying out long scores is slow in a fuzzer's time; the layout's rules
    // are exercised as well by short ones.
    if (notes > 2000)
        return;

    TableCursor c;
    fuzz::require(bool(c.bind(fuzz::Workspace::get().freshDocument())), "the blank document does not open");
    ImportOptions options;
    options.transposition = int(in.options & 7) - 4;
    options.barsPerLine = in.flag(3) ? 4 : -1;
    if (in.flag(4))
        options.parts = {2};
    const ImportResult laid = layScore(c, r.score, fuzz::fixedMeasurer(), options);
    c.query(Query::MemAll);
    int rows = 0;
    for (; !c.eof(); c.moveNext())
        ++rows;
    if (!laid.status) {
        fuzz::require(!laid.status.message.isEmpty(), "a failed import gives no reason");
        return;
    }
    // The note and lyric records reported, and the title's when the score has one.
    const int title = r.score.title.isEmpty() ? 0 : 1;
    fuzz::require(rows == laid.records + laid.lyricRecords + title, "the document gained another count of records than reported");
}
