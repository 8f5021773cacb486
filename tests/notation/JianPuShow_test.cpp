// Painting numbered lines, checked through the display list they record.

#include "PaintFixture.h"

#include "notation/jianpu/BarLines.h"

#include <gtest/gtest.h>

#include <iomanip>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double U = 135;  // unit width W(16) × 15 twips
constexpr double Px = 15;  // twips per pixel
constexpr double Top = 1000 + 0.3 * FixedMeasurer::LineHeight; // first line's top
constexpr double LineY1 = Top + (3 - 2) * Px + 43 * Px;      // first duration line
constexpr double LineStep = 3 * Px;

double noteX(const Painted& p, const char* note, size_t nth = 0)
{
    const auto t = p.texts(QString::fromUtf8(note));
    return nth < t.size() ? t[nth].n(1) : -1;
}

struct Segment {
    double x1, x2, y;
    bool operator==(const Segment& o) const
    {
        // The cut settings are stored as single floats.
        return std::abs(x1 - o.x1) < 1e-4 && std::abs(x2 - o.x2) < 1e-4 && std::abs(y - o.y) < 1e-4;
    }
};

void PrintTo(const Segment& s, std::ostream* os) { *os << std::setprecision(17) << "(" << s.x1 << ", " << s.x2 << " @ " << s.y << ")"; }

std::vector<Segment> horizontalLines(const Painted& p)
{
    std::vector<Segment> out;
    for (const Item& i : p.of(u"DL"_qs)) {
        if (i.n(1) == i.n(3))
            out.push_back({i.n(0), i.n(2), i.n(1)});
    }
    return out;
}

TEST(JianPuDurationLines, BeamedAndSeparateNotes)
{
    struct Case {
        QString text;
        // From the x of the first and second note: the expected lines.
        std::function<std::vector<Segment>(double, double)> expected;
    };
    const std::vector<Case> cases = {
        // Joined: from 10 % into the first note to 90 % of the second, in three strokes.
        {u"z1z2"_qs,
         [](double a, double b) {
             return std::vector<Segment>{{a + 0.1 * U, a + 0.9 * U, LineY1}, {a + 0.9 * U, b, LineY1},
                                         {b, b + 0.9 * U, LineY1}};
         }},
        // A space breaks the join.
        {u"z1 z2"_qs,
         [](double a, double b) {
             return std::vector<Segment>{{a + 0.1 * U, a + 0.9 * U, LineY1}, {b + 0.1 * U, b + 0.9 * U, LineY1}};
         }},
        // The connector has the lines both notes share.
        {u"x1z2"_qs,
         [](double a, double b) {
             return std::vector<Segment>{{a + 0.1 * U, a + 0.9 * U, LineY1},
                                         {a + 0.1 * U, a + 0.9 * U, LineY1 + LineStep},
                                         {a + 0.9 * U, b, LineY1},
                                         {b, b + 0.9 * U, LineY1}};
         }},
        {u"c1c2"_qs,
         [](double a, double b) {
             std::vector<Segment> s;
             for (int k = 0; k < 3; ++k)
                 s.push_back({a + 0.1 * U, a + 0.9 * U, LineY1 + k * LineStep});
             for (int k = 0; k < 3; ++k)
                 s.push_back({a + 0.9 * U, b, LineY1 + k * LineStep});
             for (int k = 0; k < 3; ++k)
                 s.push_back({b, b + 0.9 * U, LineY1 + k * LineStep});
             return s;
         }},
        // A note without lines ends the join.
        {u"z12z3"_qs,
         [](double a, double) {
             return std::vector<Segment>{{a + 0.1 * U, a + 0.9 * U, LineY1}};
         }},
    };
    for (const Case& c : cases) {
        const Painted p = paint(noteRecord(c.text));
        const double a = noteX(p, "1"), b = noteX(p, "2");
        std::vector<Segment> lines = horizontalLines(p);
        if (c.text == u"z12z3") {
            const double x3 = noteX(p, "3");
            auto expected = c.expected(a, b);
            expected.push_back({x3 + 0.1 * U, x3 + 0.9 * U, LineY1});
            EXPECT_EQ(lines, expected) << c.text.toStdString();
        } else {
            EXPECT_EQ(lines, c.expected(a, b)) << c.text.toStdString();
        }
    }
}

TEST(JianPuOctaveDots, AboveAndBelowTheNote)
{
    const double d = 9 * 0.3; // dot diameter in pixels at size 16
    struct Case {
        QString text;
        std::vector<double> tops; // dot tops in pixels below the line top
    };
    const double above = -3 - d + 30.4;          // "PPNoteSpa" above the glyph's top
    const double belowLines = 3 + 1 + 43 - 2;    // under one duration line, "CTLPointSpa" from it
    const double belowPlain = 1 + 43 - 2;        // "LPNoteSpa" − 1 below the foot
    const std::vector<Case> cases = {
        {u"81"_qs, {above}},
        {u"91"_qs, {above, above - (1 + d)}},
        {u"*z1"_qs, {belowLines}},
        {u"v1"_qs, {belowLines}},
        {u"*1"_qs, {belowPlain}},
        {u"(1"_qs, {belowPlain, belowPlain + 1 + d}},
        {u"x(1"_qs, {belowLines + 3, belowLines + 3 + 1 + d}}, // two lines: one "CTLCTLSpa" lower
    };
    for (const Case& c : cases) {
        const Painted p = paint(noteRecord(c.text));
        const auto dots = p.of(u"FE"_qs);
        ASSERT_EQ(dots.size(), c.tops.size()) << c.text.toStdString();
        const double x = noteX(p, "1");
        for (size_t k = 0; k < dots.size(); ++k) {
            EXPECT_NEAR(dots[k].n(0), (x / Px + (9 - d) / 2) * Px, 1e-6) << c.text.toStdString();
            EXPECT_NEAR(dots[k].n(1), (Top / Px + c.tops[k]) * Px, 1e-6) << c.text.toStdString() << " dot " << k;
            EXPECT_NEAR(dots[k].n(2), d, 1e-9);
        }
    }
}

TEST(JianPuOctaveDots, GlyphDotsWhenTheTypeIsNotOne)
{
    DocumentSettings s;
    s.octaveDotType = 0;
    const Painted p = paint(noteRecord(u"81"_qs), s);
    EXPECT_TRUE(p.of(u"FE"_qs).empty());
    ASSERT_EQ(p.texts(u"%"_qs).size(), 1u);
}

TEST(JianPuSigns, WholeBarSignIsCentredOnItsColumn)
{
    const Painted p = paint(noteRecord(u"1111/\u250C"_qs));
    const double column = p.result.layout.x(480);
    ASSERT_EQ(p.texts(u"\u250C"_qs).size(), 1u);
    EXPECT_NEAR(p.texts(u"\u250C"_qs)[0].n(1), column - FixedMeasurer::NoteWidth / 2, 1e-6);
}

TEST(JianPuSigns, MultiBarRestIsDrawnAcrossItsBar)
{
    const Painted p = paint(noteRecord(u"1111/\u03BD"_qs));
    EXPECT_TRUE(p.texts(u"\u03BD"_qs).empty()); // drawn as a shape, not as a glyph
    const auto lines = p.of(u"DL"_qs);
    // The horizontal bar of the rest at 0.6 text heights below the line top, with two short ends.
    const double y = Top + 0.6 * 900;
    int found = 0;
    for (const Item& i : lines)
        found += (i.n(1) == y && i.n(3) == y && i.n(2) > i.n(0)) ? 1 : 0;
    EXPECT_EQ(found, 1);
}

TEST(JianPuSwitches, HiddenPartsRecordNothing)
{
    const Painted p = paint(noteRecord(u"1\\2 3P4 5"_qs));
    EXPECT_EQ(p.texts(u"1"_qs).size(), 1u);
    EXPECT_TRUE(p.texts(u"2"_qs).empty());
    EXPECT_TRUE(p.texts(u"3"_qs).empty());
    EXPECT_EQ(p.texts(u"4"_qs).size(), 1u);
    EXPECT_EQ(p.texts(u"5"_qs).size(), 1u);
}

TEST(JianPuChords, NotesStackAtOneXAndADotGoesBesideEach)
{
    const Painted p = paint(noteRecord(u"q135w;"_qs));
    std::vector<Item> notes;
    for (const char* n : {"1", "3", "5"}) {
        ASSERT_EQ(p.texts(QString::fromLatin1(n)).size(), 1u) << n;
        notes.push_back(p.texts(QString::fromLatin1(n))[0]);
    }
    const double v = 30.4 * Px * 0.45;
    for (size_t k = 0; k < notes.size(); ++k) {
        EXPECT_DOUBLE_EQ(notes[k].n(1), notes[0].n(1));
        EXPECT_DOUBLE_EQ(notes[k].n(4), 0.5); // the chord scale, vertically
        // The first written lowest, each next one half a scaled note height higher.
        EXPECT_NEAR(notes[k].n(2), Top + v * 0.5 * 3 - k * v * 0.5, 1e-6);
    }
    const auto dots = p.texts(u";"_qs);
    ASSERT_EQ(dots.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(dots[k].n(2), notes[k].n(2) + 0.02 * 900 * 0.5, 1e-6);
}

TEST(JianPuMarks, BetweenNoteMarksStandBetweenTheNotes)
{
    const Painted p = paint(noteRecord(u"1 A2"_qs));
    ASSERT_EQ(p.texts(u"A"_qs).size(), 1u);
    // The previous note ends after its space.
    const double end1 = noteX(p, "1") + FixedMeasurer::NoteWidth + 60;
    EXPECT_NEAR(p.texts(u"A"_qs)[0].n(1), (end1 + noteX(p, "2")) / 2, 1e-6);
    EXPECT_DOUBLE_EQ(p.texts(u"A"_qs)[0].n(2), Top);
}

TEST(JianPuMarks, MarksAboveStackUpwardsFirstWrittenHighest)
{
    const Painted p = paint(noteRecord(u"Kd1"_qs));
    ASSERT_EQ(p.texts(u"K"_qs).size(), 1u);
    ASSERT_EQ(p.texts(u"d"_qs).size(), 1u);
    const double k = p.texts(u"K"_qs)[0].n(2), d = p.texts(u"d"_qs)[0].n(2);
    EXPECT_LT(k, d);
    EXPECT_NEAR(d - k, 0.1 * 900, 1e-6);
    EXPECT_DOUBLE_EQ(p.texts(u"K"_qs)[0].n(1), noteX(p, "1"));
}

} // namespace
