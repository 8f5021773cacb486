#include "notation/code/NotationCode.h"
#include "notation/code/Token.h"

#include <gtest/gtest.h>

using namespace kantorel::notation;

namespace {

// "[text]start+columns" per token, then "|closing" and the line's end column.
QString summary(const NotationLine& line)
{
    QStringList out;
    for (const Token& t : line.tokens)
        out << QStringLiteral("[%1]%2+%3").arg(t.text).arg(t.startColumn).arg(t.columns);
    if (line.closing)
        out << u'|' + line.closing->text;
    out << QStringLiteral("end=%1").arg(line.endColumn);
    return out.join(u' ');
}

struct Case {
    const char16_t* line;
    const char16_t* expected;
};

void checkTable(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        const QString line = QString::fromUtf16(c->line);
        EXPECT_EQ(summary(groupLine(line)), QString::fromUtf16(c->expected)) << line.toStdString();
    }
}

} // namespace

TEST(NotationGrouping, DurationsAndDots)
{
    const Case cases[] = {
        {u"1z2z3", u"[1]0+80 [z2]80+40 [z3]120+40 end=160"}, // a mark always precedes its degree
        {u"zx1", u"[zx1]0+20 end=20"},                        // the last mark sets the length
        {u"5;", u"[5;]0+120 end=120"},
        {u"5;;", u"[5;;]0+140 end=140"},
        {u"5;;;", u"[5;;;]0+150 end=150"},
        {u"5;;;;", u"[5;;;]0+150 end=150"},                   // a fourth dot is dropped
        {u"c5;", u"[c5]0+10 end=10"},                         // a thirty-second keeps no dot
        {u"z5;;;", u"[z5;;]0+70 end=70"},
        {u"1::", u"[1]0+80 [:]80+80 [:]160+80 end=240"},     // dashes last a quarter each
        {u"z:", u"[z:]0+40 end=40"},
        {u"zΣ", u"[l]0+40 end=40"},                           // letters dropped, length kept
        {u"v1m2n3", u"[z*1]0+40 [z(2]40+40 [c*3]80+10 end=90"},
        {u"<8z1", u"[<8z1]0+40 end=40"},
        {u"z81", u"[8z1]0+40 end=40"},                        // letters go directly before the note
    };
    checkTable(std::begin(cases), std::end(cases));
}

TEST(NotationGrouping, SuffixesAndCarriedOverCharacters)
{
    const Case cases[] = {
        {u"1 2 3 4 /", u"[1 ]0+80 [2 ]80+80 [3 ]160+80 [4 ]240+80 |/ end=320"},
        {u"1D2Fp3O", u"[1D]0+80 [2Fp]80+80 [3O]160+80 end=240"},
        {u"1X;2", u"[1;]0+120 [X2]120+80 end=200"},  // "X" is passed over and goes to the next note
        {u"1B;2", u"[1;]0+120 [2]120+80 end=200"},   // the editor's length marker is dropped
        {u"1K;2", u"[1K;]0+120 [2]120+80 end=200"},  // other characters go along when a suffix follows
        {u"1K2", u"[1]0+80 [K2]80+80 end=160"},      // ... and stay for the next note otherwise
        {u"1 z2", u"[1 ]0+80 [z2]80+40 end=120"},
        {u"1#56$ 2", u"[1#56$ ]0+80 [2]80+80 end=160"}, // grace notes after the note
        {u"1!5@2", u"[1]0+80 [!5@2]80+80 end=160"},     // grace notes before the next note
        {u"1!5@ 2", u"[1!5@ ]0+80 [2]80+80 end=160"},
        {u"1 /2", u"[1 ]0+80 [/2]80+80 end=160"},       // the suffix stops at a bar character
        {u"1U;", u"[1;]0+120 end=120"},
    };
    checkTable(std::begin(cases), std::end(cases));
}

TEST(NotationGrouping, BarsAndWholeBarSigns)
{
    const Case cases[] = {
        {u"<4/4", u"[<4]0+80 [/4]80+80 end=160"},
        {u"1111/┌", u"[1]0+80 [1]80+80 [1]160+80 [1]240+80 [/┌]320+320 end=640"},
        {u"11/┌", u"[1]0+80 [1]80+80 [/┌]160+160 end=320"},
        {u"┌", u"[┌]0+320 end=320"},                     // before the first bar: 32 units
        {u"1//┌", u"[1]0+80 [//┌]80+10 end=90"},           // an empty bar gives 1 unit
        {u"z1z1/┌/┌", u"[z1]0+40 [z1]40+40 [/┌]80+80 [/┌]160+80 end=240"},
        {u"1/ν", u"[1]0+80 [/ν]80+320 end=400"},
        {u"zν", u"[ν]0+320 end=320"},                      // letters before the sign mean nothing
        {u"zT1zV2/┌", u"[T2Yz1]0+60 [Vz2]60+60 [/┌]120+120 end=240"},
    };
    checkTable(std::begin(cases), std::end(cases));

    const NotationLine line = groupLine(QStringLiteral("1111/┌;"));
    const Token& sign = line.tokens.back();
    EXPECT_EQ(sign.kind, TokenKind::WholeBar);
    EXPECT_EQ(sign.units, 32); // a dot does not lengthen a whole-bar sign
    EXPECT_EQ(sign.signColumnOffset, 160);
    EXPECT_EQ(sign.cellBeforeSign(), QStringLiteral("/线齐"));
    EXPECT_EQ(sign.cellFromSign(), QStringLiteral("┌;"));
    EXPECT_EQ(groupLine(QStringLiteral("1/ν")).tokens.back().signColumnOffset, 160);
    EXPECT_EQ(line.tokens.front().cellFromSign(), QString());
}

TEST(NotationGrouping, Tuplets)
{
    const Case cases[] = {
        // A triplet: each eighth lasts 8/3 units (26 columns); the column after the
        // third note is raised from 78 to the next multiple of 20.
        {u"zT1zX2zV3", u"[T3Yz1]0+26 [Xz2]26+26 [Vz3]52+26 end=80"},
        {u"zT1zV2", u"[T2Yz1]0+60 [Vz2]60+60 end=120"},    // a duplet: 6 units each
        {u"1zT1zX2zV3", u"[1]0+80 [T3Yz1]80+26 [Xz2]106+26 [Vz3]132+26 end=160"},
        {u"xT1x2x3x4xV5 1", u"[T5Yx1]0+16 [x2]16+16 [x3]32+16 [x4]48+16 [Vx5 ]64+16 [1]80+80 end=160"},
        {u"zθ1zW2zR3", u"[θ3Yz1]0+26 [Wz2]26+26 [Rz3]52+26 end=80"},
        {u"zθ1zV2zR3", u"[θ3Yz1]0+26 [Vz2]26+26 [Rz3]52+26 end=80"}, // "V" does not close kind 2
        {u"zT1zV2;", u"[T2Yz1]0+60 [Vz2;]60+90 end=150"},     // dots are scaled too; 150 is a multiple of 30
        // Written ratio: 5 in the time of 6.
        {u"i║xT1x2x3x4xV5", u"[T5Yx1]0+24 [x2]24+24 [x3]48+24 [x4]72+24 [Vx5]96+24 end=120"},
        // A ratio written inside the span applies from there on.
        {u"xT1i║x2x3x4xV5", u"[T5Yx1]0+16 [x2]16+24 [x3]40+24 [x4]64+24 [Vx5]88+24 end=120"},
        // A written ratio with n = 2 gives 2/3 and snaps to 60.
        {u"i┴zT1zV2", u"[T2Yz1]0+26 [Vz2]26+26 end=60"},
        // The ratio ends with its tuplet.
        {u"i║xT1x2x3x4xV5xT1x2x3x4xV5",
         u"[T5Yx1]0+24 [x2]24+24 [x3]48+24 [x4]72+24 [Vx5]96+24 "
         u"[T5Yx1]120+16 [x2]136+16 [x3]152+16 [x4]168+16 [Vx5]184+16 end=200"},
        // No n fits: durations are kept and nothing is snapped.
        {u"Tc1;V2", u"[T0Yc1]0+10 [V2]10+80 end=90"},
        {u"V1", u"[V1]0+80 end=80"},                             // a closer with nothing open is a mark
    };
    checkTable(std::begin(cases), std::end(cases));

    const NotationLine line = groupLine(QStringLiteral("zT1zX2zV3 4"));
    ASSERT_EQ(line.tokens.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const Token& t = line.tokens[size_t(i)];
        EXPECT_TRUE(t.inTuplet);
        EXPECT_EQ(t.tupletNumber, 3);
        EXPECT_EQ(t.factorNum, 2);
        EXPECT_EQ(t.factorDen, 3);
        EXPECT_DOUBLE_EQ(t.scaledUnits(), 8.0 / 3);
        EXPECT_EQ(t.endsTuplet, i == 2);
    }
    EXPECT_EQ(line.tokens[2].nextColumn, 80);
    EXPECT_FALSE(line.tokens[3].inTuplet);
    EXPECT_EQ(line.tokens[3].startColumn, 80);
}

TEST(NotationGrouping, Chords)
{
    const Case cases[] = {
        {u"q135w", u"[q135w]0+80 end=80"},
        {u"qz1 3wz4", u"[zq1 3w]0+40 [z4]40+40 end=80"},  // the chord's letter stands before it
        {u"qv1x3w", u"[zq*13w]0+40 end=40"},               // later marks keep their octave part only
        {u"xq13w", u"[xq13w]0+20 end=20"},                 // no mark inside: the one before counts
        {u"q135w;", u"[q135w;]0+120 end=120"},
        {u"q1!5@3w2", u"[q1!5@3w]0+80 [2]80+80 end=160"},
        {u"qY1B3w", u"[q13w]0+80 end=80"},                 // dropped characters go inside a chord too
    };
    checkTable(std::begin(cases), std::end(cases));

    const NotationLine line = groupLine(QStringLiteral("q135w"));
    ASSERT_EQ(line.tokens.size(), 1u);
    const Token& chord = line.tokens[0];
    EXPECT_EQ(chord.kind, TokenKind::Chord);
    EXPECT_EQ(chord.noteChar, QChar(u'q'));
    ASSERT_EQ(chord.chordNotes.size(), 3u);
    EXPECT_EQ(chord.chordNotes[2].note, QChar(u'5'));
}

TEST(NotationGrouping, ChordParametersCountOctaveDotRows)
{
    struct ParamCase {
        const char16_t* line;
        const char* digits; // the 21 digits after "qY"
    };
    const ParamCase cases[] = {
        {u"q135w", "500000000000000000000"},
        {u"q81 3w", "510000000000000000000"},  // one dot above the first note
        {u"q1v3w", "510000000000000000000"},   // one dot below the second (from a one-dot mark)
        {u"q91(3w", "520000000000000000000"},
        {u"q9183(5w", "522000000000000000000"},
        {u"q8192w", "510000000000000000000"},  // the larger of the two: dots above the first
    };
    for (const ParamCase& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        const QString cell = groupLine(line).tokens.at(0).cellText;
        const qsizetype at = cell.indexOf(QStringLiteral("qY"));
        ASSERT_GE(at, 0) << line.toStdString();
        EXPECT_EQ(cell.mid(at + 2, 21), QLatin1String(c.digits)) << line.toStdString();
    }
}

TEST(NotationGrouping, CellTextMarkers)
{
    const Case cases[] = {
        {u"<8z1", u"齐<8z1"},
        {u"1/2", u"齐1|/线齐2"},
        {u"/2", u"/齐2"},             // no note before the bar: not counted
        {u"1//2", u"齐1|/线齐/齐2"},
        {u"zT1zX2zV3", u"齐T3Yz1|齐Xz2|齐Vz3"},
        {u"q13w", u"齐qY500000000000000000000" u"13w"},
        {u"1 /", u"齐1 ||/线齐"},       // the closing cell holds the closing bar line
        {u"1K", u"齐1||K"},             // a closing cell gets no alignment point of its own
    };
    for (const Case& c : cases) {
        const NotationLine line = groupLine(QString::fromUtf16(c.line));
        QStringList cells;
        for (const Token& t : line.tokens)
            cells << t.cellText;
        QString joined = cells.join(u'|');
        if (line.closing)
            joined += QStringLiteral("||") + line.closing->cellText;
        EXPECT_EQ(joined, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(NotationGrouping, BarCount)
{
    struct CountCase {
        const char16_t* line;
        int bars;
    };
    const CountCase cases[] = {
        {u"1/2/3", 3}, {u"1/2/", 2}, {u"//", 0}, {u"", 0}, {u"1", 1}, {u"1//2/", 2}, {u"┌/ν/", 2},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(groupLine(QString::fromUtf16(c.line)).barCount, c.bars) << QString::fromUtf16(c.line).toStdString();
}

TEST(NotationGrouping, PartsTellTheLayoutWhatTakesRoom)
{
    // Marks take room at the line start and after a bar character, not after a note;
    // accidentals always do; duration letters and switches never.
    const NotationLine line = groupLine(QStringLiteral("K1K<2/K\\z3"));
    ASSERT_EQ(line.tokens.size(), 3u);
    struct Expect {
        PartKind kind;
        const char16_t* text;
        bool room;
    };
    const std::vector<std::vector<Expect>> expected = {
        {{PartKind::Mark, u"K", true}, {PartKind::Note, u"1", false}},
        {{PartKind::Mark, u"K", false}, {PartKind::Accidental, u"<", true}, {PartKind::Note, u"2", false}},
        {{PartKind::BarLine, u"/", true},
         {PartKind::Mark, u"K", true},
         {PartKind::Switch, u"\\", false},
         {PartKind::DurationLetters, u"z", false},
         {PartKind::Note, u"3", false}},
    };
    for (size_t t = 0; t < expected.size(); ++t) {
        const auto& parts = line.tokens[t].parts;
        ASSERT_EQ(parts.size(), expected[t].size()) << t;
        for (size_t p = 0; p < parts.size(); ++p) {
            EXPECT_EQ(parts[p].kind, expected[t][p].kind) << t << "/" << p;
            EXPECT_EQ(parts[p].text, QString::fromUtf16(expected[t][p].text)) << t << "/" << p;
            EXPECT_EQ(parts[p].takesRoom, expected[t][p].room) << t << "/" << p;
        }
    }
    EXPECT_TRUE(line.tokens[2].parts[0].closesBar);

    const NotationLine dotted = groupLine(QStringLiteral("z5;;;"));
    std::vector<int> dotUnits;
    for (const TokenPart& p : dotted.tokens[0].parts) {
        if (p.kind == PartKind::Dot)
            dotUnits.push_back(p.units);
    }
    EXPECT_EQ(dotUnits, (std::vector<int>{2, 1}));
    EXPECT_EQ(dotted.tokens[0].markUnits, 4);
    EXPECT_EQ(dotted.tokens[0].units, 7);
}

TEST(NotationGrouping, TokenKinds)
{
    const NotationLine line = groupLine(QStringLiteral("10:o←↑→lΣ┌νq1w"));
    const std::vector<TokenKind> expected = {
        TokenKind::Note,   TokenKind::Rest,   TokenKind::Dash,        TokenKind::Silent,
        TokenKind::Silent, TokenKind::Silent, TokenKind::Silent,      TokenKind::Placeholder,
        TokenKind::Placeholder, TokenKind::WholeBar, TokenKind::MultiBarRest, TokenKind::Chord,
    };
    ASSERT_EQ(line.tokens.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(line.tokens[i].kind, expected[i]) << i;
}

TEST(NotationGrouping, RecordLinesAndRoundedEnd)
{
    const auto lines = groupRecord(QStringLiteral("1 2 3 4 /\r\nz1z1z1z1 2 3 4 /\nzT1zX2zV3"));
    ASSERT_EQ(lines.size(), 3u);
    // The first two eighths of the second line share the columns of the first quarter.
    EXPECT_EQ(lines[1].tokens[2].startColumn, lines[0].tokens[1].startColumn);
    EXPECT_EQ(lines[0].endColumn, 320);
    EXPECT_EQ(lines[1].endColumn, 400);
    EXPECT_EQ(lines[2].endColumn, 80);

    NotationLine l;
    l.endColumn = 79;
    EXPECT_EQ(l.roundedEnd(), 80);
    l.endColumn = 159;
    EXPECT_EQ(l.roundedEnd(), 160);
    l.endColumn = 78;
    EXPECT_EQ(l.roundedEnd(), 78);
}

TEST(NotationGrouping, BadInputNeverBreaksTheLine)
{
    const Case cases[] = {
        {u"", u"end=0"},
        {u"λ‰I@$w", u"|λ‰I@$w end=0"},                   // glyphs without a note
        {u"1z", u"[1]0+80 end=80"},                        // a mark with no note after it is lost
        {u"q135", u"[q135]0+80 end=80"},                   // a chord without "w" runs to the line end
        {u"q13 /2", u"[q13 /2]0+80 end=80"},
        {u"1!56", u"[1]0+80 |!56 end=80"},                 // an unclosed grace group takes the rest
        {u"1#56 2", u"[1#56 2]0+80 end=80"},
        {u"zT1z2z3z4", u"[T4Yz1]0+30 [z2]30+30 [z3]60+30 [z4]90+30 end=120"}, // scaled to the end, no snap
        {u"i1", u"[1]0+80 end=80"},                        // "i" without digits
        {u"i├zT1zX2zV3", u"[T3Yz1]0+26 [Xz2]26+26 [Vz3]52+26 end=80"}, // a ratio of 0 is ignored
        {u"1齐2东3线始", u"[1]0+80 [2]80+80 [3]160+80 end=240"}, // layout markers are not text
        {u"12\r\n34", u"[1]0+80 [2]80+80 end=160"},       // one line only
        {u"T", u"|T0Y end=0"},
    };
    checkTable(std::begin(cases), std::end(cases));
}

TEST(NotationGrouping, LongAndAbsurdLines)
{
    const NotationLine many = groupLine(QStringLiteral("1").repeated(5000));
    ASSERT_EQ(many.tokens.size(), 5000u);
    EXPECT_EQ(many.tokens.back().startColumn, 4999 * 80);
    EXPECT_EQ(many.endColumn, 5000 * 80);
    EXPECT_EQ(many.barCount, 1);

    const NotationLine tuplet = groupLine(u'T' + QStringLiteral("z1 ").repeated(5000));
    ASSERT_EQ(tuplet.tokens.size(), 5000u);
    EXPECT_TRUE(tuplet.tokens.back().inTuplet);

    // A huge written ratio and bars of whole-bar signs doubling each other stay bounded.
    // The written ratio is held at 9999: a triplet eighth then lasts 4 × 9999 / 3 units.
    const NotationLine ratio = groupLine(QStringLiteral("i╔╔╔╔╔╔╔╔╔╔zT1zX2zV3"));
    ASSERT_EQ(ratio.tokens.size(), 3u);
    EXPECT_EQ(ratio.tokens[0].columns, 133320);
    EXPECT_EQ(ratio.endColumn, 3 * 133320);

    const NotationLine doubling = groupLine(QStringLiteral("┌┌/").repeated(200));
    ASSERT_EQ(doubling.tokens.size(), 400u);
    int previous = 0;
    for (const Token& t : doubling.tokens) {
        EXPECT_GE(t.startColumn, previous);
        EXPECT_GE(t.columns, 0);
        previous = t.startColumn;
    }
    EXPECT_GE(doubling.endColumn, previous);
}
