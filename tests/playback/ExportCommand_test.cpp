/*
 * Runs exportMidiCommand against a fake UI that answers the save dialog and yes/no questions from
 * queues. Each case checks whether a MIDI file is written, which overwrite question is asked and
 * which file name is proposed.
 */
#include "playback/ExportCommand.h"

#include "DocumentSupport.h"
#include "FakeUi.h"
#include "TestSupport.h"
#include "playback/QtPrinting.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

TEST(ExportCommand, AsksForTheFileAndBeforeReplacingIt)
{
    test::TempProgramFolder folder;
    TableCursor c;
    c.bind(folder.newDocument(QStringLiteral("e.krm")));
    test::addRecord(c, QStringLiteral("1 2 3 4/"));
    PlayEngine engine(c);
    const QString out = folder.path(QStringLiteral("song.mid"));
    ExportRequest request;
    // The proposed name drops the slash, colon, quotes and question mark, giving "AB song" below.
    request.documentTitle = QStringLiteral("A/B: \"song\"?");

    struct Case {
        const char* what;
        std::optional<QString> chosen;
        std::deque<UiPort::Answer> answers;
        bool settles;
        bool written;
        QStringList asked;
    };
    // The cases run in order against one output path. Only the first write meets no file, so each
    // later case that reaches the file choice is asked before replacing it.
    const Case cases[] = {
        {"cancelled", std::nullopt, {}, true, false, {}},
        {"a new file", out, {}, true, true, {}},
        {"replacing declined", out, {UiPort::Answer::No}, true, false, {"Msg_Tips|Msg_OverwriteFiles" + out}},
        {"replacing accepted", out, {UiPort::Answer::Yes}, true, true, {"Msg_Tips|Msg_OverwriteFiles" + out}},
        {"the editor refuses to settle", out, {}, false, false, {}},
    };
    for (const Case& k : cases) {
        test::FakeUi ui;
        if (k.chosen)
            ui.saveFiles.push_back(UiPort::SaveChoice{*k.chosen, 0});
        else
            ui.saveFiles.push_back(std::nullopt);
        ui.answers = k.answers;
        request.settleEdit = [&] { return k.settles; };
        // Refilling a leftover file with "old" lets the MThd check below tell a fresh write from
        // an untouched file.
        if (QFile::exists(out))
            test::writeAll(out, "old");
        const PlayRunResult r = exportMidiCommand(engine, ui, request);
        EXPECT_EQ(r.ran, k.written) << k.what;
        EXPECT_EQ(ui.asked, k.asked) << k.what;
        if (k.settles) {
            EXPECT_EQ(ui.proposedNames, QStringList({"AB song"})) << k.what;
        }
        if (QFile::exists(out)) {
            EXPECT_EQ(test::readAll(out).startsWith("MThd"), k.written) << k.what;
        }
    }

    test::FakeUi ui;
    // A path inside a folder that does not exist ends in a message rather than a written file.
    ui.saveFiles.push_back(UiPort::SaveChoice{folder.path(QStringLiteral("no/folder/x.mid")), 0});
    request.settleEdit = [] { return true; };
    exportMidiCommand(engine, ui, request);
    EXPECT_EQ(ui.messages, QStringList({"Msg_Tips|Err_MIDFileIsOpened"}));
}
