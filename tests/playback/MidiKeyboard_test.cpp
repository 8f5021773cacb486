/*
 * Tests MidiKeyboard against a fake input port whose shared control lets a test set the listed
 * ports and whether a MIDI system exists. The control also pushes messages as if from the system's
 * thread and reports which port index is open and how often ports were opened and closed. The
 * keyboard decides which messages type a pitch and hands them to the UI thread through the event
 * loop. It also picks and reopens ports by name and keeps the user's choice in a settings file.
 * checkPort returns true only when the state has changed, so a loss or a return is reported once.
 */
#include "playback/MidiKeyboard.h"

#include "FakeMidiInputPort.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;
using test::FakeMidiInputPort;
using test::noteOn;

namespace {

struct Keyboard {
    // The control is shared with the fake port, so the test still reaches it after the keyboard
    // takes ownership of the port.
    std::shared_ptr<FakeMidiInputPort::Control> port = std::make_shared<FakeMidiInputPort::Control>();
    std::unique_ptr<MidiKeyboard> keyboard;
    QList<int> typed;
    QList<bool> onUiThread;

    explicit Keyboard(const QStringList& ports, bool system = true)
    {
        port->ports = ports;
        port->system = system;
        keyboard = std::make_unique<MidiKeyboard>(std::make_unique<FakeMidiInputPort>(port));
        // The handler records each pitch and whether it ran on the application's main thread.
        keyboard->setNoteHandler([this](int pitch) {
            typed << pitch;
            onUiThread << (QThread::currentThread() == QCoreApplication::instance()->thread());
        });
    }
    // Queued notes reach the handler only when the event loop runs.
    void deliver() { QCoreApplication::processEvents(); }
};

} // namespace

TEST(MidiKeyboard, OnlyNoteOnsWithAVelocityBetweenNotes36And96TypeAPitch)
{
    struct Case {
        std::vector<unsigned char> message;
        std::optional<int> pitch;
    };
    // A pitch is typed only for a note-on with non-zero velocity whose pitch lies in 36..96
    // inclusive, on any channel. Other statuses, and messages shorter than three bytes, give
    // nothing.
    const Case cases[] = {
        {noteOn(60), 60},
        {noteOn(60, 1, 9), 60},        // any channel
        {noteOn(36), 36},
        {noteOn(95), 95},
        {noteOn(96), 96},              // the rest
        {noteOn(35), std::nullopt},
        {noteOn(97), std::nullopt},
        {noteOn(60, 0), std::nullopt}, // a note-off written as a note-on
        {{0x80, 60, 64}, std::nullopt},
        {{0xB0, 64, 127}, std::nullopt},
        {{0x90, 60}, std::nullopt},    // cut short
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MidiKeyboard::notePitch(c.message), c.pitch) << int(c.message.size() > 1 ? c.message[1] : -1);
}

TEST(MidiKeyboard, NotesFromTheSystemThreadArriveOnTheUiThreadInTheOrderPlayed)
{
    Keyboard k({QStringLiteral("Piano"), QStringLiteral("Pads")});
    // An empty choice opens the first listed port.
    EXPECT_EQ(k.keyboard->start({}), MidiKeyboard::State::Open);
    EXPECT_EQ(k.port->opened, 0) << "the first port";
    EXPECT_EQ(k.keyboard->portName(), QStringLiteral("Piano"));
    // A chord played on the keyboard, a note-off and a pedal between.
    ASSERT_TRUE(k.port->send({noteOn(60), noteOn(64), {0xB0, 64, 127}, noteOn(67), noteOn(64, 0), noteOn(72)}));
    EXPECT_TRUE(k.typed.isEmpty()) << "nothing is handled on the system's thread";
    k.deliver();
    EXPECT_EQ(k.typed, QList<int>({60, 64, 67, 72}));
    EXPECT_EQ(k.onUiThread, QList<bool>(4, true));
}

TEST(MidiKeyboard, TheChosenPortIsOpenedAndNoPortOrNoSystemLeavesInputOff)
{
    {
        Keyboard k({QStringLiteral("Piano"), QStringLiteral("Pads")});
        EXPECT_EQ(k.keyboard->start({true, QStringLiteral("Pads")}), MidiKeyboard::State::Open);
        EXPECT_EQ(k.port->opened, 1);
    }
    {
        Keyboard k({QStringLiteral("Piano")});
        // With input switched off, no port is opened at all.
        EXPECT_EQ(k.keyboard->start({false, QString()}), MidiKeyboard::State::Off);
        EXPECT_EQ(k.port->opens, 0);
        EXPECT_FALSE(k.keyboard->checkPort()) << "switched off stays off";
    }
    {
        // The sequencer's loop-back port is no keyboard: the first one after it is taken,
        // and with nothing else there is no port.
        Keyboard k({QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("Piano 20:0")});
        EXPECT_EQ(k.keyboard->start({}), MidiKeyboard::State::Open);
        // Only the first port is the loop-back one here, so index 1 is opened.
        EXPECT_EQ(k.port->opened, 1);
        Keyboard through({QStringLiteral("Midi Through:Midi Through Port-0 14:0")});
        EXPECT_EQ(through.keyboard->start({}), MidiKeyboard::State::NoPort);
        EXPECT_EQ(through.keyboard->start({true, QStringLiteral("Midi Through:Midi Through Port-0 14:0")}),
                  MidiKeyboard::State::Open)
            << "unless the user chose it";
    }
    {
        Keyboard k({}, false);
        EXPECT_EQ(k.keyboard->start({}), MidiKeyboard::State::NoSystem);
        EXPECT_EQ(k.keyboard->reason(), QStringLiteral("no sequencer"));
        EXPECT_FALSE(k.keyboard->checkPort());
    }
    {
        // A chosen keyboard that is not plugged in: the other one is not taken instead.
        Keyboard k({QStringLiteral("Piano")});
        // The chosen name is not replaced by another port, and checkPort opens it as soon as it is
        // listed.
        EXPECT_EQ(k.keyboard->start({true, QStringLiteral("Pads")}), MidiKeyboard::State::NoPort);
        EXPECT_FALSE(k.keyboard->checkPort());
        k.port->ports << QStringLiteral("Pads");
        EXPECT_TRUE(k.keyboard->checkPort());
        EXPECT_EQ(k.keyboard->state(), MidiKeyboard::State::Open);
        EXPECT_EQ(k.port->opened, 1);
    }
}

TEST(MidiKeyboard, APortThatDisappearsIsClosedAndTakenUpAgainWhenItComesBack)
{
    Keyboard k({QStringLiteral("Piano")});
    k.keyboard->start({});
    ASSERT_TRUE(k.port->send({noteOn(60)}));
    k.port->ports.clear();
    // Emptying the port list makes the next check close the port and report the loss, keeping the
    // name for its return.
    EXPECT_TRUE(k.keyboard->checkPort());
    EXPECT_EQ(k.keyboard->state(), MidiKeyboard::State::Lost);
    EXPECT_EQ(k.keyboard->portName(), QStringLiteral("Piano"));
    EXPECT_EQ(k.port->closes, 1);
    EXPECT_FALSE(k.port->send({noteOn(62)})) << "the closed port delivers nothing";
    k.deliver();
    // A note queued before the loss is still delivered, while the closed port refuses new ones.
    EXPECT_EQ(k.typed, QList<int>({60})) << "the note played before the loss is still typed";
    EXPECT_FALSE(k.keyboard->checkPort()) << "told once";

    // Another device plugged in is not the lost keyboard.
    k.port->ports = QStringList{QStringLiteral("Drum pad")};
    // A different name does not count as the lost port coming back.
    EXPECT_FALSE(k.keyboard->checkPort());
    k.port->ports << QStringLiteral("Piano");
    EXPECT_TRUE(k.keyboard->checkPort());
    EXPECT_EQ(k.port->opened, 1);
    ASSERT_TRUE(k.port->send({noteOn(64)}));
    k.deliver();
    EXPECT_EQ(k.typed, QList<int>({60, 64}));
}

TEST(MidiKeyboard, ClosingTheKeyboardClosesThePortAndDropsQueuedNotes)
{
    Keyboard k({QStringLiteral("Piano")});
    k.keyboard->start({});
    ASSERT_TRUE(k.port->send({noteOn(60)}));
    // Destroying the keyboard closes the port and drops the note still queued for the UI thread.
    k.keyboard.reset();
    EXPECT_EQ(k.port->closes, 1);
    EXPECT_EQ(k.port->opened, -1);
    k.deliver();
    EXPECT_TRUE(k.typed.isEmpty());
}

TEST(MidiKeyboard, TheChoiceIsKeptInTheSettingsFile)
{
    test::TempProgramFolder folder;
    const QString file = folder.path(QStringLiteral("midiin.ini"));
    EXPECT_EQ(readMidiInputChoice(file), MidiInputChoice{}) << "no file: the first port";
    // Each choice, including one switched on with no name, is written and read back unchanged.
    for (const MidiInputChoice& c : {MidiInputChoice{true, QStringLiteral("USB Piano:USB Piano MIDI 1 20:0")},
                                     MidiInputChoice{false, QString()}, MidiInputChoice{true, QString()}}) {
        ASSERT_TRUE(writeMidiInputChoice(file, c));
        EXPECT_EQ(readMidiInputChoice(file), c);
    }
}

TEST(MidiKeyboard, APortIsFoundByItsNameWhateverTheSequencersNumbers)
{
    const QStringList ports = {QStringLiteral("Midi Through:Midi Through Port-0 14:0"),
                               QStringLiteral("USB Piano:USB Piano MIDI 1 24:0")};
    struct Case {
        const char* name;
        int index;
    };
    // Trailing client and port numbers are ignored when matching, so a port renumbered after
    // replugging is still found. A different port of the same device, or an empty name, matches
    // nothing.
    const Case cases[] = {
        {"USB Piano:USB Piano MIDI 1 24:0", 1},
        {"USB Piano:USB Piano MIDI 1 20:0", 1}, // plugged in again, numbered anew
        {"USB Piano:USB Piano MIDI 1", 1},
        {"USB Piano:USB Piano MIDI 2 24:1", -1}, // another port of the device
        {"Drum pad 20:0", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findMidiPort(ports, QString::fromUtf8(c.name)), c.index) << c.name;

    // The keyboard lost under one number is taken up again under another.
    Keyboard k({QStringLiteral("USB Piano:USB Piano MIDI 1 20:0")});
    k.keyboard->start({true, QStringLiteral("USB Piano:USB Piano MIDI 1 20:0")});
    // The same port under new numbers first reads as a loss. The next check then reopens it and
    // takes the new full name.
    k.port->ports = {QStringLiteral("USB Piano:USB Piano MIDI 1 24:0")};
    EXPECT_TRUE(k.keyboard->checkPort());
    EXPECT_EQ(k.keyboard->state(), MidiKeyboard::State::Lost);
    EXPECT_TRUE(k.keyboard->checkPort());
    EXPECT_EQ(k.keyboard->state(), MidiKeyboard::State::Open);
    EXPECT_EQ(k.keyboard->portName(), QStringLiteral("USB Piano:USB Piano MIDI 1 24:0"));
}
