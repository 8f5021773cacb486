// The chord setting: a scale below 10, a font size from 10 on.

#include "PaintFixture.h"

#include "notation/code/ChordSetting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// Settings below 10 are taken as a scale with no size of their own; settings from
// chordSettingForFontSize carry their own size at scale 1. Zero and negative settings fall back to
// scale 1 with size 0.
TEST(ChordSetting, ScaleOrFontSize)
{
    struct Case {
        double setting;
        bool ownSize;
        double scale;
        int size;
    };
    for (const Case& c : {Case{0.5, false, 0.5, 0}, Case{1.0, false, 1.0, 0}, Case{chordSettingForFontSize(12), true, 1, 12},
                          Case{chordSettingForFontSize(60), true, 1, 60}, Case{0, false, 1, 0}, Case{-3, false, 1, 0}}) {
        const ChordLook look = chordLook(c.setting);
        EXPECT_EQ(look.ownSize, c.ownSize) << c.setting;
        EXPECT_DOUBLE_EQ(look.scale, c.scale) << c.setting;
        EXPECT_EQ(look.fontSize, c.size) << c.setting;
    }
    // A size of 6 is expected to give 10.6, which is still at or above 10 and so is read as a
    // size.
    EXPECT_DOUBLE_EQ(chordSettingForFontSize(6), 10.6);
    // A scale passes through unchanged.
    EXPECT_DOUBLE_EQ(chordSettingForScale(0.7), 0.7);
}

TEST(ChordSetting, ChordNotesAtTheirOwnSize)
{
    DocumentSettings s;
    s.chordSpacing = float(chordSettingForFontSize(12));
    const Painted p = paint(noteRecord(u"q13w 5"_qs), s);
    ASSERT_EQ(p.texts(u"1"_qs).size(), 1u);
    const Item one = p.texts(u"1"_qs)[0];
    EXPECT_DOUBLE_EQ(one.n(6), 12); // font size
    EXPECT_DOUBLE_EQ(one.n(4), 1);  // not scaled
    // The chord takes the unit width of its own size: W(12) = 6.5 pixels.
    const Item three = p.texts(u"3"_qs)[0];
    // In a text item, field 1 is its x and field 2 its y, so the "3" shares the "1"'s column.
    EXPECT_DOUBLE_EQ(three.n(1), one.n(1));
    // A smaller y places the "3" above the "1".
    EXPECT_LT(three.n(2), one.n(2));
}

} // namespace
