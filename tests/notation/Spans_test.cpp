// Endings and the slurs a numbered line opens and closes.

#include "PaintFixture.h"

#include "notation/jianpu/Endings.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double Top = 1000 + 0.3 * FixedMeasurer::LineHeight;
constexpr double FirstNoteX = (135 - 120) / 2.0; // a note at the line start, centred in its unit
constexpr double EndingTop = Top + 900 / 10.0;
constexpr double HookBottom = EndingTop + 900 / 7.0;

struct Line {
    double x1, y1, x2, y2;
};

std::vector<Line> lines(const Painted& p)
{
    std::vector<Line> out;
    for (const Item& i : p.of(u"DL"_qs))
        out.push_back({i.n(0), i.n(1), i.n(2), i.n(3)});
    return out;
}

bool hasLine(const Painted& p, double x1, double y1, double x2, double y2)
{
    for (const Line& l : lines(p)) {
        if (std::abs(l.x1 - x1) < 1e-6 && std::abs(l.y1 - y1) < 1e-6 && std::abs(l.x2 - x2) < 1e-6
            && std::abs(l.y2 - y2) < 1e-6)
            return true;
    }
    return false;
}

TEST(EndingTexts, FieldsAndDefaults)
{
    const EndingText plain = EndingText::parse(QString());
    EXPECT_TRUE(plain.text.isEmpty());
    EXPECT_EQ(plain.style, 0);
    EXPECT_DOUBLE_EQ(plain.size, 8);
    EXPECT_TRUE(plain.font.isEmpty());

    const EndingText full = EndingText::parse(u"a<&dh>b<&fh>c<|>1<|>2<|>3<|>4<|>5<|>6<|>Serif<|>12"_qs);
    EXPECT_EQ(full.text, u"a,b;c"_qs);
    EXPECT_TRUE(full.italic);
    EXPECT_EQ(full.style, 2);
    EXPECT_DOUBLE_EQ(full.textOffsetX, 3);
    EXPECT_DOUBLE_EQ(full.textOffsetY, 4);
    EXPECT_DOUBLE_EQ(full.bracketOffsetX, 5);
    EXPECT_DOUBLE_EQ(full.bracketOffsetY, 6);
    EXPECT_EQ(full.font, u"Serif"_qs);
    EXPECT_DOUBLE_EQ(full.size, 12);
}

TEST(EndingTexts, ANewEndingTakesItsPlaceAmongTheOthers)
{
    struct Case {
        QString texts;
        int index;
        QString text;
        QString result;
    };
    for (const Case& c : {Case{{}, 0, u"1."_qs, u"1."_qs}, Case{u"A;B"_qs, 1, u"x,y;z"_qs, u"A;x<&dh>y<&fh>z;B"_qs},
                          Case{u"A;B"_qs, 0, u"C"_qs, u"C;A;B"_qs}, Case{u"A"_qs, 3, u"Z"_qs, u"A;;;Z"_qs}}) {
        const QString stored = setFF(c.texts, c.index, c.text);
        EXPECT_EQ(stored, c.result) << c.texts.toStdString();
        // Read back, the new ending's text is the one given.
        EXPECT_EQ(EndingText::parse(stored.split(u';')[c.index]).text, c.text);
    }
}

TEST(Endings, CompleteBracketToTheMiddleOfTheClosingBarLine)
{
    struct Case {
        const char* name;
        QString exp;
        QString text; // drawn in the bracket's corner
        bool labelGlyph;
    };
    for (const Case& c : {Case{"NoText", {}, {}, true}, Case{"WithText", u",,,Fine<|>0;,"_qs, u"Fine"_qs, false},
                          Case{"EscapedText", u",,,a<&dh>b;,"_qs, u"a,b"_qs, false}}) {
        const Painted p = paint(noteRecord(u"r`1 2y/"_qs, c.exp));
        const double right = 10000 - 30; // the closing bar line's middle
        EXPECT_TRUE(hasLine(p, FirstNoteX, EndingTop, FirstNoteX, HookBottom)) << c.name;
        EXPECT_TRUE(hasLine(p, FirstNoteX, EndingTop, right + 15, EndingTop)) << c.name;
        EXPECT_TRUE(hasLine(p, right, EndingTop, right, HookBottom)) << c.name;
        if (c.text.isEmpty()) {
            EXPECT_TRUE(p.texts(u"Fine"_qs).empty());
        } else {
            ASSERT_EQ(p.texts(c.text).size(), 1u) << c.name;
            EXPECT_DOUBLE_EQ(p.texts(c.text)[0].n(1), FirstNoteX + 40);
            EXPECT_DOUBLE_EQ(p.texts(c.text)[0].n(2), EndingTop + 15);
        }
        // The label glyph gives way to the ending's own text.
        EXPECT_EQ(p.texts(u"`"_qs).size(), c.labelGlyph ? 1u : 0u) << c.name;
    }
}

TEST(Endings, TheSecondEndingReadsTheSecondText)
{
    const Painted p = paint(noteRecord(u"r1 y/r2 y/"_qs, u",,,One;Two;,"_qs));
    EXPECT_EQ(p.texts(u"One"_qs).size(), 1u);
    EXPECT_EQ(p.texts(u"Two"_qs).size(), 1u);
}

TEST(Endings, OpenAtTheLineEndAndClosedOnTheNext)
{
    const Painted p = paint(noteRecord(u"r1 2 t\r\n3 y/"_qs));
    // The first line's part has its left hook and no right hook.
    EXPECT_TRUE(hasLine(p, 130 + FirstNoteX, EndingTop, 130 + FirstNoteX, HookBottom));
    int hooks = 0;
    for (const Line& l : lines(p))
        hooks += (l.x1 == l.x2 && l.y1 == EndingTop && l.y2 == HookBottom) ? 1 : 0;
    // The second line's part comes from the line start with the right hook only.
    const double top2 = EndingTop + 900;
    EXPECT_TRUE(hasLine(p, 130, top2, 10000 - 30 + 15, top2));
    EXPECT_TRUE(hasLine(p, 10000 - 30, top2, 10000 - 30, top2 + 900 / 7.0));
    EXPECT_EQ(hooks, 1);
}

TEST(CodeSlurs, RequestsHandedToTheSlurDrawing)
{
    struct Case {
        const char* name;
        QString text;
        int slurs;      // closed slurs handed over
        QString label;
        int kind;
        double feet;    // y of the feet
        bool entering;  // the slur comes in from the previous line
    };
    const double feet1 = Top + (30.4 - 4 - 4) * 15; // H + upper extent − "LegLine2Note1"
    const double feet2 = Top + (30.4 - 4 - 10) * 15;
    const std::vector<Case> cases = {
        {"Slur", u"Z1X2V3"_qs, 1, {}, 1, feet1, false},
        {"SecondKind", u"Q1W2R3"_qs, 1, {}, 2, feet2, false},
        {"NumberedLine", u"zT1zX2zV3"_qs, 1, u"3"_qs, 1, feet1, false},
        {"NumberedLineHiddenInSwitchE", u"ezT1zX2zV3"_qs, 0, {}, 1, 0, false},
        {"PlainSlurInSwitchE", u"eZ1X2V3"_qs, 1, {}, 1, feet1, false},
        {"FromThePreviousLine", u"X1V2"_qs, 1, {}, 1, feet1, true},
        {"CloserWithoutSlur", u"1V2"_qs, 0, {}, 1, 0, false},
    };
    for (const Case& c : cases) {
        RecordingHooks hooks;
        NoteRenderOptions o;
        o.hooks = &hooks;
        const Painted p = paint(noteRecord(c.text), DocumentSettings(), o);
        ASSERT_EQ(int(hooks.slurs.size()), c.slurs) << c.name;
        if (!c.slurs)
            continue;
        const CodeSlur& s = hooks.slurs[0];
        EXPECT_EQ(s.label, c.label) << c.name;
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_NEAR(s.feetY, c.feet, 1e-9) << c.name;
        const double start = FirstNoteX + 60; // half the width of "1"
        EXPECT_DOUBLE_EQ(s.startX, c.entering ? -start - 1 : start) << c.name;
        // It ends at the x of the note after its closing mark.
        const auto last = p.texts(c.entering ? u"2"_qs : u"3"_qs);
        ASSERT_EQ(last.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(s.endX, last[0].n(1)) << c.name;
        EXPECT_DOUBLE_EQ(s.lineStartX, 0);
    }
}

TEST(CodeSlurs, StillOpenAtTheLineEnd)
{
    RecordingHooks hooks;
    NoteRenderOptions o;
    o.hooks = &hooks;
    paint(noteRecord(u"Z1 2/3 4\r\nX1V2"_qs), DocumentSettings(), o);
    ASSERT_EQ(hooks.open.size(), 1u); // the one entering the second line and closed there is not
    EXPECT_DOUBLE_EQ(hooks.open[0].startX, 130 + FirstNoteX + 60);
    EXPECT_EQ(hooks.open[0].kind, 1);
    EXPECT_GT(hooks.open[0].endX, hooks.open[0].startX); // the last bar line's middle
    EXPECT_LT(hooks.open[0].endX, 10000);
    ASSERT_EQ(hooks.slurs.size(), 1u);
    EXPECT_LT(hooks.slurs[0].startX, 0);
}

} // namespace
