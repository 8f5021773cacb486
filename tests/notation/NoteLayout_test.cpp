// The time-grid layout of note records: columns, widths, fitting to the box.

#include "notation/layout/NoteLayout.h"

#include "FixedMeasurer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kantorel::notation;
using kantorel::notation::test::FixedMeasurer;

namespace {

// The expected widths in the tests below are built from this value. With the zero width table, the
// dotted quarter's columns sum to exactly one Unit16.
constexpr double Unit16 = 9 * 15; // W(16) pixels × twips per pixel

// The box starts at x 0 and y 1000 and is 10000 twips wide at font size 16. The fitting tests
// expect the right edge at 10000, and exp goes into the layout's properties.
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

// Each call gets its own FixedMeasurer, so text widths are the fixed test values and no state
// carries over between layouts.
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

// Returns the text of the first cell at that column, or a null QString when the line has no cell
// there.
QString cellAt(const LineLayout& line, int column)
{
    for (const LayoutCell& c : line.cells) {
        if (c.column == column)
            return c.text;
    }
    return QString();
}

// Sums measured widths over the half-open column range [from, to). The columns vector is indexed
// by column number, so to must not pass its size.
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

// A quarter spans 80 columns. In "1 2 3 4 /" the notes stand at 0, 80, 160 and 240 and the bar at
// 320, so recordLength is 400 and the closing column is 400 - 80 = 320.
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

// Empty text has no cells but still reports a length of 80. An eighth spans 40 columns, and a
// triplet eighth spans 26, so the triplet reaches 78 before the line snaps to 80.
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

// Both lines carry the same closing cell text at column 400.
TEST(LayoutColumns, ClosingBarLinesOfAllLinesShareOneX)
{
    const NoteLayout l = lay(input(u"1 2 3 4 /\r\nz1z1z1z1 2 3 4 /"_qs));
    EXPECT_EQ(cellAt(l.lines[0], 400), u"/\u7EBF\u9F50"_qs);
    EXPECT_EQ(cellAt(l.lines[1], 400), u"/\u7EBF\u9F50"_qs);
    // The second eighth pair and the second quarter start together.
    EXPECT_DOUBLE_EQ(l.lines[0].places[1].x, l.lines[1].places[2].x);
}

// The closing bar line is 60 twips wide. Its column x plus the pre-bar and bar widths must land
// exactly on the right edge x + w = 10000.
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
    // Column 80 is the end of the record, so the lone quarter's width fills the whole box.
    EXPECT_NEAR(l.x(80), 10000, 1e-6);
}

TEST(LayoutFitting, RecordOfOneLineEndKeepsItsNaturalWidth)
{
    // A bare bar line is not stretched, so column 80 lies at the bar's 60 twips.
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
        // Bar ends include the start column 0, so n ends bound n - 1 bars.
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
    // A two-line record with kind "JK" or no kind shifts the line start 130 twips right. Kind
    // "JL", or a single line, gets no shift, and column 0 always lies at lineStartX.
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
        // The first line's top is 270 twips below y, which is 0.3 of the 900-twip text height at
        // size 16.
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
    // A zero table gives a dotted quarter one Unit16. The table {2, 1, 0, 0} gives 2.7 Unit16, two
    // units plus 0.7 of one.
    for (const Case& c : std::vector<Case>{{{0, 0, 0, 0}, Unit16}, {{2, 1, 0, 0}, 2 * Unit16 + 0.7 * Unit16}}) {
        LayoutInput in = input(u"1;2"_qs);
        in.noteWidths = c.table;
        const NoteLayout l = lay(in);
        EXPECT_NEAR(measuredSum(l, 0, 120), c.width, 1e-9);
    }
    // With 8 the result is 2, from the 2.4 entry. With 3 it is 7, the last entry.
    EXPECT_EQ(Beat2NoteWidth({2.4, 1.5, 0, 7}, 8), 2);
    EXPECT_EQ(Beat2NoteWidth({2.4, 1.5, 0, 7}, 3), 7);
}

TEST(LayoutWidths, WholeBarSignIsAsWideAsTheBarBefore)
{
    // As in the WholeBarSign grid case, the bar line stands at column 320 and the sign at 480, the
    // middle of its bar.
    const NoteLayout l = lay(input(u"1111/\u250C"_qs));
    EXPECT_EQ(cellAt(l.lines[0], 320), u"/\u7EBF\u9F50"_qs);
    EXPECT_EQ(cellAt(l.lines[0], 480), u"\u250C"_qs);
    // bar line 60 + unit − width of "1" + the bar before (four units), less the lead-in.
    EXPECT_NEAR(measuredSum(l, 320, 640), 60 + Unit16 - 120 + 4 * Unit16 - 60, 1e-9);
}

TEST(LayoutWidths, LongLyricWordsWidenTheirNote)
{
    // Lyric widths are asked for only when the layer is 1.
    LayoutInput in = input(u"1 2\r\n3"_qs);
    in.layer = 1;
    std::vector<std::tuple<int, double, double>> asked;
    in.lyricWidths = [&](int line, double top, double bottom) {
        asked.emplace_back(line, top, bottom);
        return line == 0 ? std::vector<double>{500, 10} : std::vector<double>{};
    };
    const NoteLayout l = lay(in);
    // A 500-twip word is wider than the unit, so column group 0 takes the word plus 60. The
    // 10-twip word leaves the second note at one Unit16.
    EXPECT_NEAR(measuredSum(l, 0, 80), 500 + 60, 1e-9); // the word's width and the note's space
    EXPECT_NEAR(measuredSum(l, 80, 160), Unit16, 1e-9);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_tuple(0, 1000.0, 1270.0 + 900));
    EXPECT_EQ(asked[1], std::make_tuple(1, 1270.0 + 900, 1270.0 + 1800));

    // On layer 2 the callback is never called.
    in.layer = 2;
    asked.clear();
    lay(in);
    EXPECT_TRUE(asked.empty());
}

// Compares every layout field exactly, doubles included. Reusing a layout must give bit-equal
// numbers, not just close ones.
void expectSameLayout(const NoteLayout& a, const NoteLayout& b, const QString& text)
{
    const std::string at = text.toStdString();
    EXPECT_EQ(a.lineStartX, b.lineStartX) << at;
    EXPECT_EQ(a.leadRoom, b.leadRoom) << at;
    EXPECT_EQ(a.recordLength, b.recordLength) << at;
    EXPECT_EQ(a.closingColumn, b.closingColumn) << at;
    EXPECT_EQ(a.columnX, b.columnX) << at;
    ASSERT_EQ(a.columns.size(), b.columns.size()) << at;
    for (size_t j = 0; j < a.columns.size(); ++j) {
        const ColumnValues& u = a.columns[j];
        const ColumnValues& v = b.columns[j];
        EXPECT_TRUE(u.width == v.width && u.measured == v.measured && u.leadIn == v.leadIn
                    && u.noteWidth == v.noteWidth && u.barWidth == v.barWidth && u.preBarWidth == v.preBarWidth)
            << at << " column " << j;
    }
    ASSERT_EQ(a.lines.size(), b.lines.size()) << at;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        const LineLayout& u = a.lines[i];
        const LineLayout& v = b.lines[i];
        EXPECT_EQ(u.grouped.tokens.size(), v.grouped.tokens.size()) << at << " line " << i;
        EXPECT_EQ(u.grouped.endColumn, v.grouped.endColumn) << at << " line " << i;
        EXPECT_TRUE(u.size == v.size && u.wholeSize == v.wholeSize && u.textHeight == v.textHeight && u.gap == v.gap
                    && u.top == v.top && u.staff == v.staff && u.title == v.title && u.barCount == v.barCount)
            << at << " line " << i;
        ASSERT_EQ(u.cells.size(), v.cells.size()) << at << " line " << i;
        for (size_t k = 0; k < u.cells.size(); ++k) {
            EXPECT_EQ(u.cells[k].column, v.cells[k].column) << at << " line " << i << " cell " << k;
            EXPECT_EQ(u.cells[k].text, v.cells[k].text) << at << " line " << i << " cell " << k;
            EXPECT_EQ(u.cells[k].token, v.cells[k].token) << at << " line " << i << " cell " << k;
        }
        ASSERT_EQ(u.places.size(), v.places.size()) << at << " line " << i;
        for (size_t k = 0; k < u.places.size(); ++k) {
            EXPECT_TRUE(u.places[k].startColumn == v.places[k].startColumn && u.places[k].x == v.places[k].x
                        && u.places[k].noteX == v.places[k].noteX && u.places[k].endX == v.places[k].endX)
                << at << " line " << i << " place " << k;
        }
    }
    EXPECT_EQ(a.maxBarCount, b.maxBarCount) << at;
    EXPECT_EQ(a.maxBarLine, b.maxBarLine) << at;
    EXPECT_EQ(a.bottom, b.bottom) << at;
    EXPECT_EQ(a.columnsCut, b.columnsCut) << at;
    EXPECT_EQ(a.linesDropped, b.linesDropped) << at;
}

// A run lays out record after record into one layout, from lines grouped before:
// nothing of the record before may show in the next, longer or shorter, with more
// lines or fewer.
TEST(LayoutReuse, EachRecordLaysOutAsIfAlone)
{
    struct Case {
        QString text;
        QString exp;
    };
    // The records change length (up to 300 bars), line count and properties, and end with an empty
    // and a four-line record. Any column, line or bar value left over from the record before would
    // show here.
    const Case records[] = {
        {u"1 2 3 4 /z5z6 z7z8 <1 1/\r\nq135w 0 ::/z1;z2 3 4/"_qs, {}},
        {u"1"_qs, {}},
        {u"1/2/\r\n1/2/3\r\n1/2/3/"_qs, u"1,1,"_qs},
        {(u"1 2 3 4/"_qs).repeated(300), {}},
        {u"zT1zX2zV3 4/1111/\u250C/"_qs, u"0,1,,,,,,,WuXianPu|,"_qs},
        {QString(), {}},
        {u"5 6 7 1/\r\n3 4 5 6/\r\n1 1 1 1/\r\n0 0 0 0/"_qs, {}},
    };
    FixedMeasurer m;
    // Runs once letting the layout group the lines itself and once passing lines grouped by
    // groupRecord.
    for (const bool grouped : {false, true}) {
        NoteLayout reused;
        for (const Case& r : records) {
            const LayoutInput in = input(r.text, r.exp);
            std::vector<NotationLine> lines = groupRecord(r.text);
            // Writes into the same NoteLayout object across records; the result is then compared
            // with a fresh layout of the same input.
            layoutNoteRecord(in, m, reused, grouped ? &lines : nullptr);
            expectSameLayout(reused, layoutNoteRecord(in, m), r.text.left(40));
        }
    }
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
