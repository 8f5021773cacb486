#pragma once

// The MIDI keyboard as keyboard entry sees it: one input port, opened when the
// main window loads, whose note-ons arrive on the system's thread and are handed
// to the user-interface thread, in the order played, as pitch numbers. A port that
// disappears is noticed by checkPort(); the chosen port is opened again when it
// comes back.

#include "playback/MidiInputPort.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kantorel::playback {

// Which port the user chose: the first port there is (an empty name; the
// sequencer's loop-back port is passed over), a port by name, or none at all.
struct MidiInputChoice {
    bool enabled = true;
    QString port;

    bool operator==(const MidiInputChoice&) const = default;
};

// The choice kept in the program's settings file; the first port when the file
// holds none.
MidiInputChoice readMidiInputChoice(const QString& file);
bool writeMidiInputChoice(const QString& file, const MidiInputChoice& choice);

// The sequencer's loop-back port ("Midi Through …"): never taken as the first port,
// though the user may choose it.
bool isLoopBackPort(const QString& name);
// The index of a port in `ports` by its name, the sequencer's numbers at its end
// ("USB Piano MIDI 1 20:0") aside; -1 when it is not there.
int findMidiPort(const QStringList& ports, const QString& name);

class MidiKeyboard {
public:
    enum class State {
        Off,      // the user switched MIDI input off
        NoSystem, // the machine has no MIDI sequencer
        NoPort,   // no input port, or not the chosen one
        Open,     // notes are being received
        Lost,     // the open port disappeared
    };

    explicit MidiKeyboard(std::unique_ptr<MidiInputPort> port);
    ~MidiKeyboard();
    MidiKeyboard(const MidiKeyboard&) = delete;
    MidiKeyboard& operator=(const MidiKeyboard&) = delete;

    // Called on the user-interface thread (the thread that made this object) with
    // the pitch number of every key pressed: a note from 36 to 95, or 96 for a rest.
    void setNoteHandler(std::function<void(int pitch)> handler) { m_onNote = std::move(handler); }

    // Opens the chosen port (closing one that is open). Never throws.
    State start(const MidiInputChoice& choice);
    void stop();
    // Whether the open port is still there (a port that went away is closed and
    // the state becomes Lost), and whether a chosen port that was missing has come
    // (it is opened). True when the state changed.
    bool checkPort();

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }
    // The port open now, or the one that was lost.
    QString portName() const { return m_portName; }
    // Why the machine offers no MIDI input (State::NoSystem).
    QString reason() const { return m_reason; }
    const MidiInputChoice& choice() const { return m_choice; }
    QStringList ports() { return m_port->ports(); }

    // The pitch number a MIDI message types: note-ons (any channel) with a velocity
    // above 0 and a note from 36 to 96; nothing for every other message.
    static std::optional<int> notePitch(const std::vector<unsigned char>& message);

private:
    // Index in `ports` of the chosen port; -1 when it is not there.
    int chosenIndex(const QStringList& ports) const;
    bool openAt(int index, const QString& name);

    std::unique_ptr<MidiInputPort> m_port;
    // Lives on the user-interface thread: messages from the system's thread are
    // queued to it, so they are handled there in the order they came.
    QObject m_receiver;
    std::function<void(int)> m_onNote;
    MidiInputChoice m_choice;
    State m_state = State::Off;
    QString m_portName;
    QString m_reason;
};

} // namespace kantorel::playback
