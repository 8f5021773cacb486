#include "FakeUi.h"
#include "TestSupport.h"

#include "store/DocumentSession.h"
#include "store/UndoHistory.h"
#include "store/WorkingCopyOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Picks history entries from a script.
class HistoryUi : public test::FakeUi {
public:
    QStringList shownByName, shownByTime;
    QStringList picks;
    QList<bool> loaded;
    void showHistory(const QStringList& byName, const QStringList& byTime,
                     const std::function<bool(const QString&)>& load) override
    {
        shownByName = byName;
        shownByTime = byTime;
        for (const QString& p : picks)
            loaded << load(p);
    }
};

struct Fixture {
    test::TempProgramFolder folder;
    HistoryUi ui;
    DocumentSession session{folder.folder(), ui, test::keyAsText};
    int loads = 0;

    Fixture()
    {
        session.startWithCommandLine(QString());
        session.setLoaded([this] { ++loads; });
    }
    // A change the way every command makes one: snapshot first, then the rows.
    void change(const QString& text = QStringLiteral("1 2 3"))
    {
        ASSERT_TRUE(session.undoSave());
        TableCursor& c = session.cursor();
        c.query(Query::MemTop1);
        c.addNew();
        c.setField(u"t", 1);
        c.setField(u"datap", text);
        c.update();
    }
    int records()
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemAll);
        return c.recordCount();
    }
    QStringList texts()
    {
        QStringList out;
        TableCursor& c = session.cursor();
        for (c.query(Query::MemAll); !c.eof(); c.moveNext())
            out << c.text(u"datap");
        return out;
    }
};

} // namespace

TEST(UndoHistory, UndoRestoresTheStateBeforeAChangeAndRedoReturns)
{
    Fixture f;
    EXPECT_FALSE(f.session.canUndo());
    EXPECT_FALSE(f.session.canRedo());
    EXPECT_FALSE(f.session.undo());

    f.change();
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(f.session.canUndo());
    EXPECT_FALSE(f.session.canRedo());
    EXPECT_TRUE(QFileInfo::exists(f.session.snapshotPath(0)));

    const int loadsBefore = f.loads;
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.records(), 0);
    EXPECT_FALSE(f.session.canUndo());
    EXPECT_TRUE(f.session.canRedo());
    EXPECT_FALSE(f.session.isModified());
    EXPECT_EQ(f.loads, loadsBefore + 1);
    // The cursor works on the reloaded working copy.
    EXPECT_EQ(f.session.cursor().path(), f.session.workingCopy());

    ASSERT_TRUE(f.session.redo());
    EXPECT_EQ(f.records(), 1);
    EXPECT_TRUE(f.session.canUndo());
    EXPECT_FALSE(f.session.canRedo());
    EXPECT_FALSE(f.session.redo());
    EXPECT_EQ(f.records(), 1);
}

TEST(UndoHistory, ANewChangeAfterUndoDropsRedo)
{
    Fixture f;
    f.change(QStringLiteral("a"));
    f.change(QStringLiteral("b"));
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(f.session.canRedo());
    f.change(QStringLiteral("c"));
    EXPECT_FALSE(f.session.canRedo());
    EXPECT_FALSE(f.session.redo());
    // Undo goes back to "a" only, then to nothing.
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("a")});
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.records(), 0);
    EXPECT_FALSE(f.session.canUndo());
}

TEST(UndoHistory, TwentyFiveChangesAllowNineteenUndos)
{
    Fixture f;
    for (int i = 1; i <= 25; ++i)
        f.change(QString::number(i));
    int undone = 0;
    while (f.session.canUndo()) {
        ASSERT_TRUE(f.session.undo());
        ++undone;
        // Each step shows the state after one change fewer.
        ASSERT_EQ(f.records(), 25 - undone);
    }
    EXPECT_EQ(undone, 19);
    EXPECT_EQ(f.records(), 6);
    EXPECT_FALSE(f.session.undo());

    // The editor enables Undo while it has the focus; the ring's older entries
    // are newer states by now and must not be loaded.
    f.session.editorFocusChanged(true);
    EXPECT_TRUE(f.session.canUndo());
    EXPECT_FALSE(f.session.undo());
    EXPECT_EQ(f.records(), 6);
    EXPECT_FALSE(f.session.canUndo());

    int redone = 0;
    while (f.session.canRedo()) {
        ASSERT_TRUE(f.session.redo());
        ++redone;
    }
    EXPECT_EQ(redone, 19);
    EXPECT_EQ(f.records(), 25);
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QString::number(i);
    EXPECT_EQ(f.texts(), expected);
}

TEST(UndoHistory, EditorFocusEnablesUndoWithoutTouchingTheDocument)
{
    Fixture f;
    f.session.editorFocusChanged(true);
    EXPECT_TRUE(f.session.canUndo());
    // Nothing to go back to: the caller's own editor undo is all there is.
    EXPECT_FALSE(f.session.undo());
    EXPECT_EQ(f.loads, 0);
    f.session.editorFocusChanged(true);
    f.session.editorFocusChanged(false);
    EXPECT_FALSE(f.session.canUndo());

    f.change();
    f.session.editorFocusChanged(false);
    EXPECT_TRUE(f.session.canUndo()); // a snapshot exists
}

TEST(UndoHistory, EachDocumentKeepsItsOwnSnapshotsAndPositions)
{
    Fixture f;
    f.change(QStringLiteral("first A"));              // document 0: one change
    ASSERT_TRUE(f.session.newDocument());             // document 1
    EXPECT_FALSE(f.session.canUndo());
    f.change(QStringLiteral("B1"));
    f.change(QStringLiteral("B2"));
    EXPECT_TRUE(f.session.snapshotPath(0).endsWith(QStringLiteral("/t1_0.udo")));

    // Closing the earlier document: the later one keeps its history.
    f.session.switchTo(0);
    EXPECT_TRUE(f.session.canUndo());
    f.ui.answers.push_back(UiPort::Answer::No); // do not save
    ASSERT_TRUE(f.session.closeCurrent());
    ASSERT_EQ(f.session.count(), 1);
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_TRUE(f.session.canUndo());

    // A document added now takes the first list place but not the other's files.
    ASSERT_TRUE(f.session.newDocument());
    f.change(QStringLiteral("C1"));
    f.change(QStringLiteral("C2"));
    f.change(QStringLiteral("C3"));
    f.session.switchTo(0);
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("B1")});
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.records(), 0);
    f.session.switchTo(1);
    ASSERT_TRUE(f.session.undo());
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
}

TEST(UndoHistory, HistoryListsSnapshotsAndLoadsTheOnePicked)
{
    Fixture f;
    f.change(QStringLiteral("a"));
    f.change(QStringLiteral("b"));
    f.change(QStringLiteral("c"));
    // Make the times distinct and in reverse of the names' order.
    const QString work = f.folder.folder().workFolder();
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 3; ++i) {
        QFile file(f.session.snapshotPath(i));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(now.addSecs(-60 * i), QFileDevice::FileModificationTime);
    }
    const QStringList byName = f.session.historyEntries(false);
    const QStringList byTime = f.session.historyEntries(true);
    ASSERT_EQ(byName.size(), 3);
    EXPECT_TRUE(byName[0].startsWith(QStringLiteral("t0_0.udo")));
    EXPECT_TRUE(byTime[0].startsWith(QStringLiteral("t0_0.udo")));
    EXPECT_TRUE(byTime[2].startsWith(QStringLiteral("t0_2.udo")));
    EXPECT_TRUE(byName[1].contains(QStringLiteral(" | ") + now.addSecs(-60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))))
        << byName[1].toStdString();

    // Snapshot 1 holds the state before the second change: "a" only.
    ASSERT_TRUE(f.session.isModified());
    f.ui.picks = {byName[1]};
    ASSERT_TRUE(runHistory(f.session, f.ui));
    EXPECT_EQ(f.ui.shownByTime, byTime);
    EXPECT_EQ(f.ui.loaded, QList<bool>{true});
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("a")});
    // Any step of the history may differ from the user's file.
    EXPECT_TRUE(f.session.isModified());
}

TEST(UndoHistory, HistoryRefusesNamesOutsideTheWorkFolderAndBrokenFiles)
{
    Fixture f;
    f.change(QStringLiteral("kept"));
    const QString outside = f.folder.newDocument(QStringLiteral("outside.udo"));
    test::writeAll(f.folder.folder().workFolder() + QStringLiteral("/broken.udo"), "not a document");
    const QString cases[] = {
        QStringLiteral("../outside.udo | 2026-01-01 00:00:00"),
        outside + QStringLiteral(" | x"),
        QStringLiteral("0.tmp | x"),
        QStringLiteral("missing.udo | x"),
        QStringLiteral("broken.udo | x"),
    };
    for (const QString& entry : cases) {
        f.ui.messages.clear();
        EXPECT_FALSE(f.session.loadHistoryEntry(entry)) << entry.toStdString();
        EXPECT_FALSE(f.ui.messages.isEmpty()) << entry.toStdString();
        EXPECT_EQ(f.texts(), QStringList{QStringLiteral("kept")}) << entry.toStdString();
    }
    EXPECT_TRUE(f.session.isModified());
}

TEST(UndoHistory, AMissingSnapshotKeepsTheDocumentAndTheUndoState)
{
    Fixture f;
    f.change(QStringLiteral("a"));
    f.change(QStringLiteral("b"));
    QFile::remove(f.session.snapshotPath(1));
    EXPECT_FALSE(f.session.undo());
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(f.session.canUndo());
    EXPECT_FALSE(f.session.canRedo());
    EXPECT_EQ(f.session.viewState().undoPosition, 2);
}

// The modified flag says whether the document differs from what was last
// opened or saved: undo and redo compare their step with the saved one, and
// the owner note that crash recovery reads follows the flag both ways.
TEST(UndoHistory, TheModifiedFlagFollowsTheSavedStep)
{
    Fixture f;
    const auto noted = [&f] { return readCopyOwner(f.session.workingCopy()).value_or(CopyOwner{}).modified; };
    f.change(QStringLiteral("a"));
    f.change(QStringLiteral("b"));
    ASSERT_TRUE(f.session.undo());
    EXPECT_TRUE(f.session.isModified()) << "one change is still not saved";
    EXPECT_TRUE(noted());
    ASSERT_TRUE(f.session.undo());
    EXPECT_FALSE(f.session.isModified()) << "back at the opened state";
    EXPECT_FALSE(noted());
    ASSERT_TRUE(f.session.redo());
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(noted());

    // Saved at "a": undo makes it modified, redo back to "a" clean again.
    const QString path = f.folder.folder().workFolder() + QStringLiteral("/../saved.krm");
    f.ui.saveFiles.push_back(UiPort::SaveChoice{path, 0});
    ASSERT_TRUE(f.session.save());
    EXPECT_FALSE(f.session.isModified());
    ASSERT_TRUE(f.session.undo());
    EXPECT_TRUE(f.session.isModified());
    ASSERT_TRUE(f.session.redo());
    EXPECT_FALSE(f.session.isModified());
    ASSERT_TRUE(f.session.redo());
    EXPECT_TRUE(f.session.isModified());

    // A change after undoing past the saved step drops it: no step is clean.
    ASSERT_TRUE(f.session.undo());
    ASSERT_TRUE(f.session.undo());
    f.change(QStringLiteral("c"));
    ASSERT_TRUE(f.session.undo());
    EXPECT_TRUE(f.session.isModified());
    ASSERT_TRUE(f.session.redo());
    EXPECT_TRUE(f.session.isModified());

    // The flag travels with the document when another one is shown.
    f.session.newDocument();
    EXPECT_FALSE(f.session.isModified());
    f.session.switchTo(0);
    EXPECT_TRUE(f.session.isModified());
}
