#pragma once

#include "cli/CliCommand.h"

#include "playback/PlayRun.h"

namespace kantorel {
class TableCursor;
}

namespace kantorel::cli {

// One line per record that could not be played to its end.
QString abandonedNote(const playback::PlayRunResult& r);

// Collects the document (or the records with the given keys) into a MIDI file.
Outcome exportTo(TableCursor& cursor, const QString& midi, const QList<qint64>& keys, playback::PlayRunResult& result);

} // namespace kantorel::cli
