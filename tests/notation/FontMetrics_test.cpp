// The notation-font metric tables and their lookups.

#include "notation/fonts/FontMetrics.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kantorel::notation;

namespace {

TEST(FontMetrics, TablesHoldTheStoredValues)
{
    KRFontInit();
    struct Row {
        int size;
        double h, b, w;
    };
    // First and last sizes, the reference size 16, and the dip of H between 5 and 6.
    for (const Row& r : {Row{1, 4, 4, 1}, Row{5, 14, 14, 1}, Row{6, 11, 18, 3}, Row{13, 24, 35, 7},
                         Row{16, 30.4, 43, 9}, Row{31, 58, 80, 17}, Row{60, 114, 155, 33}}) {
        EXPECT_DOUBLE_EQ(fontH(r.size), r.h) << r.size;
        EXPECT_DOUBLE_EQ(fontB(r.size), r.b) << r.size;
        EXPECT_DOUBLE_EQ(fontW(r.size), r.w) << r.size;
    }
    // The ratio is taken against size 16, so at 32 it is 60 / 30.4, with 30.4 being H(16) from the
    // rows above.
    EXPECT_DOUBLE_EQ(sizeRatio(16), 1.0);
    EXPECT_DOUBLE_EQ(sizeRatio(32), 60.0 / 30.4);
}

TEST(FontMetrics, EveryTableTextHoldsSixtySizes)
{
    for (const char* text : {HeightTableText, FootTableText, WidthTableText}) {
        const QStringList items = QString::fromLatin1(text).split(u'|');
        // An empty entry 0, the sizes 1 … 60 and the empty rest after the last "|".
        ASSERT_EQ(items.size(), 62);
        EXPECT_TRUE(items.first().isEmpty());
        EXPECT_TRUE(items.last().isEmpty());
        for (int s = 1; s <= 60; ++s)
            EXPECT_GT(items[s].toDouble(), 0) << text << " size " << s;
    }
    // The staff-glyph tables are split on a backslash into exactly 60 pieces, with no empty entry
    // at either end, unlike the "|" tables.
    EXPECT_EQ(staffGlyphXTableText().split(u'\\').size(), 60);
    EXPECT_EQ(staffGlyphYTableText().split(u'\\').size(), 60);
}

TEST(FontMetrics, SizesOutsideTheTablesAreClamped)
{
    struct Row {
        double given;
        int whole;
        bool inTable;
        double h;
    };
    // Each row gives a raw size, its rounded whole size, whether the tables hold that size, and
    // the H looked up for it. Sizes below 1 get H(1) = 4, and sizes above 60 get H(60) = 114. 15.6
    // rounds to 16, and 1e300 is held at 1000000 rather than overflowing the int.
    for (const Row& r : {Row{0, 0, false, 4}, Row{-3, -3, false, 4}, Row{200, 200, false, 114},
                         Row{15.6, 16, true, 30.4}, Row{60.4, 60, true, 114}, Row{1e300, 1000000, false, 114}}) {
        const int whole = wholeFontSize(r.given);
        EXPECT_EQ(whole, r.whole) << r.given;
        EXPECT_EQ(hasFontMetrics(whole), r.inTable) << r.given;
        EXPECT_DOUBLE_EQ(fontH(whole), r.h) << r.given;
    }
    // NaN maps to 0, which lies outside the tables like the other sizes below 1.
    EXPECT_EQ(wholeFontSize(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(FontMetrics, StaffGlyphCorrections)
{
    struct Row {
        int fs, x, y;
    };
    // Among these rows, only sizes 15, 16 and 17 carry a correction. The neighbours 14 and 18 and
    // the out-of-range sizes 0 and 61 all give zero.
    for (const Row& r : {Row{14, 0, 0}, Row{15, 6, -15}, Row{16, 8, 8}, Row{17, 15, 0}, Row{18, 0, 0},
                         Row{0, 0, 0}, Row{61, 0, 0}}) {
        EXPECT_EQ(staffGlyphOffsetX(r.fs), r.x) << r.fs;
        EXPECT_EQ(staffGlyphOffsetY(r.fs), r.y) << r.fs;
    }
}

} // namespace
