#include "playback/RtMidiInputPort.h"

#include <rtmidi/RtMidi.h>

namespace kantorel::playback {

RtMidiInputPort::RtMidiInputPort()
{
    // The ALSA sequencer only: RtMidiIn throws when the machine has none, and other
    // back ends may crash on opening a port that does not exist.
    try {
        m_in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "Kantorel");
        // Note-ons are all the editor reads: system exclusive, timing and active
        // sensing never reach the callback.
        m_in->ignoreTypes(true, true, true);
    } catch (const RtMidiError& e) {
        m_in.reset();
        m_missing = QString::fromStdString(e.getMessage());
    }
}

RtMidiInputPort::~RtMidiInputPort()
{
    close();
}

bool RtMidiInputPort::systemAvailable(QString* why)
{
    if (!m_in && why)
        *why = m_missing;
    return bool(m_in);
}

QStringList RtMidiInputPort::ports()
{
    QStringList out;
    if (!m_in)
        return out;
    try {
        const unsigned int n = m_in->getPortCount();
        for (unsigned int i = 0; i < n; ++i)
            out << QString::fromStdString(m_in->getPortName(i));
    } catch (const RtMidiError&) {
        // A port that vanished while it was listed is simply not listed.
    }
    return out;
}

bool RtMidiInputPort::open(int index, Handler handler, QString* error)
{
    close();
    if (!m_in) {
        if (error)
            *error = m_missing;
        return false;
    }
    try {
        if (index < 0 || unsigned(index) >= m_in->getPortCount()) {
            if (error)
                *error = QStringLiteral("no MIDI input port %1").arg(index);
            return false;
        }
        m_handler = std::move(handler);
        m_in->setCallback(&RtMidiInputPort::received, this);
        m_callbackSet = true;
        m_in->openPort(unsigned(index), "Kantorel keyboard input");
        return true;
    } catch (const RtMidiError& e) {
        if (error)
            *error = QString::fromStdString(e.getMessage());
        close();
        return false;
    }
}

void RtMidiInputPort::close()
{
    if (!m_in)
        return;
    try {
        // Closing the port stops RtMidi's input thread, so no callback runs afterwards.
        if (m_in->isPortOpen())
            m_in->closePort();
        if (m_callbackSet)
            m_in->cancelCallback();
    } catch (const RtMidiError&) {
    }
    m_callbackSet = false;
    m_handler = nullptr;
}

void RtMidiInputPort::received(double, std::vector<unsigned char>* message, void* self)
{
    auto* port = static_cast<RtMidiInputPort*>(self);
    if (message && port->m_handler)
        port->m_handler(*message);
}

} // namespace kantorel::playback
