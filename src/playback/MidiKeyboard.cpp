#include "playback/MidiKeyboard.h"

#include <QRegularExpression>
#include <QSettings>

namespace kantorel::playback {

MidiInputChoice readMidiInputChoice(const QString& file)
{
    MidiInputChoice choice;
    if (file.isEmpty())
        return choice;
    QSettings s(file, QSettings::IniFormat);
    choice.enabled = s.value(QStringLiteral("MidiInput/Enabled"), true).toBool();
    choice.port = s.value(QStringLiteral("MidiInput/Port")).toString();
    return choice;
}

bool writeMidiInputChoice(const QString& file, const MidiInputChoice& choice)
{
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("MidiInput/Enabled"), choice.enabled);
    s.setValue(QStringLiteral("MidiInput/Port"), choice.port);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool isLoopBackPort(const QString& name)
{
    return name.startsWith(QLatin1String("Midi Through"), Qt::CaseInsensitive);
}

int findMidiPort(const QStringList& ports, const QString& name)
{
    // The sequencer's client and port numbers ("… 20:0") may change when a device is
    // plugged in again or the computer restarts; the device's name does not.
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    const auto bare = [](QString s) { return s.remove(numbers); };
    const int exact = int(ports.indexOf(name));
    if (exact >= 0 || name.isEmpty())
        return exact;
    const QString wanted = bare(name);
    for (int i = 0; i < ports.size(); ++i) {
        if (bare(ports[i]) == wanted)
            return i;
    }
    return -1;
}

MidiKeyboard::MidiKeyboard(std::unique_ptr<MidiInputPort> port) : m_port(std::move(port)) {}

MidiKeyboard::~MidiKeyboard()
{
    // Closing first: no message can be queued to the receiver once it is gone.
    stop();
}

std::optional<int> MidiKeyboard::notePitch(const std::vector<unsigned char>& message)
{
    if (message.size() < 3 || (message[0] & 0xF0) != 0x90)
        return std::nullopt;
    const int note = message[1];
    const int velocity = message[2];
    if (velocity == 0 || note < 36 || note > 96)
        return std::nullopt;
    return note;
}

int MidiKeyboard::chosenIndex(const QStringList& ports) const
{
    if (!m_choice.port.isEmpty())
        return findMidiPort(ports, m_choice.port);
    // The sequencer's own loop-back port is listed first on most Linux systems; it
    // is no keyboard, so "the first port" is the first one that is not it.
    for (int i = 0; i < ports.size(); ++i) {
        if (!isLoopBackPort(ports[i]))
            return i;
    }
    return -1;
}

bool MidiKeyboard::openAt(int index, const QString& name)
{
    // The handler runs on the system's thread: it only queues the pitch.
    auto handler = [this](const std::vector<unsigned char>& message) {
        if (const auto pitch = notePitch(message))
            QMetaObject::invokeMethod(
                &m_receiver,
                // A note played just before the port went away was still played: it is typed.
                [this, p = *pitch] {
                    if (m_onNote)
                        m_onNote(p);
                },
                Qt::QueuedConnection);
    };
    QString error;
    if (!m_port->open(index, handler, &error)) {
        m_reason = error;
        return false;
    }
    m_portName = name;
    m_state = State::Open;
    return true;
}

MidiKeyboard::State MidiKeyboard::start(const MidiInputChoice& choice)
{
    stop();
    m_choice = choice;
    m_portName.clear();
    m_reason.clear();
    if (!choice.enabled) {
        m_state = State::Off;
        return m_state;
    }
    if (!m_port->systemAvailable(&m_reason)) {
        m_state = State::NoSystem;
        return m_state;
    }
    const QStringList ports = m_port->ports();
    const int index = chosenIndex(ports);
    m_state = State::NoPort;
    if (index >= 0)
        openAt(index, ports[index]);
    return m_state;
}

void MidiKeyboard::stop()
{
    m_port->close();
    if (m_state == State::Open)
        m_state = State::Off;
}

bool MidiKeyboard::checkPort()
{
    switch (m_state) {
    case State::Off:
    case State::NoSystem:
        return false;
    case State::Open:
        if (m_port->ports().contains(m_portName))
            return false;
        // Gone, or back under other numbers: either way the open connection is dead.
        m_port->close();
        m_state = State::Lost;
        return true;
    case State::NoPort:
    case State::Lost: {
        const QStringList ports = m_port->ports();
        // After a loss only that port is taken again; another one may be a
        // different instrument the user never chose.
        const int index = m_state == State::Lost ? findMidiPort(ports, m_portName) : chosenIndex(ports);
        return index >= 0 && openAt(index, ports[index]);
    }
    }
    return false;
}

} // namespace kantorel::playback
