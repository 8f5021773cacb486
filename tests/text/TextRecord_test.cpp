// Text records that are not aligned to notes: lines, sizes, gaps, titles,
// spreading, the page number, and objects that draw nothing else.

#include "TextFixture.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

QString summary(const std::vector<Drawn>& drawn)
{
    QStringList out;
    for (const Drawn& d : drawn)
        out << QStringLiteral("%1@%2,%3").arg(d.text).arg(d.x).arg(d.y);
    return out.join(QStringLiteral(" "));
}

} // namespace

TEST(TextRecords, LinesOfWords)
{
    // Characters 80 twips wide, lines 900 high at size 16; the record is 6000 wide.
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* exp;
        int page;
        const char16_t* drawn;
        double h;
    };
    const Case cases[] = {
        {"OneLine", u"Hello world", u"0,", 0, u"Hello@0,1500 world@480,1500", 2400},
        // Spread over the width: the 880 of the line leave 5120 for two gaps.
        {"Spread", u"Hello world", u"1,", 0, u"Hello@0,1500 world@5600,1500", 2400},
        {"SpreadNeedsTwoWords", u"Hello", u"1,", 0, u"Hello@0,1500", 2400},
        {"PageNumber", u"Page %page%", u"", 2, u"Page@0,1500 3@400,1500", 2400},
        {"SizesPerLine", u"ab\r\ncd", u",,,,20|8,", 0, u"ab@0,1500 cd@0,2625", 2625 + 450},
        {"GapsPerLine", u"ab\r\ncd", u",,,,,10|20,", 0, u"ab@0,1500 cd@0,2550", 2550 + 900 + 300},
        {"ChineseCharactersAreWords", u"江苏民歌", u"1,", 0, u"江@0,1500 苏@1973.33,1500 民@3946.67,1500 歌@5920,1500", 2400},
        {"Empty", u"", u"", 0, u"", 2400},
        // A wide skip mark takes the space after it, as a wide character does.
        {"OnlySeparators", u" / ／ ", u"", 0, u"/@80,1500 ／ @240,1500", 2400},
    };
    for (const Case& c : cases) {
        Record r = textRecord(QString::fromUtf16(c.text), 0, QString::fromUtf16(c.exp));
        r.p = c.page;
        const TextDrawing d = drawTextRecord(r);
        EXPECT_EQ(summary(d.texts()), QString::fromUtf16(c.drawn)) << c.name;
        ASSERT_TRUE(d.result.h) << c.name;
        EXPECT_DOUBLE_EQ(*d.result.h, c.h) << c.name;
        EXPECT_FALSE(d.result.x || d.result.w) << c.name;
        // Only a record showing the page number is drawn anew each time.
        EXPECT_EQ(d.result.cacheable, c.page == 0) << c.name;
    }
}

TEST(TextRecords, LineTitleAtTheRecordsLeftEdge)
{
    const TextDrawing d = drawTextRecord(textRecord(u"ab\r\ncd"_qs, 0, u",,,,,,|Two\\\\\\TTShow,"_qs));
    const std::vector<Drawn> t = d.texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].text, u"Two"_qs);
    EXPECT_DOUBLE_EQ(t[1].x, -150);
    EXPECT_DOUBLE_EQ(t[1].y, 2400 + (900 - 562.5) / 2);
}

TEST(TextRecords, BoldAndItalicGoWithTheText)
{
    Record r = textRecord(u"x"_qs, 0);
    r.fb = true;
    r.fi = true;
    const TextDrawing d = drawTextRecord(r);
    ASSERT_EQ(d.of(u"DT"_qs).size(), 1u);
    EXPECT_EQ(d.of(u"DT"_qs)[0].f.value(7), u"3"_qs);
}

TEST(TextRecords, ObjectsDrawOnlyTheObject)
{
    for (const QString& text : {u">"_qs, u">nothing"_qs, u">jianqiang words after"_qs, u">img"_qs}) {
        const TextDrawing d = drawTextRecord(textRecord(text, 0));
        EXPECT_TRUE(d.items.empty()) << text.toStdString();
        // The box is the object's: its edges stay.
        EXPECT_FALSE(d.result.h || d.result.x || d.result.w) << text.toStdString();
    }
}

TEST(TextRecords, LeavesThePrimitivesAsItFoundThem)
{
    Primitives p;
    p.drawWidth = 3;
    p.textStyle = 1;
    drawTextRecord(textRecord(u"<H> a"_qs), threeNotes(), aligned(), {}, {}, &p);
    EXPECT_EQ(p.drawingSwitch, 1);
    EXPECT_EQ(p.drawWidth, 3);
    EXPECT_EQ(p.textStyle, 1);
}
