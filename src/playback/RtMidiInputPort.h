#pragma once

// MIDI input through RtMidi on the ALSA sequencer.

#include "playback/MidiInputPort.h"

#include <memory>

class RtMidiIn;

namespace kantorel::playback {

class RtMidiInputPort : public MidiInputPort {
public:
    RtMidiInputPort();
    ~RtMidiInputPort() override;

    bool systemAvailable(QString* why) override;
    QStringList ports() override;
    bool open(int index, Handler handler, QString* error) override;
    void close() override;

private:
    // RtMidi's callback, on its input thread.
    static void received(double timeStamp, std::vector<unsigned char>* message, void* self);

    std::unique_ptr<RtMidiIn> m_in; // null when the machine has no sequencer
    QString m_missing;              // why there is no sequencer
    Handler m_handler;
    bool m_callbackSet = false;
};

} // namespace kantorel::playback
