#include "notation/code/Pitch.h"
#include "notation/code/Token.h"

#include <gtest/gtest.h>

using namespace kantorel::notation;

namespace {

QList<int> codes(const QString& line, int key = 0)
{
    QList<int> out;
    for (const PitchResult& r : linePitches(groupLine(line), key))
        out << r.code;
    return out;
}

} // namespace

TEST(NotationPitch, GetDiaoOfOneCell)
{
    struct Case {
        const char16_t* cell;
        int diao; // the document key index
        int code;
        QList<int> companions;
        int tie;
    };
    const Case cases[] = {
        {u"1", 0, 60, {}, 0},
        {u"5", 0, 67, {}, 0},
        {u"7", 0, 71, {}, 0},
        {u"81", 0, 72, {}, 0},
        {u"91", 0, 84, {}, 0},
        {u"*1", 0, 48, {}, 0},
        {u"(1", 0, 36, {}, 0},
        {u"z*1", 0, 48, {}, 0},       // "v" as the grouping writes it
        {u"v1", 0, 48, {}, 0},        // and as written
        {u"m1", 0, 36, {}, 0},
        {u"%1", 0, 48, {}, 0},        // playback-only octave marks
        {u"^1", 0, 36, {}, 0},
        {u"1", 12, 68, {}, 0},        // key of A flat (8 semitones)
        {u"97", 16, 106, {}, 0},      // key of B; out of the playable range: playback decides
        {u"<4", 0, 66, {}, 0},
        {u">7", 0, 70, {}, 0},
        {u"q135w", 0, 67, {60, 64}, 0},
        {u"齐qY500000000000000000000135w", 0, 67, {60, 64}, 0}, // chord parameters are skipped
        {u"q8135w", 0, 67, {72, 64}, 0}, // the base returns to 60 after each degree
        {u"齐T3Yz1", 0, 60, {}, 0},   // the tuplet number is skipped
        {u"T1", 0, 60, {}, 0},        // a raw opener keeps its degree
        {u"0", 0, PitchRest, {}, 0},
        {u"q10w", 0, PitchRest, {60}, 0}, // the last tone decides
        {u"o", 0, PitchRest, {}, 0},
        {u"l", 0, PitchRest, {}, 0},
        {u"←", 0, PitchRest, {}, 0},
        {u"1o", 0, 60, {}, 0},        // silent signs after a degree change nothing
        {u":", 0, PitchContinue, {}, 0},
        {u"1:2", 0, PitchContinue, {}, 0}, // ":" ends the reading at once
        {u"/", 0, PitchNone, {}, 0},
        {u"┌", 0, PitchNone, {}, 0},
        {u"", 0, PitchNone, {}, 0},
        {u"!5@", 0, PitchNone, {}, 0},      // grace notes do not sound
        {u"!5@3#6$", 0, 64, {}, 0},
        {u"!5", 0, PitchNone, {}, 0},       // an unclosed grace group takes the rest
        {u"Z1", 0, 60, {}, 1},
        {u"Q1", 0, 60, {}, 1},
        {u"V1", 0, 60, {}, 3},
        {u"ZR1", 0, 60, {}, 3},
    };
    for (const Case& c : cases) {
        AccidentalState acc;
        const PitchResult r = GetDiao(QString::fromUtf16(c.cell), keyOffsetForDiao(c.diao), acc);
        const std::string label = QString::fromUtf16(c.cell).toStdString();
        EXPECT_EQ(r.code, c.code) << label;
        EXPECT_EQ(r.companions, c.companions) << label;
        EXPECT_EQ(r.tie, c.tie) << label;
    }
}

TEST(NotationPitch, AccidentalsHoldUntilTheBarOfTheirLine)
{
    struct Case {
        const char16_t* line;
        QList<int> codes;
    };
    const Case cases[] = {
        {u"<44/4", {66, 66, 65}},
        {u"<4|4", {66, 65}},             // a natural cancels
        {u"<484", {66, 77}},             // another octave is another note
        {u"<4*4", {66, 53}},
        {u">7 7 /7", {70, 70, 71}},
        {u"<4q14w", {66, 66}},           // a chord note takes the sharp too
        {u"<4 /", {66, PitchNone}},      // the closing cell clears and stops
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(QString::fromUtf16(c.line)), c.codes) << QString::fromUtf16(c.line).toStdString();

    // Each line keeps its own accidentals.
    const auto lines = groupRecord(QStringLiteral("<44\r\n44"));
    EXPECT_EQ(linePitches(lines[0], 0).at(1).code, 66);
    EXPECT_EQ(linePitches(lines[1], 0).at(0).code, 65);
}

TEST(NotationPitch, AccidentalStateCarriesAcrossCallsUntilABar)
{
    AccidentalState voice;
    EXPECT_EQ(GetDiao(u"<1", 0, voice).code, 61);
    EXPECT_EQ(GetDiao(u"1", 0, voice).code, 61);
    EXPECT_EQ(voice.at(61), 1);
    EXPECT_EQ(GetDiao(u"/线齐1", 0, voice).code, 60);
    EXPECT_EQ(voice.at(61), 0);
    voice.set(500, 1); // out of range: ignored
    EXPECT_EQ(voice.at(500), 0);
    EXPECT_EQ(voice.at(-1), 0);
}

TEST(NotationPitch, OnlyTheFirst256CharactersAreRead)
{
    AccidentalState acc;
    EXPECT_EQ(GetDiao(QStringLiteral("8") + QString(254, u' ') + u'1', 0, acc).code, 72);
    EXPECT_EQ(GetDiao(QStringLiteral("8") + QString(255, u' ') + u'1', 0, acc).code, PitchNone);
}

TEST(NotationPitch, KeyOffsetsAndDegreeSteps)
{
    const int expected[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(keyOffsetForDiao(i), expected[i]) << i;
    EXPECT_EQ(keyOffsetForDiao(-1), 0);
    EXPECT_EQ(keyOffsetForDiao(17), 0);

    const QString degrees = QStringLiteral("12345670");
    const int steps[] = {1, 3, 5, 6, 8, 10, 12, 0};
    for (int i = 0; i < degrees.size(); ++i)
        EXPECT_EQ(degreeOffset(degrees.at(i)), steps[i]);
}

TEST(NotationPitch, GroupedLinesSoundAsWritten)
{
    EXPECT_EQ(codes(QStringLiteral("505")), (QList<int>{67, PitchRest, 67}));
    EXPECT_EQ(codes(QStringLiteral("5:::")), (QList<int>{67, PitchContinue, PitchContinue, PitchContinue}));
    EXPECT_EQ(codes(QStringLiteral("v1 m2 zΣ")), (QList<int>{48, 38, PitchRest}));
    EXPECT_EQ(codes(QStringLiteral("1!5@2#6$3")), (QList<int>{60, 62, 64}));
    EXPECT_EQ(codes(QStringLiteral("1111/┌")), (QList<int>{60, 60, 60, 60, PitchNone}));
    EXPECT_EQ(codes(QStringLiteral("zT1zX2zV3"), 0), (QList<int>{60, 62, 64}));
}
