// Bar lines, bar numbers, joined bar lines and the bar count of a record's text.

#include "PaintFixture.h"

#include "notation/layout/BarCounting.h"
#include "notation/jianpu/BarLines.h"
#include "notation/jianpu/BarNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double Top = 1000 + 0.3 * FixedMeasurer::LineHeight;

std::vector<Item> record(const std::function<void(Primitives&)>& draw)
{
    Primitives p;
    p.startRecording();
    draw(p);
    std::vector<Item> out;
    for (const QStringList& f : displaylist::items(p.takeRecording()))
        out.push_back({f.value(0), f.mid(1)});
    return out;
}

// Kind and first x of every item, in order.
QString shapeOf(const std::vector<Item>& items)
{
    QStringList parts;
    for (const Item& i : items)
        parts << i.kind + u' ' + i.f.value(0) + (i.kind == u"FR" ? u'-' + i.f.value(2) : QString());
    return parts.join(u", ");
}

TEST(BarLineShapes, EachBarCharacterFromLeftToRight)
{
    struct Case {
        QChar bar;
        QString shape; // pixels left of x = 1000 are 15 twips each
    };
    const std::vector<Case> cases = {
        {u'/', u"DL 970"_qs},
        {u'{', u"DL 940, DL 985"_qs},
        {u'"', u"DL 910, FR 955-985"_qs},
        {u'[', u"FR 850-880, DL 910, FE 940, FE 940"_qs},
        // The dots stay within the bar's width, a pixel from the thin line.
        {u']', u"FE 850, FE 850, DL 910, FR 955-985"_qs},
        // Dots, thin, thick, thin, dots, a pixel apart within 14 pixels.
        {u'?', u"FE 790, FE 790, DL 850, FR 880-910, DL 925, FE 955, FE 955"_qs},
        // Dashes of 60 twips, one every 121 twips, over the band 315 … 720.
        {QChar(0x03BC), u"DL 970, DL 970, DL 970, DL 970"_qs},
    };
    const BarLineSettings s;
    for (const Case& c : cases) {
        QChar returned;
        const auto items = record([&](Primitives& p) { returned = barline(p, 1000, 0, 900, c.bar, BarSpan::BarLineBand, s, 0); });
        EXPECT_EQ(shapeOf(items), c.shape) << QString(c.bar).toStdString();
        EXPECT_TRUE(returned.isNull());
        // Every line runs from 35 % to 80 % of the height.
        for (const Item& i : items) {
            if (i.kind == u"DL" && c.bar != QChar(0x03BC)) {
                EXPECT_DOUBLE_EQ(i.n(1), 315);
                EXPECT_DOUBLE_EQ(i.n(3), 720);
            }
        }
    }
}

TEST(BarLineShapes, DotsAndSpans)
{
    const BarLineSettings s;
    // The pair of repeat dots is centred in the band from 35 % that is 45 % tall.
    const auto band = record([&](Primitives& p) { barline(p, 1000, 0, 900, u'[', BarSpan::BarLineBand, s, 0); });
    EXPECT_DOUBLE_EQ(band[2].n(1), 315 + (405 - 165) / 2.0);
    EXPECT_DOUBLE_EQ(band[3].n(1), 315 + (405 - 165) / 2.0 + 120);
    // The connector between two lines: the whole height, no dots.
    const auto full = record([&](Primitives& p) { barline(p, 1000, 100, 500, u'[', BarSpan::Full, s, 0); });
    EXPECT_EQ(shapeOf(full), u"FR 850-880, DL 910"_qs);
    EXPECT_DOUBLE_EQ(full[1].n(1), 100);
    EXPECT_DOUBLE_EQ(full[1].n(3), 600);
    // With dots over the full height the dot band starts at 25 %.
    const auto withDots = record([&](Primitives& p) { barline(p, 1000, 0, 900, u']', BarSpan::FullWithDots, s, 0); });
    EXPECT_DOUBLE_EQ(withDots[0].n(1), 225 + (405 - 165) / 2.0);
}

TEST(BarLineShapes, CharactersThatAreNoDrawnBarLineComeBack)
{
    for (QChar c : {QChar(0x20AC), QChar(u'1'), QChar(u' ')}) {
        QChar returned;
        const auto items = record([&](Primitives& p) { returned = barline(p, 0, 0, 900, c, BarSpan::BarLineBand, {}, 0); });
        EXPECT_TRUE(items.empty());
        EXPECT_EQ(returned, c);
    }
}

TEST(BarNumberRules, WhichBarsShowWhichNumber)
{
    struct Case {
        const char* name;
        int atLineStart, interval, countFrom, startFrom;
        QString hidden;
        int barIndex, firstBar;
        std::optional<int> shown;
    };
    const std::vector<Case> cases = {
        {"RecordStart", 1, 0, 1, 1, {}, 0, 1, 1},
        {"RecordStartLaterOnThePage", 1, 0, 1, 1, {}, 0, 5, 5},
        {"InsideARecordByDefault", 1, 0, 1, 1, {}, 2, 1, std::nullopt},
        {"EveryFourth", 1, 4, 1, 1, {}, 3, 1, 4},
        {"EveryFourthAgain", 1, 4, 1, 1, {}, 7, 1, 8},
        {"NotAFourth", 1, 4, 1, 1, {}, 2, 1, std::nullopt},
        {"HiddenNumber", 1, 4, 1, 1, u"3,8"_qs, 7, 1, std::nullopt},
        {"HiddenListWithBlanks", 1, 4, 1, 1, u" 8 , 12"_qs, 11, 1, std::nullopt},
        {"BeforeTheCountingStart", 1, 0, 3, 1, {}, 0, 1, std::nullopt},
        {"TheCountingStartItself", 1, 0, 3, 1, {}, 2, 1, 1},
        {"RecordStartAfterTheCountingStart", 1, 0, 3, 1, {}, 0, 4, 2},
        {"NumberedFromTen", 1, 0, 1, 10, {}, 0, 3, 12},
        {"NoLineStartNumbers", 0, 0, 1, 1, {}, 0, 5, std::nullopt},
        {"NoLineStartNumbersButTheCountingStart", 0, 0, 1, 1, {}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        s.barNumbersAtLineStart = c.atLineStart;
        s.barNumberInterval = c.interval;
        s.barNumberCountFrom = c.countFrom;
        s.barNumberStartFrom = c.startFrom;
        s.barNumberHideText = c.hidden;
        EXPECT_EQ(barNumberShown(s, c.barIndex, c.firstBar), c.shown) << c.name;
    }
}

std::vector<int> drawnNumbers(const Painted& p)
{
    std::vector<int> out;
    for (const Item& i : p.of(u"DBN"_qs))
        out.push_back(int(i.n(2)));
    return out;
}

TEST(BarNumbersInRecords, NumbersOverTheFirstLineReachingEachBar)
{
    struct Case {
        const char* name;
        QString text;
        QString exp;
        int interval;
        std::optional<int> firstBar;
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {"OnlyTheRecordStart", u"1/2/3/4/"_qs, {}, 0, 1, {1}},
        // The closing bar line shows no number.
        // The record's own number is drawn after its lines.
        {"EveryBar", u"1/2/3/4/"_qs, {}, 1, 1, {2, 3, 4, 1}},
        {"FromTheRunningCount", u"1/2/3/4/"_qs, {}, 1, 9, {10, 11, 12, 9}},
        // Bars the line above already numbered are not numbered again; the bar
        // after the shorter line's end is numbered over the longer line.
        {"OncePerSystem", u"1/2/\r\n1/2/3/4/"_qs, {}, 1, 1, {2, 3, 4, 1}},
        // A bar line with no note since the last one closes no bar.
        {"DoubleBarCharacters", u"1//2/3/"_qs, {}, 1, 1, {2, 3, 1}},
        {"NotCounted", u"1/2/3/4/"_qs, u"0,0,"_qs, 1, 1, {}},
        {"NoFirstBar", u"1/2/3/4/"_qs, {}, 1, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        s.barNumberInterval = c.interval;
        NoteRenderOptions o;
        o.firstBarNumber = c.firstBar;
        const Painted p = paint(noteRecord(c.text, c.exp), s, o);
        EXPECT_EQ(drawnNumbers(p), c.numbers) << c.name;
        for (const Item& i : p.of(u"DBN"_qs))
            EXPECT_DOUBLE_EQ(i.n(1), 1000) << c.name; // at the record's top
    }
}

TEST(BarNumbersInRecords, LinesOfDifferentLengthsNumberEveryBarOnce)
{
    const std::vector<QString> records = {
        u"1/2/\r\n1/2/3/4/"_qs,
        u"1/2/3/4/\r\n1/2/"_qs,
        u"1/2/\r\n1/2/3/\r\n1/2/3/4/5/"_qs,
        u"1/2/3/4/5/6/\r\n1/2/\r\n1/2/3/4/5/6/7/8/9/"_qs,
        u"1/2/3/\r\n1/2/3/4/5/6/7/\r\n1/2/3/4/5/"_qs,
        u"1 2/3/\r\n1/2/3/4/5/"_qs,        // bars that do not stand one above the other
        u"1/2/3\r\n1/2/3/4/"_qs,           // a line without a closing bar line
        u"1/2/3/4/\r\n1/2/3/4/"_qs,        // lines of one length
    };
    for (const QString& text : records) {
        const int bars = GetStrBar(text, QString());
        for (int interval : {1, 4}) {
            for (int first : {1, 3, 5}) {
                DocumentSettings s;
                s.barNumberInterval = interval;
                NoteRenderOptions o;
                o.firstBarNumber = first;
                std::vector<int> numbers = drawnNumbers(paint(noteRecord(text), s, o));
                std::sort(numbers.begin(), numbers.end());
                // The record's first bar, then every bar (or every fourth) up to its last.
                std::vector<int> expected;
                for (int n = first; n < first + bars; ++n) {
                    if (n == first || n % interval == 0)
                        expected.push_back(n);
                }
                EXPECT_EQ(numbers, expected) << text.toStdString() << ", every " << interval << ", from " << first;
            }
        }
    }
}

TEST(BarNumbersInRecords, RecordedEvenWhileHidden)
{
    NoteRenderOptions o;
    o.firstBarNumber = 1;
    const Painted p = paint(noteRecord(u"1/2/"_qs), DocumentSettings(), o, /*showBarNumbers*/ false);
    EXPECT_EQ(drawnNumbers(p), std::vector<int>{1});
}

TEST(BarNumbersInRecords, CentredOverTheBarLine)
{
    DocumentSettings s;
    s.barNumberInterval = 1;
    NoteRenderOptions o;
    o.firstBarNumber = 1;
    o.barNumbers.size = 16;
    const Painted p = paint(noteRecord(u"1/2 3"_qs), s, o);
    const auto numbers = p.of(u"DBN"_qs);
    ASSERT_EQ(numbers.size(), 2u);
    // The bar line at column 80 is 4 pixels wide; its middle is 2 pixels left of its x + width.
    const auto bar = p.of(u"DL"_qs);
    ASSERT_EQ(bar.size(), 1u);
    const double middle = bar[0].n(0) + 2 * 15 - 30;
    // "2" is 80 twips wide in the test face at size 16; the primitive adds 2 pixels.
    EXPECT_NEAR(numbers[0].n(0), middle - 40 - 30, 1e-6);
    // The record's own number stands at the line start.
    EXPECT_DOUBLE_EQ(numbers[1].n(0), 0);
}

TEST(JoinedBarLines, ABarLineContinuesFromTheLineAbove)
{
    struct Case {
        const char* name;
        int barLineOne;
        QString exp;
        bool joined;
    };
    const double line1Top = Top + 900;
    for (const Case& c : {Case{"Joined", 1, {}, true}, Case{"Off", 0, {}, false},
                          Case{"LineBreaksTheJoin", 1, u",,,,,,,|1|,"_qs, false}}) {
        DocumentSettings s;
        s.barLineOne = c.barLineOne;
        const Painted p = paint(noteRecord(u"1/2\r\n3/4"_qs, c.exp), s);
        int connectors = 0;
        for (const Item& i : p.of(u"DL"_qs)) {
            if (i.n(0) == i.n(2) && i.n(1) == Top + 0.8 * 900 && i.n(3) == line1Top + 0.35 * 900)
                ++connectors;
        }
        EXPECT_EQ(connectors, c.joined ? 1 : 0) << c.name;
    }
}

TEST(RecordBarCount, GetStrBar)
{
    struct Case {
        QString text;
        QString exp;
        int bars;
    };
    const std::vector<Case> cases = {
        {u"1 2 3 4/"_qs, {}, 1},
        {u"1 2 3 4"_qs, {}, 0},           // no bar line closes the bar
        {u"1/2/3/4/"_qs, {}, 4},
        {u"1//2/"_qs, {}, 2},             // a bar line right after another counts once
        {u"/1 2/"_qs, {}, 1},             // a bar line before any note does not count
        {u"1/2/\r\n1/2/3/"_qs, {}, 3},    // the largest line count
        {u"1 2\r\n/3/"_qs, {}, 2},        // a note at one line's end carries into the next
        {u"1/2/"_qs, u"0,0,"_qs, 0},      // taken out of bar counting
        {u"1/2/"_qs, u"0,1,"_qs, 2},
        {QString(), {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStrBar(c.text, c.exp), c.bars) << c.text.toStdString() << " / " << c.exp.toStdString();
}

} // namespace
