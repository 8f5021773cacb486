// Bad input draws what it can and never crashes.

#include "PaintFixture.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// Joins n copies of part with separator between them and none after the last, so repeated("1 ", 3)
// gives "1 1 1 " and a count of zero or less gives an empty string.
QString repeated(const QString& part, int n, const QString& separator = QString())
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << part;
    return parts.join(separator);
}

// Column x positions must be finite and never decrease left to right; ASSERT stops this helper at
// the first bad pair, and a layout with fewer than two columns passes unchecked.
void expectOrderedColumns(const NoteLayout& l)
{
    // Writing j + 1 < size instead of j < size - 1 keeps the unsigned size from wrapping when
    // columnX is empty.
    for (size_t j = 0; j + 1 < l.columnX.size(); ++j) {
        ASSERT_LE(l.columnX[j], l.columnX[j + 1]) << j;
        ASSERT_TRUE(std::isfinite(l.columnX[j]));
    }
}

TEST(BadInput, UnknownCharactersAreDrawnAsGlyphs)
{
    // Digits mixed with characters the notation does not know: each digit must still come out
    // once, and the foreign letters are drawn as plain text, not dropped.
    const Painted p = paint(noteRecord(u"\u00A4\u0416 1 \u00E9\u4E2D2 \uFFFF3"_qs));
    for (const char* n : {"1", "2", "3"})
        EXPECT_EQ(p.texts(QString::fromLatin1(n)).size(), 1u) << n;
    EXPECT_EQ(p.texts(u"\u0416"_qs).size(), 1u);
    EXPECT_EQ(p.texts(u"\u4E2D"_qs).size(), 1u);
}

TEST(BadInput, MarkersOfTheLayoutInTheTextAreIgnored)
{
    // Despite the bar line and the characters around it, the text must stay a single line with
    // each digit drawn once.
    const Painted p = paint(noteRecord(u"1\u4E1C2\u9F50\u7EBF/3\u59CB"_qs));
    EXPECT_EQ(p.result.layout.lines.size(), 1u);
    for (const char* n : {"1", "2", "3"})
        EXPECT_EQ(p.texts(QString::fromLatin1(n)).size(), 1u) << n;
}

TEST(BadInput, ALineOfFiveThousandNotesIsCutAtTheColumnLimit)
{
    // 5000 quarters at 80 columns each reach far past LastLayoutColumn, so the layout has to stop
    // at the limit.
    const Painted p = paint(noteRecord(repeated(u"1 "_qs, 5000)));
    const NoteLayout& l = p.result.layout;
    EXPECT_TRUE(l.columnsCut);
    EXPECT_EQ(l.recordLength, LastLayoutColumn + 1);
    for (const LayoutCell& c : l.lines[0].cells)
        EXPECT_LE(c.column, LastLayoutColumn);
    expectOrderedColumns(l);
    // Quarters at columns 0, 80, … 9920 are drawn, squeezed so that the drawn
    // columns end at the right edge.
    EXPECT_EQ(p.texts(u"1"_qs).size(), size_t(LastLayoutColumn / 80 + 1));
    // The squeeze maps the end of the record onto x = 10000.
    EXPECT_NEAR(l.x(l.recordLength), 10000, 1e-6);
}

TEST(BadInput, ThirtyLinesDrawTheFirstTwentyOne)
{
    // Thirty lines joined by CRLF with no break after the last, each holding one "1", so the count
    // of drawn "1"s equals the number of kept lines.
    const Painted p = paint(noteRecord(repeated(u"1 2/"_qs, 30, u"\r\n"_qs)));
    EXPECT_TRUE(p.result.layout.linesDropped);
    EXPECT_EQ(p.result.layout.lines.size(), size_t(MaxLayoutLines));
    EXPECT_EQ(p.texts(u"1"_qs).size(), size_t(MaxLayoutLines));
    // The record ends 900 below the top of the last kept line, not of the thirtieth.
    EXPECT_DOUBLE_EQ(p.result.bottom, p.result.layout.lines.back().top + 900);
}

TEST(BadInput, UnclosedGroupsRunToTheLineEnd)
{
    struct Case {
        const char* name;
        QString text;
    };
    // Each case opens a group and never closes it, or holds only marks or closers, so a group is
    // left open or a closer has nothing to close.
    for (const Case& c : {Case{"Chord", u"1 q135 2"_qs}, Case{"Slur", u"Z1 2 3"_qs}, Case{"NumberedLine", u"T1 2 3"_qs},
                          Case{"Ending", u"r1 2 3"_qs}, Case{"GraceBefore", u"1 !z1z2 3"_qs},
                          Case{"GraceAfter", u"1#z1z2 3"_qs}, Case{"Tuplet", u"zT1zX2"_qs},
                          Case{"ChordOverLines", u"q13\r\n5 6"_qs}, Case{"OnlyMarks", u"KZrq!#"_qs},
                          Case{"ClosersOnly", u"VRywy@$"_qs}}) {
        // Hooks and a first bar number are set so that those drawing paths also run on the broken
        // input.
        RecordingHooks hooks;
        NoteRenderOptions o;
        o.hooks = &hooks;
        o.firstBarNumber = 1;
        const Painted p = paint(noteRecord(c.text), DocumentSettings(), o);
        expectOrderedColumns(p.result.layout);
        EXPECT_TRUE(std::isfinite(p.result.bottom)) << c.name;
        // What can be drawn is: the note "1" wherever the text has one.
        EXPECT_EQ(p.texts(u"1"_qs).empty(), !c.text.contains(u'1')) << c.name;
    }
}

TEST(BadInput, FontSizesOutsideTheTablesLeaveTheirLinesUndrawn)
{
    struct Case {
        const char* name;
        double fs;
        QString exp;
        std::vector<bool> drawn; // per line
    };
    // The exp strings give per-line sizes, so a line can fail on its own size while the other line
    // keeps the record's 16.
    for (const Case& c : {Case{"Zero", 0, {}, {false, false}}, Case{"TwoHundred", 200, {}, {false, false}},
                          Case{"Negative", -5, {}, {false, false}}, Case{"LineSizes", 16, u",,,,0|200|,"_qs, {false, false}},
                          Case{"OneLineTooLarge", 16, u",,,,61|60|,"_qs, {false, true}}}) {
        Record r = noteRecord(u"1/\r\n2/"_qs, c.exp);
        r.fs = c.fs;
        const Painted p = paint(r);
        EXPECT_EQ(!p.texts(u"1"_qs).empty(), c.drawn[0]) << c.name;
        EXPECT_EQ(!p.texts(u"2"_qs).empty(), c.drawn[1]) << c.name;
        expectOrderedColumns(p.result.layout);
        EXPECT_TRUE(std::isfinite(p.result.bottom)) << c.name;
    }
}

TEST(BadInput, BoxWhoseRightEdgeIsLeftOfItsLeftEdge)
{
    Record r = noteRecord(u"1 2 3 4/5 6 7 1/"_qs);
    // Placing w below x gives the box a right edge left of its left edge; column widths must still
    // not go negative, and the second line still draws.
    r.x = 5000;
    r.w = 1000;
    const Painted p = paint(r);
    expectOrderedColumns(p.result.layout);
    for (const ColumnValues& v : p.result.layout.columns)
        EXPECT_GE(v.width, 0);
    EXPECT_EQ(p.texts(u"5"_qs).size(), 1u);
}

TEST(BadInput, EmptyAndWhitespaceRecords)
{
    // A null text, blank lines and spaces all keep a record length of 80 and a finite bottom.
    for (const QString& text : {QString(), u"\r\n\r\n"_qs, u"   "_qs}) {
        const Painted p = paint(noteRecord(text));
        EXPECT_EQ(p.result.layout.recordLength, 80);
        EXPECT_TRUE(std::isfinite(p.result.bottom));
    }
}

} // namespace
