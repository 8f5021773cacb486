/*
 * Adds the play command: the document's copy is exported in full to a MIDI file inside the copy's
 * own temporary folder, and the sequencer then renders that file to the WAV file given with --wav.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"
#include "cli/MidiWriting.h"

#include "playback/Sequencer.h"

namespace kantorel::cli {

namespace {

Outcome cmdPlay(const QStringList& a)
{
    QStringList args = a;
    const QString wav = takeOption(args, QStringLiteral("--wav"));
    if (args.size() != 1 || wav.isEmpty())
        return Outcome::fail(QStringLiteral("expects a document and --wav OUT.wav"));
    DocumentCopy doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    const QString midi = doc.dir.filePath(QStringLiteral("data.tmp"));
    playback::PlayRunResult r;
    // No keys are passed, so the whole document is played.
    o = exportTo(doc.cursor, midi, {}, r);
    if (o.code)
        return o;
    const Status st = playback::Sequencer::renderToWav(midi, wav);
    if (!st)
        return Outcome::fail(st.message);
    return Outcome::ok(QStringLiteral("wrote %1 from %2 note record(s)\n").arg(wav).arg(r.recordsPlayed)
                       + abandonedNote(r));
}

} // namespace

void addPlayCommands(QList<Command>& commands)
{
    commands.append({"play", cmdPlay});
}

} // namespace kantorel::cli
