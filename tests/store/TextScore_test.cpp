/*
 * Tests TXTToDB, which reads a text of KEY(value)= items into the header and mem tables of a bound
 * cursor, and DBToTXT, which writes them back as such a text. Header items come first, and in the
 * shown texts each record ends with its DATAP item. Items a record leaves out take the previous
 * record's values. The tests cover reading quirks, template mode, the ")==" escape for ")=" inside
 * values and round trips. They also cover NaN and overflow in numeric items and the staff-in-key
 * setting read by loadSettings.
 */
#include "TestSupport.h"

#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/TextScore.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Reads back every mem row in ascending y, the order the tests give their records through y.
QList<Record> records(TableCursor& c)
{
    QList<Record> out;
    c.query(Query::MemOrderByY);
    for (; !c.eof(); c.moveNext())
        out << readRecord(c);
    return out;
}

// A header, then two records; the second names no FN, FC, FB or FI, so those come from the first,
// and its P(1) is what template mode picks out.
const QString kTwoRecords = QStringLiteral(
    "NAME(Song\r\nSub\r\n\r\n\r\n\r\n)=JIEPAI(21)=DIAO(7)=SPEED(96)=COPYRIGHT(me)=PICW(11907)=PICH(16839.9)="
    "SIGN(1|)=VER(5.2;)="
    "X(100)=Y(200)=W(3000)=H(600)=T(1)=P(0)=FN(musicsignvtd)=FS(16.7)=FC(255)=FB(-1)=FI(0)=BAK(JJ)=EXP()="
    "NOTE(True)=ANGLE(0)=DATAP(1 2 3\r\n5 6 7)="
    "X(100)=Y(900)=W(3000)=H(1200)=T(2)=P(1)=FS(12)=BAK(JJ)=EXP(1,)=NOTE(False)=ANGLE(5)=DATAP(la la)=");

} // namespace

TEST(TextScore, ReadsRecordsCarryingValuesOver)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    TextScoreResult r = TXTToDB(c, kTwoRecords);
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.recordsAdded, 2);
    const QList<Record> recs = records(c);
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].datap, QStringLiteral("1 2 3\r\n5 6 7"));
    EXPECT_EQ(recs[0].fs, 16);               // sizes lose their fraction
    EXPECT_TRUE(recs[0].fb);
    EXPECT_EQ(recs[0].exp, QStringLiteral("0,")); // empty EXP
    EXPECT_TRUE(recs[0].note);
    EXPECT_EQ(recs[1].fn, QStringLiteral("musicsignvtd")); // missing FN: the previous record's
    EXPECT_EQ(recs[1].fc, 255);
    EXPECT_EQ(recs[1].angle, 5);
    EXPECT_EQ(recs[1].p, 1);
    c.query(Query::HeaderAll);
    EXPECT_EQ(c.integer(u"diao"), 7);
    EXPECT_EQ(c.integer(u"jiepai"), 21);
    EXPECT_EQ(c.text(u"copyright"), QStringLiteral("me"));
    EXPECT_EQ(c.text(u"ver"), QStringLiteral("5.2;"));
}

TEST(TextScore, ReadingQuirks)
{
    struct Case {
        const char* text;
        int records;
        const char* lastDatap;
        const char* ver;
    };
    // A text with no VER item reads as 4.0;, which every case but the third expects.
    const Case cases[] = {
        // ")=" inside a value ends it there; the rest reads as further keys.
        {"Y(1)=DATAP(a)=b)=", 1, "a", "4.0;"},
        // A line break between items becomes part of the next key: that item is skipped.
        {"Y(1)=\r\nDATAP(a)=", 0, nullptr, "4.0;"},
        {"Y(1)=DATAP(x)=VER(5.1;)=", 1, "x", "5.1;"},
        // Unknown keys are skipped; an unclosed value runs to the end.
        {"ZZ(9)=DATAP(open", 1, "open", "4.0;"},
        {"", 0, nullptr, "4.0;"},
    };
    // Each case gets its own document, so no header or record count is carried from one case to
    // the next.
    for (const Case& k : cases) {
        test::TempProgramFolder f;
        TableCursor c;
        ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
        TextScoreResult r = TXTToDB(c, QString::fromUtf8(k.text));
        EXPECT_EQ(r.recordsAdded, k.records) << k.text;
        if (k.lastDatap) {
            const QList<Record> recs = records(c);
            ASSERT_FALSE(recs.isEmpty());
            EXPECT_EQ(recs.last().datap, QString::fromUtf8(k.lastDatap)) << k.text;
        }
        c.query(Query::HeaderAll);
        EXPECT_EQ(c.text(u"ver"), QString::fromUtf8(k.ver)) << k.text;
    }
}

TEST(TextScore, TemplateModeAddsOnlyLaterPagesToTheCurrentPage)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    c.query(Query::HeaderAll);
    const QString nameBefore = c.text(u"name");
    // Template mode with page 4: only the record from a later page is added, its P(1) becoming
    // page 4, and the header is not written.
    TextScoreResult r = TXTToDB(c, kTwoRecords, true, 4);
    EXPECT_EQ(r.recordsAdded, 1);
    EXPECT_FALSE(r.headerWritten);
    const QList<Record> recs = records(c);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].p, 4);
    EXPECT_EQ(recs[0].datap, QStringLiteral("la la"));
    c.query(Query::HeaderAll);
    // The header's name is unchanged, as headerWritten false already reported.
    EXPECT_EQ(c.text(u"name"), nameBefore);

    // A template whose records all lie on page 0 adds nothing.
    EXPECT_EQ(TXTToDB(c, QStringLiteral("P(0)=DATAP(x)=P(0)=DATAP(y)="), true, 1).recordsAdded, 0);
}

TEST(TextScore, RoundTripKeepsRecordsAndHeader)
{
    test::TempProgramFolder f;
    TableCursor a;
    ASSERT_TRUE(a.bind(f.newDocument("a.krm")));
    ASSERT_TRUE(TXTToDB(a, kTwoRecords).status);
    a.query(Query::MemAll);
    a.edit();
    // draw is set before writing; the text must leave it out, and the reread rows show it empty.
    a.setField(u"draw", QStringLiteral("cache"));
    a.update();
    const QString text = DBToTXT(a);
    EXPECT_FALSE(text.contains(QStringLiteral("cache")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("NAME(Song\r\nSub")));
    EXPECT_TRUE(text.contains(QStringLiteral("FB(-1)=")));
    EXPECT_TRUE(text.contains(QStringLiteral("NOTE(True)=")));

    TableCursor b;
    ASSERT_TRUE(b.bind(f.newDocument("b.krm")));
    ASSERT_TRUE(TXTToDB(b, text).status);
    // Reading the written text and writing it again gives the same text.
    EXPECT_EQ(DBToTXT(b), text);
    const QList<Record> ra = records(a), rb = records(b);
    ASSERT_EQ(ra.size(), rb.size());
    for (int i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i].datap, rb[i].datap);
        EXPECT_EQ(ra[i].x, rb[i].x);
        EXPECT_EQ(rb[i].draw, QString());
    }
}

TEST(TextScore, FontSizesLoseTheirFractionAndWholeSizesRoundTrip)
{
    struct Case {
        double stored;  // the record's size before writing
        double read;    // its size after writing and reading back
    };
    // Sizes keep their fraction in the text, as FS(10.5)= shows, but reading drops it: 10.7 and
    // 10.5 become 10, 99.9 becomes 99, 0.5 becomes 0.
    const Case cases[] = {{16, 16}, {10.5, 10}, {10.7, 10}, {10.2, 10}, {8, 8}, {60, 60}, {99.9, 99}, {0.5, 0}};
    test::TempProgramFolder f;
    TableCursor a;
    ASSERT_TRUE(a.bind(f.newDocument("a.krm")));
    ASSERT_TRUE(a.query(Query::MemTop1));
    for (const Case& k : cases) {
        ASSERT_TRUE(a.addNew());
        a.setField(u"y", k.stored * 100); // one record per size, in the order written
        a.setField(u"fs", k.stored);
        a.setField(u"datap", QStringLiteral("x"));
        ASSERT_TRUE(a.update());
    }
    const QString text = DBToTXT(a);
    EXPECT_TRUE(text.contains(QStringLiteral("FS(10.5)=")));
    EXPECT_TRUE(text.contains(QStringLiteral("FS(10.7)=")));

    TableCursor b;
    ASSERT_TRUE(b.bind(f.newDocument("b.krm")));
    ASSERT_TRUE(TXTToDB(b, text).status);
    const QList<Record> read = records(b);
    ASSERT_EQ(read.size(), qsizetype(std::size(cases)));
    // Rows come back ordered by y, which is each size times 100, so the cases sorted by size line
    // up with the records read.
    std::vector<Case> sorted(std::begin(cases), std::end(cases));
    std::sort(sorted.begin(), sorted.end(), [](const Case& x, const Case& y) { return x.stored < y.stored; });
    for (qsizetype i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].fs, sorted[size_t(i)].read) << "written as " << sorted[size_t(i)].stored;

    // Read once more and written again, the whole sizes stay as they are.
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("c.krm")));
    ASSERT_TRUE(TXTToDB(c, DBToTXT(b)).status);
    // After one read every size is whole, so the second round trip changes nothing.
    EXPECT_EQ(DBToTXT(c), DBToTXT(b));
}

TEST(TextScore, ValuesHoldingTheItemEndSurviveWritingAndReading)
{
    // Each value is written into the texts, names and property strings of a
    // record, and the first two into the header.
    const QStringList values = {QStringLiteral("y = f(x)=2x"), QStringLiteral("a)="),
                                QStringLiteral(")=="),         QStringLiteral(")=)=X(1)=DATAP(junk)="),
                                QStringLiteral("f(x))"),       QStringLiteral("=)=(\r\n)=")};
    test::TempProgramFolder f;
    TableCursor a;
    ASSERT_TRUE(a.bind(f.newDocument("a.krm")));
    ASSERT_TRUE(a.query(Query::HeaderAll));
    a.edit();
    a.setField(u"name", values[0]);
    a.setField(u"copyright", values[1]);
    a.setField(u"sign", values[3]);
    ASSERT_TRUE(a.update());
    ASSERT_TRUE(a.query(Query::MemTop1));
    for (int i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(a.addNew());
        // Every numeric column gets 1, so only the text columns carry the values under test.
        for (const char16_t* column : {u"x", u"w", u"h", u"t", u"p", u"fs", u"fc", u"fb", u"fi", u"angle"})
            a.setField(QStringView(column), 1);
        // y rises with i, so records(b) returns the rows in the order of values.
        a.setField(u"y", 100 * (i + 1));
        a.setField(u"datap", values[i]);
        a.setField(u"fn", values[i]);
        a.setField(u"bak", values[i]);
        a.setField(u"exp", values[i]);
        ASSERT_TRUE(a.update());
    }
    const QString text = DBToTXT(a);

    TableCursor b;
    ASSERT_TRUE(b.bind(f.newDocument("b.krm")));
    const TextScoreResult r = TXTToDB(b, text);
    ASSERT_TRUE(r.status);
    // One record per value: no value's ")=" cut an item short and spilled into extra records.
    EXPECT_EQ(r.recordsAdded, values.size());
    const QList<Record> read = records(b);
    ASSERT_EQ(read.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read[i].datap, values[i]);
        EXPECT_EQ(read[i].fn, values[i]);
        EXPECT_EQ(read[i].bak, values[i]);
        EXPECT_EQ(read[i].exp, values[i]);
    }
    ASSERT_TRUE(b.query(Query::HeaderAll));
    EXPECT_EQ(b.text(u"name"), values[0]);
    EXPECT_EQ(b.text(u"copyright"), values[1]);
    EXPECT_EQ(b.text(u"sign"), values[3]);
    // Besides the values, the whole text must come back unchanged from the reread document.
    EXPECT_EQ(DBToTXT(b), text);
}

TEST(TextScore, TheEscapeReadsAsTheItemEndAndOlderTextsReadAsBefore)
{
    struct Case {
        const char* text;
        const char* datap;
    };
    // Traced: in "a)===)=" the first ")==" reads as ")=", the next "=" stays, and the final ")="
    // ends the value, giving "a)==".
    const Case cases[] = {
        {"DATAP(y = f(x)==2x)=", "y = f(x)=2x"},
        {"DATAP(a)==)=", "a)="},
        {"DATAP(a)===)=", "a)=="},
        // Texts without the escape: a lone ")" stays, ")=" ends the value.
        {"DATAP(f(x) = 2)=", "f(x) = 2"},
        {"DATAP(a))=", "a)"},
        {"DATAP(a)b)=c)=", "a)b"},
    };
    for (const Case& k : cases) {
        test::TempProgramFolder f;
        TableCursor c;
        ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
        ASSERT_EQ(TXTToDB(c, QString::fromUtf8(k.text)).recordsAdded, 1) << k.text;
        EXPECT_EQ(records(c).value(0).datap, QString::fromUtf8(k.datap)) << k.text;
    }
}

TEST(TextScore, NotANumberInIntegerItemsReadsAsZero)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    // NaN, infinities and 1e300 in the header's SPEED, JIEPAI and DIAO, in the first record's
    // coordinates and integer items, and in the second record's FC and ANGLE.
    const QString text = QStringLiteral("SPEED(nan)=JIEPAI(inf)=DIAO(-inf)=X(nan)=Y(1e300)=T(NaN)=P(nan)=FS(nan)="
                                        "FC(nan)=FB(nan)=FI(nan)=ANGLE(nan)=DATAP(x)="
                                        "FC(1e300)=ANGLE(-inf)=DATAP(y)=");
    const TextScoreResult r = TXTToDB(c, text);
    ASSERT_TRUE(r.status);
    ASSERT_EQ(r.recordsAdded, 2);
    const QList<Record> read = records(c);
    // The two records are picked out by datap, so the test does not rest on the order records(c)
    // returns them in.
    const Record& first = read[0].datap == QLatin1String("x") ? read[0] : read[1];
    const Record& second = read[0].datap == QLatin1String("x") ? read[1] : read[0];
    EXPECT_EQ(first.fc, 0);
    EXPECT_EQ(first.angle, 0);
    EXPECT_EQ(first.t, 0);
    EXPECT_EQ(first.p, 0);
    // X(nan) and Y(1e300) both read as 0; 1e300 does not clamp here as it does in FC.
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    // FC and ANGLE take the 32-bit clamp, while the header's JIEPAI and DIAO below take the 16-bit
    // one.
    EXPECT_EQ(second.fc, 2147483647);
    EXPECT_EQ(second.angle, -2147483647 - 1);
    ASSERT_TRUE(c.query(Query::HeaderAll));
    EXPECT_EQ(c.integer(u"speed"), 0);
    EXPECT_EQ(c.integer(u"jiepai"), 32767);
    EXPECT_EQ(c.integer(u"diao"), -32768);
}

// New documents show their staff lines in the score's key; documents from
// before that setting keep the staff in C. A text score is read as written;
// making a document of one that does not say turns the setting on.
TEST(TextScore, TheStaffInKeyIsOnForNewDocumentsAndScoresThatDoNotSay)
{
    test::TempProgramFolder f;
    // Loads the document's settings and returns whether the staff follows the key.
    const auto staffInKey = [](TableCursor& c) {
        DocumentSettings s;
        EXPECT_TRUE(loadSettings(c, s));
        return s.staffInKey;
    };
    TableCursor blank;
    ASSERT_TRUE(blank.bind(f.newDocument("blank.krm")));
    // A blank new document starts with the setting on.
    EXPECT_TRUE(staffInKey(blank));

    const QString older = QStringLiteral("SIGN(1|)=");
    // Field 0 "1", fields 1 to 38 empty, the staff-in-key field "0".
    const QString off = QStringLiteral("SIGN(1") + QString(39, QLatin1Char('|')) + QStringLiteral("0|)=");
    struct Case {
        QString text;
        bool on;
    };
    // kTwoRecords and the older SIGN(1|) stop before the staff-in-key field, so
    // setStaffInKeyWhereUnset turns it on; the off text already holds 0 there, which is kept.
    const Case cases[] = {{kTwoRecords, true}, {older, true}, {off, false}};
    for (const Case& c : cases) {
        TableCursor d;
        ASSERT_TRUE(d.bind(f.newDocument("d.krm")));
        ASSERT_TRUE(TXTToDB(d, c.text).status);
        ASSERT_TRUE(setStaffInKeyWhereUnset(d));
        EXPECT_EQ(staffInKey(d), c.on) << c.text.toStdString();
        // Said once, it stays: a second pass changes nothing.
        d.query(Query::HeaderAll);
        const QString sign = d.text(u"sign");
        ASSERT_TRUE(setStaffInKeyWhereUnset(d));
        d.query(Query::HeaderAll);
        EXPECT_EQ(d.text(u"sign"), sign);
    }

    // The header's key and time reach the staff.
    TableCursor a;
    ASSERT_TRUE(a.bind(f.newDocument("a.krm")));
    ASSERT_TRUE(TXTToDB(a, kTwoRecords).status);
    DocumentSettings read;
    ASSERT_TRUE(loadSettings(a, read));
    EXPECT_EQ(read.keyText, QStringLiteral("1=F"));
    EXPECT_EQ(read.metreBeats, 3);
    EXPECT_EQ(read.metreUnit, 4);
}
