// A working copy's SQLite journal belongs to that copy: a run killed in the
// middle of an edit leaves the journal beside its copy, and the next start
// rolls the copy back with it or keeps them aside together; it never meets a
// later copy made under the same name. A work folder that fills up is told to
// the user at the first failed write, and the owner notes stay whole.

#include "FakeUi.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include "store/BlankDocument.h"
#include "store/Database.h"
#include "store/DocumentFile.h"
#include "store/DocumentSession.h"
#include "store/Record.h"
#include "store/WorkingCopyOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kantorel;
using Answer = UiPort::Answer;

namespace {

void addNote(TableCursor& c, const QString& text)
{
    c.query(Query::MemTop1);
    c.addNew();
    c.setField(u"t", 1);
    c.setField(u"note", true);
    c.setField(u"datap", text);
    c.update();
}

QStringList noteTexts(Database& db)
{
    std::vector<QVariantList> rows;
    db.select("select datap from mem where note <> 0 order by bh", {}, rows);
    QStringList texts;
    for (const QVariantList& r : rows)
        texts << r[0].toString();
    return texts;
}

QStringList noteTexts(const QString& path)
{
    Database db;
    if (!db.open(path))
        return {QStringLiteral("cannot open")};
    return noteTexts(db);
}

bool integrityOk(const QString& path)
{
    Database db;
    std::vector<QVariantList> rows;
    return db.open(path) && db.select("pragma integrity_check", {}, rows) && !rows.empty()
           && rows[0][0].toString() == QLatin1String("ok");
}

QString makeDocument(const test::TempProgramFolder& folder, const QString& name, const QStringList& notes)
{
    const QString path = folder.newDocument(name);
    TableCursor c;
    c.bind(path);
    for (const QString& n : notes)
        addNote(c, n);
    return path;
}

// A run in a child process that opens `document`, takes an undo snapshot (so
// its copy counts as changed) and is killed in the middle of a large edit: the
// edit's pages have reached the copy and the journal holds the old ones.
void killInTheMiddleOfAnEdit(const test::TempProgramFolder& folder, const QString& document)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FakeUi ui;
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(document);
        s.undoSave();
        Database& db = s.cursor().database();
        // A small page cache makes SQLite write the changed pages into the copy before the commit.
        db.exec("pragma cache_size = 2");
        db.begin();
        for (int i = 0; i < 400; ++i)
            db.exec("insert into mem (t, note, datap) values (1, 1, ?)", {QStringLiteral("half-made edit %1 ").arg(i).repeated(20)});
        const char byte = 1;
        (void)::write(ready[1], &byte, 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

QStringList journals(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal")}, QDir::Files);
}

} // namespace

TEST(WorkingCopyJournal, AKilledEditIsRolledBackInItsOwnCopyAndNeverMeetsAnother)
{
    const QStringList songA = {QStringLiteral("1 2 3 |"), QStringLiteral("5 5 6 |")};
    const QStringList songB = {QStringLiteral("7 6 5 |")};
    struct Case {
        const char* name;
        Answer answer; // to "take the document back?"
    };
    for (const Case& c : {Case{"taken back", Answer::Yes}, Case{"kept aside", Answer::No}}) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const QString a = makeDocument(folder, QStringLiteral("a.krm"), songA);
        const QString b = makeDocument(folder, QStringLiteral("b.krm"), songB);
        const QString work = folder.folder().workFolder();
        killInTheMiddleOfAnEdit(folder, a);
        ASSERT_FALSE(journals(work).isEmpty()) << "the kill did not leave a journal";

        test::FakeUi ui;
        ui.answers = {c.answer};
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(QString());
        ASSERT_EQ(ui.asked.size(), 1);
        if (c.answer == Answer::Yes) {
            // The copy is as it was before the edit the kill interrupted.
            EXPECT_EQ(noteTexts(s.cursor().database()), songA);
        } else {
            const QStringList kept = QDir(work + QStringLiteral("/kept")).entryList({QStringLiteral("*.krm")}, QDir::Files);
            ASSERT_EQ(kept.size(), 1);
            const QString keptPath = work + QStringLiteral("/kept/") + kept[0];
            EXPECT_TRUE(checkDocumentFile(keptPath).ok);
            EXPECT_EQ(noteTexts(keptPath), songA);
        }
        EXPECT_TRUE(journals(work).isEmpty()) << journals(work).join(u' ').toStdString();

        // Another document opened now keeps its own pages.
        ASSERT_TRUE(s.openPath(b));
        EXPECT_EQ(noteTexts(s.cursor().database()), songB);
        s.cursor().unbind();
        EXPECT_TRUE(integrityOk(s.workingCopy()));
        EXPECT_TRUE(checkDocumentFile(s.workingCopy()).ok);
    }
}

TEST(WorkingCopyJournal, ReleasingACopyTakesItsJournalsAndANewCopyNeverMeetsAnOldOne)
{
    test::TempProgramFolder folder;
    const QString work = folder.folder().workFolder();
    const QString copy = work + QStringLiteral("/0.tmp");
    QFile::copy(folder.folder().blankDocument(), copy);
    for (const QString& j : journalsOf(copy))
        test::writeAll(j, QByteArray("a journal of another document"));
    releaseWorkingCopy(copy);
    EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty()) << QDir(work).entryList(QDir::Files).join(u' ').toStdString();

    // A journal left without its copy keeps its name from being used again.
    test::writeAll(work + QStringLiteral("/0.tmp-journal"), QByteArray("left over"));
    test::FakeUi ui;
    DocumentSession s(folder.folder(), ui, test::keyAsText);
    s.startWithCommandLine(QString());
    EXPECT_NE(QFileInfo(s.workingCopy()).fileName(), QStringLiteral("0.tmp"));
    EXPECT_TRUE(checkDocumentFile(s.workingCopy()).ok);
}

TEST(WorkingCopyJournal, AFullWorkFolderIsToldOnceAndTheOwnerNoteStaysWhole)
{
    test::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    QTemporaryDir program;
    const ProgramFolder folder(program.path(), disk.path());
    ASSERT_TRUE(folder.prepare());
    ASSERT_TRUE(createBlankDocument(folder.blankDocument()));
    test::FakeUi ui;
    DocumentSession s(folder, ui, test::keyAsText);
    s.startWithCommandLine(QString());
    ASSERT_FALSE(s.isModified());
    const QByteArray note = test::readAll(ownerNotePath(s.workingCopy()));
    ASSERT_FALSE(note.isEmpty());

    disk.leave(0);
    const auto told = [&ui] { return ui.messages.filter(QStringLiteral("Err_WorkFolderWrite")).size(); };
    EXPECT_FALSE(s.undoSave());
    ASSERT_EQ(told(), 1) << ui.messages.join(u'\n').toStdString();
    EXPECT_TRUE(ui.messages.last().contains(QStringLiteral("No space left on device"))) << ui.messages.last().toStdString();
    EXPECT_FALSE(s.undoSave());
    EXPECT_EQ(told(), 1);
    // The note could not take the change, but what it held is whole.
    EXPECT_EQ(test::readAll(ownerNotePath(s.workingCopy())), note);
    EXPECT_TRUE(readCopyOwner(s.workingCopy()).has_value());

    // With room again, undo works and a later failure is told again.
    disk.empty();
    EXPECT_TRUE(s.undoSave());
    disk.leave(0);
    EXPECT_FALSE(s.undoSave());
    EXPECT_EQ(told(), 2);
}

TEST(WorkingCopyJournal, ACopyWhoseNoteWasCutIsOfferedBack)
{
    // An older version cut notes to nothing on a full disk: the copy is still
    // a document with the user's changes, so it is offered back, not lost.
    test::TempProgramFolder folder;
    const QString work = folder.folder().workFolder();
    const QString copy = work + QStringLiteral("/4.tmp");
    ASSERT_TRUE(QFile::copy(makeDocument(folder, QStringLiteral("c.krm"), {QStringLiteral("3 3 2 |")}), copy));
    test::writeAll(ownerNotePath(copy), QByteArray());
    test::FakeUi ui;
    ui.answers = {Answer::Yes};
    DocumentSession s(folder.folder(), ui, test::keyAsText);
    s.startWithCommandLine(QString());
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_TRUE(ui.asked[0].contains(QStringLiteral("Msg_RecoverDocument")));
    EXPECT_EQ(noteTexts(s.cursor().database()), QStringList{QStringLiteral("3 3 2 |")});
    EXPECT_TRUE(s.isModified());
    EXPECT_FALSE(QFileInfo::exists(copy));
}
