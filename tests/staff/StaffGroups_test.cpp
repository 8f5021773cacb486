// Groups on a staff: beams, stems, secondary beams and stubs, chords with their
// displaced heads and flags, rests at a group's ends.

#include "StaffFixture.h"

#include "notation/draw/Primitives.h"
#include "staff/StaffGroups.h"

#include <gtest/gtest.h>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;
const double A = M16.A;

// A group string drawn on its own, outside any record.
struct DrawnGroup {
    std::vector<Line> lines;
    std::vector<Glyph> glyphs;
    std::vector<Line> ofWidth(double w) const
    {
        std::vector<Line> out;
        for (const Line& l : lines) {
            if (l.width == w)
                out.push_back(l);
        }
        return out;
    }
};

DrawnGroup drawGroup(const QString& group)
{
    static notation::test::FixedMeasurer measurer;
    Primitives p;
    p.startRecording();
    ProcWXJsxStr_f(StaffPen{p, measurer, M16, 15, 15, 0}, group);
    DrawnGroup out;
    for (const QStringList& f : displaylist::items(p.takeRecording())) {
        auto n = [&](int i) { return displaylist::toNumber(f.value(i)); };
        if (f[0] == u"DL")
            out.lines.push_back({n(1), n(2), n(3), n(4), n(6)});
        else if (f[0] == u"DT")
            out.glyphs.push_back({f.value(1), n(2), n(3), n(7)});
    }
    return out;
}

QString entry(const char* type, int np, double x)
{
    return QString::fromLatin1(type) + QStringLiteral(",%1,%2,%3,1,;").arg(np).arg(x).arg(noteY(0, np));
}

std::vector<Line> stemsOf(const std::vector<Line>& lines, double top, double bottom)
{
    std::vector<Line> out;
    for (const Line& l : lines) {
        if (l.vertical() && l.width == 1 && std::min(l.y1, l.y2) >= top && std::max(l.y1, l.y2) <= bottom)
            out.push_back(l);
    }
    return out;
}

TEST(StaffGroups, BeamSlopeIsClampedToAFifth)
{
    struct Case {
        int np1, np2;
        double width;    // between the two notes, twips
        double slope;    // of the drawn main beam
    };
    const Case cases[] = {
        {1, 2, 2000, -S / 2 / 2000}, // a step over 2000 twips: the notes' own slope
        {1, 13, 200, -0.2},          // rising by more than a fifth: clamped
        {13, 1, 200, 0.2},
        {5, 5, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.np1 << " " << c.np2);
        const DrawnGroup g = drawGroup(entry("1", c.np1, 0) + entry("1", c.np2, c.width));
        const std::vector<Line> beams = g.ofWidth(3);
        ASSERT_EQ(beams.size(), 1u);
        const Line& b = beams[0];
        EXPECT_NEAR((b.y2 - b.y1) / (b.x2 - b.x1), c.slope, 1e-9);
    }
}

TEST(StaffGroups, StemDirectionFollowsTheGroupsNotes)
{
    struct Case {
        std::vector<int> steps;
        bool down;
    };
    const Case cases[] = {
        {{5, 6}, false},        // both on or below the middle line: up, beam above
        {{8, 9}, true},         // both above: down, beam below
        {{6, 8}, false},        // one each: up
        {{3, 8, 9}, true},
        {{7, 7}, true},         // the middle line counts as above
    };
    for (const Case& c : cases) {
        QString group;
        for (size_t i = 0; i < c.steps.size(); ++i)
            group += entry("1", c.steps[i], 400.0 * i);
        const DrawnGroup g = drawGroup(group);
        const Line beam = g.ofWidth(3).at(0);
        // Stems stand right of the heads (at x + A) when they go up, at the left edge when down.
        const double stemX = c.down ? 7.5 : A + 7.5;
        const std::vector<Line> stems = stemsOf(g.lines, -1e9, 1e9);
        ASSERT_EQ(stems.size(), c.steps.size());
        for (size_t i = 0; i < stems.size(); ++i) {
            EXPECT_DOUBLE_EQ(stems[i].x1, 400.0 * i + stemX);
            const double headY = noteY(0, c.steps[i]) + 3.5 * S;
            // The beam is on the stem's far end from the head.
            if (c.down)
                EXPECT_GT(std::max(stems[i].y1, stems[i].y2), headY);
            else
                EXPECT_LT(std::min(stems[i].y1, stems[i].y2), headY);
        }
        EXPECT_EQ(beam.y1 > noteY(0, c.steps[0]) + 3.5 * S, c.down);
    }
}

TEST(StaffGroups, SecondaryBeamsAndStubs)
{
    struct Case {
        std::vector<const char*> types;
        std::vector<std::pair<double, double>> secondary; // x spans of the sixteenth beams (entries at 0, 400, …)
    };
    const Case cases[] = {
        // Four sixteenths: segments over all four (the last note adds a stub inside).
        {{"2", "2", "2", "2"}, {{0, 400}, {400, 800}, {800, 1200}, {1100, 1200}}},
        // A sixteenth first, then eighths: a 100-twip stub to the right.
        {{"2", "1", "1"}, {{0, 100}}},
        // An eighth, then a sixteenth: a stub to the left.
        {{"1", "2"}, {{300, 400}}},
        {{"1", "1"}, {}},
    };
    for (const Case& c : cases) {
        QString group;
        for (size_t i = 0; i < c.types.size(); ++i)
            group += entry(c.types[i], 5, 400.0 * i);
        const DrawnGroup g = drawGroup(group);
        std::vector<Line> beams = g.ofWidth(3);
        ASSERT_FALSE(beams.empty());
        beams.erase(beams.begin()); // the main beam
        ASSERT_EQ(beams.size(), c.secondary.size());
        for (size_t i = 0; i < beams.size(); ++i) {
            // Stems up: beams stand A right of the entries' x, half a pixel in.
            EXPECT_DOUBLE_EQ(beams[i].x1, c.secondary[i].first + A + 7.5);
            EXPECT_DOUBLE_EQ(beams[i].x2, c.secondary[i].second + A + 7.5);
        }
    }
}

TEST(StaffGroups, ThirtySecondsGetAThirdBeam)
{
    const DrawnGroup g = drawGroup(entry("3", 5, 0) + entry("3", 5, 400));
    // Main beam, a sixteenth segment and stub, a thirty-second segment and stub,
    // each level 6 pixels nearer the heads.
    const std::vector<Line> beams = g.ofWidth(3);
    ASSERT_EQ(beams.size(), 5u);
    EXPECT_NEAR(beams[1].y1 - beams[0].y1, 5.1 * 15, 1e-9);
    EXPECT_NEAR(beams[3].y1 - beams[0].y1, 11.1 * 15, 1e-9);
}

TEST(StaffGroups, ChordsDisplaceTheHeadsOfASecond)
{
    struct Case {
        const char* code;
        std::vector<double> headOffsets; // of the "s" heads from the chord's x, in A
    };
    const Case cases[] = {
        {"q12w/", {0, 1}},        // stems up: the upper head goes right
        {"q8182w/", {-1, 0}},     // stems down: the lower head goes left
        {"q123w/", {0, 1, 0}},
        {"q135w/", {0, 0, 0}},    // no seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Glyph> heads = p.glyphsOf(QStringLiteral("s"));
        ASSERT_EQ(heads.size(), c.headOffsets.size());
        const double chordX = heads[0].x - c.headOffsets[0] * A;
        for (size_t i = 0; i < heads.size(); ++i)
            EXPECT_NEAR(heads[i].x, chordX + c.headOffsets[i] * A, 1e-9);
    }
}

TEST(StaffGroups, ChordsAloneGetAFlagAndWholeNotesNoStem)
{
    // An eighth chord: one flag on the stem side, stems through every head.
    const StaffPainted eighth = paintStaff(QStringLiteral("zq15w /"));
    ASSERT_EQ(eighth.glyphsOf(QStringLiteral("H")).size(), 1u);
    EXPECT_DOUBLE_EQ(eighth.glyphsOf(QStringLiteral("H"))[0].y, noteY(eighth.y0, 5));
    const StaffPainted high = paintStaff(QStringLiteral("zq8183w /"));
    EXPECT_EQ(high.glyphsOf(QStringLiteral("X")).size(), 1u);

    // A whole-note chord: heads, no stem, no flag.
    const StaffPainted whole = paintStaff(QStringLiteral("q13w : : : /"));
    EXPECT_EQ(whole.glyphsOf(QStringLiteral("@")).size(), 2u);
    const double headX = whole.glyphsOf(QStringLiteral("@"))[0].x;
    for (const Line& l : whole.lines(1))
        EXPECT_FALSE(l.vertical() && std::abs(l.x1 - headX) < 2 * A) << l.x1;
}

TEST(StaffGroups, RestsAtAGroupsEndsAreDrawnAlone)
{
    const StaffPainted p = paintStaff(QStringLiteral("z0z1z2z0 /"));
    // Two eighth rests, alone; the beam only joins the two notes.
    EXPECT_EQ(p.glyphsOf(QStringLiteral("c")).size(), 2u);
    const std::vector<Glyph> heads = p.glyphsOf(QStringLiteral("s"));
    ASSERT_EQ(heads.size(), 2u);
    const std::vector<Line> beams = p.lines(3);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_DOUBLE_EQ(beams[0].x1, heads[0].x - OffX16 + A + 7.5);
    EXPECT_DOUBLE_EQ(beams[0].x2, heads[1].x - OffX16 + A + 7.5);
    // A rest between notes stays in the group.
    const StaffPainted inside = paintStaff(QStringLiteral("z1z0z2 /"));
    EXPECT_EQ(inside.glyphsOf(QStringLiteral("c")).size(), 1u);
    EXPECT_EQ(inside.lines(3).size(), 1u);
}

TEST(StaffGroups, BeamsEndAtSpacesAndBarLines)
{
    // Two groups of two, broken by a space; then one broken by the bar line.
    const StaffPainted p = paintStaff(QStringLiteral("z1z2 z3z4/z5z6/"));
    EXPECT_EQ(p.lines(3).size(), 3u);
    EXPECT_EQ(p.glyphsOf(QStringLiteral("s")).size(), 6u);
}

TEST(StaffGroups, DamagedGroupStringsDrawWhatTheyCan)
{
    const QString lists[] = {
        QStringLiteral(";;"),
        QStringLiteral("1"),                               // a type still waiting for its note
        QStringLiteral(",,,;,,,,;"),
        QStringLiteral("1,abc,def,ghi,5,;2,1e308,nan,-inf,3,!!;"),
        QStringLiteral("13,99999999999,0,0,7,;13,-99999999999,0,0,7,;"),
        QStringLiteral("99,5,0,0,5,;"),                    // a type no note has
    };
    for (const QString& list : lists) {
        SCOPED_TRACE(list.toStdString());
        const DrawnGroup g = drawGroup(list);
        for (const Line& l : g.lines) {
            EXPECT_TRUE(std::isfinite(l.y1) && std::isfinite(l.y2));
        }
    }
    // A lone entry of an unknown type still shows its head.
    EXPECT_EQ(drawGroup(QStringLiteral("99,5,0,0,5,;")).glyphs.size(), 1u);
}

} // namespace
} // namespace kantorel::staff::test
