// The time-grid layout of note records: columns, widths, fitting to the box.

#include "notation/layout/NoteLayout.h"

#include "FixedMeasurer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kantorel::notation;
using kantorel::notation::test::FixedMeasurer;

namespace {

constexpr double Unit16 = 9 * 15; // W(16) pixels × twips per pixel

LayoutInput input(const QString& text, const QString& exp = QString())
{
    LayoutInput in;
    in.text = text;
    in.x = 0;
    in.y = 1000;
    in.w = 10000;
    in.fontSize = 16;
    in.properties = exp;
    return in;
}

NoteLayout lay(const LayoutInput& in)
{
    FixedMeasurer m;
    return layoutNoteRecord(in, m);
}

std::vector<int> cellColumns(const LineLayout& line)
{
    std::vector<int> cols;
    for (const LayoutCell& c : line.cells)
        cols.push_back(c.column);
    return cols;
}

QString cellAt(const LineLayout& line, int column)
{
    for (const LayoutCell& c : line.cells) {
        if (c.column == column)
            return c.text;
    }
    return QString();
}

double measuredSum(const NoteLayout& l, int from, int to)
{
    double sum = 0;
    for (int j = from; j < to; ++j)
        sum += l.columns[size_t(j)].measured;
    return sum;
}

struct GridCase {
    const char* name;
    QString text;
    std::vector<std::vector<int>> columns; // per line, the columns of its cells
    int recordLength;
};

class LayoutGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(LayoutGrid, CellsStandAtTheirColumns)
{
    const GridCase& c = GetParam();
    const NoteLayout l = lay(input(c.text));
    ASSERT_EQ(l.lines.size(), c.columns.size());
    for (size_t i = 0; i < c.columns.size(); ++i)
        EXPECT_EQ(cellColumns(l.lines[i]), c.columns[i]) << "line " << i;
    EXPECT_EQ(l.recordLength, c.recordLength);
    EXPECT_EQ(l.closingColumn, c.recordLength - 80);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGrid,
    ::testing::Values(
        GridCase{"FourQuartersAndBar", u"1 2 3 4 /"_qs, {{0, 80, 160, 240, 320}}, 400},
        // The first two eighths share the first quarter's columns; every line's
        // closing bar line stands in the record's last column group.
        GridCase{"EighthsUnderQuarters", u"1 2 3 4 /\r\nz1z1z1z1 2 3 4 /"_qs,
                 {{0, 80, 160, 240, 400}, {0, 40, 80, 120, 160, 240, 320, 400}}, 480},
        GridCase{"BarAlone", u"/"_qs, {{0}}, 80},
        GridCase{"SingleQuarter", u"1"_qs, {{0}}, 160},
        GridCase{"EmptyText", QString(), {{}}, 80},
        // The whole-bar sign stands in the middle of its bar; its bar line stays in front.
        GridCase{"WholeBarSign", u"1111/\u250C"_qs, {{0, 80, 160, 240, 320, 480}}, 720},
        // A triplet of eighths: 26 columns each, the line snapped to 80 after it.
        GridCase{"Triplet", u"zT1zX2zV3 4"_qs, {{0, 26, 52, 80}}, 240}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutColumns, ClosingBarLinesOfAllLinesShareOneX)
{
    const NoteLayout l = lay(input(u"1 2 3 4 /\r\nz1z1z1z1 2 3 4 /"_qs));
    EXPECT_EQ(cellAt(l.lines[0], 400), u"/\u7EBF\u9F50"_qs);
    EXPECT_EQ(cellAt(l.lines[1], 400), u"/\u7EBF\u9F50"_qs);
    // The second eighth pair and the second quarter start together.
    EXPECT_DOUBLE_EQ(l.lines[0].places[1].x, l.lines[1].places[2].x);
}

TEST(LayoutFitting, ClosingBarLineEndsAtTheRightEdge)
{
    const NoteLayout l = lay(input(u"1 2 3 4 /"_qs));
    const ColumnValues& closing = l.at(320);
    EXPECT_DOUBLE_EQ(closing.barWidth, 60); // 4 pixels
    EXPECT_NEAR(l.x(320) + closing.preBarWidth + closing.barWidth, 10000, 1e-6);
}

TEST(LayoutFitting, SingleQuarterIsStretchedToTheRightEdge)
{
    const NoteLayout l = lay(input(u"1"_qs));
    EXPECT_NEAR(l.x(80), 10000, 1e-6);
}

TEST(LayoutFitting, RecordOfOneLineEndKeepsItsNaturalWidth)
{
    const NoteLayout l = lay(input(u"/"_qs));
    // The bar line's 60 twips spread over the line end, no stretching.
    EXPECT_NEAR(l.x(80), 60, 1e-6);
}

TEST(LayoutFitting, EqualBarsGiveEveryBarTheSameWidth)
{
    struct Case {
        QString text;
        QString exp;
        bool option;
        std::vector<int> barEnds; // columns of the bar lines of the line with the most bars
    };
    const std::vector<Case> cases = {
        {u"1/z1z1 2/x1x1x1x1 3 3 3/"_qs, u"1,"_qs, false, {0, 80, 240, 560}},
        {u"1/z1z1 2/x1x1x1x1 3 3 3/"_qs, QString(), true, {0, 80, 240, 560}},
        // The line with the most bars decides.
        {u"1 2 3 4/\r\n1/2/3/4/"_qs, u"1,"_qs, false, {0, 80, 160, 240, 320}},
    };
    for (const Case& c : cases) {
        LayoutInput in = input(c.text, c.exp);
        in.allBarsEqual = c.option;
        const NoteLayout l = lay(in);
        const int bars = int(c.barEnds.size()) - 1;
        ASSERT_EQ(l.maxBarCount, bars) << c.text.toStdString();
        const double target = (l.rightEdge - l.lineStartX) / bars;
        for (int b = 0; b < bars; ++b)
            EXPECT_NEAR(l.x(c.barEnds[size_t(b) + 1]) - l.x(c.barEnds[size_t(b)]), target, 1e-6)
                << c.text.toStdString() << " bar " << b;
    }
}

TEST(LayoutFitting, SystemsLeaveRoomForTheirBracket)
{
    struct Case {
        QString text;
        QString kind;
        double start;
    };
    for (const Case& c : std::vector<Case>{{u"1\r\n2"_qs, u"JK"_qs, 130},
                                           {u"1\r\n2"_qs, QString(), 130},
                                           {u"1\r\n2"_qs, u"JL"_qs, 0},
                                           {u"1"_qs, u"JK"_qs, 0}}) {
        LayoutInput in = input(c.text);
        in.x = 500;
        in.kind = c.kind;
        const NoteLayout l = lay(in);
        EXPECT_DOUBLE_EQ(l.lineStartX, 500 + c.start) << c.kind.toStdString();
        EXPECT_DOUBLE_EQ(l.x(0), l.lineStartX);
    }
}

TEST(LayoutLines, TopsSizesAndTheRecordBottom)
{
    {
        const NoteLayout l = lay(input(u"1 2"_qs));
        EXPECT_DOUBLE_EQ(l.lines[0].top, 1000 + 270);
        EXPECT_DOUBLE_EQ(l.bottom, 1000 + 900); // one line: its top plus one text height
    }
    {
        // Line 1 at size 32 with 5 pixels below it.
        const NoteLayout l = lay(input(u"1\r\n2\r\n3"_qs, u",,,,|32|,|5|,"_qs));
        ASSERT_EQ(l.lines.size(), 3u);
        EXPECT_EQ(l.lines[1].wholeSize, 32);
        EXPECT_DOUBLE_EQ(l.lines[1].textHeight, 1800);
        EXPECT_DOUBLE_EQ(l.lines[0].top, 1270);
        EXPECT_DOUBLE_EQ(l.lines[1].top, 1270 + 900);
        EXPECT_DOUBLE_EQ(l.lines[2].top, 1270 + 900 + 1800 + 75);
        EXPECT_DOUBLE_EQ(l.bottom, 1270 + 900 + 1800 + 75 + 900);
    }
}

TEST(LayoutWidths, PrefixesPushTheNotesOfEveryLine)
{
    const NoteLayout l = lay(input(u"<1\r\n1"_qs));
    EXPECT_DOUBLE_EQ(l.at(0).leadIn, 60);
    const double expected = 130 + 60 + (Unit16 - FixedMeasurer::NoteWidth) / 2;
    EXPECT_DOUBLE_EQ(l.lines[0].places[0].noteX, expected);
    EXPECT_DOUBLE_EQ(l.lines[1].places[0].noteX, expected);
}

TEST(LayoutWidths, NoteWidthTableSetsTheAdvance)
{
    struct Case {
        NoteWidthTable table;
        double width; // of a dotted quarter
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 0, 0}, Unit16}, {{2, 1, 0, 0}, 2 * Unit16 + 0.7 * Unit16}}) {
        LayoutInput in = input(u"1;2"_qs);
        in.noteWidths = c.table;
        const NoteLayout l = lay(in);
        EXPECT_NEAR(measuredSum(l, 0, 120), c.width, 1e-9);
    }
    EXPECT_EQ(Beat2NoteWidth({2.4, 1.5, 0, 7}, 8), 2);
    EXPECT_EQ(Beat2NoteWidth({2.4, 1.5, 0, 7}, 3), 7);
}

TEST(LayoutWidths, WholeBarSignIsAsWideAsTheBarBefore)
{
    const NoteLayout l = lay(input(u"1111/\u250C"_qs));
    EXPECT_EQ(cellAt(l.lines[0], 320), u"/\u7EBF\u9F50"_qs);
    EXPECT_EQ(cellAt(l.lines[0], 480), u"\u250C"_qs);
    // bar line 60 + unit − width of "1" + the bar before (four units), less the lead-in.
    EXPECT_NEAR(measuredSum(l, 320, 640), 60 + Unit16 - 120 + 4 * Unit16 - 60, 1e-9);
}

TEST(LayoutWidths, LongLyricWordsWidenTheirNote)
{
    LayoutInput in = input(u"1 2\r\n3"_qs);
    in.layer = 1;
    std::vector<std::tuple<int, double, double>> asked;
    in.lyricWidths = [&](int line, double top, double bottom) {
        asked.emplace_back(line, top, bottom);
        return line == 0 ? std::vector<double>{500, 10} : std::vector<double>{};
    };
    const NoteLayout l = lay(in);
    EXPECT_NEAR(measuredSum(l, 0, 80), 500 + 60, 1e-9); // the word's width and the note's space
    EXPECT_NEAR(measuredSum(l, 80, 160), Unit16, 1e-9);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_tuple(0, 1000.0, 1270.0 + 900));
    EXPECT_EQ(asked[1], std::make_tuple(1, 1270.0 + 900, 1270.0 + 1800));

    in.layer = 2;
    asked.clear();
    lay(in);
    EXPECT_TRUE(asked.empty());
}

TEST(LayoutBars, LargestBarCountAndItsFirstLine)
{
    const NoteLayout l = lay(input(u"1/2/\r\n1/2/3\r\n1/2/3/"_qs));
    EXPECT_EQ(l.lines[0].barCount, 2);
    EXPECT_EQ(l.lines[1].barCount, 3);
    EXPECT_EQ(l.maxBarCount, 3);
    EXPECT_EQ(l.maxBarLine, 1);
}

} // namespace
