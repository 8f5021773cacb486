/*
 * Exercises TableCursor against fresh documents from TempProgramFolder::newDocument. A cursor is
 * bound to a file, and a named Query with positional parameters selects its rows. Rows are written
 * by addNew or edit, then setField, then update. Reads go through field, text, integer and
 * boolean, which convert by the column types of the table the query read. Most tests add rows
 * through addText and read them back with another query.
 */
#include "TestSupport.h"

#include "store/Database.h"
#include "store/Record.h"
#include "store/Schema.h"
#include "store/TableCursor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kantorel;

namespace {

// Adds one text row on the given page and returns its key: MemTop1 puts the cursor on the mem
// table before addNew, and after update moveLast stands on the new row, so key reads the row just
// written.
qint64 addText(TableCursor& c, int page, float y, const QVariant& datap)
{
    c.query(Query::MemTop1);
    c.addNew();
    c.setField(u"t", 1);
    c.setField(u"p", page);
    c.setField(u"y", y);
    c.setField(u"datap", datap);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(c.update());
    c.moveLast();
    return c.key();
}

} // namespace

TEST(TableCursor, NewRowsGetCountersAndMoveLastStandsOnThem)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    const qint64 a = addText(c, 0, 10, QStringLiteral("a"));
    const qint64 b = addText(c, 0, 5, QStringLiteral("b"));
    // Keys count up from 1 in a new document, so the two rows get 1 and 2, and bh, the key column,
    // reads 2 on the last row.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    c.query(Query::MemAll);
    c.moveLast();
    EXPECT_EQ(c.recordCount(), 2);
    EXPECT_EQ(c.integer(u"bh"), 2);
}

TEST(TableCursor, NavigatesAndReportsEndOfFile)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    // Rows 0 to 4 get y 50, 40, 30, 20, 10, so the page-0 query returns them as 4, 3, 2, 1, 0.
    for (int i = 0; i < 5; ++i)
        addText(c, 0, float(50 - i * 10), QString::number(i));
    ASSERT_TRUE(c.query(Query::MemByPage, {0}));
    // Drawing order is ascending y: the last added (y 10) comes first.
    EXPECT_EQ(c.text(u"datap"), QStringLiteral("4"));
    // From the first row ("4"), index 3 is "1"; stepping back gives "2".
    c.move(3);
    EXPECT_EQ(c.text(u"datap"), QStringLiteral("1"));
    c.movePrevious();
    EXPECT_EQ(c.text(u"datap"), QStringLiteral("2"));
    c.moveLast();
    // Stepping past the last row sets eof, and a field read there comes back as a null QVariant.
    c.moveNext();
    EXPECT_TRUE(c.eof());
    EXPECT_TRUE(c.field(u"datap").isNull());
    // A page with no rows still lets the query succeed; the cursor starts at eof with a count of
    // 0.
    ASSERT_TRUE(c.query(Query::MemByPage, {7}));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.recordCount(), 0);
}

TEST(TableCursor, KeepsNullApartFromEmptyText)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    const qint64 nullKey = addText(c, 0, 1, QVariant());
    const qint64 emptyKey = addText(c, 0, 2, QString(""));
    c.query(Query::MemByKey, {nullKey});
    EXPECT_TRUE(c.isNull(u"datap"));
    c.query(Query::MemByKey, {emptyKey});
    EXPECT_FALSE(c.isNull(u"datap"));
    // For the empty string, text returns the empty string, not the fallback passed as its second
    // argument.
    EXPECT_EQ(c.text(u"datap", QStringLiteral("null")), QString());
}

TEST(TableCursor, ConvertsToTheColumnTypes)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    c.query(Query::MemTop1);
    c.addNew();
    c.setField(u"t", 70000);        // 16-bit: clamped
    c.setField(u"x", 0.1);          // single float
    c.setField(u"fb", QStringLiteral("True"));
    c.setField(u"angle", 12.6);
    ASSERT_TRUE(c.update());
    c.query(Query::MemAll);
    // The 16-bit t clamps 70000 to 32767, x equals 0.1f because it was narrowed to single
    // precision, the text True reads as true, and angle rounds 12.6 to 13.
    EXPECT_EQ(c.integer(u"t"), 32767);
    EXPECT_EQ(c.field(u"x").toFloat(), 0.1f);
    EXPECT_TRUE(c.boolean(u"fb"));
    EXPECT_EQ(c.integer(u"angle"), 13);
    // The key is the store's: it cannot be written.
    c.edit();
    EXPECT_FALSE(c.setField(u"bh", 99));
}

TEST(TableCursor, EditsDeletesAndKeepsScanning)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    for (int i = 0; i < 4; ++i)
        addText(c, 0, float(i), QString::number(i));
    c.query(Query::MemByPage, {0});
    QStringList seen;
    for (; !c.eof(); c.moveNext()) {
        seen << c.text(u"datap");
        // Deleting "1" and updating "2" in the middle of the scan must not skip or repeat rows:
        // seen lists all four in order.
        if (c.text(u"datap") == QLatin1String("1"))
            ASSERT_TRUE(c.deleteCurrent());
        else if (c.text(u"datap") == QLatin1String("2")) {
            c.edit();
            c.setField(u"datap", QStringLiteral("two"));
            ASSERT_TRUE(c.update());
        }
    }
    EXPECT_EQ(seen, QStringList({"0", "1", "2", "3"}));
    c.query(Query::MemByPage, {0});
    QStringList after;
    for (; !c.eof(); c.moveNext())
        after << c.text(u"datap");
    EXPECT_EQ(after, QStringList({"0", "two", "3"}));
}

TEST(TableCursor, ValuesNeverBecomeSql)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    // Text full of quotes and SQL keywords must come back exactly as written, and the mem table
    // must still answer afterwards with its one row.
    const QString hostile = QStringLiteral("x' or '1'='1'; drop table mem; --");
    addText(c, 0, 1, hostile);
    c.query(Query::MemAll);
    EXPECT_EQ(c.text(u"datap"), hostile);
    // A text where a number belongs matches nothing rather than everything.
    ASSERT_TRUE(c.query(Query::MemByPage, {QStringLiteral("0 or 1=1")}));
    EXPECT_EQ(c.recordCount(), 0);
    EXPECT_TRUE(c.query(Query::MemAll));
    EXPECT_EQ(c.recordCount(), 1);
}

TEST(TableCursor, AnswersEveryQueryForm)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    auto add = [&](int t, int p, float x, float y, float w, float h, const QString& bak, bool note) {
        c.query(Query::MemTop1);
        c.addNew();
        c.setField(u"t", t);
        c.setField(u"p", p);
        c.setField(u"x", x);
        c.setField(u"y", y);
        c.setField(u"w", w);
        c.setField(u"h", h);
        c.setField(u"bak", bak);
        c.setField(u"note", note);
        c.update();
    };
    add(0, 0, 0, 0, 100, 100, QStringLiteral("JJ0,BT,title"), false);
    add(1, 0, 200, 200, 400, 400, QStringLiteral("JJ"), true);
    add(1, 2, 0, 0, 10, 10, QStringLiteral("BC"), false);
    add(0, 2, 0, 0, 10, 10, QStringLiteral("YM"), false);
    struct Case {
        Query q;
        QVariantList params;
        int expected;
    };
    // MemByLayerAndPage {1, 0} finds only the second row, the one with t 1 on page 0. The
    // MemCentreInBox counts fit w and h as far edges: the second row's centre (300, 300) lies in
    // 250..350, the first row's (50, 50) lies in 0..100, and a box from 350 holds neither. The
    // last three queries read other tables of the new document.
    const Case cases[] = {
        {Query::MemTitles, {}, 1},
        {Query::MemNotes, {}, 1},
        {Query::MemByLayerAndPage, {1, 0}, 1},
        {Query::MemPageNumbersOnPage, {2}, 1},
        {Query::MemBarCountOnPage, {2}, 1},
        {Query::MemCentreInBox, {250.0, 350.0, 250.0, 350.0, 0}, 1},
        {Query::MemCentreInBox, {0.0, 100.0, 0.0, 100.0, 0}, 1},
        {Query::MemCentreInBox, {350.0, 450.0, 250.0, 350.0, 0}, 0},
        {Query::TractOrderByT, {}, 2},
        {Query::TemplateAll, {}, 1},
        {Query::HeaderAll, {}, 1},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.query(k.q, k.params));
        EXPECT_EQ(c.recordCount(), k.expected) << int(k.q);
    }
    c.query(Query::MemOrderByPageDesc);
    EXPECT_EQ(c.integer(u"p"), 2);
}

// Each query's fields convert by the columns of the table it read, whatever the
// cursor read before, non-ASCII column names included.
TEST(TableCursor, ConvertsByTheColumnsOfEachQuerysTable)
{
    test::TempProgramFolder f;
    const QString path = f.newDocument("tables.krm");
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // Fractions are written in raw SQL into integer columns, so only the cursor's conversion
        // can turn 2.6 into 3.
        ASSERT_TRUE(db.exec("update header set name = 'Song', diao = 2.6"));
        ASSERT_TRUE(db.exec("insert into mem (t, x, datap) values (2.6, 0.1, 'x')"));
        ASSERT_TRUE(db.exec("insert into playlist (\"次序\", \"音块\", \"音轨\") values (2.6, 7, 1)"));
    }
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    // The second round reads mem again after header, so column types kept from the previous
    // query's table would show here.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(c.query(Query::MemAll));
        EXPECT_EQ(c.field(u"t"), QVariant(3));
        EXPECT_EQ(c.field(u"x"), QVariant(0.1f));
        EXPECT_EQ(c.text(u"datap"), QStringLiteral("x"));
        ASSERT_TRUE(c.query(Query::PlaylistAll));
        EXPECT_EQ(c.field(u"次序"), QVariant(3));
        EXPECT_EQ(c.field(u"音块"), QVariant(7));
        ASSERT_TRUE(c.query(Query::HeaderAll));
        EXPECT_EQ(c.field(u"name"), QVariant(QStringLiteral("Song")));
        EXPECT_EQ(c.field(u"diao"), QVariant(3));
    }
}

TEST(TableCursor, IntegerColumnsReadNotANumberAsZeroAndClampTheRest)
{
    // The rule for 16- and 32-bit columns: rounded and held to the column's
    // range; NaN and text that is no number read as 0; infinities clamp.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QVariant in;
        int int16;
        int int32;
    };
    // -2147483647 - 1 spells the smallest 32-bit int, since the literal 2147483648 does not fit an
    // int. 2.5 rounds up to 3, and -70000 clamps only in the 16-bit column.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {QStringLiteral("NaN"), 0, 0},
        {QStringLiteral("-nan"), 0, 0},
        {QStringLiteral("abc"), 0, 0},
        {inf, 32767, 2147483647},
        {-inf, -32768, -2147483647 - 1},
        {QStringLiteral("inf"), 32767, 2147483647},
        {1e300, 32767, 2147483647},
        {-1e300, -32768, -2147483647 - 1},
        {2.5, 3, 3},
        {-70000, -32768, -70000},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(toColumnType(ColumnType::Int16, k.in), QVariant(k.int16)) << k.in.toString().toStdString();
        EXPECT_EQ(toColumnType(ColumnType::Int32, k.in), QVariant(k.int32)) << k.in.toString().toStdString();
    }
    // Single columns do not clamp: 1e300 lies beyond float range and reads as 0, as NaN does.
    EXPECT_EQ(toColumnType(ColumnType::Single, 1e300), QVariant(0.0f));
    EXPECT_EQ(toColumnType(ColumnType::Single, QStringLiteral("nan")), QVariant(0.0f));
}

TEST(TableCursor, StoredNotANumberTextReadsAsZero)
{
    test::TempProgramFolder f;
    const QString path = f.newDocument("nan.krm");
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // Text is stored where the header holds numbers; the read-backs of 0, 32767 and -32768
        // show these header columns follow the 16-bit rule.
        ASSERT_TRUE(db.exec("update header set speed = 'NaN', diao = 'inf', jiepai = '-1e300'"));
        ASSERT_TRUE(db.exec("insert into mem (t, p, fc, angle, datap) values ('NaN', 'NaN', 'NaN', 'NaN', 'x')"));
    }
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    ASSERT_TRUE(c.query(Query::HeaderAll));
    EXPECT_EQ(c.integer(u"speed"), 0);
    EXPECT_EQ(c.integer(u"diao"), 32767);
    EXPECT_EQ(c.integer(u"jiepai"), -32768);
    ASSERT_TRUE(c.query(Query::MemAll));
    ASSERT_FALSE(c.eof());
    const Record r = readRecord(c);
    EXPECT_EQ(r.t, 0);
    EXPECT_EQ(r.p, 0);
    EXPECT_EQ(r.fc, 0);
    EXPECT_EQ(r.angle, 0);
}
