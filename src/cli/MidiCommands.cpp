/*
 * Adds the export-midi command: it takes an optional --selection list of record numbers, reads the
 * document through a DocumentCopy and hands its cursor to exportTo, then reports the output path,
 * how many note records were played and one line for each record that was abandoned.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"
#include "cli/MidiWriting.h"

#include "store/TableCursor.h"

namespace kantorel::cli {

namespace {

Outcome cmdExportMidi(const QStringList& a)
{
    QStringList args = a;
    const QString selection = takeOption(args, QStringLiteral("--selection"));
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a document and a MIDI file"));
    QList<qint64> keys;
    // An empty selection leaves keys empty, which exportTo takes as the whole document.
    if (!selection.isEmpty() && !parseNumberList(selection, keys))
        return Outcome::fail(QStringLiteral("--selection expects record numbers separated by commas"));
    DocumentCopy doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    playback::PlayRunResult r;
    o = exportTo(doc.cursor, args[1], keys, r);
    if (o.code)
        return o;
    return Outcome::ok(QStringLiteral("wrote %1 from %2 note record(s)\n").arg(args[1]).arg(r.recordsPlayed)
                       + abandonedNote(r));
}

} // namespace

void addMidiCommands(QList<Command>& commands)
{
    commands.append({"export-midi", cmdExportMidi, false});
}

} // namespace kantorel::cli
