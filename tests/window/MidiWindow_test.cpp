// MIDI from the window: export, the import dialog, and the MIDI keyboard typing
// into the in-place editor.
#include "WindowFixture.h"

#include "FakeMidiInputPort.h"
#include "app/dialogs/MidiImportDialog.h"
#include "app/dialogs/MidiInputDialog.h"
#include "midiimport/MidiBuilder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kantorel::test {

namespace {

constexpr quint32 Q = 480;

// A melody of two bars and a bass of two bars and a half, each in its own track.
QByteArray twoTrackFile()
{
    // The melody's lengths add up to 8 * Q and the bass's to 10 * Q, matching the comment's two
    // bars and two and a half.
    TrackBuilder melody;
    melody.name(0, "Melody");
    melody.note(60, Q).note(62, Q).note(64, Q).note(65, Q).note(67, 2 * Q).note(64, 2 * Q).end();
    TrackBuilder bass;
    bass.name(0, "Bass");
    bass.note(48, 4 * Q).note(43, 4 * Q).note(48, 2 * Q).end();
    return midiFile({melody, bass});
}

// 65,535 track chunks, each holding only its end.
QByteArray manyTracksFile()
{
    // 65535 is the largest track count the 16-bit field of a standard MIDI file header can hold.
    QByteArray out = midiHeader(1, 65535, 480);
    const QByteArray endOnly = TrackBuilder().end().chunk();
    // Reserving once avoids regrowing the array across 65535 appends.
    out.reserve(out.size() + 65535 * endOnly.size());
    for (int i = 0; i < 65535; ++i)
        out += endOnly;
    return out;
}

} // namespace

// Adds helpers for plugging a fake MIDI input port, opening the note editor, and reading status
// messages.
class MidiWindow : public WindowTest {
protected:
    // The returned control is shared with the fake port, so a test can change the offered ports or
    // send messages after the window owns the port. Statuses are cleared first, so counts cover
    // only this port. system = false stands for a machine with no MIDI system, as the status keys
    // tested below show.
    std::shared_ptr<FakeMidiInputPort::Control> plugKeyboard(const QStringList& ports, bool system = true)
    {
        auto port = std::make_shared<FakeMidiInputPort::Control>();
        port->ports = ports;
        port->system = system;
        ui.statuses.clear();
        window->setMidiInputPort(std::make_unique<FakeMidiInputPort>(port));
        return port;
    }
    // Opens an empty note record's editor at a point of the page.
    void openEditorAt(QPointF twips)
    {
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(1);
        clickPage(twips);
        ASSERT_TRUE(editor()->isVisible());
    }
    // Ctrl+Return stores the edited record and closes the editor.
    void store() { QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier); }
    // Lets the keyboard's port watch run a few times.
    void watchPorts()
    {
        auto* watch = window->findChild<QTimer*>(QStringLiteral("tmrMidiWatch"));
        ASSERT_NE(watch, nullptr);
        watch->setInterval(5);
        QTest::qWait(60);
    }
    // Counts the statuses that contain key, so a status with extra text after the key still
    // counts.
    int statusesWith(const QString& key) const
    {
        return int(std::count_if(ui.statuses.begin(), ui.statuses.end(), [&](const QString& s) { return s.contains(key); }));
    }
    QString entryStatus() { return window->findChild<QLabel*>(QStringLiteral("labStatus"))->text(); }
    // Adapts the fixture's Language to the dialogs' translate callback. It captures this, so it is
    // only valid while the fixture lives.
    DialogTranslate tr()
    {
        return [this](const QString& key) { return language.lookup(key); };
    }
};

TEST_F(MidiWindow, ExportWritesTheSameBytesAsTheCommandLineToolAndAsksBeforeReplacing)
{
    const QString demo = openDemo();
    const QString out = program.path(QStringLiteral("window.mid"));
    // Each export takes the next queued save choice, so a choice is pushed before every trigger.
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    trigger("actExportMidi");
    ASSERT_TRUE(QFile::exists(out));

    const QString cliOut = program.path(QStringLiteral("cli.mid"));
    const CliResult r = runCli({QStringLiteral("export-midi"), demo, cliOut});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray expected = readAll(cliOut);
    // 14 bytes is the size of a standard MIDI file header chunk, so this makes sure real track
    // data is being compared.
    ASSERT_GT(expected.size(), 14 + 16 * 8);
    EXPECT_EQ(readAll(out), expected);
    EXPECT_TRUE(ui.asked.isEmpty()) << "a new file is not asked about";

    // The file exists now: No keeps it, Yes replaces it.
    writeAll(out, "kept");
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    ui.answers = {UiPort::Answer::No};
    trigger("actExportMidi");
    EXPECT_EQ(readAll(out), QByteArray("kept"));
    // The question is recorded as title key, '|', message key, then the target path.
    EXPECT_EQ(ui.asked, QStringList({QStringLiteral("Msg_Tips|Msg_OverwriteFiles") + out}));
    ui.saveFiles.push_back(UiPort::SaveChoice{out, 0});
    ui.answers = {UiPort::Answer::Yes};
    trigger("actExportMidi");
    EXPECT_EQ(readAll(out), expected);

    // Cancelling the save dialog ends quietly; the document is not changed by exporting.
    ui.saveFiles.push_back(std::nullopt);
    trigger("actExportMidi");
    EXPECT_EQ(ui.messages, QStringList());
    EXPECT_FALSE(window->session().isModified());
}

TEST_F(MidiWindow, TheImportDialogImportsATwoTrackFileIntoTwoLinesOfANewDocument)
{
    openDemo();
    const int documents = window->session().count();
    const QString demoCopy = window->session().workingCopy();
    const QString file = write(QStringLiteral("two.mid"), twoTrackFile());
    // The file is read independently, so the texts expected for each track do not depend on the
    // window.
    const midiimport::MidiReadResult expected = midiimport::ReadMidiFile(file, {});
    ASSERT_TRUE(expected.ok);
    ASSERT_EQ(expected.tracks.size(), 2u);

    ui.openFiles.push_back(file);
    // The hook runs in place of showing the dialog; here it drives the real dialog against the
    // window's host.
    ui.importDialog = [&](midiimport::ImportDialogHost& host) {
        // The real dialog, used as a user would: open the file, check the second
        // track too, and press OK.
        MidiImportDialog dlg(host, tr(), window.get());
        dlg.show();
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdOpen")), Qt::LeftButton);
        auto* list = dlg.findChild<QListWidget*>(QStringLiteral("lstTracks"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the melody is chosen at first";
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("txtFile"))->text(), file);
        list->item(1)->setCheckState(Qt::Checked);
        // A screenshot is saved only when KANTOREL_SHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("KANTOREL_SHOTS"))
            dlg.grab().save(qEnvironmentVariable("KANTOREL_SHOTS") + QStringLiteral("/import-dialog.png"));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    };
    trigger("actImportMidi");
    EXPECT_EQ(ui.importDialogsShown, 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // A new untitled document, current and marked changed, holds the music.
    ASSERT_EQ(window->session().count(), documents + 1);
    EXPECT_TRUE(window->session().isUntitled());
    EXPECT_NE(window->session().workingCopy(), demoCopy);
    EXPECT_TRUE(window->session().isModified());
    const QList<Record> recs = records();
    ASSERT_FALSE(recs.isEmpty());
    QStringList melody, bass;
    // Each record is a note on layer 1 holding two CRLF-separated lines, one per track. Joining
    // each line across the records in order must rebuild each track's text.
    for (const Record& r : recs) {
        EXPECT_TRUE(r.note);
        EXPECT_EQ(r.t, 1);
        const QStringList lines = r.datap.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << r.datap.toStdString();
        melody << lines[0];
        bass << lines[1];
    }
    EXPECT_EQ(melody.join(QString()), expected.tracks[0].text);
    EXPECT_EQ(bass.join(QString()), expected.tracks[1].text);
}

TEST_F(MidiWindow, TheEditorsImportToolSettlesThePendingEditBeforeTheDialog)
{
    openEditorAt(QPointF(3000, 3000));
    type(QStringLiteral("123"));
    int recordsSeen = -1;
    // The hook records how many records exist when the dialog opens, which shows whether the
    // pending notes were stored first.
    ui.importDialog = [&](midiimport::ImportDialogHost&) { recordsSeen = int(records().size()); };
    QToolButton* importTool = window->findChild<QToolButton*>(QStringLiteral("btnLineTool14"));
    ASSERT_TRUE(importTool->isEnabled());

    // Cancel keeps editing: no dialog.
    ui.answers = {UiPort::Answer::Cancel};
    QTest::mouseClick(importTool, Qt::LeftButton);
    EXPECT_EQ(ui.asked, QStringList({QStringLiteral("Msg_Tips|Msg_EditBoxNotSave")}));
    EXPECT_EQ(ui.importDialogsShown, 0);
    EXPECT_TRUE(editor()->isVisible());

    // Yes stores the notes, then the dialog opens.
    ui.answers = {UiPort::Answer::Yes};
    QTest::mouseClick(importTool, Qt::LeftButton);
    EXPECT_EQ(ui.importDialogsShown, 1);
    EXPECT_EQ(recordsSeen, 1);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(MidiWindow, AnEmptyFileOrOneWith65535TracksIsRefusedAndNothingIsLost)
{
    openDemo();
    const int documents = window->session().count();
    const QList<Record> before = records();
    ASSERT_FALSE(before.isEmpty());
    // Both refused inputs run the same steps: an empty file and one with the maximum number of
    // end-only tracks.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("empty.mid"), QByteArray()},
                                      std::pair{QStringLiteral("many.mid"), manyTracksFile()}}) {
        ui.messages.clear();
        ui.openFiles.push_back(write(name, bytes));
        bool imported = true;
        QStringList items;
        // The hook drives the host directly: the file opens, but it offers no tracks, and applying
        // the opening form fails.
        ui.importDialog = [&](midiimport::ImportDialogHost& host) {
            EXPECT_TRUE(host.openFile());
            items = host.trackItems();
            imported = host.apply(host.openingForm());
        };
        trigger("actImportMidi");
        EXPECT_TRUE(items.isEmpty()) << name.toStdString();
        EXPECT_FALSE(imported) << name.toStdString();
        ASSERT_EQ(ui.messages.size(), 1) << name.toStdString();
        EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Msg_Tips|Err_MIDILoad"))) << ui.messages[0].toStdString();
        EXPECT_EQ(window->session().count(), documents) << "no new document";
        EXPECT_EQ(records().size(), before.size()) << "the open document keeps its records";
    }
}

TEST_F(MidiWindow, MidiNotesTypeWhatKeyboardEntryTypesForTheSameNotes)
{
    const auto port = plugKeyboard({QStringLiteral("Test keyboard")});
    // opened holds the index of the open port: 0 is the first one offered, and -1, as later tests
    // show, means none.
    EXPECT_EQ(port->opened, 0);
    EXPECT_EQ(statusesWith(QStringLiteral("Msg_MidiInOpen")), 1);

    // The computer keys: eighths, then degrees 1, 2 and 3 of the middle octave.
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    openEditorAt(QPointF(3000, 3000));
    // F2 sets the note length used by the keys and the MIDI input; the assertion pins it to 4.
    QTest::keyClick(editor(), Qt::Key_F2);
    ASSERT_EQ(window->noteEntry().duration, 4);
    type(QStringLiteral("123"));
    const QString typedByKeys = editor()->toPlainText();
    ASSERT_FALSE(typedByKeys.isEmpty());
    EXPECT_TRUE(entryStatus().contains(QStringLiteral("KeyboardOK"))) << entryStatus().toStdString();
    store();

    // The MIDI keyboard: the same notes, with a note-off between, into a new record.
    openEditorAt(QPointF(3000, 6000));
    // 60, 62 and 64 stand for the degrees 1, 2 and 3 typed above. A note-on with velocity 0 and
    // the 0x80 message are both note-offs under the MIDI standard, so they must type nothing.
    ASSERT_TRUE(port->send({noteOn(60), noteOn(60, 0), {0x80, 60, 0}, noteOn(62), noteOn(64)}));
    // The wait lets the queued MIDI messages reach the editor.
    QTest::qWait(20);
    EXPECT_EQ(editor()->toPlainText(), typedByKeys);
    store();
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].datap, recs[1].datap);

    // With the editor closed, notes type nothing anywhere.
    ASSERT_FALSE(editor()->isVisible());
    // A note sent while the editor is closed must neither add a record nor reopen the editor.
    ASSERT_TRUE(port->send({noteOn(65)}));
    QTest::qWait(20);
    EXPECT_EQ(records().size(), 2);
    EXPECT_FALSE(editor()->isVisible());

    // A title being typed is text, not music: the keyboard types nothing into it.
    window->selectLayer(0);
    // Layer 0 takes text, so its editor must ignore MIDI notes.
    clickPage(QPointF(3000, 9000));
    ASSERT_TRUE(editor()->isVisible());
    QTest::keyClicks(editor(), QStringLiteral("Song"));
    ASSERT_TRUE(port->send({noteOn(60)}));
    QTest::qWait(20);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Song"));
}

TEST_F(MidiWindow, AKeyboardUnpluggedWhileTheEditorIsOpenIsToldOnceAndNothingIsLost)
{
    const auto port = plugKeyboard({QStringLiteral("Test keyboard")});
    openEditorAt(QPointF(3000, 3000));
    ASSERT_TRUE(port->send({noteOn(60)}));
    QTest::qWait(20);
    const QString before = editor()->toPlainText();
    ASSERT_FALSE(before.isEmpty());

    // Clearing the offered ports simulates an unplugged keyboard; the watch timer has to notice
    // it.
    port->ports.clear();
    watchPorts();
    EXPECT_EQ(statusesWith(QStringLiteral("Msg_MidiInLost")), 1);
    EXPECT_EQ(port->opened, -1) << "the lost port is closed";
    // The closed port accepts no more messages.
    EXPECT_FALSE(port->send({noteOn(62)}));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->toPlainText(), before);
    EXPECT_TRUE(entryStatus().contains(QStringLiteral("NoKeyboard"))) << entryStatus().toStdString();
    // The computer keys go on typing, and the record is stored whole.
    type(QStringLiteral("2"));
    store();
    ASSERT_EQ(records().size(), 1);
    EXPECT_TRUE(records()[0].datap.startsWith(before));
    EXPECT_GT(records()[0].datap.size(), before.size());

    // Plugged back in, it types again.
    port->ports = QStringList{QStringLiteral("Test keyboard")};
    watchPorts();
    EXPECT_EQ(statusesWith(QStringLiteral("Msg_MidiInOpen")), 2);
    openEditorAt(QPointF(3000, 6000));
    ASSERT_TRUE(port->send({noteOn(64)}));
    QTest::qWait(20);
    EXPECT_FALSE(editor()->toPlainText().isEmpty());
}

TEST_F(MidiWindow, WithoutASequencerOrAPortItIsSaidOnceAndTheKeysStillType)
{
    // system = false gives the no-system message, while system = true with no ports gives the
    // no-port message. Each plugKeyboard clears statuses, so exactly one is expected per pass.
    for (const bool system : {false, true}) {
        const auto port = plugKeyboard({}, system);
        const QString key = system ? QStringLiteral("Msg_MidiInNoPort") : QStringLiteral("Msg_MidiInNoSystem");
        watchPorts();
        EXPECT_EQ(ui.statuses, QStringList({key})) << "said once";
        EXPECT_EQ(port->opens, 0);
        EXPECT_TRUE(entryStatus().contains(QStringLiteral("NoKeyboard")));
    }
    openEditorAt(QPointF(3000, 3000));
    type(QStringLiteral("1"));
    store();
    EXPECT_EQ(records().size(), 1);
}

TEST_F(MidiWindow, ThePortChosenInTheSettingsIsOpenedAndRemembered)
{
    const auto port = plugKeyboard({QStringLiteral("Piano"), QStringLiteral("Pads")});
    ASSERT_EQ(port->opened, 0);
    QStringList offered;
    // The hook returns true, as if the dialog were accepted, and copies the dialog's choice back
    // to the window.
    ui.midiInputDialog = [&](const QStringList& ports, playback::MidiInputChoice& choice) {
        offered = ports;
        // The real dialog maps its entries to the choice.
        MidiInputDialog dlg(ports, choice, tr());
        auto* list = dlg.findChild<QComboBox*>(QStringLiteral("cboMidiPort"));
        EXPECT_EQ(list->count(), 4) << "the first port, two ports, off";
        list->setCurrentIndex(list->findText(QStringLiteral("Pads")));
        choice = dlg.choice();
        return true;
    };
    trigger("actMidiInput");
    EXPECT_EQ(offered, QStringList({QStringLiteral("Piano"), QStringLiteral("Pads")}));
    // Pads is the second port offered, so its index is 1.
    EXPECT_EQ(port->opened, 1);
    // The choice is saved in the program folder as enabled with the port's name.
    EXPECT_EQ(playback::readMidiInputChoice(program.folder().midiInputFile()),
              (playback::MidiInputChoice{true, QStringLiteral("Pads")}));

    ui.midiInputDialog = [&](const QStringList& ports, playback::MidiInputChoice& choice) {
        MidiInputDialog dlg(ports, choice, tr());
        auto* list = dlg.findChild<QComboBox*>(QStringLiteral("cboMidiPort"));
        EXPECT_EQ(list->currentText(), QStringLiteral("Pads")) << "the dialog shows the choice in force";
        // The last entry turns MIDI input off.
        list->setCurrentIndex(list->count() - 1);
        choice = dlg.choice();
        return true;
    };
    trigger("actMidiInput");
    EXPECT_EQ(port->opened, -1) << "switched off";
    EXPECT_FALSE(playback::readMidiInputChoice(program.folder().midiInputFile()).enabled);
    // A new window (the next start) opens nothing.
    const auto again = plugKeyboard({QStringLiteral("Piano")});
    EXPECT_EQ(again->opens, 0);
}

} // namespace kantorel::test
