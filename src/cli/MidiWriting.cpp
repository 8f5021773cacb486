/*
 * Shared by export-midi and play: exportTo runs a PlayEngine over the cursor and reports only its
 * MIDI error, and abandonedNote turns the result's abandoned records into report lines.
 */
#include "cli/MidiWriting.h"

#include "store/TableCursor.h"

namespace kantorel::cli {

QString abandonedNote(const playback::PlayRunResult& r)
{
    QString out;
    for (const playback::AbandonedRecord& a : r.abandoned)
        out += QStringLiteral("record %1 was not played to its end: %2\n").arg(a.key).arg(a.reason);
    return out;
}

Outcome exportTo(TableCursor& cursor, const QString& midi, const QList<qint64>& keys, playback::PlayRunResult& result)
{
    playback::PlayEngine engine(cursor);
    engine.loadPlayKey();
    result = engine.exportMidi(midi, keys);
    // Success is judged by midiError alone; abandoned records still count as success.
    if (!result.midiError.isEmpty())
        return Outcome::fail(result.midiError); // "cannot write PATH: why"
    return Outcome::ok();
}

} // namespace kantorel::cli
