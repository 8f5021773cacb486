// Choosing the style of one line of a note record: in the property string, and
// through kantorel-cli set-line-style, which replaces the file atomically.

#include "TestSupport.h"

#include "staff/LineStyle.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QCryptographicHash>
#include <QProcess>

#include <gtest/gtest.h>

namespace kantorel::staff {
using kantorel::test::CliResult;
using kantorel::test::runCli;

namespace {

TEST(LineStyle, OnlyTheLinesEntryOfSubField8Changes)
{
    struct Case {
        const char* exp;
        int line;
        bool staff;
        const char* expected;
    };
    const Case cases[] = {
        {"0,1,", 0, true, "0,1,,,,,,,WuXianPu|,"},
        {"", 1, true, ",,,,,,,,|WuXianPu|,"},
        {"1,0,2,a;b;,16|14|,5|,t1|t2|,1|,JianPu|JianPu|,", 1, true,
         "1,0,2,a;b;,16|14|,5|,t1|t2|,1|,JianPu|WuXianPu|,"},
        {"0,1,,,,,,,WuXianPu|WuXianPu|,", 0, false, "0,1,,,,,,,JianPu|WuXianPu|,"},
        {"0,1,,,,,,,WuXianPu|", 2, true, "0,1,,,,,,,WuXianPu||WuXianPu|,"}, // no closing comma
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        const QString out = withLineStyle(QString::fromUtf8(c.exp), c.line, c.staff);
        EXPECT_EQ(out, QString::fromUtf8(c.expected));
        // isStaffLine reads back the style just written for that line.
        EXPECT_EQ(PropertyString(out).isStaffLine(c.line), c.staff);
    }
}

qint64 addRecord(TableCursor& c, const Record& r)
{
    c.query(Query::MemTop1);
    // The new record's key is read after moving to the last row, so this relies on the added
    // record being last.
    c.addNew();
    writeRecordFields(c, r);
    c.update();
    c.moveLast();
    return c.key();
}

Record recordOf(const QString& path, qint64 key)
{
    TableCursor c;
    // A fresh cursor bound to the path reads what is in the file after the CLI has run.
    c.bind(path);
    c.query(Query::MemByKey, {key});
    return readRecord(c);
}

QByteArray digest(const QString& path)
{
    // A SHA-256 of the whole file lets the refusal tests show that not one byte changed.
    return QCryptographicHash::hash(kantorel::test::readAll(path), QCryptographicHash::Sha256);
}

struct Document {
    kantorel::test::TempProgramFolder folder;
    QString path;
    qint64 note = 0, text = 0;

    Document()
    {
        path = folder.newDocument(QStringLiteral("lines.krm"));
        TableCursor c;
        c.bind(path);
        Record n;
        n.t = 1;
        n.note = true;
        n.x = 1000;
        n.y = 1000;
        n.w = 9000;
        n.h = 2000;
        n.fn = QStringLiteral("musicsignvtd");
        n.fs = 16;
        n.datap = QStringLiteral("1 2 3 4/\r\n5 6 7 1/");
        n.exp = QStringLiteral("0,1,,,,,,,");
        n.draw = QStringLiteral("DL<p>0<p>0<p>1<p>1<p>0<p>1\r\n");
        note = addRecord(c, n);
        Record t = n;
        t.t = 2;
        t.note = false;
        t.datap = QStringLiteral("words");
        // A copy of the note with t = 2 and note false, so the CLI can be shown to refuse a record
        // that is not a note.
        text = addRecord(c, t);
    }
};

TEST(LineStyle, SetLineStyleWritesSubField8AndEmptiesTheCache)
{
    Document d;
    const QString key = QString::number(d.note);
    CliResult r = runCli({QStringLiteral("set-line-style"), d.path, QStringLiteral("--record"), key,
                          QStringLiteral("--line"), QStringLiteral("2"), QStringLiteral("staff")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    Record after = recordOf(d.path, d.note);
    EXPECT_EQ(after.exp, QStringLiteral("0,1,,,,,,,|WuXianPu|,"));
    EXPECT_TRUE(after.draw.isEmpty());
    EXPECT_EQ(after.datap, QStringLiteral("1 2 3 4/\r\n5 6 7 1/"));

    r = runCli({QStringLiteral("set-line-style"), d.path, QStringLiteral("--record"), key, QStringLiteral("--line"),
                QStringLiteral("2"), QStringLiteral("jianpu")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(recordOf(d.path, d.note).exp, QStringLiteral("0,1,,,,,,,|JianPu|,"));
}

TEST(LineStyle, SetLineStyleRefusesAndLeavesTheFileAlone)
{
    Document d;
    const QString note = QString::number(d.note);
    auto args = [&](const QString& record, const QString& line, const QString& style) {
        return QStringList{QStringLiteral("set-line-style"), d.path, QStringLiteral("--record"), record,
                           QStringLiteral("--line"), line, style};
    };
    const QStringList cases[] = {
        args(note, QStringLiteral("3"), QStringLiteral("staff")),                  // the record has two lines
        args(note, QStringLiteral("0"), QStringLiteral("staff")),
        args(note, QStringLiteral("x"), QStringLiteral("staff")),
        args(note, QStringLiteral("1"), QStringLiteral("WuXianPu")),               // staff or jianpu only
        args(QString::number(d.text), QStringLiteral("1"), QStringLiteral("staff")), // not a note record
        args(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("staff")),
        {QStringLiteral("set-line-style"), d.path, QStringLiteral("staff")},
    };
    const QByteArray before = digest(d.path);
    for (const QStringList& a : cases) {
        const CliResult r = runCli(a);
        EXPECT_NE(r.code, 0) << a.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(digest(d.path), before);
    }
    // A file that is not a document is refused and its bytes are kept.
    const QString notDocument = d.folder.path(QStringLiteral("x.krm"));
    kantorel::test::writeAll(notDocument, "not a document");
    const CliResult r = runCli({QStringLiteral("set-line-style"), notDocument, QStringLiteral("--record"), note,
                                QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("staff")});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(kantorel::test::readAll(notDocument), QByteArray("not a document"));

    // A long value is quoted as a short, marked excerpt.
    const QString huge(100000, QLatin1Char('x'));
    // The 100000-character value goes in turn into the record, the line and the style. Each error
    // must stay under 400 characters plus the path length and contain U+2026.
    for (const QStringList& a : {args(huge, QStringLiteral("1"), QStringLiteral("staff")),
                                 args(note, huge, QStringLiteral("staff")), args(note, QStringLiteral("1"), huge)}) {
        const CliResult refused = runCli(a);
        EXPECT_NE(refused.code, 0);
        EXPECT_LT(refused.err.size(), 400 + d.path.size()) << refused.err.left(200).toStdString();
        EXPECT_TRUE(refused.err.contains(QChar(0x2026)));
        EXPECT_EQ(digest(d.path), before);
    }
}

} // namespace
} // namespace kantorel::staff
