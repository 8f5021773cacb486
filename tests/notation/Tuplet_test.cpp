#include "notation/code/Tuplet.h"

#include <gtest/gtest.h>

using namespace kantorel::notation;

TEST(NotationTuplet, JsuandlyFindsTheTupletNumber)
{
    struct Case {
        const char16_t* text;
        int n;
    };
    const Case cases[] = {
        {u"zT1zX2zV3", 3},           // three eighths
        {u"xT1x2x3x4xV5", 5},        // five sixteenths
        {u"zT1zV2", 2},              // two eighths
        {u"T1zV2", 3},               // a quarter and an eighth
        {u"zT1zX2zX3zV4", 4},        // 16 with u = 4: 2 × 8 exceeds the bound 2, 4 × 4 fits
        {u"T1X2X3X4X5X6X7V1", 8},    // 64 with u = 8: 2 × 32 and 4 × 16 exceed the bound 3, 8 × 8 fits
        {u"cT1cX2cV3", 3},           // u = 1 allows only k = 0
        {u"cT1cV2c3", 2},            // summing stops at the note after the closer
        {u"zT1zV2;", 2},             // a dot after that note is not summed (else 10 → 5)
        {u"T1;zV2", 2},              // a dot counts half the value before it: 8 + 4 + 4
        {u"zT1!5x6@zX2zV3", 3},      // grace groups count nothing
        {u"zT1z!x5@X2zV3", 3},       // ... and leave the pending value alone (else 10 → 5)
        {u"zTqz1 3wzX2zV3", 3},      // a chord counts the first mark inside it
        {u"zTqx1z3wzX2zV3", 5},      // ... the first one only: 2 + 4 + 4
        {u"xTq1 3wzX2zV3", 5},       // without a mark inside, the mark before the chord
        {u"zT1z:zX2zV3", 2},         // the first dash run adds to u: u = 8 lets 16 = 2 × 8
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(jsuandly(text.indexOf(u'T'), text, u'V'), c.n) << text.toStdString();
    }
}

TEST(NotationTuplet, JsuandlyCountsTheMarkBeforeTheOpener)
{
    // The sum starts after the note before the opener: "z" before "T" belongs to "1".
    const QString text = QStringLiteral("5zT1zX2zV3");
    EXPECT_EQ(jsuandly(text.indexOf(u'T'), text, u'V'), 3);
    // A dot of the note before the opener is not part of the span.
    const QString dotted = QStringLiteral("5;zT1zX2zV3");
    EXPECT_EQ(jsuandly(dotted.indexOf(u'T'), dotted, u'V'), 3);
}

TEST(NotationTuplet, JsuandlyWithoutCloserSumsToTheLineEnd)
{
    EXPECT_EQ(jsuandly(0, QStringLiteral("T1"), u'V'), 2);   // 8 = 2 × 4
    EXPECT_EQ(jsuandly(0, QStringLiteral("T123"), u'V'), 3); // 24 = 3 × 8
    // The line break ends the span: only the three eighths of the first line count.
    EXPECT_EQ(jsuandly(0, QStringLiteral("Tz1z2z3\r\nz4z5"), u'V'), 3);
}

TEST(NotationTuplet, JsuandlyNoFitGivesZero)
{
    EXPECT_EQ(jsuandly(0, QStringLiteral("Tc1;V"), u'V'), 0); // 1.5
    EXPECT_EQ(jsuandly(0, u'T' + QStringLiteral("c1").repeated(50), u'V'), 50);
    EXPECT_EQ(jsuandly(0, u'T' + QStringLiteral("c1").repeated(51), u'V'), 0);
}

TEST(NotationTuplet, JsuandlyKindTwoUsesR)
{
    const QString text = QStringLiteral("zθ1zW2zR3z4");
    EXPECT_EQ(jsuandly(text.indexOf(QChar(0x03B8)), text, u'R'), 3);
    EXPECT_EQ(jsuandly(-1, text, u'R'), 0);
    EXPECT_EQ(jsuandly(text.size(), text, u'R'), 0);
}

TEST(NotationTuplet, DefaultP)
{
    struct Case {
        int n, p;
    };
    const Case cases[] = {{2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 6}, {9, 8}, {17, 16}, {1, 1}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(defaultTupletP(c.n), c.p) << c.n;
}

TEST(NotationTuplet, ScaleWithAndWithoutWrittenRatio)
{
    struct Case {
        int n, ratio, num, den, snap;
    };
    const Case cases[] = {
        {3, 0, 2, 3, 20},  {2, 0, 3, 2, 30}, {5, 0, 4, 5, 40}, {8, 0, 6, 8, 60},
        {7, 6, 6, 7, 60},  // written ratio replaces p
        {2, 3, 2, 3, 60},  // a written ratio with n = 2 always gives 2/3, snapping to 60
        {0, 0, 1, 1, 0},   // no fit: durations kept, nothing snapped
        {0, 5, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const TupletScale s = tupletScale(c.n, c.ratio);
        EXPECT_EQ(s.num, c.num) << c.n << " " << c.ratio;
        EXPECT_EQ(s.den, c.den) << c.n << " " << c.ratio;
        EXPECT_EQ(s.snapColumns, c.snap) << c.n << " " << c.ratio;
    }
}
