/*
 * Tests a RecordEditor that opens, edits and stores text records of a document session, with a
 * fake UI that records the messages it shows and answers questions from a scripted list. The
 * fixture builds a temporary program folder, a session started with an empty command line, and an
 * editor whose snapshot and delete-selection callbacks feed counters and lists the tests inspect.
 * Records are added straight through the session's cursor and read back as page 0's records
 * without its bar-count record. Each test opens or creates a record, sets its text, then calls
 * store or settle and checks the stored records, whether the editor is still visible and what the
 * UI was told or asked.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "store/DocumentSession.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/RecordEditor.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Members are built in declaration order, so the folder and UI must come before the session, and
// the session before the editor that is constructed from it.
struct Fixture {
    test::TempProgramFolder folder;
    test::FakeUi ui;
    DocumentSession session{folder.folder(), ui, test::keyAsText};
    RecordEditor editor{session, ui, test::keyAsText};
    int snapshots = 0;
    QList<qint64> deleted;
    QList<qint64> selection;

    Fixture()
    {
        session.startWithCommandLine(QString());
        editor.setSnapshot([this] { ++snapshots; return true; });
        // Deletes each selected key's row only if the cursor finds one, but records the key either
        // way, then empties the selection so a second call deletes nothing.
        editor.setDeleteSelection([this] {
            for (qint64 key : selection) {
                TableCursor& c = session.cursor();
                c.query(Query::MemByKey, {key});
                if (c.hasCurrent())
                    c.deleteCurrent();
                deleted << key;
            }
            selection.clear();
        });
        // An 11-point face, which the first test relies on to bound the height of one stored line.
        editor.setFont({QStringLiteral("DejaVu Sans"), 11, 0, false, false});
    }
    // Writes a layer-2 record at x 1000, y 2000 through the cursor, then moves to the last row and
    // takes its key as the new record's.
    qint64 add(const QString& text, const QString& bak = {}, bool note = false)
    {
        Record r;
        r.t = 2;
        r.x = 1000;
        r.y = 2000;
        r.w = 5000;
        r.h = 2300;
        r.fn = QStringLiteral("DejaVu Sans");
        r.fs = 11;
        r.datap = text;
        r.bak = bak;
        r.note = note;
        TableCursor& c = session.cursor();
        c.query(Query::MemTop1);
        c.addNew();
        writeRecordFields(c, r);
        c.update();
        c.moveLast();
        return c.key();
    }
    // Bar-count records are left out so the tests count only the records they made or the editor
    // stored.
    QList<Record> records()
    {
        QList<Record> out;
        for (const Record& r : pageRecords(session.cursor(), 0))
            if (recordKind(r) != RecordKind::BarCount)
                out << r;
        return out;
    }
};

} // namespace

TEST(RecordEditor, ANewRecordIsStoredOneLineHighWithTheEditorsFontAndPlace)
{
    Fixture f;
    f.editor.setLayer(2);
    f.editor.setNoteMode(false);
    f.editor.openNew(QPointF(1500, 3000), 4000);
    // The first line's trailing spaces are dropped when stored, giving "la\r\nli".
    ASSERT_TRUE(f.editor.setText(QStringLiteral("la  \nli"), 3));
    EXPECT_EQ(f.editor.store(), RecordEditor::StoreResult::Added);
    EXPECT_FALSE(f.editor.isVisible());
    // One store of a new record takes exactly one snapshot.
    EXPECT_EQ(f.snapshots, 1);
    const QList<Record> recs = f.records();
    ASSERT_EQ(recs.size(), 1);
    // Lines are right-trimmed and joined by CR LF.
    EXPECT_EQ(recs[0].datap, QStringLiteral("la\r\nli"));
    EXPECT_EQ(recs[0].x, 1500);
    EXPECT_EQ(recs[0].y, 3000);
    // The stored w is the right edge, not a width: 1500 + 4000 = 5500.
    EXPECT_EQ(recs[0].w, 5500);
    EXPECT_GT(recs[0].h, 3000);
    EXPECT_LT(recs[0].h, 3000 + 600) << "one line of an 11-point font";
    EXPECT_EQ(recs[0].t, 2);
    EXPECT_FALSE(recs[0].note);
}

TEST(RecordEditor, SpacesAndLineBreaksDeleteTheRecordAndAddNothing)
{
    Fixture f;
    const qint64 key = f.add(QStringLiteral("words"));
    f.selection = {key};
    ASSERT_EQ(f.editor.openRecord(key), RecordEditor::OpenResult::Opened);
    // Text of only spaces and line breaks makes store go through the delete callback, which here
    // deletes the selected record.
    f.editor.setText(QStringLiteral("  \n \n"), 0);
    EXPECT_EQ(f.editor.store(), RecordEditor::StoreResult::Deleted);
    EXPECT_TRUE(f.records().isEmpty());
    EXPECT_EQ(f.deleted, QList<qint64>{key});
    // An empty new editor only closes.
    f.editor.openNew(QPointF(0, 0), 1000);
    // The result is not checked: only that the editor closes and nothing is stored.
    f.editor.store();
    EXPECT_FALSE(f.editor.isVisible());
    EXPECT_TRUE(f.records().isEmpty());
}

TEST(RecordEditor, AnEditWhoseRecordVanishedIsAddedInstead)
{
    Fixture f;
    const qint64 key = f.add(QStringLiteral("old"));
    ASSERT_EQ(f.editor.openRecord(key), RecordEditor::OpenResult::Opened);
    EXPECT_EQ(f.editor.text(), QStringLiteral("old"));
    TableCursor& c = f.session.cursor();
    c.query(Query::MemByKey, {key});
    // The row behind the open editor is removed, so store cannot update it and adds a new record
    // instead.
    c.deleteCurrent();
    f.editor.setText(QStringLiteral("new"), 3);
    EXPECT_EQ(f.editor.store(), RecordEditor::StoreResult::Added);
    ASSERT_EQ(f.records().size(), 1);
    EXPECT_EQ(f.records()[0].datap, QStringLiteral("new"));
}

TEST(RecordEditor, LinksAreRefusedAndDrawnItemsAreNotOpened)
{
    Fixture f;
    const qint64 link = f.add(QStringLiteral("a link"), QStringLiteral("LINKhttps://example.org"));
    const qint64 drawn = f.add(QStringLiteral(">CRE"));
    // The bak field marks this record as a link, which opening refuses with a message.
    EXPECT_EQ(f.editor.openRecord(link), RecordEditor::OpenResult::Locked);
    ASSERT_FALSE(f.ui.messages.isEmpty());
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_RecordLocked")));
    // Text starting with ">" opens nothing and leaves the editor hidden.
    EXPECT_EQ(f.editor.openRecord(drawn), RecordEditor::OpenResult::NotText);
    EXPECT_FALSE(f.editor.isVisible());
}

TEST(RecordEditor, SettlingAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        UiPort::Answer answer;
        bool goesOn;
        int records;
        bool stillOpen;
    } cases[] = {
        {UiPort::Answer::Yes, true, 1, false},
        {UiPort::Answer::No, true, 0, false},
        {UiPort::Answer::Cancel, false, 0, true},
    };
    for (const Case& k : cases) {
        Fixture f;
        f.editor.openNew(QPointF(100, 100), 2000);
        f.editor.setText(QStringLiteral("pending"), 7);
        // One scripted answer per fixture; the editor must ask exactly one question to use it.
        f.ui.answers = {k.answer};
        // Yes stores the pending text and closes, No discards it and closes, and Cancel keeps the
        // editor open with settle returning false so the caller stops.
        EXPECT_EQ(f.editor.settle(), k.goesOn);
        EXPECT_EQ(f.records().size(), k.records);
        EXPECT_EQ(f.editor.isVisible(), k.stillOpen);
        ASSERT_EQ(f.ui.asked.size(), 1);
        EXPECT_TRUE(f.ui.asked[0].contains(QStringLiteral("Msg_EditBoxNotSave")));
    }
    // Nothing pending: nothing is asked.
    Fixture f;
    EXPECT_TRUE(f.editor.settle());
    EXPECT_TRUE(f.ui.asked.isEmpty());
}

TEST(RecordEditor, TextBeyondTheBoxsCapacityIsRefusedAndTheOldTextStays)
{
    Fixture f;
    f.editor.openNew(QPointF(0, 0), 1000);
    ASSERT_TRUE(f.editor.setText(QStringLiteral("kept"), 4));
    // One character over kCapacity is refused with Err_StrTooLong and leaves the earlier text in
    // place; exactly kCapacity is accepted below.
    EXPECT_FALSE(f.editor.setText(QString(RecordEditor::kCapacity + 1, QLatin1Char('x')), 0));
    EXPECT_EQ(f.editor.text(), QStringLiteral("kept"));
    ASSERT_EQ(f.ui.messages.size(), 1);
    EXPECT_TRUE(f.ui.messages[0].contains(QStringLiteral("Err_StrTooLong")));
    EXPECT_TRUE(f.editor.setText(QString(RecordEditor::kCapacity, QLatin1Char('x')), 0));
}
