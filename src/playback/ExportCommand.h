#pragma once

// The export command ("ExportMIDfile"): asks for a file name, confirms replacing an
// existing file, collects the document and writes the MIDI file.

#include "playback/PlayRun.h"

#include <functional>

namespace kantorel {
class UiPort;
}

namespace kantorel::playback {

struct ExportRequest {
    QString documentTitle; // proposed as the file name, without characters a file name cannot hold
    std::function<QString(const QString& key)> translate = [](const QString& key) { return key; };
    // Settles a pending edit of the in-place editor; false when the user refused.
    std::function<bool()> settleEdit = [] { return true; };
};

// Returns the run's result; `ran` is false when the user cancelled or declined.
PlayRunResult exportMidiCommand(PlayEngine& engine, UiPort& ui, const ExportRequest& request);

} // namespace kantorel::playback
