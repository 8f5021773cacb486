// Slurs and numbered lines: arc or flat, labels, parts over line breaks, and
// what the note layout hands over.

#include "TextFixture.h"

#include "notation/lines/Slurs.h"
#include "view/LoggingBackend.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// A line of size 16: "1" is 120 twips wide and 900 high; 15 twips a pixel.
CodeSlur slurRequest(double start, double end, const QString& label = QString())
{
    CodeSlur s;
    s.lineStartX = 130;
    s.startX = start;
    s.endX = end;
    s.feetY = 2000;
    s.label = label;
    s.oneWidth = 120;
    s.textHeight = 900;
    return s;
}

struct Drawing {
    std::vector<Item> items;
    QString kinds() const
    {
        QStringList k;
        for (const Item& i : items)
            k << i.kind;
        return k.join(u',');
    }
    QString fields(size_t i) const { return i < items.size() ? items[i].f.join(u' ') : QString(); }
};

template <typename Draw>
Drawing record(Draw draw, bool metafile = false)
{
    Primitives p;
    p.metafileOutput = metafile;
    p.startRecording();
    draw(p);
    Drawing d;
    for (const QStringList& f : displaylist::items(p.takeRecording()))
        d.items.push_back({f.value(0), f.mid(1)});
    return d;
}

} // namespace

TEST(CoreLYX, ArcOrFlat)
{
    // A slur from 1000 to an end of 1690: 750 twips (50 pixels) long, its height
    // 900 / 30 + 750 / 20 = 67.5; the arc starts a tenth of "1" in and is a fifth shorter.
    const QString arc = u"1012 2000 1375 1797.5 1738 2000 0"_qs;
    // Flat: its line 7 pixels below the top (2000 − 100), from 0.05 of "1" in.
    const QString flat = u"1006 2005 1756 0 0"_qs;
    struct Case {
        const char* name;
        bool arcToFlat;
        double threshold; // twips
        bool metafile;
        QString kinds;
        QString first;
    };
    const Case cases[] = {
        {"ShortPlainSlurIsAnArc", true, 900, false, u"DB"_qs, arc},
        {"LongerThanTheThresholdIsFlat", true, 600, false, u"FNLL"_qs, flat},
        {"MetafilesKeepArcs", true, 600, true, u"DB"_qs, arc},
        {"SwitchedOffKeepsArcs", false, 600, false, u"DB"_qs, arc},
    };
    for (const Case& c : cases) {
        SlurSettings s;
        s.arcToFlat = c.arcToFlat;
        s.arcToFlatThreshold = c.threshold;
        FixedMeasurer m;
        const Drawing d = record([&](Primitives& p) { coreLYX(p, m, s, slurRequest(1000, 1690), 0); }, c.metafile);
        EXPECT_EQ(d.kinds(), c.kinds) << c.name;
        EXPECT_EQ(d.fields(0), c.first) << c.name;
    }
}

TEST(CoreLYX, PartsAndLabels)
{
    FixedMeasurer m;
    struct Case {
        const char* name;
        CodeSlur slur;
        QString kinds;
        QString first;
        QString second;
    };
    const Case cases[] = {
        // A numbered line is always flat with the gap; "3" in italic at half the size,
        // x = middle − 0.7 × its width (40 in the notation face), y = line − 8 px − 0.18 × 450;
        // its ink, 28.5 twips left of x, moves a pixel clear of the left part (ending at 1318.5).
        {"NumberedLine", slurRequest(1000, 1690, u"3"_qs), u"FNLL,DT"_qs, u"1006 2005 1756 1 0"_qs,
         u"3 1362 1804 1 1 Times New Roman 8 2 0"_qs},
        // Came in from the previous line at x 500: flat, open to the left.
        {"EnteringFromThePreviousLine", slurRequest(-501, 1690), u"FNLL"_qs, u"506 2005 1756 3 0"_qs, {}},
        {"EnteringAtTheLineStart", slurRequest(-1, 1690), u"FNLL"_qs, u"136 2005 1756 3 0"_qs, {}},
        {"NoLength", slurRequest(2000, 1000), {}, {}, {}},
        {"ZeroLength", slurRequest(1060, 1000), {}, {}, {}},
        // Under 20 pixels the label's gap is 4 pixels.
        {"ShortNumberedLine", slurRequest(1000, 1165, u"3"_qs), u"FNLL,DT"_qs, u"1006 2005 1231 1 0"_qs,
         u"3 1090.5 1864 1 1 Times New Roman 8 2 0"_qs},
    };
    for (const Case& c : cases) {
        const Drawing d = record([&](Primitives& p) { coreLYX(p, m, SlurSettings(), c.slur, 0); });
        EXPECT_EQ(d.kinds(), c.kinds) << c.name;
        EXPECT_EQ(d.fields(0), c.first) << c.name;
        EXPECT_EQ(d.fields(1), c.second) << c.name;
    }
}

TEST(CoreLYX, GlyphBuiltFlatSlurs)
{
    // "FLLType" other than 1: "{", a run of "|" every 96 twips, "}" 1.5 pieces from the end.
    SlurSettings s;
    s.flatSlurType = 0;
    FixedMeasurer m;
    const Drawing whole = record([&](Primitives& p) { lianyinxian2(p, m, s, {120, 16, 0}, 994, 1000, 600, 100, {}, SlurStyle::Complete); });
    QStringList glyphs;
    for (const Item& i : whole.items)
        glyphs << i.f.value(0) + u'@' + i.f.value(1);
    // From x1 = 1000: "{" at 1000, pieces at 1144, 1240, 1336, 1360 (the last pulled back), "}" at 1456.
    EXPECT_EQ(glyphs.join(u' '), u"{@1000 |@1144 |@1240 |@1336 |@1360 }@1456"_qs);
    for (const Item& i : whole.items) {
        EXPECT_EQ(i.f.value(5), u"KRss_A"_qs);
        EXPECT_EQ(i.f.value(2), u"1000"_qs); // drawn at the slur's y: the font puts the feet 7 pixels lower
    }
    const Drawing left = record([&](Primitives& p) { lianyinxian2(p, m, s, {120, 16, 0}, 994, 1000, 600, 100, {}, SlurStyle::LeftPart); });
    EXPECT_EQ(left.items.front().f.value(0), u"{"_qs);
    EXPECT_NE(left.items.back().f.value(0), u"}"_qs);
    const Drawing labelled = record([&](Primitives& p) { lianyinxian2(p, m, s, {120, 16, 0}, 994, 1000, 600, 100, u"5"_qs, SlurStyle::Complete); });
    // The pieces over the middle (1250 … 1350) give way to the label.
    for (const Item& i : labelled.items) {
        if (i.f.value(0) == u"|") {
            const double x = i.n(1);
            EXPECT_TRUE(x + 96 <= 1250 || x >= 1350) << x;
        }
    }
    EXPECT_EQ(labelled.items.back().f.value(0), u"5"_qs);
}

TEST(SlurAtLineEnd, FlatOpenToTheRightUpToTheLastBarLine)
{
    OpenSlurAtLineEnd o;
    o.startX = 1000;
    o.endX = 3000;
    o.currentX = 2500;
    o.lineTop = 1300;
    o.feetOffset = 200;
    o.oneWidth = 120;
    o.textHeight = 900;
    FixedMeasurer m;
    const Drawing d = record([&](Primitives& p) { slurAtLineEnd(p, m, SlurSettings(), o, 0); });
    EXPECT_EQ(d.kinds(), u"FNLL"_qs);
    EXPECT_EQ(d.fields(0), u"1006 1505 3006 2 0"_qs);
    o.endX = 900; // the last bar line before the slur's start: nothing to draw
    EXPECT_TRUE(record([&](Primitives& p) { slurAtLineEnd(p, m, SlurSettings(), o, 0); }).items.empty());
}

TEST(SlurDrawing, ThickOrThinOnTheCanvas)
{
    for (const bool thick : {true, false}) {
        kantorel::test::LoggingBackend device;
        Primitives p;
        p.setBackend(&device);
        p.thickSlurs = thick;
        FixedMeasurer m;
        coreLYX(p, m, SlurSettings(), slurRequest(1000, 1690), 0);
        ASSERT_EQ(device.log.size(), 1);
        EXPECT_TRUE(device.log[0].startsWith(thick ? u"fillPath aa=1"_qs : u"strokePath aa=1"_qs)) << device.log[0].toStdString();
    }
}

TEST(SlurDrawing, NotesPaintTheirSlurs)
{
    // Through the note layout: what each line of code draws.
    struct Case {
        const char* name;
        QString text;
        QString kinds; // slur items only
        int flatStyle; // of the first flat slur, −1 none
    };
    const Case cases[] = {
        {"ClosedSlur", u"Z1 2V3"_qs, u"DB"_qs, -1},
        {"NumberedLine", u"zT1zX2zV3"_qs, u"FNLL"_qs, 1},
        {"OpenAtTheLineEnd", u"Z1 2/3 4"_qs, u"FNLL"_qs, 2},
        {"ComingFromThePreviousLine", u"X1V2"_qs, u"FNLL"_qs, 3},
        {"SecondKind", u"Q1W2R3"_qs, u"DB"_qs, -1},
    };
    FixedMeasurer m;
    DocumentSettings settings;
    settings.arcToFlat = false; // these slurs are far longer than 60 pixels
    for (const Case& c : cases) {
        DrawingSpanHooks hooks(settings, m);
        NoteRenderOptions o;
        o.hooks = &hooks;
        const Painted p = paint(noteRecord(c.text), settings, o);
        QStringList kinds;
        int flatStyle = -1;
        for (const Item& i : p.items) {
            if (i.kind == u"DB" || i.kind == u"FNLL")
                kinds << i.kind;
            if (i.kind == u"FNLL" && flatStyle < 0)
                flatStyle = int(i.n(3));
        }
        EXPECT_EQ(kinds.join(u','), c.kinds) << c.name;
        EXPECT_EQ(flatStyle, c.flatStyle) << c.name;
    }
}

TEST(SlurDrawing, OpenSlurEndsAtTheLastBarLine)
{
    FixedMeasurer m;
    DocumentSettings settings;
    DrawingSpanHooks hooks(settings, m);
    NoteRenderOptions o;
    o.hooks = &hooks;
    const Painted p = paint(noteRecord(u"Z1 2/3 4"_qs), settings, o);
    ASSERT_EQ(p.of(u"FNLL"_qs).size(), 1u);
    const Item flat = p.of(u"FNLL"_qs)[0];
    // The bar line "/" is drawn 2 pixels left of its x; the slur stops at its centre.
    double barX = -1;
    for (const Item& i : p.of(u"DL"_qs)) {
        if (i.n(0) == i.n(2))
            barX = i.n(0);
    }
    ASSERT_GT(barX, 0);
    EXPECT_NEAR(flat.n(2) - 0.05 * 120, barX, 30.0); // within two pixels of the bar line
}

TEST(SlurDrawing, SlursClearDotsAndMarksAbove)
{
    // The feet of a slur rise over two octave dots, a mark above and a chord.
    FixedMeasurer m;
    DocumentSettings settings;
    settings.arcToFlat = false;
    auto feet = [&](const QString& text) {
        DrawingSpanHooks hooks(settings, m);
        NoteRenderOptions o;
        o.hooks = &hooks;
        const Painted p = paint(noteRecord(text), settings, o);
        EXPECT_EQ(p.of(u"DB"_qs).size(), 1u) << text.toStdString();
        return p.of(u"DB"_qs).empty() ? 0.0 : p.of(u"DB"_qs)[0].n(1);
    };
    const double plain = feet(u"Z1 2V3"_qs);
    EXPECT_LT(feet(u"Z91 2V3"_qs), plain);
    EXPECT_LT(feet(u"Zd1 2V3"_qs), plain);
    // Closed over a chord, the slur clears the chord's top note.
    EXPECT_LT(feet(u"Z1 2 q135wV 3"_qs), feet(u"Z1 2 5V 3"_qs));
    // The second kind stands higher than the first ("LegLine2Note2" 10 against 4 pixels).
    EXPECT_LT(feet(u"Q1 2R3"_qs), plain);
}
