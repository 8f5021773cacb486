// Staff lines in a record: the five lines, bar lines and numbers, a record that
// mixes staff and numbered lines on one time grid, and input far outside what a
// staff is made for.

#include "StaffFixture.h"

#include <gtest/gtest.h>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;

TEST(StaffRecord, FiveLinesAcrossTheRecordAndBarLinesFromTopToBottom)
{
    const StaffPainted p = paintStaff(QStringLiteral("1 2 3 4/5 6 7 81/"));
    for (int k = 3; k <= 7; ++k) {
        const std::vector<Line> l = p.linesAt(p.y0 + k * S);
        ASSERT_EQ(l.size(), 1u) << k;
        EXPECT_DOUBLE_EQ(l[0].x1, p.lineStart);
        EXPECT_DOUBLE_EQ(l[0].x2, 10000); // the record's right edge
    }
    int bars = 0;
    for (const Line& l : p.lines(1)) {
        if (!l.vertical() || std::abs(l.y2 - l.y1) != 4 * S)
            continue;
        EXPECT_DOUBLE_EQ(std::min(l.y1, l.y2), p.y0 + 3 * S);
        ++bars;
    }
    EXPECT_EQ(bars, 2);
}

TEST(StaffRecord, BarNumbersStandWhereANumberedLineHasThem)
{
    DocumentSettings s;
    s.barNumberInterval = 1;
    notation::NoteRenderOptions o;
    o.firstBarNumber = 1;
    // A staff gives a note after a bar line more room than a numbered line does:
    // both records hold a staff line, so that they share one grid; the numbers
    // stand over the first line, numbered in one record and a staff in the other.
    const QString text = QStringLiteral("1 2/3 4/5 6/7 1/\r\n1 2/3 4/5 6/7 1/");
    WuXianPuPainter staff;
    o.staffPainter = &staff;
    const Painted numbered = notation::test::paint(staffRecord(text, QStringLiteral("JianPu|WuXianPu|")), s, o);
    const Painted onStaff = notation::test::paint(staffRecord(text, QStringLiteral("WuXianPu|JianPu|")), s, o);
    const std::vector<Item> expected = numbered.of(QStringLiteral("DBN"));
    const std::vector<Item> drawn = onStaff.of(QStringLiteral("DBN"));
    ASSERT_EQ(drawn.size(), 4u); // the record's first bar and three bar lines, not the closing one
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_DOUBLE_EQ(drawn[i].n(0), expected[i].n(0));
        EXPECT_EQ(drawn[i].f.value(2), expected[i].f.value(2));
    }
}

TEST(StaffRecord, StaffAndNumberedLinesShareTheTimeGrid)
{
    const QString melody = QStringLiteral("1 z2z3 5; z4/q13w 0 x5x6z7 /");
    const Record r = staffRecord(melody + QStringLiteral("\r\n") + melody, QStringLiteral("WuXianPu|JianPu|"));
    const StaffPainted p = paintStaff(r);
    const auto& lines = p.painted.result.layout.lines;
    ASSERT_EQ(lines.size(), 2u);

    // Every note of the staff line stands at the x of the same note on the numbered line.
    std::vector<double> numberedX;
    for (const Glyph& g : p.glyphs(QStringLiteral("musicsignvtd"))) {
        if (g.text.size() == 1 && g.text.at(0).isDigit() && g.y >= lines[1].top - 1)
            numberedX.push_back(g.x);
    }
    std::vector<double> staffX;
    for (const Glyph& g : p.glyphs()) {
        // Rests stand at the note's x; note glyphs get the size's correction.
        if (g.size == 16 && g.text != u":")
            staffX.push_back(QStringView(u"`abcde").contains(g.text) ? g.x : g.x - OffX16);
    }
    // The chord is one column on the staff (two heads at one x) and two digits stacked.
    std::sort(staffX.begin(), staffX.end());
    staffX.erase(std::unique(staffX.begin(), staffX.end()), staffX.end());
    std::sort(numberedX.begin(), numberedX.end());
    numberedX.erase(std::unique(numberedX.begin(), numberedX.end()), numberedX.end());
    EXPECT_EQ(staffX, numberedX);

    // The staff belongs to the first line only; the second line keeps its numbered glyphs.
    EXPECT_EQ(p.linesAt(lines[0].top + 3 * S).size(), 1u);
    EXPECT_TRUE(p.linesAt(lines[1].top + 3 * S).empty());
    for (const Glyph& g : p.glyphs())
        EXPECT_LT(g.y, lines[1].top) << g.text.toStdString();
    // Both lines leave lyric anchors, one per note.
    const auto& anchors = p.painted.result.anchors.lines;
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].anchors.size(), anchors[1].anchors.size());
}

TEST(StaffRecord, ExtremeInputDrawsEveryNote)
{
    struct Case {
        QString code;
        int heads;       // filled heads of groups
        int singles;     // single-note glyphs
    };
    QString beamed200;
    for (int i = 0; i < 200; ++i)
        beamed200 += QStringLiteral("z") + QString::number(1 + i % 7);
    const Case cases[] = {
        {beamed200 + QStringLiteral(" /"), 200, 0},          // one group of 200 beamed notes
        {QStringLiteral("q123456712345w/"), 12, 0},          // a chord of twelve notes
        {QStringLiteral("q(1*113582849193w/"), 9, 0},          // a chord over five octaves
        {QStringLiteral("97 (1 9(7 /"), 3, 0},               // far above and below the staff: heads with long stems
        {QStringLiteral("z97z(1 /"), 2, 0},
        {QStringLiteral("1 : : : : : : /"), 0, 1},           // longer than a whole note: drawn whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.left(40).toStdString());
        const StaffPainted p = paintStaff(c.code);
        EXPECT_EQ(int(p.glyphsOf(QStringLiteral("s")).size()), c.heads);
        int singles = 0;
        for (const Glyph& g : p.glyphs())
            singles += QStringView(u"BRACQ@STDEU").contains(g.text);
        EXPECT_EQ(singles, c.singles);
        for (const Line& l : p.lines())
            EXPECT_TRUE(std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2));
    }
}

} // namespace
} // namespace kantorel::staff::test
