#pragma once

// The MIDI input the keyboard entry listens to, behind a small interface: the
// program opens the system's ports through RtMidi, and a test feeds note-ons
// through a port of its own.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kantorel::playback {

class MidiInputPort {
public:
    // Called with every message the open port receives, on whatever thread the
    // system delivers it.
    using Handler = std::function<void(const std::vector<unsigned char>& message)>;

    virtual ~MidiInputPort() = default;

    // Whether the system offers MIDI input at all; `why` says what is missing.
    virtual bool systemAvailable(QString* why) = 0;
    // The input ports there are now, by name.
    virtual QStringList ports() = 0;
    // Opens port `index` of ports() and starts delivering its messages to
    // `handler`; false with a reason when it cannot.
    virtual bool open(int index, Handler handler, QString* error) = 0;
    // Stops delivering and closes the port; no call of the handler follows.
    virtual void close() = 0;
};

} // namespace kantorel::playback
