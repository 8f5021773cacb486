#pragma once

// A MIDI input port of the test's own: it lists the ports the test says there
// are, and sends messages on a thread of its own, as the system does.

#include "playback/MidiInputPort.h"

#include <memory>
#include <mutex>
#include <thread>

namespace kantorel::test {

class FakeMidiInputPort : public playback::MidiInputPort {
public:
    // What the test controls and sees, shared with the test after the port is handed over.
    struct Control {
        bool system = true;
        QStringList ports;
        int opened = -1;  // the index opened last; -1 while closed
        int opens = 0;
        int closes = 0;
        std::mutex lock;
        Handler handler;

        // Sends the messages from another thread, one after the other, and waits
        // until they are handed over. False when no port is open.
        bool send(const std::vector<std::vector<unsigned char>>& messages)
        {
            Handler h;
            {
                std::lock_guard<std::mutex> g(lock);
                h = handler;
            }
            if (!h)
                return false;
            std::thread t([&] {
                for (const auto& m : messages)
                    h(m);
            });
            t.join();
            return true;
        }
    };

    explicit FakeMidiInputPort(std::shared_ptr<Control> control) : m_c(std::move(control)) {}
    ~FakeMidiInputPort() override { close(); }

    bool systemAvailable(QString* why) override
    {
        if (!m_c->system && why)
            *why = QStringLiteral("no sequencer");
        return m_c->system;
    }
    QStringList ports() override { return m_c->system ? m_c->ports : QStringList(); }
    bool open(int index, Handler handler, QString* error) override
    {
        if (!m_c->system || index < 0 || index >= m_c->ports.size()) {
            if (error)
                *error = QStringLiteral("no such port");
            return false;
        }
        std::lock_guard<std::mutex> g(m_c->lock);
        m_c->handler = std::move(handler);
        m_c->opened = index;
        ++m_c->opens;
        return true;
    }
    void close() override
    {
        std::lock_guard<std::mutex> g(m_c->lock);
        if (m_c->handler)
            ++m_c->closes;
        m_c->handler = nullptr;
        m_c->opened = -1;
    }

private:
    std::shared_ptr<Control> m_c;
};

inline std::vector<unsigned char> noteOn(int note, int velocity = 100, int channel = 0)
{
    return {static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note),
            static_cast<unsigned char>(velocity)};
}

} // namespace kantorel::test
