/*
 * Turns the chosen tracks' notation text into note records. splitBars cuts a track's text into
 * bars, LoadMidiStr gathers the selected tracks as bar lists and lays them out with laySystems
 * inside a database transaction, and LoadMidiData first opens a new untitled document, then
 * reloads its working copy so the records appear.
 */
#include "midiimport/MidiLayout.h"

#include "store/DocumentSession.h"
#include "store/TableCursor.h"

namespace kantorel::midiimport {

namespace {

// A track's bars: up to and including each "/", and the rest of the text.
std::vector<QString> splitBars(const QString& text)
{
    std::vector<QString> bars;
    qsizetype at = 0;
    // Example: "1 2/3 4/5" gives "1 2/", "3 4/" and "5". A trailing "/" leaves no empty last bar,
    // and empty text gives no bars.
    while (at < text.size()) {
        const qsizetype bar = text.indexOf(QLatin1Char('/'), at);
        const qsizetype end = bar < 0 ? text.size() : bar + 1;
        bars.push_back(text.mid(at, end - at));
        at = end;
    }
    return bars;
}

} // namespace

MidiLayoutResult LoadMidiStr(TableCursor& cursor, const std::vector<MidiTrack>& tracks,
                             const notation::TextMeasurer& measurer, const MidiLayoutOptions& options)
{
    MidiLayoutResult result;
    std::vector<std::vector<QString>> voices;
    // The limit counts positions among all tracks, not only the selected ones, so a selected track
    // after the twentieth is dropped.
    for (size_t i = 0; i < tracks.size() && i < size_t(MaxImportedTracks); ++i) {
        if (tracks[i].selected)
            voices.push_back(splitBars(tracks[i].text));
    }
    // With nothing selected, no transaction is begun and the result keeps its default status with
    // zero records and pages.
    if (voices.empty())
        return result;

    SystemLayoutOptions layout;
    layout.noteFont = options.noteFont;
    layout.textColour = options.textColour;
    layout.barsPerLine = options.barsPerLine;
    Database& db = cursor.database();
    // The commit happens only when begin succeeded, and it happens whatever status the layout
    // returns; without a transaction the records are written as they come.
    const bool transaction = bool(db.begin());
    const SystemLayoutResult laid = laySystems(cursor, voices, measurer, layout);
    if (transaction)
        db.commit();
    result.status = laid.status;
    result.records = laid.records;
    result.pages = laid.pages;
    return result;
}

MidiLayoutResult LoadMidiData(DocumentSession& session, const std::vector<MidiTrack>& tracks,
                              const notation::TextMeasurer& measurer, const MidiLayoutOptions& options)
{
    MidiLayoutResult result;
    if (!session.newDocument()) {
        result.status = Status::failure(QStringLiteral("no new document"));
        return result;
    }
    result = LoadMidiStr(session.cursor(), tracks, measurer, options);
    // The document is reloaded only when at least one record was written.
    if (result.records > 0)
        session.loaddata(session.workingCopy());
    return result;
}

} // namespace kantorel::midiimport
