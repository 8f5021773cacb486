// A document is data, never code: a file that carries triggers, views or a
// virtual table is refused with one clear line before any statement reads its
// tables, by the window and by every command; nothing stored in a file runs on
// a connection of the program; a record longer than a record may be is refused
// with its number; and reading a document makes no file beside it.

#include "FakeUi.h"
#include "TestSupport.h"

#include "store/Database.h"
#include "store/DocumentFile.h"
#include "store/DocumentSession.h"
#include "store/RecordLimits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// A document made hostile by raw SQL, as an attacker would write it.
QString hostileDocument(const test::TempProgramFolder& folder, const QString& name, const char* sql)
{
    const QString path = folder.newDocument(name);
    Database db;
    EXPECT_TRUE(db.open(path));
    const Status st = db.execScript(sql);
    EXPECT_TRUE(st.ok) << st.message.toStdString();
    return path;
}

struct Hostile {
    const char* name;
    const char* sql;
    const char* named; // what the refusal names
};

// A trigger that would refuse every read of the command with its own message,
// one that would change the file, a view in place of the records table whose
// query never ends, and a virtual table.
const Hostile kHostile[] = {
    {"abort trigger",
     "create trigger t_abort before update on header begin select raise(abort, 'owned by the document'); end;",
     "trigger"},
    {"writing trigger", "create trigger t_write after insert on mem begin delete from mem; end;", "trigger"},
    {"endless view",
     "drop table mem;"
     "create view mem as with recursive n(i) as (select 1 union all select i + 1 from n)"
     " select i as bh, 1 as t, 0 as x, 0 as y, 0 as w, 0 as h, '' as fn, 0 as fs, 0 as fc, 0 as fb, 0 as fi,"
     " '1' as datap, 0 as p, '' as bak, '' as exp, 1 as note, 0 as angle, '' as draw from n;",
     "view"},
    {"virtual table", "create virtual table notes using fts4(words);", "virtual table"},
};

} // namespace

TEST(DocumentSchema, TriggersViewsAndVirtualTablesAreRefusedBeforeAnyRead)
{
    test::TempProgramFolder folder;
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        const QString doc = hostileDocument(folder, QString::fromLatin1(h.name) + QStringLiteral(".krm"), h.sql);
        const QByteArray before = test::readAll(doc);
        QElapsedTimer clock;
        clock.start();
        const Status st = checkDocumentFile(doc);
        EXPECT_FALSE(st.ok);
        EXPECT_TRUE(st.message.contains(QLatin1String(h.named))) << st.message.toStdString();
        EXPECT_FALSE(st.message.contains(QLatin1Char('\n')));
        EXPECT_LT(clock.elapsed(), 10'000) << "the check ran the document's query";
        EXPECT_EQ(test::readAll(doc), before);

        // The window refuses it with the reason, and keeps the documents it has.
        test::FakeUi ui;
        DocumentSession s(folder.folder(), ui, test::keyAsText);
        s.startWithCommandLine(QString());
        EXPECT_FALSE(s.openPath(doc));
        EXPECT_EQ(s.count(), 1);
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_TRUE(ui.messages.last().contains(QLatin1String(h.named))) << ui.messages.last().toStdString();
    }
}

TEST(DocumentSchema, CommandsRefuseAHostileDocumentAndLeaveItAlone)
{
    test::TempProgramFolder folder;
    for (const Hostile& h : kHostile) {
        const QString doc = hostileDocument(folder, QString::fromLatin1(h.name) + QStringLiteral(".krm"), h.sql);
        const QByteArray before = test::readAll(doc);
        const QList<QStringList> commands = {
            {QStringLiteral("info"), doc},
            {QStringLiteral("render"), doc, QStringLiteral("--out"), folder.path(QStringLiteral("page.png"))},
            {QStringLiteral("transpose"), doc, QStringLiteral("--semitones"), QStringLiteral("2")},
        };
        for (const QStringList& args : commands) {
            SCOPED_TRACE(std::string(h.name) + ": " + args[0].toStdString());
            const test::CliResult r = test::runCli(args);
            EXPECT_NE(r.code, 0);
            EXPECT_TRUE(r.err.contains(QLatin1String(h.named))) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QLatin1String("owned by the document"))) << r.err.toStdString();
            EXPECT_EQ(test::readAll(doc), before);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("page.png"))));
}

TEST(DocumentSchema, NothingStoredInAFileRunsOnTheProgramsConnections)
{
    // A working copy that somehow holds a trigger (made after it was checked)
    // still runs only the program's own statements.
    test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("copy.krm"));
    {
        Database raw;
        ASSERT_TRUE(raw.open(doc));
        ASSERT_TRUE(raw.execScript("create table seen (n integer);"
                                   "create trigger t_seen after insert on mem begin insert into seen values (1); end;"
                                   "create view v_mem as select * from mem;"));
    }
    Database db;
    ASSERT_TRUE(db.open(doc));
    ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (1, 1, '1 2 3')"));
    std::vector<QVariantList> rows;
    ASSERT_TRUE(db.select("select count(*) from seen", {}, rows));
    EXPECT_EQ(rows[0][0].toInt(), 0);
    EXPECT_FALSE(db.select("select count(*) from v_mem", {}, rows).ok);
}

TEST(DocumentSchema, ARecordLongerThanARecordMayBeIsRefusedWithItsNumber)
{
    test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("long.krm"));
    qint64 key = 0;
    {
        Database db;
        ASSERT_TRUE(db.open(doc));
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (1, 1, '1 2 3')"));
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (1, 1, ?)", {QString(kMaxNoteText, QLatin1Char('1'))}));
        // A page of words may be longer than any note record.
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (3, 0, ?)", {QString(kMaxRecordText, QLatin1Char('a'))}));
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (1, 1, ?)",
                            {QStringLiteral("1 2 3 4 ").repeated(40 * 1024 * 1024 / 8)}));
        key = db.lastInsertRowId();
    }
    const Status st = checkDocumentFile(doc);
    ASSERT_FALSE(st.ok);
    EXPECT_TRUE(st.message.contains(QStringLiteral("record %1 holds 41943040 characters").arg(key))) << st.message.toStdString();
    EXPECT_TRUE(st.message.contains(QString::number(kMaxNoteText))) << st.message.toStdString();
    const test::CliResult r = test::runCli({QStringLiteral("render"), doc, QStringLiteral("--out"), folder.path(QStringLiteral("p.png"))});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("record %1").arg(key))) << r.err.toStdString();

    // At the limits a record is read as any other; a text record past its own limit is refused too.
    {
        Database db;
        ASSERT_TRUE(db.open(doc));
        ASSERT_TRUE(db.exec("delete from mem where bh = ?", {key}));
    }
    EXPECT_TRUE(checkDocumentFile(doc).ok);
    {
        Database db;
        ASSERT_TRUE(db.open(doc));
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (3, 0, ?)", {QString(kMaxRecordText + 1, QLatin1Char('a'))}));
    }
    const Status words = checkDocumentFile(doc);
    EXPECT_FALSE(words.ok);
    EXPECT_TRUE(words.message.contains(QString::number(kMaxRecordText))) << words.message.toStdString();
}

TEST(DocumentSchema, ReadingAWalDocumentMakesNoFileBesideIt)
{
    test::TempProgramFolder folder;
    QTemporaryDir userDir;
    const QString doc = userDir.filePath(QStringLiteral("wal.krm"));
    ASSERT_TRUE(QFile::copy(folder.newDocument(QStringLiteral("w.krm")), doc));
    {
        Database db;
        ASSERT_TRUE(db.open(doc));
        ASSERT_TRUE(db.exec("pragma journal_mode = wal"));
        ASSERT_TRUE(db.exec("insert into mem (t, note, datap) values (1, 1, '1 2 3')"));
    }
    ASSERT_EQ(QDir(userDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wal.krm")});
    EXPECT_TRUE(checkDocumentFile(doc).ok);
    for (const QStringList& args : {QStringList{QStringLiteral("info"), doc},
                                    QStringList{QStringLiteral("render"), doc, QStringLiteral("--out"), folder.path(QStringLiteral("p.png"))}}) {
        const test::CliResult r = test::runCli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    EXPECT_EQ(QDir(userDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wal.krm")});
}
