/*
 * Tests how DocumentSession opens, saves, switches and closes documents, each working on a working
 * copy in the fixture's work folder. Every test builds a SessionFixture and calls
 * startWithCommandLine before anything else. The fake UI is scripted ahead of time by queueing
 * save choices, files to open and answers, which the session uses up in order. The UI also records
 * each question asked and each message shown, and the tests inspect those. Files on disk are
 * prepared through the fixture's folder or a Database, and the rows in a file are counted with
 * f.records.
 */
#include "FakeUi.h"
#include "TestSupport.h"
#include "store/SessionFixture.h"

#include "store/Database.h"
#include "store/DocumentSession.h"
#include "store/Record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace kantorel;
using Answer = UiPort::Answer;
using Fixture = test::SessionFixture;

// The first document is named "UnTitle" and its working copy is numbered from zero, as "0.tmp" in
// the work folder.
TEST(DocumentSession, StartsWithAnUntitledWorkingCopy)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    ASSERT_EQ(f.session.count(), 1);
    EXPECT_EQ(f.session.files()[0], QStringLiteral("UnTitle"));
    EXPECT_EQ(f.session.workingCopies()[0], f.folder.folder().workFolder() + QStringLiteral("/0.tmp"));
    EXPECT_TRUE(f.session.isUntitled());
    EXPECT_FALSE(f.session.isModified());
    // A link creates an untitled document too.
    Fixture g;
    // A command-line argument that is a link rather than a file path still leaves the single
    // document untitled.
    g.session.startWithCommandLine(QStringLiteral("vtkrm://score/42"));
    EXPECT_TRUE(g.session.isUntitled());
}

TEST(DocumentSession, SavingUntitledGoesToSaveAsAndCancelKeepsItModified)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    // Queuing std::nullopt makes the save dialog act as cancelled. Save on an untitled document
    // goes through Save As, so exactly one proposed name is recorded, and the edit stays unsaved.
    f.ui.saveFiles.push_back(std::nullopt);
    EXPECT_FALSE(f.session.save());
    EXPECT_TRUE(f.session.isUntitled());
    EXPECT_TRUE(f.session.isModified());
    ASSERT_EQ(f.ui.proposedNames.size(), 1);
}

TEST(DocumentSession, SaveAsNamesFollowTheTypeRules)
{
    struct Case {
        const char* chosen;
        int filter;
        const char* expected;
    };
    // Filter 0 appends ".KRM" when the name lacks the document extension, so "song" becomes
    // "song.KRM" and "song.txt" becomes "song.txt.KRM", while a typed ".krm" is kept as written.
    // Filter 4 appends ".PNG" in the same way, and filter 5 keeps a name already ending in ".gif".
    const Case cases[] = {
        {"/d/song", 0, "/d/song.KRM"},
        {"/d/song.krm", 0, "/d/song.krm"},
        {"/d/song.txt", 0, "/d/song.txt.KRM"},
        {"/d/page", 4, "/d/page.PNG"},
        {"/d/page.png", 4, "/d/page.png"},
        {"/d/page.gif", 5, "/d/page.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentSession::savePathForType(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.expected))
            << c.chosen;
    EXPECT_EQ(DocumentSession::proposedFileName(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j")), QStringLiteral("abcdefghij"));
}

TEST(DocumentSession, SaveAsWritesTheDocumentAndAsksBeforeOverwriting)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    const QString target = f.folder.path("song");
    // The chosen name has no extension, so filter 0 makes the written file "song.KRM".
    f.ui.saveFiles.push_back(UiPort::SaveChoice{target, 0});
    ASSERT_TRUE(f.session.save());
    const QString written = target + QStringLiteral(".KRM");
    EXPECT_EQ(f.session.currentPath(), written);
    EXPECT_EQ(f.records(written), 1);
    EXPECT_FALSE(f.session.isModified());
    // A tab caption is the last 10 characters of the path followed by "..".
    EXPECT_EQ(f.session.tabCaption(0), written.right(10) + QStringLiteral(".."));

    // Overwriting asks; No stops and leaves the file.
    f.edit(QStringLiteral("5 6"));
    // Picking the existing file again triggers a question whose text holds "Msg_OverwriteFiles"
    // directly followed by the path. Answer No makes saveAs return false and leaves the file with
    // its one row.
    f.ui.saveFiles.push_back(UiPort::SaveChoice{written, 0});
    f.ui.answers.push_back(Answer::No);
    EXPECT_FALSE(f.session.saveAs());
    EXPECT_EQ(f.records(written), 1);
    EXPECT_TRUE(f.ui.asked.last().contains(QStringLiteral("Msg_OverwriteFiles") + written));
    // Plain Save replaces it.
    ASSERT_TRUE(f.session.save());
    // The document now has a path, so Save writes without asking, and the file holds two rows
    // because the second edit added one.
    EXPECT_EQ(f.records(written), 2);
}

TEST(DocumentSession, FailedSaveSaysSoAndKeepsEverything)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    // A folder that does not exist.
    f.ui.saveFiles.push_back(UiPort::SaveChoice{f.folder.path("missing/dir/song.krm"), 0});
    // The parent folder does not exist, so the save fails with an Err_SaveFailed message. The
    // document stays untitled and modified, and its edit survives in the working copy.
    EXPECT_FALSE(f.session.save());
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(f.session.isUntitled());
    ASSERT_FALSE(f.ui.messages.isEmpty());
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_SaveFailed")));
    EXPECT_EQ(f.records(f.session.workingCopy()), 1);

    // A folder where the file should be: Save As cannot replace it.
    const QString folderInTheWay = f.folder.path("in-the-way.krm");
    // A non-empty folder sits where the file should go; even after Yes to overwriting, Save As
    // fails and the folder's contents remain.
    QDir().mkpath(folderInTheWay + QStringLiteral("/inside"));
    f.ui.saveFiles.push_back(UiPort::SaveChoice{folderInTheWay, 0});
    f.ui.answers.push_back(Answer::Yes);
    EXPECT_FALSE(f.session.saveAs());
    EXPECT_TRUE(QFileInfo(folderInTheWay + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_SaveFailed")));
    EXPECT_TRUE(f.session.isModified());

    // An old file that cannot be replaced keeps its bytes: a read-only folder for
    // an ordinary user, and for everyone a disk that fills up while writing (a
    // file size limit makes the write fail the way a full disk does).
    const QString dir = f.folder.path("old");
    QDir().mkpath(dir);
    const QString old = dir + QStringLiteral("/old.krm");
    QFile::copy(f.folder.folder().blankDocument(), old);
    const QByteArray before = test::readAll(old);
    // The superuser is not held back by folder permission bits, so the read-only case runs only
    // for other users.
    if (::geteuid() != 0) {
        // Without write permission on the folder, no file can be created or renamed there.
        // Permissions are restored right after the save so that later steps can write.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        f.ui.saveFiles.push_back(UiPort::SaveChoice{old, 0});
        f.ui.answers.push_back(Answer::Yes);
        EXPECT_FALSE(f.session.saveAs());
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(test::readAll(old), before);
    }
    {
        // The size limit lasts only for this block, so the retry after it runs without the limit;
        // a 4096-byte cap makes the write fail partway.
        test::FileSizeLimit full(4096);
        f.ui.saveFiles.push_back(UiPort::SaveChoice{old, 0});
        f.ui.answers.push_back(Answer::Yes);
        EXPECT_FALSE(f.session.saveAs());
    }
    EXPECT_EQ(test::readAll(old), before);
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_SaveFailed")));
    EXPECT_TRUE(f.session.isModified());
    // Only old.krm is left in the folder, so the failed attempts left no temporary file behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("old.krm")});
    // Once there is room again, the same Save As works.
    f.ui.saveFiles.push_back(UiPort::SaveChoice{old, 0});
    f.ui.answers.push_back(Answer::Yes);
    EXPECT_TRUE(f.session.saveAs());
    EXPECT_EQ(f.records(old), 1);
}

TEST(DocumentSession, OpeningBadFilesLeavesThemAndTheOpenDocumentsAlone)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    const QString garbage = f.folder.path("garbage.krm");
    // 300 bytes of 'x' are not a document: opening it shows Err_FileNotDocument, leaves the file's
    // bytes alone and opens no new document.
    test::writeAll(garbage, QByteArray(300, 'x'));
    const QString tooNew = f.folder.newDocument("new.krm");
    {
        // The block ends db before the file's bytes are read, so the snapshots taken after it
        // include the changed header.
        Database db;
        db.open(tooNew);
        // Setting the header's ver to 7.0 marks a document newer than the session reads; it still
        // opens, with Err_FileVerTooNew, and its bytes stay unchanged.
        db.exec("update header set ver = '7.0;'");
    }
    const QByteArray garbageBefore = test::readAll(garbage);
    const QByteArray newBefore = test::readAll(tooNew);

    f.ui.openFiles.push_back(garbage);
    EXPECT_FALSE(f.session.openDocument());
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_FileNotDocument")));
    EXPECT_EQ(f.session.count(), 1);
    EXPECT_TRUE(f.session.isModified());
    EXPECT_EQ(test::readAll(garbage), garbageBefore);

    // A path that does not exist gives false and Err_FileNotExist.
    EXPECT_FALSE(f.session.openPath(f.folder.path("nothing-here.krm")));
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_FileNotExist")));

    // Too new: said so, opened unchanged.
    EXPECT_TRUE(f.session.openPath(tooNew));
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_FileVerTooNew")));
    EXPECT_EQ(f.session.count(), 2);
    EXPECT_EQ(test::readAll(tooNew), newBefore);

    // The first document kept its change.
    f.session.switchTo(0);
    EXPECT_TRUE(f.session.isModified());
    EXPECT_EQ(f.records(f.session.workingCopy()), 1);
}

TEST(DocumentSession, OpenConvertsTheWorkingCopyNotTheUsersFile)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    const QString old = f.folder.newDocument("old.krm");
    {
        Database db;
        db.open(old);
        // Version 4.0 plus a mem row makes an older document whose data needs converting on open.
        db.exec("update header set ver = '4.0;'");
        db.exec("insert into mem (t, fn, datap, bak) values (1, 'musicsignvtd', '1f', 'JJ')");
    }
    const QByteArray before = test::readAll(old);
    // The conversion happens in the working copy: the user's file keeps its exact bytes while the
    // session cursor reads the converted datap. currentPath is made absolute.
    ASSERT_TRUE(f.session.openPath(old));
    EXPECT_EQ(test::readAll(old), before);
    EXPECT_EQ(f.session.currentPath(), QFileInfo(old).absoluteFilePath());
    TableCursor& c = f.session.cursor();
    c.query(Query::MemAll);
    EXPECT_EQ(c.text(u"datap"), QStringLiteral("1╘"));
    // Converting an older document does not count as a modification.
    EXPECT_FALSE(f.session.isModified());
}

TEST(DocumentSession, TabsShowFiveDocumentsPerGroup)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    // Six documents in all give tab group 0 holding documents 0 to 4 and group 1 holding only
    // document 5.
    for (int i = 0; i < 5; ++i)
        f.session.newDocument();
    ASSERT_EQ(f.session.count(), 6);
    // Adding shows the group of the last document: the sixth alone.
    EXPECT_EQ(f.session.tabGroup(), 1);
    // tabDocument maps a tab slot in the shown group to a document index, and -1 for an empty
    // slot.
    EXPECT_EQ(f.session.tabDocument(0), 5);
    EXPECT_EQ(f.session.tabDocument(1), -1);
    // Moving past either end returns false and leaves the group unchanged.
    EXPECT_FALSE(f.session.nextTabGroup());
    EXPECT_TRUE(f.session.previousTabGroup());
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(f.session.tabDocument(s), s);
    EXPECT_FALSE(f.session.previousTabGroup());
    EXPECT_TRUE(f.session.nextTabGroup());
    // Working copies are never reused within a run.
    EXPECT_EQ(f.session.workingCopies().last(), f.folder.folder().workFolder() + QStringLiteral("/5.tmp"));
}

TEST(DocumentSession, SwitchingKeepsEachDocumentsViewState)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    // undoCount is set on the current document's view state, which is stored when another document
    // becomes current.
    f.session.viewState().undoCount = 3;
    f.session.newDocument();
    EXPECT_FALSE(f.session.isModified());
    // The stored view state is a comma-separated string whose second field holds the undo count 3.
    EXPECT_EQ(f.session.viewStates()[0], QStringLiteral("0,3,False,False,1,,-1,"));
    f.session.switchTo(0);
    EXPECT_TRUE(f.session.isModified());
    EXPECT_EQ(f.session.viewState().undoCount, 3);
}

TEST(DocumentSession, ClosingAsksAndKeepsTheLastDocument)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    // The only document stays open.
    EXPECT_TRUE(f.session.closeCurrent());
    EXPECT_EQ(f.session.count(), 1);

    f.session.newDocument();
    f.session.newDocument();
    f.session.switchTo(1);
    f.edit();
    // Cancel stops the close. The question text is the title, '|', the message key, CRLF and the
    // document name.
    f.ui.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(f.session.closeCurrent());
    EXPECT_EQ(f.session.count(), 3);
    EXPECT_EQ(f.ui.asked.last(), QStringLiteral("Kantorel|Msg_NeedToSave\r\nUnTitle"));

    f.ui.answers.push_back(Answer::No);
    // No discards the edit and closes document 1. Index 1 then holds the former third document,
    // which keeps its own working copy "2.tmp".
    EXPECT_TRUE(f.session.closeCurrent());
    EXPECT_EQ(f.session.count(), 2);
    EXPECT_EQ(f.session.currentIndex(), 1);
    EXPECT_EQ(f.session.workingCopies()[1], f.folder.folder().workFolder() + QStringLiteral("/2.tmp"));
}

TEST(DocumentSession, CloseAllAndExitAskAboutEveryModifiedDocument)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    f.edit();
    f.session.newDocument();
    f.session.newDocument();
    f.edit();
    // Current first, then the other modified one; Cancel on the second stops.
    f.ui.answers = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(f.session.requestExit());
    EXPECT_EQ(f.ui.asked.size(), 2);
    // Exit uses "Msg_Tips" as the question title, unlike the single close prompt.
    EXPECT_TRUE(f.ui.asked[0].startsWith(QStringLiteral("Msg_Tips|Msg_NeedToSave")));

    f.ui.answers = {Answer::No, Answer::No};
    // After two No answers, closeAll ends with one fresh untitled and unmodified document.
    EXPECT_TRUE(f.session.closeAll());
    EXPECT_EQ(f.session.count(), 1);
    EXPECT_TRUE(f.session.isUntitled());
    EXPECT_FALSE(f.session.isModified());
}

TEST(DocumentSession, HandOverOpensTheDocumentInTheRunningInstance)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    const QString doc = f.folder.newDocument("other.krm");
    // "NULL", a path shorter than 6 characters and a false second argument are all ignored; only
    // the last call opens the document.
    f.session.handOver(QStringLiteral("NULL"), true);
    f.session.handOver(QStringLiteral("a.krm"), true); // shorter than 6: ignored
    f.session.handOver(doc, false);                    // window busy: nothing
    EXPECT_EQ(f.session.count(), 1);
    f.session.handOver(doc, true);
    EXPECT_EQ(f.session.count(), 2);
    EXPECT_EQ(f.session.currentPath(), doc);
}

TEST(DocumentSession, CommandsStopWhenThePendingEditIsNotSettled)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    bool allow = false;
    // The callback is consulted before each command. While it returns false, newDocument and
    // closeAll return false and change nothing.
    f.session.setSettleEdit([&] { return allow; });
    EXPECT_FALSE(f.session.newDocument());
    EXPECT_FALSE(f.session.closeAll());
    EXPECT_EQ(f.session.count(), 1);
    allow = true;
    EXPECT_TRUE(f.session.newDocument());
    EXPECT_EQ(f.session.count(), 2);
}

TEST(DocumentSession, NullColumnsReadAsDefaults)
{
    Fixture f;
    f.session.startWithCommandLine(QString());
    const QString doc = f.folder.newDocument("nulls.krm");
    {
        Database db;
        db.open(doc);
        // Every header column is null, so each setting must fall back to its default when read.
        db.exec("update header set name = null, sign = null, ver = null, picw = null, pich = null,"
                " copyright = null, diao = null, jiepai = null, speed = null");
        // A mem row with only t set checks that the other record columns read as their defaults.
        db.exec("insert into mem (t) values (null)");
    }
    ASSERT_TRUE(f.session.openPath(doc));
    EXPECT_EQ(f.session.count(), 2);
    EXPECT_EQ(f.session.documentName(), QString());
    const DocumentSettings defaults;
    EXPECT_EQ(f.session.settings().writeSign(), defaults.writeSign());
    EXPECT_EQ(f.session.pageCount(), 1);
    TableCursor& c = f.session.cursor();
    c.query(Query::MemAll);
    ASSERT_FALSE(c.eof());
    const Record r = readRecord(c);
    // A null property string reads as the nine-field default "0,,,,,,,,,", and a null bak as "JJ".
    EXPECT_EQ(r.exp, QStringLiteral("0,,,,,,,,,"));
    EXPECT_EQ(r.bak, QStringLiteral("JJ"));
    EXPECT_EQ(r.datap, QString());
}
