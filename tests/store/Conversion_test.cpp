/*
 * Tests how ChangDB converts a document. Each test writes an older form straight into the header
 * and mem tables, runs the conversion, and reads the rows back through TableCursor and readRecord.
 * The cases cover a current document, which gets new keys and empty caches, and documents too new
 * or unreadable, which are refused byte for byte unchanged. They also cover pre-5 and 5.0
 * documents (note flags, angles, line spacing, sign), files that are no document at all, the
 * mapping of one spacing character, and how the report and the command line quote an overlong
 * version.
 */
#include "TestSupport.h"

#include "store/Conversion.h"
#include "store/Database.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// A document in an older form: header fields and records written directly.
QString makeDocument(const test::TempProgramFolder& f, const QString& name, const QVariant& ver,
                     const QString& sign = QStringLiteral("0|0|0|"))
{
    // The header update and one template row on page 3 make a fresh document look like an older
    // save before any record is added.
    const QString path = f.newDocument(name);
    Database db;
    db.open(path);
    db.exec("update header set ver = ?, sign = ?", {ver, sign});
    db.exec("insert into template (page, templatename, templatedata) values (3, 'old', 'P(1)=DATAP(x)=')");
    return path;
}

void addRecord(const QString& path, int t, const QString& fn, const QVariant& bak, const QString& datap,
               const QVariant& exp, bool note, int angle = 0)
{
    // Each call opens the file on its own connection. The draw field is always 'cache', so an
    // empty draw after conversion shows the cache was dropped.
    Database db;
    db.open(path);
    db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle, draw)"
            " values (?, 10, 20, 300, 400, ?, 16, ?, 0, ?, ?, ?, ?, 'cache')",
            {t, fn, datap, bak, exp, note, angle});
}

QList<Record> records(const QString& path)
{
    // Rows come back in the order Query::MemAll gives. The tests index them by position, and each
    // expects the first record added to come first.
    TableCursor c;
    c.bind(path);
    QList<Record> out;
    c.query(Query::MemAll);
    for (; !c.eof(); c.moveNext())
        out << readRecord(c);
    return out;
}

} // namespace

TEST(Conversion, CurrentDocumentIsRebuiltWithNewKeysAndEmptyCaches)
{
    test::TempProgramFolder f;
    const QString path = makeDocument(f, "cur.krm", QStringLiteral("5.2;True;"));
    {
        Database db;
        db.open(path);
        db.exec("insert into mem (t, datap) values (0, 'gap')");
        db.exec("delete from mem"); // keys now start above 1
    }
    // With the key counter advanced, these two rows get keys above 1, so the bh values 1 and 2
    // checked below come from renumbering by the conversion.
    addRecord(path, 1, QStringLiteral("musicsignvtd"), QStringLiteral("JJ"), QStringLiteral("1d 2f"), QStringLiteral("0,"), true, 30);
    addRecord(path, 0, QStringLiteral("Sans"), QVariant(), QStringLiteral("title"), QVariant(), false);
    const ConversionReport r = ChangDB(path, f.folder());
    ASSERT_TRUE(r.converted()) << r.summary().toStdString();
    const QList<Record> recs = records(path);
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].bh, 1);
    EXPECT_EQ(recs[1].bh, 2);
    EXPECT_EQ(recs[0].draw, QString());
    EXPECT_EQ(recs[0].datap, QStringLiteral("1d 2f")); // current marks are kept as they are
    EXPECT_EQ(recs[0].angle, 30);
    EXPECT_EQ(recs[1].bak, QStringLiteral("JJ"));   // Null kind
    // The exp value "0," is padded to ten comma-separated fields, nine commas in all.
    EXPECT_EQ(recs[1].exp, QStringLiteral("0,,,,,,,,,"));
    TableCursor c;
    c.bind(path);
    c.query(Query::TemplateAll);
    EXPECT_EQ(c.text(u"templatename"), QStringLiteral("old"));
    c.query(Query::HeaderAll);
    // A document already at 5.2 keeps its version text and its templates.
    EXPECT_EQ(c.text(u"ver"), QStringLiteral("5.2;True;"));
}

TEST(Conversion, NewerOrUnreadableVersionIsRefusedAndFileUntouched)
{
    // "5.3;" is just past the version the test converts to, "9;" is far past it, and "abc;" is no
    // number. All three count as too new.
    for (const char* ver : {"5.3;", "9;", "abc;"}) {
        test::TempProgramFolder f;
        const QString path = makeDocument(f, "new.krm", QString::fromUtf8(ver));
        addRecord(path, 1, QStringLiteral("musicsignvtd"), QStringLiteral("JJ"), QStringLiteral("1 2"), QStringLiteral("0,"), true);
        const QByteArray before = test::readAll(path);
        const ConversionReport r = ChangDB(path, f.folder());
        EXPECT_EQ(r.outcome, ConversionReport::RefusedTooNew) << ver;
        EXPECT_EQ(test::readAll(path), before) << ver;
        // No conversion source is left in the program folder, so a refused file is never copied
        // there.
        EXPECT_FALSE(QFile::exists(f.folder().conversionSource()));
    }
}

TEST(Conversion, OldDocumentsGetNoteFlagsAnglesAndLineSpacing)
{
    test::TempProgramFolder f;
    // The old sign has no separators. Each of its seven characters becomes a field followed by
    // "|", as the header check further down shows.
    const QString path = makeDocument(f, "old.krm", QStringLiteral("4.0;"), QStringLiteral("0300101"));
    // Layer 1 with old spacing digits 2 and 7 (+2 and -3) in its kind.
    addRecord(path, 1, QStringLiteral("musicsignvtd"), QStringLiteral("JJ27"), QStringLiteral("1f 2d"), QStringLiteral("1,"), false, 45);
    // A symbol in the music font outside layer 1 becomes a note record too.
    addRecord(path, 3, QStringLiteral("musicsignvtd"), QStringLiteral("JJ4"), QStringLiteral("f"), QVariant(), false);
    // This record is not in the music font and is flagged as a note, yet it comes out with no note
    // flag. Its marks "fd" are left as they are, while the music-font record's "1f 2d" are
    // rewritten.
    addRecord(path, 0, QStringLiteral("Sans"), QStringLiteral("JJ"), QStringLiteral("fd"), QVariant(), true);
    const ConversionReport r = ChangDB(path, f.folder());
    ASSERT_TRUE(r.converted()) << r.summary().toStdString();
    EXPECT_TRUE(r.signRewritten);
    const QList<Record> recs = records(path);
    ASSERT_EQ(recs.size(), 3);

    const double height = lineHeightTwips(recordFont(QStringLiteral("musicsignvtd"), 16, false, false));
    const int tppy = twipsPerPixelY();
    // Document spacing is the old code of the settings' second character: "3".
    const double a = 3;
    // Kind "JJ27" carries spacing digits 2 and 7, which are codes +2 and -3. Each field is line
    // height times (a + code) / 9, turned into pixels and rounded. With a = 3, digit 2 gives 5/9
    // of the height and digit 7 gives zero.
    const QString expected = QString::number(std::lround(height * (a + 2) / 9 / tppy)) + QLatin1Char('|')
                             + QString::number(std::lround(height * (a - 3) / 9 / tppy)) + QLatin1Char('|');
    EXPECT_TRUE(recs[0].note);
    // The angle of 45 is reset to 0 for a pre-5.1 document.
    EXPECT_EQ(recs[0].angle, 0);
    EXPECT_EQ(recs[0].datap, QStringLiteral("1╘ 2╗"));
    EXPECT_EQ(PropertyString(recs[0].exp).field(5), expected);
    EXPECT_EQ(recs[0].exp.count(QLatin1Char(',')), 9);

    EXPECT_TRUE(recs[1].note);
    EXPECT_EQ(PropertyString(recs[1].exp).field(5),
              QString::number(std::lround(height * 4 / 4 / tppy)) + QLatin1Char('|'));
    // Before format 5, only the music font makes a note record.
    EXPECT_FALSE(recs[2].note);
    EXPECT_EQ(recs[2].datap, QStringLiteral("fd"));

    TableCursor c;
    c.bind(path);
    c.query(Query::HeaderAll);
    // The seven characters "0300101" give seven fields.
    EXPECT_EQ(c.text(u"sign"), QStringLiteral("0|3|0|0|1|0|1|"));
    // After conversion the version reads 5.2, with the old "4.0;" gone.
    EXPECT_EQ(c.text(u"ver"), QStringLiteral("5.2;"));
    c.query(Query::TemplateAll);
    EXPECT_EQ(c.text(u"templatename"), QString()); // older templates are not taken over
}

TEST(Conversion, Format50KeepsNoteFlagsAndSpacingWithBars)
{
    test::TempProgramFolder f;
    const QString path = makeDocument(f, "v50.krm", QStringLiteral("5.0;"));
    // In format 5.0 the spacing field "4|2|" already exists and is kept, the music-font record's
    // missing note flag stays missing, and its angle of 10 is reset.
    addRecord(path, 3, QStringLiteral("musicsignvtd"), QStringLiteral("JJ"), QStringLiteral("d"), QStringLiteral("0,,,,,4|2|,"), false, 10);
    addRecord(path, 0, QStringLiteral("Sans"), QStringLiteral("JJ"), QStringLiteral("x"), QVariant(), true);
    ASSERT_TRUE(ChangDB(path, f.folder()).converted());
    const QList<Record> recs = records(path);
    EXPECT_FALSE(recs[0].note);
    EXPECT_EQ(recs[0].angle, 0);                               // below 5.1
    EXPECT_EQ(PropertyString(recs[0].exp).field(5), QStringLiteral("4|2|"));
    EXPECT_EQ(recs[0].datap, QStringLiteral("d"));
    // From format 5 on, a stored note flag is kept even for a record outside the music font.
    EXPECT_TRUE(recs[1].note);
}

TEST(Conversion, FilesThatAreNotDocumentsAreLeftAlone)
{
    test::TempProgramFolder f;
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Each kind of bad file must fail with a message and leave the file's bytes as they were.
    const Case cases[] = {
        {"empty", [](const QString& p) { test::writeAll(p, {}); }},
        {"random", [](const QString& p) {
             QByteArray b;
             for (int i = 0; i < 4096; ++i)
                 b.append(char((i * 7919) & 0xff));
             test::writeAll(p, b);
         }},
        {"truncated", [&f](const QString& p) { test::writeAll(p, test::readAll(f.folder().blankDocument()).left(1500)); }},
        {"foreign database", [](const QString& p) {
             Database db;
             db.open(p, true);
             db.exec("create table notes (a text)");
         }},
        {"missing column", [&f](const QString& p) {
             QFile::copy(f.folder().blankDocument(), p);
             Database db;
             db.open(p);
             // A blank document with one column missing from mem.
             db.exec("alter table mem drop column angle");
         }},
        {"no header row", [&f](const QString& p) {
             QFile::copy(f.folder().blankDocument(), p);
             Database db;
             db.open(p);
             db.exec("delete from header");
         }},
    };
    for (const Case& k : cases) {
        const QString path = f.path(QString::fromUtf8(k.name) + QStringLiteral(".krm"));
        k.make(path);
        // The owner may write the file, so unchanged bytes show that ChangDB left it alone, not
        // that it could not write.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = test::readAll(path);
        const ConversionReport r = ChangDB(path, f.folder());
        EXPECT_EQ(r.outcome, ConversionReport::Failed) << k.name;
        EXPECT_FALSE(r.message.isEmpty()) << k.name;
        EXPECT_EQ(test::readAll(path), before) << k.name;
    }
}

TEST(Conversion, OldSpacingCode)
{
    // Digits 0 to 4 map to themselves and 5 to 9 map to -1 to -5, so '7' gives -3 as in the
    // spacing example above. Any other character gives 0.
    const int expected[] = {0, 1, 2, 3, 4, -1, -2, -3, -4, -5};
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(oldSpacingCode(QChar('0' + d)), expected[d]);
    EXPECT_EQ(oldSpacingCode(QLatin1Char(',')), 0);
}

TEST(Conversion, RefusalQuotesOnlyAShortExcerptOfALongVersion)
{
    // A megabyte of version text, as a number too new and as no number at all,
    // with a line break inside the part that is quoted.
    const QString tooNew = QStringLiteral("5.3") + QString(1 << 20, QLatin1Char('0')) + QLatin1Char(';');
    // The line break sits at index 1, inside the three characters the summary quotes.
    const QString noNumber = QStringLiteral("x\ny") + QString(1 << 20, QLatin1Char('z')) + QLatin1Char(';');
    for (const QString& ver : {tooNew, noNumber}) {
        test::TempProgramFolder f;
        const QString path = makeDocument(f, "long.krm", ver);
        const QByteArray before = test::readAll(path);
        const ConversionReport r = ChangDB(path, f.folder());
        EXPECT_EQ(r.outcome, ConversionReport::RefusedTooNew);
        EXPECT_EQ(test::readAll(path), before);
        // However long the version, the summary stays under 200 characters on one line and marks
        // the cut with an ellipsis. Its first three characters are quoted, with the line break
        // turned into a space.
        EXPECT_LT(r.summary().size(), 200) << r.summary().left(200).toStdString();
        EXPECT_FALSE(r.summary().contains(QLatin1Char('\n')));
        EXPECT_TRUE(r.summary().contains(QChar(0x2026))) << "the cut is marked";
        EXPECT_TRUE(r.summary().contains(ver.left(3).replace(QLatin1Char('\n'), QLatin1Char(' '))));

        const test::CliResult cli = test::runCli({"convert", path});
        EXPECT_NE(cli.code, 0);
        QStringList lines;
        // Lines that QStandardPaths writes to stderr are dropped, so only the command's own
        // message is counted.
        for (const QString& line : cli.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("QStandardPaths:"))) // the environment's, not the command's
                lines << line;
        ASSERT_EQ(lines.size(), 1) << cli.err.left(400).toStdString();
        // The single error line may hold the path plus fewer than 200 other characters.
        EXPECT_LT(lines[0].size(), 200 + path.size());
        EXPECT_EQ(test::readAll(path), before);
    }
}
