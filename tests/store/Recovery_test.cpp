// Changes of a run that ended without closing its documents come back at the
// next start, or are kept aside; a run that ended in order leaves nothing behind.

#include "FakeUi.h"
#include "TestSupport.h"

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

void addNoteRecord(DocumentSession& s, const QString& text)
{
    ASSERT_TRUE(s.undoSave());
    TableCursor& c = s.cursor();
    c.query(Query::MemTop1);
    c.addNew();
    c.setField(u"t", 1);
    c.setField(u"note", true);
    c.setField(u"datap", text);
    c.update();
}

QStringList noteTexts(DocumentSession& s)
{
    std::vector<QVariantList> rows;
    s.cursor().database().select("select datap from mem where note <> 0 order by bh", {}, rows);
    QStringList texts;
    for (const QVariantList& r : rows)
        texts << r[0].toString();
    return texts;
}

QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// A run in a child process that opens `saved`, changes it, makes a changed
// untitled document and an unchanged one, and is then killed without closing.
void runAndKill(const test::TempProgramFolder& folder, const QString& saved)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FakeUi ui;
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(saved);
        addNoteRecord(s, QStringLiteral("3 4 5 |"));
        s.newDocument();
        addNoteRecord(s, QStringLiteral("6 7 1' |"));
        s.newDocument();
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

} // namespace

TEST(Recovery, ChangesOfAKilledRunAreOfferedBackAtTheNextStart)
{
    test::TempProgramFolder folder;
    const QString saved = folder.path(QStringLiteral("song.krm"));
    {
        test::FakeUi ui;
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(QString());
        addNoteRecord(s, QStringLiteral("1 2 |"));
        ui.saveFiles.push_back(UiPort::SaveChoice{saved, 0});
        ASSERT_TRUE(s.saveAs());
    }
    const QByteArray savedBytes = test::readAll(saved);
    runAndKill(folder, saved);
    const QString work = folder.folder().workFolder();
    ASSERT_EQ(filesIn(work, QStringLiteral("*.owner")).size(), 3);

    // Yes takes the song back; No keeps the untitled one aside.
    test::FakeUi ui;
    ui.answers = {Answer::Yes, Answer::No};
    DocumentSession s(folder.folder(), ui, test::keyAsText);
    s.startWithCommandLine(QString());
    ASSERT_EQ(ui.asked.size(), 2) << ui.asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.asked[0].contains(QStringLiteral("Msg_RecoverDocument")));
    EXPECT_TRUE(ui.asked[0].contains(saved));
    ASSERT_EQ(s.count(), 1);
    EXPECT_EQ(s.files()[0], saved);
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(noteTexts(s), (QStringList{QStringLiteral("1 2 |"), QStringLiteral("3 4 5 |")}));
    // Nothing was written to the user's file: only Save does that.
    EXPECT_EQ(test::readAll(saved), savedBytes);
    ASSERT_TRUE(s.save());
    {
        Database db;
        ASSERT_TRUE(db.open(saved));
        std::vector<QVariantList> rows;
        db.select("select count(*) from mem where note <> 0", {}, rows);
        EXPECT_EQ(rows[0][0].toInt(), 2);
    }

    // The declined document is kept as a document of its own, and the user is told where.
    const QStringList kept = filesIn(work + QStringLiteral("/kept"), QStringLiteral("*.krm"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(ui.messages.last().contains(QStringLiteral("Msg_RecoverKept")));
    EXPECT_TRUE(checkDocumentFile(work + QStringLiteral("/kept/") + kept[0]));
    // The unchanged one is gone, and only the open document's note is left.
    EXPECT_EQ(filesIn(work, QStringLiteral("*.owner")), QStringList{QFileInfo(s.workingCopy()).fileName() + QStringLiteral(".owner")});
}

TEST(Recovery, OnlyRunsThatEndedWithoutClosingAreAskedAbout)
{
    test::TempProgramFolder folder;
    const QString work = folder.folder().workFolder();
    {
        // Ended in order with a change the user chose not to save: nothing to take back.
        test::FakeUi ui;
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(QString());
        addNoteRecord(s, QStringLiteral("1 |"));
    }
    EXPECT_TRUE(filesIn(work, QStringLiteral("*.owner")).isEmpty());

    // A run still going (another instance) keeps its copies and their names.
    test::FakeUi firstUi;
    DocumentSession first(folder.folder(), firstUi, test::keyAsText);
    first.startWithCommandLine(QString());
    addNoteRecord(first, QStringLiteral("2 |"));
    test::FakeUi secondUi;
    DocumentSession second(folder.folder(), secondUi, test::keyAsText);
    second.startWithCommandLine(QString());
    EXPECT_TRUE(secondUi.asked.isEmpty());
    EXPECT_NE(second.workingCopy(), first.workingCopy());
    EXPECT_EQ(noteTexts(first), QStringList{QStringLiteral("2 |")});

    // A damaged note is left alone rather than guessed at.
    test::writeAll(work + QStringLiteral("/77.tmp.owner"), QByteArray("not a note"));
    test::writeAll(work + QStringLiteral("/77.tmp"), QByteArray("x"));
    test::FakeUi thirdUi;
    DocumentSession third(folder.folder(), thirdUi, test::keyAsText);
    third.startWithCommandLine(QString());
    EXPECT_TRUE(thirdUi.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/77.tmp")));
}
