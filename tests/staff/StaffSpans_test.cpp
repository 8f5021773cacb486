// Slurs, tuplet numbers and grace notes on a staff.

#include "StaffFixture.h"

#include "notation/draw/Primitives.h"
#include "staff/StaffGrace.h"

#include <gtest/gtest.h>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;
const double A = M16.A;

// The x at which the painter placed the note whose glyph is g.
double entryX(const Glyph& g) { return g.x - OffX16; }

std::vector<Glyph> tupletNumbers(const StaffPainted& p) { return p.glyphs(QStringLiteral("Times New Roman")); }

TEST(StaffSpans, SlursGoToTheHeadSide)
{
    struct Case {
        const char* code;
        int firstNp;
        bool below;
    };
    const Case cases[] = {
        {"Z1 2 V3/", 1, true},         // stems up: the slur runs below the heads
        {"Z81 82 V83/", 8, false},     // stems down: above
        {"Zz1z2 Vz3 /", 1, true},      // the first group after the slur's start decides
        {"Zz81z82 Vz83 /", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Item> curves = p.curves();
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<Glyph> notes = p.glyphs();
        const double firstX = entryX(notes.front());
        const double y = noteY(p.y0, c.firstNp);
        // It starts at the middle of the first head, clear of it by a gap of 0.35 S.
        EXPECT_DOUBLE_EQ(curves[0].n(0), firstX + OffX16 + A / 2);
        EXPECT_DOUBLE_EQ(curves[0].n(1), y + OffY16 + 3.5 * S + (c.below ? 0.85 : -0.85) * S);
        // The middle bends away from the notes.
        EXPECT_EQ(curves[0].n(3) > curves[0].n(1), c.below);
        EXPECT_DOUBLE_EQ(curves[0].n(6), 0); // slurs are drawn in colour 0
    }
}

TEST(StaffSpans, TupletNumbersWithBracketsOnlyAroundRests)
{
    struct Case {
        const char* code;
        bool number;
        bool bracket;
        bool below;
    };
    const Case cases[] = {
        {"Tz1z2Vz3 /", true, false, false},     // three notes: the number alone, on the beam side (above)
        {"Tz81z82Vz83 /", true, false, true},   // stems down: below
        {"Tz0z1Vz2 /", true, true, false},      // starting with a rest: a bracket as well
        {"Tz1z2Vz0 /", true, true, false},      // ending with one
        {"eTz1z2Vz3 /", false, false, false},   // "e": numbered lines without their numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Glyph> numbers = tupletNumbers(p);
        ASSERT_EQ(numbers.size(), c.number ? 1u : 0u);
        // Hooks: vertical lines 100 twips long.
        int hooks = 0;
        for (const Line& l : p.lines(1)) {
            if (l.vertical() && std::abs(std::abs(l.y2 - l.y1) - 100) < 1e-9)
                ++hooks;
        }
        EXPECT_EQ(hooks, c.bracket ? 2 : 0);
        if (!c.number)
            continue;
        EXPECT_EQ(numbers[0].text, QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(numbers[0].size, 8); // half the line's size
        const double staffMiddle = p.y0 + 5 * S;
        EXPECT_EQ(numbers[0].y > staffMiddle, c.below);
    }
}

TEST(StaffSpans, BracketLinesLeaveRoomForTheNumber)
{
    const StaffPainted p = paintStaff(QStringLiteral("Tz0z1Vz2 /"));
    const Glyph number = tupletNumbers(p).at(0);
    const double w = 80 * 8 / 16.0; // the fixed measurer's width of "3" at size 8
    // At the number's middle height (its text height is 450 twips at size 8).
    const std::vector<Line> horizontal = p.linesAt(number.y + 225);
    ASSERT_EQ(horizontal.size(), 2u);
    EXPECT_DOUBLE_EQ(horizontal[0].x2, number.x);
    EXPECT_DOUBLE_EQ(horizontal[1].x1, number.x + w);
    // Above the notes the bracket stands A right of the entries, its hooks pointing down.
    const std::vector<Glyph> rest = p.glyphsOf(QStringLiteral("c"));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_DOUBLE_EQ(horizontal[0].x1, rest[0].x + A);
}

TEST(StaffSpans, GraceNotesAreSmallWithStemsUp)
{
    struct Case {
        const char* code;
        int graceNotes;
        QString single; // the glyph of a single grace note
    };
    const Case cases[] = {
        {"5 !12@3/", 2, {}},
        {"5 !86@3/", 1, QStringLiteral("C")}, // high, yet its stem goes up
        {"5 !*5@3/", 1, QStringLiteral("C")},
        {"5 !x86x85@3/", 2, {}},
        {"53#12$ 4/", 2, {}},                 // after the note
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        std::vector<Glyph> small;
        for (const Glyph& g : p.glyphs()) {
            if (g.size != 16)
                small.push_back(g);
        }
        ASSERT_FALSE(small.empty());
        for (const Glyph& g : small)
            EXPECT_DOUBLE_EQ(g.size, 9.6);
        if (!c.single.isEmpty()) {
            ASSERT_EQ(small.size(), 1u);
            EXPECT_EQ(small[0].text, c.single);
        } else {
            int heads = 0;
            for (const Glyph& g : small)
                heads += g.text == u"s";
            EXPECT_EQ(heads, c.graceNotes);
            // Stems up: each stem stands right of its head and rises from it.
            for (const Glyph& g : small) {
                if (g.text != u"s")
                    continue;
                bool found = false;
                for (const Line& l : p.lines(1)) {
                    if (l.vertical() && std::abs(l.x1 - (g.x - OffX16 + 48 + 7.5)) < 1e-6)
                        found = std::min(l.y1, l.y2) < g.y + 2 * S;
                }
                EXPECT_TRUE(found);
            }
        }
        EXPECT_EQ(p.curves().size(), 1u); // the curve to the main note
    }
}

TEST(StaffSpans, GraceNotesDrawTheirOwnLedgerLines)
{
    const StaffPainted p = paintStaff(QStringLiteral("5 !86@3/"));
    // Step 13: a line at the top staff line (drawn over) and the first one above.
    for (int k : {3, 2}) {
        bool found = false;
        for (const Line& l : p.linesAt(p.y0 + k * S))
            found = found || l.x2 - l.x1 < 200;
        EXPECT_TRUE(found) << k;
    }
}

TEST(StaffSpans, GraceGroupReturnsTheRoomItTook)
{
    static notation::test::FixedMeasurer measurer;
    Primitives p;
    const StaffPen pen{p, measurer, M16, 15, 15, 0};
    const double graceA = 48; // "1" in the staff face at 60 % of 16
    // The pen starts 1.5 A left of x and moves 1.5 digit widths per note.
    EXPECT_DOUBLE_EQ(WXYY(pen, QStringLiteral("!12@"), 1000, 0, GraceKind::Before),
                     -1.5 * graceA + 2 * 1.5 * 48 + A / 2);
    EXPECT_DOUBLE_EQ(WXYY(pen, QStringLiteral("!5@"), 1000, 0, GraceKind::Before), -1.5 * graceA + 1.5 * 48 + A / 2);
    EXPECT_DOUBLE_EQ(WXYY(pen, QStringLiteral("!@"), 1000, 0, GraceKind::Before), 0);
}

} // namespace
} // namespace kantorel::staff::test
