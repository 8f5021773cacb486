// What txttopic draws around the cells: line titles, row numbers, the system
// bracket, the record's new bottom and the lyric anchors; grace groups.

#include "PaintFixture.h"

#include "notation/jianpu/GraceNotes.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double Top = 1000 + 0.3 * FixedMeasurer::LineHeight;
constexpr double FirstNoteX = (135 - 120) / 2.0;

TEST(LineTitles, ShownTitlesEndAtTheLineStart)
{
    const double size10Height = 900 * 10 / 16.0;
    const double band = Top + 0.06 * 900;
    struct Case {
        const char* name;
        QString title;
        std::vector<std::tuple<QString, double, int>> pieces; // text, right end, text style
    };
    const std::vector<Case> cases = {
        {"Plain", u"Sop\\\\\\TTShow"_qs, {{u"Sop"_qs, 0, 0}}},
        {"NotShown", u"Sop\\\\\\"_qs, {}},
        {"BoldItalicTitle", u"Sop\\\\\\TTShow\\1\\1"_qs, {{u"Sop"_qs, 0, 3}}},
        // Pieces are drawn right to left, each ending where the next one starts.
        {"Pieces", u"A+B?I\\\\\\TTShow"_qs, {{u"B"_qs, 0, 2}, {u"A"_qs, -50, 0}}},
        {"RowNumber", u"No.%RN%\\\\\\TTShow"_qs, {{u"No.1"_qs, 0, 0}}},
    };
    for (const Case& c : cases) {
        const Painted p = paint(noteRecord(u"1"_qs, u",,,,,,"_qs + c.title + u','));
        std::vector<Item> titles;
        for (const Item& i : p.of(u"DT"_qs)) {
            if (i.f.value(0) != u"1")
                titles.push_back(i);
        }
        ASSERT_EQ(titles.size(), c.pieces.size()) << c.name;
        for (size_t k = 0; k < titles.size(); ++k) {
            const auto& [text, right, style] = c.pieces[k];
            EXPECT_EQ(titles[k].f.value(0), text) << c.name;
            const double width = 80 * 10 / 16.0 * text.size();
            EXPECT_DOUBLE_EQ(titles[k].n(1), right - width) << c.name;
            EXPECT_DOUBLE_EQ(titles[k].n(2), band + (900 - size10Height) / 2) << c.name;
            EXPECT_EQ(int(titles[k].n(7)), style) << c.name;
        }
    }
}

TEST(LineTitles, FlagsMoveAPieceAndUnknownFacesFallBack)
{
    const Painted p = paint(noteRecord(u"1"_qs, u",,,,,,X?UR\\Nope\\16\\TTShow|Y\\Known\\\\TTShow,"_qs));
    ASSERT_EQ(p.texts(u"X"_qs).size(), 1u);
    const Item x = p.texts(u"X"_qs)[0];
    // Half a text height up and half the width of "1" right, in its own face at 16.
    EXPECT_DOUBLE_EQ(x.n(1), -80 + 40);
    EXPECT_DOUBLE_EQ(x.n(2), Top + 0.06 * 900 + 0 - 450);
    EXPECT_TRUE(x.f.value(5).isEmpty()); // "Nope" is not installed: the system font
    // Only line 0 has a title entry that is drawn; "Y" belongs to line 1, which the record does not have.
    EXPECT_TRUE(p.texts(u"Y"_qs).empty());
}

TEST(LineTitles, RowNumbersInRedWhenAsked)
{
    NoteRenderOptions o;
    o.showRowNumbers = true;
    const Painted p = paint(noteRecord(u"1\r\n2"_qs), DocumentSettings(), o);
    // The digits of the notes and of the row numbers: two of each.
    int red = 0;
    for (const Item& i : p.of(u"DT"_qs))
        red += int(i.n(8)) == 0x0000FF ? 1 : 0;
    EXPECT_EQ(red, 2);
}

TEST(SystemBrackets, WhenASystemGetsOne)
{
    struct Case {
        const char* name;
        QString text;
        QString kind;
        bool autoBraces;
        QString exp;
        QString expected; // "bar", "brace" or ""
    };
    const std::vector<Case> cases = {
        {"AutoBraces", u"1\r\n2"_qs, {}, true, {}, u"bar"_qs},
        {"NoAutoBraces", u"1\r\n2"_qs, {}, false, {}, {}},
        {"KindJK", u"1\r\n2"_qs, u"JK"_qs, false, {}, u"bar"_qs},
        {"KindJN", u"1\r\n2"_qs, u"JN"_qs, false, {}, u"bar"_qs},
        {"KindJL", u"1\r\n2"_qs, u"JL"_qs, true, {}, {}},
        {"OneLine", u"1"_qs, u"JK"_qs, true, {}, {}},
        {"Brace", u"1\r\n2"_qs, {}, true, u",,2,"_qs, u"brace"_qs},
    };
    for (const Case& c : cases) {
        Record r = noteRecord(c.text, c.exp);
        r.x = 500;
        r.bak = c.kind;
        DocumentSettings s;
        s.autoBraces = c.autoBraces;
        const Painted p = paint(r, s);
        const auto bars = p.of(u"FR"_qs);
        const auto braces = p.texts(u"{"_qs);
        if (c.expected == u"bar") {
            ASSERT_EQ(bars.size(), 1u) << c.name;
            EXPECT_DOUBLE_EQ(bars[0].n(0), 500 - 34);
            EXPECT_DOUBLE_EQ(bars[0].n(2), 500 + 14);
            // From the first line's bar-line top to the last line's bar-line bottom, 10 twips beyond.
            EXPECT_DOUBLE_EQ(bars[0].n(1), Top + 0.35 * 900 - 10);
            EXPECT_DOUBLE_EQ(bars[0].n(3), Top + 900 + 0.8 * 900 + 10);
        } else {
            EXPECT_TRUE(bars.empty()) << c.name;
        }
        EXPECT_EQ(braces.size(), c.expected == u"brace" ? 1u : 0u) << c.name;
        // Style 2 adds the repeat sign of the "JN" and "JO" kinds.
        EXPECT_EQ(p.texts(u"K"_qs).size(), c.kind == u"JN" ? 1u : 0u) << c.name;
    }
}

TEST(SystemBrackets, StandLeftOfTheLineTitles)
{
    Record r = noteRecord(u"1\r\n2"_qs, u",,,,,,Violin\\\\\\TTShow|Vc\\\\\\TTShow,"_qs);
    r.x = 2000;
    const Painted p = paint(r);
    ASSERT_EQ(p.texts(u"Violin"_qs).size(), 1u);
    const double titleLeft = p.texts(u"Violin"_qs)[0].n(1);
    EXPECT_DOUBLE_EQ(titleLeft, 2130 - 6 * 50);
    ASSERT_EQ(p.of(u"FR"_qs).size(), 1u);
    EXPECT_DOUBLE_EQ(p.of(u"FR"_qs)[0].n(2), titleLeft - 60 + 14);
}

TEST(RecordBottom, OneTextHeightOrTheLastLineEnd)
{
    EXPECT_DOUBLE_EQ(paint(noteRecord(u"1 2"_qs)).result.bottom, 1000 + 900);
    EXPECT_DOUBLE_EQ(paint(noteRecord(u"1\r\n2"_qs, u",,,,,|4|,"_qs)).result.bottom, Top + 900 + 900 + 60);
}

TEST(LyricAnchors, EveryNoteOfTheNoteLayer)
{
    const Painted p = paint(noteRecord(u"1 2 q13w 0\r\n5"_qs));
    const LyricAnchors& a = p.result.anchors;
    ASSERT_EQ(a.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(a.lines[0].top, Top);
    EXPECT_DOUBLE_EQ(a.lines[0].bottom, Top + 900);
    // A chord leaves one anchor, at its first note.
    ASSERT_EQ(a.lines[0].anchors.size(), 4u);
    const char* notes[] = {"1", "2", "1", "0"};
    for (size_t k = 0; k < 4; ++k) {
        const auto drawn = p.texts(QString::fromLatin1(notes[k]));
        EXPECT_DOUBLE_EQ(a.lines[0].anchors[k].x, drawn[k == 2 ? 1 : 0].n(1)) << k;
        EXPECT_DOUBLE_EQ(a.lines[0].anchors[k].width, 120);
    }
    EXPECT_EQ(a.lines[1].anchors.size(), 1u);

    Record lyricLayer = noteRecord(u"1 2"_qs);
    lyricLayer.t = 2;
    EXPECT_TRUE(paint(lyricLayer).result.anchors.empty());
}

TEST(GraceGroups, SmallNotesJoinedAndACurveUnderThem)
{
    const Painted p = paint(noteRecord(u"!z1z2z3@4"_qs));
    const double small = 16 * 2.0 / 3.0;
    std::vector<Item> smallNotes;
    for (const Item& i : p.of(u"DT"_qs)) {
        if (std::abs(i.n(6) - small) < 1e-9)
            smallNotes.push_back(i);
    }
    ASSERT_EQ(smallNotes.size(), 4u); // three notes and the curve
    EXPECT_EQ(smallNotes[3].f.value(0), u"w"_qs);
    EXPECT_EQ(smallNotes[3].f.value(5), u"KRSS2"_qs);
    // One duration line from the first small note to the end of the last.
    const double w = 120 * small / 16;
    int joined = 0;
    for (const Item& i : p.of(u"DL"_qs)) {
        if (std::abs(i.n(0) - smallNotes[0].n(1)) < 1e-6 && std::abs(i.n(2) - (smallNotes[2].n(1) + w)) < 1e-6)
            ++joined;
    }
    EXPECT_EQ(joined, 1);
    // The note it belongs to follows the group.
    ASSERT_EQ(p.texts(u"4"_qs).size(), 1u);
    EXPECT_GE(p.texts(u"4"_qs)[0].n(1), smallNotes[2].n(1) + w - 1e-6);
}

TEST(GraceGroups, AGroupWithoutNotesIsDrawnAsPlainCharacters)
{
    EXPECT_FALSE(isGraceGroup(u"!KA@"_qs));
    EXPECT_TRUE(isGraceGroup(u"!z1@"_qs));
    const Painted p = paint(noteRecord(u"1 !A@2"_qs));
    // The between-note mark is drawn where it stands, at the line's size.
    ASSERT_EQ(p.texts(u"A"_qs).size(), 1u);
    EXPECT_DOUBLE_EQ(p.texts(u"A"_qs)[0].n(6), 16);
}

} // namespace

namespace {

TEST(PlayCursorLayout, SameColumnsWithoutDrawing)
{
    DocumentSettings s;
    s.noteWidth[0] = 2;
    Record r = noteRecord(u"1 z2z3 <4 5/6 7 1:/\r\nz1z1 2 3 4 5/6 7 1 2/"_qs, u"0,1,,,|20|,"_qs);
    const Painted p = paint(r, s);
    FixedMeasurer m;
    const NoteLayout l = layoutNoteRecord(r, s, 15, 15, &m);
    EXPECT_EQ(l.columnX, p.result.layout.columnX);
    ASSERT_EQ(l.lines.size(), 2u);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        ASSERT_EQ(l.lines[i].places.size(), p.result.layout.lines[i].places.size());
        for (size_t k = 0; k < l.lines[i].places.size(); ++k)
            EXPECT_DOUBLE_EQ(l.lines[i].places[k].noteX, p.result.layout.lines[i].places[k].noteX);
    }
    // Every note is drawn where the layout says it stands.
    const auto fours = p.texts(u"4"_qs);
    ASSERT_EQ(fours.size(), 2u);
    EXPECT_DOUBLE_EQ(fours[0].n(1), l.lines[0].places[3].noteX);
}

} // namespace
