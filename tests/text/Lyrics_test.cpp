// Lyrics one word under each note: placing, verses, skips, punctuation and the
// word widths that widen notes.

#include "TextFixture.h"

#include "notation/text/Lyrics.h"
#include "notation/draw/PrimitiveText.h"
#include "staff/WuXianPuShow.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// How far right of the centred position a word is drawn: the text primitive's
// origin offset at its size, so that its ink is centred.
double inkShift(double size) { return primitivetext::originOffset(size) * 15; }

// Words with the x at which they are centred (the drawing position less the ink shift).
QString summary(const std::vector<Drawn>& drawn)
{
    QStringList out;
    for (const Drawn& d : drawn)
        out << QStringLiteral("%1@%2,%3").arg(d.text).arg(d.x - inkShift(d.size)).arg(d.y);
    return out.join(QStringLiteral(" "));
}

} // namespace

TEST(Lyrics, WordsUnderTheirNotes)
{
    // Notes at 1000, 2000, 3000, each 120 wide (middle + 60); characters 80 wide.
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* exp;
        const char16_t* drawn;
    };
    const Case cases[] = {
        {"OneCharacterPerNote", u"天 地 人", u"", u"天 @1020,1500 地 @2020,1500 人@3020,1500"},
        {"AFourthSyllableIsDropped", u"天 地 人 和", u"", u"天 @1020,1500 地 @2020,1500 人 @3020,1500"},
        {"BarsHoldASyllableWithItsSpace", u"|a b| 地", u"", u"a b@1020,1500 地@2020,1500"},
        {"NarrowWordsEachTakeANote", u"to the", u"", u"to@1020,1500 the@2020,1500"},
        {"WholeWordsCentredWithSubField0", u"to the", u"1,", u"to@980,1500 the@1940,1500"},
        // Trailing punctuation stays with its word and does not count when centring.
        {"PunctuationNotCentred", u"go, on", u"1,", u"go,@980,1500 on@1980,1500"},
        {"FirstCharacterCentredWithout", u"go, on", u"", u"go,@1020,1500 on@2020,1500"},
        {"WidePunctuationStaysWithItsSyllable", u"花，好", u"1,", u"花，@1020,1500 好@2020,1500"},
        {"SkipLeavesItsNoteEmpty", u"/ 地", u"", u"地@2020,1500"},
        {"WideSkipMark", u"／地", u"", u"地@2020,1500"},
        // The opening mark stands left of the centred character.
        {"OpeningPunctuationBeforeTheWord", u"“天” 地", u"", u"“天” @940,1500 地@2020,1500"},
        {"HiddenWordsStillTakeTheirNotes", u"<H>天 地 <S>人", u"", u"人@3020,1500"},
        {"BackquoteIsDrawnAsASpace", u"a`b 地", u"", u"a b@1020,1500 地@2020,1500"},
        {"TwoVersesOneLineApart", u"天 地\r\n人 和", u"", u"天 @1020,1500 地@2020,1500 人 @1020,2400 和@2020,2400"},
        {"VerseGapInPixels", u"天\r\n地", u",,,,,10|,", u"天@1020,1500 地@1020,2550"},
        {"VerseSize", u"天\r\n地", u",,,,8|32,", u"天@1040,1500 地@980,1950"},
    };
    for (const Case& c : cases) {
        const TextDrawing d =
            drawTextRecord(textRecord(QString::fromUtf16(c.text), 2, QString::fromUtf16(c.exp)), threeNotes(), aligned());
        EXPECT_EQ(summary(d.texts()), QString::fromUtf16(c.drawn)) << c.name;
    }
}

TEST(Lyrics, RecordTakesTheWidthOfItsNoteLineAndTheHeightOfItsVerses)
{
    const TextDrawing d = drawTextRecord(textRecord(u"天 地\r\n人"_qs, 2, u",,,,,|5,"_qs), threeNotes(), aligned());
    ASSERT_TRUE(d.result.x && d.result.w && d.result.h);
    EXPECT_DOUBLE_EQ(*d.result.x, 1000);
    EXPECT_DOUBLE_EQ(*d.result.w, 3120);
    EXPECT_DOUBLE_EQ(*d.result.h, 1500 + 900 + 900 + 75);
    EXPECT_TRUE(d.result.cacheable);
}

TEST(Lyrics, EachRecordUsesTheNoteLineItStandsUnder)
{
    LyricAnchors a = threeNotes();
    a.lines.push_back({2000, 3000, {{500, 120}}});
    struct Case {
        double y;
        double x; // of the first word
    } cases[] = {{1500, 1020}, {1999, 1020}, {2000, 520}, {2500, 520}, {9000, 520}};
    for (const Case& c : cases) {
        Record r = textRecord(u"天"_qs);
        r.y = float(c.y);
        const TextDrawing d = drawTextRecord(r, a, aligned());
        ASSERT_EQ(d.texts().size(), 1u) << c.y;
        EXPECT_DOUBLE_EQ(d.texts()[0].x - inkShift(16), c.x) << c.y;
    }
}

TEST(Lyrics, LineTitleStandsLeftOfTheFirstWord)
{
    // Title "V1" in the system font at size 10: 50 twips a character, 562.5 high.
    const TextDrawing d = drawTextRecord(textRecord(u"/ 地"_qs, 2, u",,,,,,V1\\\\\\TTShow,"_qs), threeNotes(), aligned());
    const std::vector<Drawn> t = d.texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, u"V1"_qs);
    // It ends a space (50 twips) before the first word.
    EXPECT_DOUBLE_EQ(t[0].x, 2020 + inkShift(16) - 100 - 50);
    EXPECT_DOUBLE_EQ(t[0].y, 1500 + (900 - 562.5) / 2);
}

TEST(Lyrics, WithoutNotesOrAlignmentTheyAreText)
{
    // No note record drawn yet, or "W-SAutoAlign" off: the words run on from the record's x.
    for (const bool alignment : {true, false}) {
        const LyricAnchors anchors = alignment ? LyricAnchors() : threeNotes();
        DocumentSettings s = aligned();
        s.lyricsAutoAlign = alignment;
        const TextDrawing d = drawTextRecord(textRecord(u"天 地"_qs), anchors, s);
        ASSERT_EQ(d.texts().size(), 2u);
        EXPECT_EQ(d.texts()[0].x, 0) << alignment;
        EXPECT_EQ(d.texts()[1].x, 160) << alignment;
        EXPECT_FALSE(d.result.x.has_value());
    }
}

TEST(Lyrics, BadInput)
{
    struct Case {
        const char* name;
        QString text;
        size_t drawn;
    };
    QString many;
    for (int i = 0; i < 2000; ++i)
        many += u"天 "_qs;
    const Case cases[] = {
        {"TwoThousandWords", many, 3},
        {"Empty", QString(), 0},
        {"OnlySeparators", u"/ ／ /  / //"_qs, 0},
        {"OnlyMarks", u"<H> <S> <H>"_qs, 0},
        {"MarksRunTogetherAreAWord", u"<H><S>"_qs, 1},
        {"UnclosedBar", u"|abc"_qs, 1},
    };
    for (const Case& c : cases) {
        const TextDrawing d = drawTextRecord(textRecord(c.text), threeNotes(), aligned());
        EXPECT_EQ(d.texts().size(), c.drawn) << c.name;
        ASSERT_TRUE(d.result.h) << c.name;
        EXPECT_DOUBLE_EQ(*d.result.h, 1500 + 900) << c.name;
    }
}

TEST(LyricWidths, WidestWordPerIndex)
{
    // 80 twips a character at size 16; trailing punctuation counts nothing. A
    // word of letters asks for the room from its note to where the next word
    // may start: its part right of its note (the first character centred under
    // it), the next word's part left of its note and a space.
    struct Case {
        const char* name;
        std::vector<QString> records;
        std::vector<double> widths;
    };
    const Case cases[] = {
        {"Syllables", {u"天 地 人"_qs}, {80, 80, 80}},
        {"WordsAndSpaces", {u"to the"_qs}, {120 + 40 + 80, 200 + 80}},
        {"PunctuationOfWordsKeepsItsRoom", {u"go, on."_qs}, {200 + 40 + 80, 200 + 80}},
        {"SkipIsOneAndAHalfSlashes", {u"/ 天"_qs}, {120, 80}},
        {"MarksTakeNoIndex", {u"<H>天 <S>地"_qs}, {80, 80}},
        {"OpeningMarkWidensTheWordBefore", {u"天 “地”"_qs}, {80 + 24, 80}},
        {"VersesRestartAtZero", {u"ab\r\nabcd e"_qs}, {280 + 40 + 80, 40 + 80}},
        {"WidestOverRecords", {u"a bbb"_qs, u"aaaa b"_qs}, {280 + 40 + 80, 200 + 80}},
        {"Empty", {QString()}, {}},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        std::vector<Record> records;
        for (const QString& t : c.records)
            records.push_back(textRecord(t));
        std::vector<const Record*> pointers;
        for (const Record& r : records)
            pointers.push_back(&r);
        EXPECT_EQ(lyricWordWidths(pointers, m), c.widths) << c.name;
    }
}

// Which notes of a line take a syllable: dashes, rests and the second note of
// a tie continue what was sung. Numbered and staff lines leave the same marks.
TEST(Lyrics, DashesRestsAndTiedNotesTakeNoSyllable)
{
    struct Case {
        const char* name;
        const char16_t* code;
        const char* syllables; // one letter per anchor: s takes one, - none
    };
    const Case cases[] = {
        {"Twinkle", u"1 1 5 5 / 6 6 5 : / 4 4 3 3 / 2 2 1 : /", "sssssss-sssssss-"},
        {"rests", u"1 0 z3z0 /", "s-s-"},
        {"a tie of two notes", u"Z5 V5 6 /", "s-s"},
        {"a tie over a dash", u"Z5 : V5 6 /", "s--s"},
        {"a slur over two pitches", u"Z5 V6 /", "ss"},
        {"a slur over three notes of one pitch", u"Z5 X5 V5 /", "sss"},
        {"a tie into the octave above is a slur", u"Z5 V85 /", "ss"},
        {"the accidental carries to the tied note", u"Z<4 V4 /", "s-"},
        {"another accidental is another pitch", u"Z<4 V|4 /", "ss"},
    };
    for (const bool staffLine : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (staffLine ? " (staff)" : ""));
            const Record r = noteRecord(QString::fromUtf16(c.code),
                                        staffLine ? QStringLiteral("0,1,,,,,,,WuXianPu|,") : QString());
            NoteRenderOptions options;
            staff::WuXianPuPainter staffPainter;
            if (staffLine)
                options.staffPainter = &staffPainter;
            const Painted p = paint(r, DocumentSettings(), options);
            ASSERT_EQ(p.result.anchors.lines.size(), 1u);
            std::string marks;
            for (const LyricAnchor& a : p.result.anchors.lines.front().anchors)
                marks += a.syllable ? 's' : '-';
            EXPECT_EQ(marks, c.syllables);
        }
    }
}

TEST(Lyrics, SyllablesSkipHeldNotesAndNoneIsDropped)
{
    // Notes at 1000 … 5000; the second and fourth hold the note before them.
    LyricAnchors a;
    a.lines.push_back({1000, 2000, {{1000, 120}, {2000, 120, false}, {3000, 120}, {4000, 120, false}, {5000, 120}}});
    const Record r = textRecord(u"天 地 人"_qs);

    DocumentSettings skip = aligned();
    skip.lyricsSkipHeld = true;
    TextDrawing d = drawTextRecord(r, a, skip);
    EXPECT_EQ(summary(d.texts()), u"天 @1020,1500 地 @3020,1500 人@5020,1500"_qs);
    EXPECT_EQ(d.result.unplacedSyllables, 0);

    // A "/" still leaves a note of its own without a syllable.
    d = drawTextRecord(textRecord(u"天 / 人"_qs), a, skip);
    EXPECT_EQ(summary(d.texts()), u"天 @1020,1500 人@5020,1500"_qs);

    // Documents that place one syllable per note keep doing so.
    d = drawTextRecord(r, a, aligned());
    EXPECT_EQ(summary(d.texts()), u"天 @1020,1500 地 @2020,1500 人@3020,1500"_qs);

    // More syllables than notes: the rest stay in the record, counted for the window.
    d = drawTextRecord(textRecord(u"天 地 人 和 平\r\n一 二 三 四"_qs), a, skip);
    EXPECT_EQ(d.result.unplacedSyllables, 3);
}
