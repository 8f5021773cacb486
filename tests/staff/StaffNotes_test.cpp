// Single notes and rests on a staff: steps from degrees and octave marks, ledger
// lines, the glyph of each length, dots and accidentals.

#include "StaffFixture.h"

#include <gtest/gtest.h>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;

// Ledger lines drawn at staff index k (y = y0 + k S, moved with the note glyph
// by the size's correction), as the list of k found.
std::vector<int> ledgerIndices(const StaffPainted& p)
{
    std::vector<int> ks;
    for (int k = -10; k <= 20; ++k) {
        if (!p.linesAt(p.y0 + k * S + OffY16).empty())
            ks.push_back(k);
    }
    return ks;
}

TEST(StaffNotes, StepsAndLedgerLinesFollowDegreeAndOctaveMarks)
{
    struct Case {
        const char* code;
        int np;
        std::vector<int> ledgers;
    };
    const Case cases[] = {
        {"1/", 1, {8}},         // middle C on the first ledger line below, whatever the key
        {"5/", 5, {}},          // the second line from the bottom
        {"7/", 7, {}},          // the middle line
        {"81/", 8, {}},         // the third space
        {"84/", 11, {}},        // the top line
        {"86/", 13, {2}},       // the first ledger line above
        {"91/", 15, {2, 1}},
        {"*7/", 0, {8}},        // hanging below the first ledger line
        {"*5/", -2, {9, 8}},
        {"*6/", -1, {9, 8}},
        {"(1/", -13, {15, 14, 13, 12, 11, 10, 9, 8}},
        {"97/", 21, {2, 1, 0, -1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Glyph> notes = p.glyphs();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_DOUBLE_EQ(notes[0].y, noteY(p.y0, c.np) + OffY16);
        std::vector<int> expected = c.ledgers;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ledgerIndices(p), expected);
        // Every ledger line runs from 0.3 to 1.3 glyph widths (80 twips here) around the glyph.
        for (int k : c.ledgers) {
            const std::vector<Line> l = p.linesAt(p.y0 + k * S + OffY16);
            ASSERT_EQ(l.size(), 1u);
            EXPECT_DOUBLE_EQ(l[0].x1, notes[0].x - 24);
            EXPECT_DOUBLE_EQ(l[0].x2, notes[0].x + 104);
        }
    }
}

TEST(StaffNotes, GlyphFollowsLengthAndStemSide)
{
    struct Case {
        const char* code;
        QStringList glyphs; // in drawing order
    };
    const Case cases[] = {
        {"1/", {"B"}},           // quarter alone in its bar, stem up
        {"81/", {"R"}},          // above the middle line: stem down
        {"1 : /", {"A"}},        // one dash cell: half
        {"81 : /", {"Q"}},
        {"1 : : /", {"A"}},      // dotted half: its dot is a circle (below)
        {"81 : : /", {"Q"}},
        {"1 : : : /", {"@"}},    // three dash cells: whole note
        {"81 : : : /", {"@"}},
        {"z5 /", {"C"}},         // a beamed note alone keeps its flag
        {"z85 /", {"S"}},
        {"x5 /", {"D"}},
        {"c5 /", {"E"}},
        {"c85 /", {"U"}},
        {"0/", {"`"}},           // a rest alone in its bar is a whole-bar rest
        {"0 0/", {"b", "b"}},    // quarter rests
        {"0 : /", {"a"}},        // half rest
        {"z0 /", {"c"}},         // eighth, sixteenth, thirty-second rests
        {"x0 /", {"d"}},
        {"c0 /", {"e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        QStringList drawn;
        for (const Glyph& g : p.glyphs())
            drawn << g.text;
        EXPECT_EQ(drawn, c.glyphs);
    }
}

TEST(StaffNotes, RestsStandInTheStaffAtTheirOwnHeights)
{
    struct Case {
        const char* code;
        double shift; // staff spaces below y0 + 1.5 S
    };
    const Case cases[] = {{"z0 /", -0.5}, {"x0 /", 0.1}, {"c0 /", 0.2}, {"0 0/", 0}, {"0 : /", 0.3}, {"0/", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        ASSERT_FALSE(p.glyphs().empty());
        EXPECT_DOUBLE_EQ(p.glyphs().front().y, p.y0 + 1.5 * S + c.shift * S);
        EXPECT_TRUE(ledgerIndices(p).empty());
    }
}

TEST(StaffNotes, AugmentationDotsSitInASpace)
{
    const int d = int(S / 15 * 0.5);
    struct Case {
        const char* code;
        int np;
        bool raised; // a note on a line has its dot in the space above
    };
    const Case cases[] = {{"5;/", 5, true}, {"6;/", 6, false}, {"81;/", 8, false}, {"*5;/", -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Item> dots = p.dots();
        ASSERT_EQ(dots.size(), 1u);
        const double headCentre = noteY(p.y0, c.np) + OffY16 + 3.5 * S;
        const double centre = headCentre - (c.raised ? 0.5 * S : 0);
        EXPECT_DOUBLE_EQ(dots[0].n(1), centre - d * 15 / 2.0 - 7.5);
        EXPECT_DOUBLE_EQ(dots[0].n(2), d);
        // Right of the head: half the width of "s" after the note's end.
        EXPECT_GT(dots[0].n(0), p.glyphs().front().x);
    }
    // A rest's dot stands in the space above the middle line.
    const StaffPainted rest = paintStaff(QStringLiteral("0; 1/"));
    ASSERT_EQ(rest.dots().size(), 1u);
    EXPECT_DOUBLE_EQ(rest.dots()[0].n(1), rest.y0 + 4.5 * S - d * 15 / 2.0 - 7.5);
}

TEST(StaffNotes, DottedHalfDotFollowsTheStep)
{
    const int d = int(S / 15 * 0.5);
    // A filled circle beside the head, in its space or, for a head on a line,
    // in the space above; stems up or down alike.
    for (const auto& [code, np, glyph] : {std::tuple{"82 : : /", 9, "Q"}, std::tuple{"81 : : /", 8, "Q"},
                                          std::tuple{"*3 : : /", -4, "{"}, std::tuple{"5 : : /", 5, "A"}}) {
        SCOPED_TRACE(code);
        const StaffPainted p = paintStaff(QString::fromUtf8(code));
        const Glyph head = p.glyphsOf(QString::fromUtf8(glyph)).at(0);
        ASSERT_EQ(p.dots().size(), 1u);
        const double centre = head.y + 3.5 * S - (np % 2 != 0 ? 0.5 * S : 0);
        EXPECT_DOUBLE_EQ(p.dots()[0].n(1), centre - d * 15 / 2.0 - 7.5);
        EXPECT_DOUBLE_EQ(p.dots()[0].n(0), head.x + M16.A + 40);
    }
}

TEST(StaffNotes, AccidentalsStandLeftOfTheHeadWithAGap)
{
    for (const auto& [code, glyph] : {std::pair{"<5/", "!"}, std::pair{">5/", "\""}, std::pair{"|5/", "#"}}) {
        SCOPED_TRACE(code);
        const StaffPainted p = paintStaff(QString::fromUtf8(code));
        const Glyph head = p.glyphsOf(QStringLiteral("B")).at(0);
        const std::vector<Glyph> accidental = p.glyphsOf(QString::fromUtf8(glyph));
        ASSERT_EQ(accidental.size(), 1u);
        EXPECT_DOUBLE_EQ(accidental[0].x, head.x - M16.A - 0.2 * S);
        EXPECT_DOUBLE_EQ(accidental[0].y, head.y);
    }
}

TEST(StaffNotes, HiddenNotesAreNeitherDrawnNorKept)
{
    const StaffPainted p = paintStaff(QStringLiteral("\\z1z2 P3/"));
    QStringList drawn;
    for (const Glyph& g : p.glyphs())
        drawn << g.text;
    EXPECT_EQ(drawn, QStringList{QStringLiteral("B")}); // only "3", a quarter: no beam, no heads of 1 and 2
    EXPECT_TRUE(p.lines(3).empty());
}

} // namespace
} // namespace kantorel::staff::test
