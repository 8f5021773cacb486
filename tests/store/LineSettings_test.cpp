#include "store/LineSettings.h"
#include "store/PropertyString.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(LineSettings, ReadsEachLineWithDefaultsForMissingParts)
{
    // Line 0: size 14, a shown bold title in its own font, broken bar lines, staff.
    // Line 1: nothing stored. Line 2: a title with parts beyond the sixth.
    const QString exp = QStringLiteral("0,1,1,,14||12|,0|0|,Sop.\\Serif\\9\\TTShow\\1\\0|\\\\\\\\\\|T\\\\\\TTHide\\0\\1\\x\\y|,"
                                       "1||,WuXianPu|JianPu|,");
    const QList<LineLook> looks = readLineLooks(exp, 3);
    ASSERT_EQ(looks.size(), 3);
    EXPECT_EQ(looks[0].fontSize, QStringLiteral("14"));
    EXPECT_EQ(looks[0].title.text, QStringLiteral("Sop."));
    EXPECT_EQ(looks[0].title.font, QStringLiteral("Serif"));
    EXPECT_EQ(looks[0].title.size, QStringLiteral("9"));
    EXPECT_TRUE(looks[0].title.shown);
    EXPECT_TRUE(looks[0].title.bold);
    EXPECT_FALSE(looks[0].title.italic);
    EXPECT_TRUE(looks[0].breakBarLines);
    EXPECT_TRUE(looks[0].staff);

    EXPECT_EQ(looks[1], LineLook()); // empty parts read as the defaults
    EXPECT_EQ(looks[1].title.text, QStringLiteral(".."));
    EXPECT_EQ(looks[1].title.size, QStringLiteral("10"));

    EXPECT_EQ(looks[2].fontSize, QStringLiteral("12"));
    EXPECT_TRUE(looks[2].title.italic);
    EXPECT_EQ(looks[2].title.extra, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(LineTitle::read(looks[2].title.write()), looks[2].title);
}

TEST(LineSettings, WritesOnlyWhatChangedSoOtherRecordsKeepTheirOwnValues)
{
    // What the dialog showed (from the first record) and what the user made of it:
    // line 0 staff notation and its title shown; line 1 untouched.
    const QList<LineLook> shown = readLineLooks(QStringLiteral("0,"), 2);
    QList<LineLook> edited = shown;
    edited[0].staff = true;
    edited[0].title.shown = true;

    // A second record with its own title text and font size on line 0, and a
    // first field, an ending text and a spacing the dialog does not touch.
    const QString other = QStringLiteral("1,0,2,End<|>1;,16|,5|3|,Alto\\Sans\\11\\TTHide\\1\\0|,,,");
    const QString written = applyLineLooks(other, shown, edited);
    const PropertyString p(written);
    EXPECT_EQ(p.field(PropertyString::EqualBars), QStringLiteral("1"));
    EXPECT_EQ(p.field(PropertyString::EndingTexts), QStringLiteral("End<|>1;"));
    EXPECT_EQ(p.field(PropertyString::LineSpacing), QStringLiteral("5|3|"));
    const QList<LineLook> after = readLineLooks(written, 2);
    EXPECT_TRUE(after[0].staff);
    EXPECT_FALSE(after[1].staff);
    EXPECT_EQ(after[0].fontSize, QStringLiteral("16"));
    EXPECT_EQ(after[0].title.text, QStringLiteral("Alto")); // its own text stays
    EXPECT_EQ(after[0].title.font, QStringLiteral("Sans"));
    EXPECT_TRUE(after[0].title.bold);
    EXPECT_TRUE(after[0].title.shown); // the part the user changed

    // Nothing changed: the stored values are kept as they are.
    EXPECT_EQ(readLineLooks(applyLineLooks(other, shown, shown), 2), readLineLooks(other, 2));
}

TEST(LineSettings, RefusesValuesThePropertyStringCannotHold)
{
    struct Case {
        const char* fontSize;
        const char* titleText;
        const char* titleFont;
        const char* titleSize;
        bool ok;
    };
    const Case cases[] = {
        {"", "..", "", "10", true},
        {"14", "Sop.%RN%", "DejaVu Sans", "9", true},
        {"x", "..", "", "10", false},
        {"0", "..", "", "10", false},
        {"12", "a,b", "", "10", false},   // "," ends the property field
        {"12", "a|b", "", "10", false},   // "|" ends the line's entry
        {"12", "a\\b", "", "10", false},  // "\" ends the title part
        {"12", "..", "Font|X", "10", false},
        {"12", "..", "", "", false},
    };
    for (const Case& c : cases) {
        LineLook l;
        l.fontSize = QString::fromUtf8(c.fontSize);
        l.title.text = QString::fromUtf8(c.titleText);
        l.title.font = QString::fromUtf8(c.titleFont);
        l.title.size = QString::fromUtf8(c.titleSize);
        EXPECT_EQ(lineLookProblem(l).isEmpty(), c.ok) << c.fontSize << " " << c.titleText << " " << c.titleFont;
    }
}

TEST(LineSettings, LineCountFollowsTheTextsLines)
{
    EXPECT_EQ(lineCountOf(QString()), 1);
    EXPECT_EQ(lineCountOf(QStringLiteral("1 2 3")), 1);
    EXPECT_EQ(lineCountOf(QStringLiteral("1 2\r\n3 4\r\n5")), 3);
}

// A staff line's own clef (for staves shown in the score's key) travels as the
// seventh part of the line's title entry, which readers before it keep as read:
// the property string keeps its nine fields.
TEST(LineSettings, ClefsOfStaffLinesTravelInTheirTitleEntries)
{
    const QString plain = QStringLiteral("0,1,,,,,Sop.\\\\12\\TTShow\\0\\0|,,WuXianPu|WuXianPu|,");
    QList<LineLook> before = readLineLooks(plain, 2);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[0].clef, LineLook::Clef::Automatic);
    // Nothing changed: the property string stays as it was.
    EXPECT_EQ(applyLineLooks(plain, before, before), plain);

    QList<LineLook> after = before;
    after[0].clef = LineLook::Clef::Treble;
    after[1].clef = LineLook::Clef::Bass;
    const QString written = applyLineLooks(plain, before, after);
    const PropertyString p(written);
    EXPECT_EQ(written.count(QLatin1Char(',')), PropertyString::kFieldCount);
    EXPECT_EQ(p.lineClef(0), QStringLiteral("G"));
    EXPECT_EQ(p.lineClef(1), QStringLiteral("F"));
    EXPECT_TRUE(p.isStaffLine(1));
    // The shown title of line 1 keeps its parts; line 2 gets a hidden one.
    const QList<LineLook> read = readLineLooks(written, 2);
    EXPECT_EQ(read[0].title.text, QStringLiteral("Sop."));
    EXPECT_TRUE(read[0].title.shown);
    EXPECT_FALSE(read[1].title.shown);
    EXPECT_EQ(read[0].clef, LineLook::Clef::Treble);
    EXPECT_EQ(read[1].clef, LineLook::Clef::Bass);

    // Back to automatic: the part is emptied.
    QList<LineLook> automatic = read;
    automatic[1].clef = LineLook::Clef::Automatic;
    const QString back = applyLineLooks(written, read, automatic);
    EXPECT_EQ(PropertyString(back).lineClef(1), QString());
    EXPECT_EQ(readLineLooks(back, 2)[0].clef, LineLook::Clef::Treble);
}
