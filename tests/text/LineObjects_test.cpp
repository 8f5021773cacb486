// Line objects drawn from their records' boxes.

#include "TextFixture.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// An object record in the box (1000, 2000) – (3000, 2300): 2000 × 300 twips.
Record objectRecord(const QString& text, const QString& kind = QString())
{
    Record r = textRecord(text, 3);
    r.x = 1000;
    r.y = 2000;
    r.w = 3000;
    r.h = 2300;
    r.bak = kind;
    return r;
}

QString listOf(const TextDrawing& d)
{
    QString out;
    for (const Item& i : d.items)
        out += i.kind + u' ' + i.f.join(u' ') + u'\n';
    return out;
}

// One item as listOf shows it, its numbers written as the display list writes them.
QString item(QStringView kind, std::initializer_list<double> fields)
{
    QString out = kind.toString();
    for (double f : fields)
        out += u' ' + displaylist::number(f);
    return out + u'\n';
}

} // namespace

TEST(LineObjects, ShapesFillTheirBox)
{
    // Lines end with colour and draw width; x1 of a flat slur is x + 0.05 × 80
    // (the width of "1" in the record's font), its line 7 pixels below its top.
    const double third = 1984.0 / 15; // an arc part rises over a fifteenth of its span
    struct Case {
        const char* text;
        const char* kind;
        QString list;
    };
    const Case cases[] = {
        {">jianqiang", "", item(u"DL", {1000, 2150, 3000, 2000, 0, 1}) + item(u"DL", {1000, 2150, 3000, 2300, 0, 1})},
        {">jianruo", "", item(u"DL", {1000, 2000, 3000, 2150, 0, 1}) + item(u"DL", {1000, 2300, 3000, 2150, 0, 1})},
        {">jianqiang2", "", item(u"DL", {1000, 2090, 3000, 2000, 0, 1}) + item(u"DL", {1000, 2210, 3000, 2300, 0, 1})},
        {">jianruo2", "", item(u"DL", {1000, 2000, 3000, 2090, 0, 1}) + item(u"DL", {1000, 2300, 3000, 2210, 0, 1})},
        // c = 300 / 32: lines at 11c, 15c, 19c below the top.
        {">zhixian1", "", item(u"DL", {1000, 2103.125, 3000, 2103.125, 0, 1})},
        {">zhixian2", "",
         item(u"DL", {1000, 2103.125, 3000, 2103.125, 0, 1}) + item(u"DL", {1000, 2140.625, 3000, 2140.625, 0, 1})},
        {">zhixian3", "",
         item(u"DL", {1000, 2103.125, 3000, 2103.125, 0, 1}) + item(u"DL", {1000, 2140.625, 3000, 2140.625, 0, 1})
             + item(u"DL", {1000, 2178.125, 3000, 2178.125, 0, 1})},
        {">shux", "", item(u"DL", {2000, 2000, 2000, 2300, 0, 1})},
        {">pdlyx1", "", item(u"FNLL", {1004, 2105, 3004, 0, 0})},
        {">pdlyx2", "", item(u"FNLL", {1004, 2105, 3004, 2, 0})},
        {">pdlyx3", "", item(u"FNLL", {1004, 2105, 3004, 3, 0})},
        // Arcs with their feet on the box's bottom, a tenth of "1" in and a fifth
        // shorter; 2000 twips is above the 900 of "Arc2FlatTxt", so these are
        // drawn with "Arc2Flat" off.
        {">lianyinxian1", "", item(u"DB", {1008, 2300, 2000, 1400, 2992, 2300, 0})},
        {">lianyinxian2", "", item(u"DB", {1008, 2300, 1008 + third, 2000, 2992, 2000, 0})},
        {">lianyinxian3", "", item(u"DB", {1008, 2000, 2992 - third, 2000, 2992, 2300, 0})},
        // A label in the kind makes a numbered line: flat, the number in the gap.
        {">lianyinxian1", "DLY3",
         item(u"FNLL", {1004, 2305, 3004, 1, 0}) + u"DT 3 1976 2104 1 1 Times New Roman 8 2 0\n"_qs},
    };
    DocumentSettings s;
    s.arcToFlat = false;
    for (const Case& c : cases) {
        const TextDrawing d = drawTextRecord(objectRecord(QString::fromLatin1(c.text), QString::fromLatin1(c.kind)),
                                             LyricAnchors(), s);
        EXPECT_EQ(listOf(d), c.list) << c.text << " " << c.kind;
        EXPECT_FALSE(d.result.h) << c.text;
    }
    // A box drawn from right to left spans nothing.
    for (const QString& text : {u">pdlyx1"_qs, u">lianyinxian1"_qs}) {
        Record r = objectRecord(text);
        r.w = 900;
        EXPECT_TRUE(drawTextRecord(r).items.empty()) << text.toStdString();
    }
    // With "Arc2Flat" on, an arc object that long is flat.
    const TextDrawing flat = drawTextRecord(objectRecord(u">lianyinxian1"_qs));
    EXPECT_EQ(listOf(flat), item(u"FNLL", {1004, 2305, 3004, 0, 0}));
}

TEST(LineObjects, WavyLinesRepeatTheirGlyph)
{
    // The measurer's glyphs are 80 × size / 16 wide and 900 × size / 16 high.
    {
        // Horizontal, box 300 high: size 30, "s" 150 wide, 2000 / 150 → 13 periods,
        // y = top − 2/3 × 1687.5 + 150.
        const TextDrawing d = drawTextRecord(objectRecord(u">BLX1"_qs));
        ASSERT_EQ(d.items.size(), 13u);
        for (size_t i = 0; i < d.items.size(); ++i) {
            const Item& it = d.items[i];
            EXPECT_EQ(it.f.value(0), u"s"_qs);
            EXPECT_DOUBLE_EQ(it.n(1), 1000 + 150.0 * double(i));
            EXPECT_DOUBLE_EQ(it.n(2), 2000 - 1125 + 150);
            EXPECT_EQ(it.f.value(5), u"KRss"_qs);
            EXPECT_EQ(it.f.value(6), u"30"_qs);
        }
    }
    {
        // Vertical in a box 300 wide and 2000 high: size 30, "t" 150 wide and 1687.5
        // high, one step a tenth of that: 2000 / 168.75 → 12 steps from top − 0.6 × 1687.5.
        Record r = objectRecord(u">BLX2"_qs);
        r.w = 1300;
        r.h = 4000;
        const TextDrawing d = drawTextRecord(r);
        ASSERT_EQ(d.items.size(), 12u);
        EXPECT_EQ(d.items[0].f.value(0), u"t"_qs);
        EXPECT_DOUBLE_EQ(d.items[0].n(1), 1000 - 100 + 150);
        EXPECT_DOUBLE_EQ(d.items[0].n(2), 2000 - 1012.5);
        EXPECT_DOUBLE_EQ(d.items[11].n(2), 2000 - 1012.5 + 11 * 168.75);
    }
}

TEST(LineObjects, EndingsAndBrackets)
{
    // Endings over the box with four times its height: the top line a tenth of
    // that (120) below the top, the hooks a seventh of it long.
    {
        const TextDrawing d = drawTextRecord(objectRecord(u">yueduanxian1"_qs));
        ASSERT_EQ(d.items.size(), 3u); // left hook, top line, right hook; no text
        EXPECT_EQ(d.items[0].kind, u"DL"_qs);
        EXPECT_DOUBLE_EQ(d.items[0].n(0), 1000);
        EXPECT_DOUBLE_EQ(d.items[0].n(1), 2120);
        EXPECT_NEAR(d.items[0].n(3), 2120 + 1200 / 7.0, 1e-9);
        EXPECT_DOUBLE_EQ(d.items[1].n(1), 2120);
        EXPECT_DOUBLE_EQ(d.items[2].n(0), 3000);
    }
    {
        const TextDrawing d = drawTextRecord(objectRecord(u">yueduanxian2"_qs));
        EXPECT_EQ(d.items.size(), 2u); // left hook and the top line, open to the right
    }
    {
        const TextDrawing d = drawTextRecord(objectRecord(u">yueduanxian3"_qs));
        EXPECT_EQ(d.items.size(), 2u); // the top line and the right hook
        EXPECT_EQ(d.items[1].f.value(0), u"3000"_qs);
    }
    {
        // Style 4: the top line broken around the "K" of KRSS2.
        const TextDrawing d = drawTextRecord(objectRecord(u">yueduanxian4"_qs));
        ASSERT_FALSE(d.of(u"DT"_qs).empty());
        EXPECT_EQ(d.of(u"DT"_qs)[0].f.value(0), u"K"_qs);
        EXPECT_EQ(d.of(u"DT"_qs)[0].f.value(5), u"KRSS2"_qs);
        EXPECT_EQ(d.of(u"DL"_qs).size(), 4u);
    }
    {
        // A score bracket: "[" and "]" of KRSS2 and the filled bar.
        const TextDrawing d = drawTextRecord(objectRecord(u">zpkh"_qs));
        ASSERT_EQ(d.of(u"DT"_qs).size(), 2u);
        EXPECT_EQ(d.of(u"DT"_qs)[0].f.value(0), u"["_qs);
        EXPECT_EQ(d.of(u"FR"_qs).size(), 1u);
    }
    {
        // A brace: "{" stretched to the box's height.
        const TextDrawing d = drawTextRecord(objectRecord(u">dkh"_qs));
        ASSERT_FALSE(d.of(u"DT"_qs).empty());
        EXPECT_EQ(d.of(u"DT"_qs)[0].f.value(0), u"{"_qs);
        EXPECT_DOUBLE_EQ(d.of(u"DT"_qs)[0].n(4), 300 / 3375.0); // vertical scale: box height / glyph height at 60
    }
}
