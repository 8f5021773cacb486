/*
 * Tests DocumentSettings' two header strings: the '|'-separated sign and the ';'-separated ver.
 * readSign fills fields by position and keeps defaults for the fields a short sign lacks.
 * writeSign emits 39 fields, or 40 once the staff-in-key field is on, so an older sign writes back
 * unchanged. The file also covers PropertyString, reading key and metre from header numbers, and
 * saving or loading settings through a TableCursor.
 */
#include "TestSupport.h"

#include "store/DocumentSettings.h"
#include "store/PropertyString.h"
#include "store/TableCursor.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(DocumentSettings, ShortOrEmptySignReadsDefaults)
{
    DocumentSettings s;
    // "1|" holds only the first field, so every later field keeps its default, for example the bar
    // line range 35 to 80.
    s.readSign(QStringLiteral("1|"));
    const DocumentSettings d;
    EXPECT_TRUE(s.lyricsAutoAlign);
    EXPECT_TRUE(s.autoBraces);
    EXPECT_EQ(s.timeLineToNote, d.timeLineToNote);
    EXPECT_EQ(s.octaveDotRadius, 30);
    EXPECT_FLOAT_EQ(s.timeLineLeftCut, 0.1f);
    EXPECT_EQ(s.barNumberText, QStringLiteral("%BN%"));
    EXPECT_EQ(s.barNumberFontSize, 8);
    EXPECT_EQ(s.barLineTop, 35);
    EXPECT_EQ(s.barLineBottom, 80);
    EXPECT_EQ(s.barNumbersAtLineStart, 1);
}

TEST(DocumentSettings, FieldQuirks)
{
    struct Case {
        const char* sign;
        int bracesSpacing;
        bool autoBraces;
    };
    // The second field becomes bracesSpacing only when it is all digits, so "-3" and "x" give 0.
    // The fourth field turns automatic braces off only when it is "1"; empty or "0" leaves them
    // on.
    const Case cases[] = {
        {"0|-3|", 0, true},   // a sign is not among the digits
        {"0|4|", 4, true},
        {"0|x|", 0, true},
        {"0|0|0||", 0, true}, // empty: automatic braces on
        {"0|0|0|1|", 0, false},
        {"0|0|0|0|", 0, true},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        s.readSign(QString::fromUtf8(c.sign));
        EXPECT_EQ(s.bracesSpacing, c.bracesSpacing) << c.sign;
        EXPECT_EQ(s.autoBraces, c.autoBraces) << c.sign;
    }
}

TEST(DocumentSettings, WritesAllFieldsAndReadsThemBack)
{
    DocumentSettings s;
    s.showBarNumbers = true;
    s.autoBraces = false;
    s.noteWidth[2] = 1.5f;
    s.timeLineRightCut = 0.25f;
    s.barNumberFont = QStringLiteral("DejaVu Sans");
    const QString sign = s.writeSign();
    // Every field, the last included, ends with '|', so 39 separators mean 39 fields. Index 3 is
    // "1" because automatic braces are off, and floats are written without trailing zeros, as
    // "1.5" and "0.25".
    EXPECT_EQ(sign.count(QLatin1Char('|')), 39);
    EXPECT_TRUE(sign.endsWith(QLatin1Char('|')));
    const QStringList f = sign.split(QLatin1Char('|'));
    EXPECT_EQ(f[3], QStringLiteral("1"));
    EXPECT_EQ(f[5], QString());
    EXPECT_EQ(f[7], QStringLiteral("1"));
    EXPECT_EQ(f[22], QStringLiteral("1.5"));
    EXPECT_EQ(f[26], QStringLiteral("0.25"));
    DocumentSettings r;
    r.readSign(sign);
    EXPECT_EQ(r.writeSign(), sign);

    const QString ver = s.writeVer();
    // The ver string has 9 ';' separators and starts with the version "5.2" and "True".
    EXPECT_EQ(ver.count(QLatin1Char(';')), 9);
    EXPECT_TRUE(ver.startsWith(QStringLiteral("5.2;True;")));
}

TEST(DocumentSettings, VerReadsArcToFlatAndSetsTheRest)
{
    struct Case {
        const char* ver;
        bool arcToFlat;
    };
    // arcToFlat is false only when the seventh ver field is "False"; "4.0;" and an empty string
    // leave it true. Whatever the input, readVer sets the threshold to 900, chordSpacing to 0.5
    // (replacing 3) and showFrame to true.
    const Case cases[] = {{"4.0;", true}, {"5.2;True;0;0;0;0;False;1;2;", false}, {"5.2;True;0;0;0;0;True;", true}, {"", true}};
    for (const Case& c : cases) {
        DocumentSettings s;
        s.chordSpacing = 3;
        s.readVer(QString::fromUtf8(c.ver), 15);
        EXPECT_EQ(s.arcToFlat, c.arcToFlat) << c.ver;
        EXPECT_EQ(s.arcToFlatThreshold, 900);
        EXPECT_FLOAT_EQ(s.chordSpacing, 0.5f);
        EXPECT_TRUE(s.showFrame);
    }
}

TEST(DocumentSettings, SaveWritesHeaderAndEmptiesCaches)
{
    test::TempProgramFolder f;
    TableCursor c;
    ASSERT_TRUE(c.bind(f.newDocument("a.krm")));
    // Three mem rows, for pages 0 to 2, each carry a cached drawing.
    for (int page : {0, 1, 2}) {
        c.query(Query::MemTop1);
        c.addNew();
        c.setField(u"p", page);
        c.setField(u"draw", QStringLiteral("cached"));
        c.update();
    }
    // One page only.
    ASSERT_TRUE(clearDrawCaches(c, 2));
    c.query(Query::MemByPage, {2});
    EXPECT_EQ(c.text(u"draw"), QString());
    c.query(Query::MemByPage, {1});
    EXPECT_EQ(c.text(u"draw"), QStringLiteral("cached"));

    DocumentSettings s;
    s.wordAutoWidth = true;
    // saveSettings writes both header strings and also clears the draw cache of every row, as the
    // loop at the end checks.
    ASSERT_TRUE(saveSettings(c, s));
    c.query(Query::HeaderAll);
    EXPECT_EQ(c.text(u"sign").count(QLatin1Char('|')), 39);
    EXPECT_EQ(c.text(u"ver").count(QLatin1Char(';')), 9);
    DocumentSettings back;
    ASSERT_TRUE(loadSettings(c, back));
    EXPECT_TRUE(back.wordAutoWidth);
    c.query(Query::MemAll);
    for (; !c.eof(); c.moveNext())
        EXPECT_EQ(c.text(u"draw"), QString());
}

TEST(PropertyString, PadsOnReadingAndWritesNineFields)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Reading pads to nine fields, with "0" as the first field when the input is empty; extra
    // fields past the ninth are dropped.
    const Case cases[] = {
        {"", "0,,,,,,,,,"},
        {"1,", "1,,,,,,,,,"},
        {"1,0,2,a;b;,16|12|,3|,x\\y|,1|,WuXianPu|JianPu|,", "1,0,2,a;b;,16|12|,3|,x\\y|,1|,WuXianPu|JianPu|,"},
        {"1,0,2,3,4,5,6,7,8,9,10,", "1,0,2,3,4,5,6,7,8,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyString(QString::fromUtf8(c.in)).write(), QString::fromUtf8(c.out)) << c.in;

    // Field 0 "1" gives equalBars, field 1 "0" turns countsBars off, and field 2 is braceStyle.
    // isStaffLine reads the '|' list in the ninth field: item 0 is true, item 1 is false, and an
    // index past the list is false.
    PropertyString p(QStringLiteral("1,0,2,,,,,,WuXianPu|JianPu|,"));
    EXPECT_TRUE(p.equalBars());
    EXPECT_FALSE(p.countsBars());
    EXPECT_EQ(p.braceStyle(), 2);
    EXPECT_TRUE(p.isStaffLine(0));
    EXPECT_FALSE(p.isStaffLine(1));
    EXPECT_FALSE(p.isStaffLine(5));
    // setListItem pads with empty items up to the index, so "a|" with index 2 becomes "a||c|".
    EXPECT_EQ(PropertyString::setListItem(QStringLiteral("a|"), 2, QStringLiteral("c")), QStringLiteral("a||c|"));
    EXPECT_EQ(PropertyString::setListItem(QString(), 0, QStringLiteral("JianPu")), QStringLiteral("JianPu|"));
}

// The staff in key: a field after the 39 of every older document. Documents
// without it keep the staff in C; new documents and text scores without it get it.
TEST(DocumentSettings, StaffInKeyIsOffWithoutItsFieldAndWrittenOnlyWhileOn)
{
    // A 39-field sign as older documents have it, with no staff-in-key field.
    const QString older = QStringLiteral("0|0|0|0|0||0|1|3|3|1|30|1|3|4|10|2|0|0|1|0|0|0|0|1|0.1|0.1|1|%BN%|0|1|1||1||8|35|80|0|");
    struct Case {
        QString sign;
        bool on;
    };
    // Only a 40th field of "1" turns staffInKey on; "0", "x" and a short sign leave it off. The
    // field is written only while it is on, so signs that have it off stay at 39 fields.
    const Case cases[] = {{older, false}, {older + QStringLiteral("1|"), true}, {older + QStringLiteral("0|"), false},
                          {older + QStringLiteral("x|"), false}, {QStringLiteral("1|"), false}};
    for (const Case& c : cases) {
        DocumentSettings s;
        s.readSign(c.sign);
        EXPECT_EQ(s.staffInKey, c.on) << c.sign.toStdString();
        const QString written = s.writeSign();
        EXPECT_EQ(written.count(QLatin1Char('|')), c.on ? 40 : 39) << c.sign.toStdString();
        DocumentSettings back;
        back.readSign(written);
        EXPECT_EQ(back.staffInKey, c.on);
    }
    // An older document's sign is written back exactly as it was.
    DocumentSettings s;
    s.readSign(older);
    EXPECT_EQ(s.writeSign(), older);
}

TEST(DocumentSettings, TextScoresSpellTheStaffInKeyOut)
{
    const QString older = QStringLiteral("1|0|0|0|0||0|1|3|3|1|30|1|3|4|10|2|0|0|1|0|0|0|0|1|0.1|0.1|1|%BN%|0|1|1||1||8|35|80|0|");
    // signWithStaffInKey appends the 40th field only when it is missing; an existing value is kept
    // even if it contradicts the argument.
    EXPECT_EQ(signWithStaffInKey(older, true), older + QStringLiteral("1|"));
    EXPECT_EQ(signWithStaffInKey(older, false), older + QStringLiteral("0|"));
    // A field already there is kept, either way.
    EXPECT_EQ(signWithStaffInKey(older + QStringLiteral("0|"), true), older + QStringLiteral("0|"));
    EXPECT_EQ(signWithStaffInKey(older + QStringLiteral("1|"), false), older + QStringLiteral("1|"));
    // A short or empty sign reads its other fields at their defaults.
    for (const QString& sign : {QStringLiteral("1|"), QString()}) {
        DocumentSettings s;
        s.readSign(signWithStaffInKey(sign, true));
        EXPECT_TRUE(s.staffInKey);
        EXPECT_EQ(s.barLineBottom, 80);
    }
}

TEST(DocumentSettings, HeaderKeyAndMetreForTheStaff)
{
    struct Case {
        int diao, jiepai;
        const char* key;
        int beats, unit;
    };
    // The metre cases fit beats equal to jiepai/10+1 and a unit of 2 to the power (jiepai%10+1):
    // 22 gives 3 beats over 8, and 113 gives 12 over 16. A ones digit of 9 gives unit 0, and a
    // negative value gives 0/0. diao values of 17 and -1 give an empty key.
    const Case cases[] = {
        {7, 31, "1=F", 4, 4},  {5, 22, "1=bE", 3, 8}, {0, 0, "1=C", 1, 2}, {16, 113, "1=B", 12, 16},
        {17, 31, "", 4, 4},    {-1, 31, "", 4, 4},    {3, 39, "1=D", 4, 0}, // unit index 9 is no unit
        {3, -5, "1=D", 0, 0},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        readHeaderKeyAndMetre(s, c.diao, c.jiepai);
        EXPECT_EQ(s.keyText, QString::fromUtf8(c.key)) << c.diao;
        EXPECT_EQ(s.metreBeats, c.beats) << c.jiepai;
        EXPECT_EQ(s.metreUnit, c.unit) << c.jiepai;
    }
}
