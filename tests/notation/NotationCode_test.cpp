/*
 * Tests for the notation code tables and helpers. Each character set is compared by hex code
 * points, and the joined note-level set is checked as one string. It also covers isyinfu and
 * isyinfu2 as a member flag and a 1-based position, how JSXGDYFenJie splits duration marks, bar
 * widths from GetBarWidth, the tuplet digit round trip, roundHalfEven, and splitting and joining
 * CR LF note lines.
 */
#include "notation/code/NotationCode.h"

#include <gtest/gtest.h>

using namespace kantorel::notation;

namespace {

// Turns each UTF-16 unit into four uppercase hex digits joined by spaces. Greek "Τ" gives "03A4"
// and Latin "T" gives "0054", so glyphs that look alike still compare unequal. An empty view gives
// an empty string.
QString codePoints(QStringView s)
{
    QStringList out;
    for (QChar c : s)
        out << QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    return out.join(u' ');
}

} // namespace

// The sets must hold exactly these code points: Greek capitals look like Latin ones
// (Τ/T, Α/A) and box-drawing characters look alike, so compare numbers, not glyphs.
TEST(NotationCodeSets, HoldTheExactCodePoints)
{
    struct Case {
        QStringView set;
        const char* expected;
    };
    // Each set is compared as a whole string, so the order of its code points is checked as well
    // as its content.
    const Case cases[] = {
        {NoteSet, "0031 0032 0033 0034 0035 0036 0037 0030 003A 006F 006C 2190 2191 2192 250C 03A3 03BD"},
        {BarSet, "0022 003F 007B 002F 20AC 005B 005D 03BC"},
        {SuffixSet, "003B 0020 0044 0046 0070 0023 004F"},
        {CarriedOverSet, "0059 0058 0043 0057 0045 0074 0075 0042 004E 004D"},
        {DurationMarkSet, "006D 002C 002E 007A 0078 0063 0076 0062 006E 0077 0028 002A"},
        {OctaveMarkSet, "006D 002C 002E 007A 0078 0063 0076 0062 006E 0077 0028 002A 0038 0039"},
        {MarkAboveSet, "004B 0064 0066 0067 0068 006A 006B 2555 0047 0048 2556 2557 2558"},
        {BetweenNoteSet, "007D 0041 0053 03A4 03A0 0061 0073"},
        {TupletDigits, "251C 2524 252C 2534 253C 2550 2551 2552 2553 2554"},
        {TimeSignatureNumerators, "0396 0397 0399 039A 039C 039D 039F 03A1 03A5 03A7 03A8 03A9"},
        {TimeSignatureDenominators, "0391 0392 0394 0395"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codePoints(c.set), QString::fromLatin1(c.expected));
}

TEST(NotationCodeSets, NoteLevelSetIsTheFourPartsJoined)
{
    // The literal mixes Greek and Latin capitals that look the same, so the two contains checks
    // below pin the Greek ones by number.
    const QString expected = QStringLiteral("123 456;/€‰λμ┌ν  70asiopASΠΤDFIOqw<>:[!@#$%^&]{lL|}?\"")
                             + QStringLiteral("ΑΒΔΕ") + QStringLiteral("←↑→ΣαPe\\")
                             + QStringLiteral("├┤┬┴┼═║╒╓╔");
    EXPECT_EQ(NoteLevelSet.toString(), expected);
    // "Τ" and "Α" here are Greek.
    EXPECT_TRUE(NoteLevelSet.contains(QChar(0x03A4)));
    EXPECT_TRUE(NoteLevelSet.contains(QChar(0x0391)));
}

TEST(NotationCodeSets, IsyinfuGivesMembershipAndPosition)
{
    struct Case {
        QChar c;
        QStringView set;
        int member;
        int position;
    };
    // Positions are 1-based. '0' is the eighth unit of NoteSet, after "1234567", and U+03BD is its
    // last, the 17th. A null character or an empty set gives 0 for both member and position.
    const Case cases[] = {
        {u'1', NoteSet, 1, 1},
        {u'0', NoteSet, 1, 8},
        {QChar(0x03BD), NoteSet, 1, 17},
        {u'9', NoteSet, 0, 0},
        {u'/', BarSet, 1, 4},
        {u'"', BarSet, 1, 1},
        {u'T', BetweenNoteSet, 0, 0},        // Latin T is not the between-note tau
        {QChar(0x03A4), BetweenNoteSet, 1, 4},
        {QChar(), NoteSet, 0, 0},
        {u'x', QStringView(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isyinfu(c.c, c.set), c.member) << int(c.c.unicode());
        EXPECT_EQ(isyinfu2(c.c, c.set), c.position) << int(c.c.unicode());
    }
}

TEST(NotationCode, JSXGDYFenJieSplitsEveryMark)
{
    struct Case {
        QChar mark;
        const char* appended; // with append flag -1
        const char* octaveOnly; // with any other flag
        int units;
        int result;
    };
    // 8, 9, '*' and '(' stay whole and give 8 units with results -1, -2, 1 and 2. z, x and c give
    // 4, 2 and 1 units with result 0. v/b/n add '*' (result 1) and m/,/. add '(' (result 2) to
    // those same units.
    const Case cases[] = {
        {u'8', "8", "8", 8, -1}, {u'9', "9", "9", 8, -2}, {u'*', "*", "*", 8, 1}, {u'(', "(", "(", 8, 2},
        {u'z', "z", "", 4, 0},   {u'v', "z*", "*", 4, 1}, {u'm', "z(", "(", 4, 2},
        {u'x', "x", "", 2, 0},   {u'b', "x*", "*", 2, 1}, {u',', "x(", "(", 2, 2},
        {u'c', "c", "", 1, 0},   {u'n', "c*", "*", 1, 1}, {u'.', "c(", "(", 1, 2},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("a");
        // Starts at 99 so the test proves the call sets units instead of adding to them.
        int units = 99;
        EXPECT_EQ(JSXGDYFenJie(c.mark, text, units, -1), c.result) << c.mark.toLatin1();
        EXPECT_EQ(text, QStringLiteral("a") + QLatin1String(c.appended));
        EXPECT_EQ(units, c.units);

        // With a flag other than -1, only the octave part ('*', '(' or a whole 8 or 9) reaches the
        // string, and plain z, x and c leave it empty.
        QString octave;
        int units2 = 99;
        EXPECT_EQ(JSXGDYFenJie(c.mark, octave, units2, 0), c.result);
        EXPECT_EQ(octave, QLatin1String(c.octaveOnly));
        EXPECT_EQ(units2, c.units);
    }
}

TEST(NotationCode, JSXGDYFenJieLeavesOtherCharactersAlone)
{
    // A character that is not a duration or octave mark returns 0 and leaves both the text and the
    // units untouched.
    for (QChar c : {QChar(u'1'), QChar(u'w'), QChar(u'q'), QChar(0x03A3), QChar()}) {
        QString text = QStringLiteral("keep");
        int units = 5;
        EXPECT_EQ(JSXGDYFenJie(c, text, units, -1), 0);
        EXPECT_EQ(text, QStringLiteral("keep"));
        EXPECT_EQ(units, 5);
    }
}

TEST(NotationCode, GetBarWidthOfEveryBarCharacter)
{
    struct Case {
        QChar c;
        int width;
    };
    // '/', '{' and U+03BC are 4 wide, '"' is 6, '[' and ']' are 10 and '?' is 14. The font bar
    // glyph, digits, space and '|' are 0.
    const Case cases[] = {
        {u'/', 4}, {u'{', 4}, {QChar(0x03BC), 4}, {u'"', 6}, {u'[', 10}, {u']', 10}, {u'?', 14},
        {FontBarGlyph, 0}, {u'1', 0}, {u' ', 0}, {u'|', 0},
    };
    for (const Case& c : cases) {
        // Set to -1 first so the out parameter is shown to be written even when the width is 0.
        int extra = -1;
        EXPECT_EQ(GetBarWidth(c.c, extra), c.width) << int(c.c.unicode());
        EXPECT_EQ(extra, c.width);
    }
}

TEST(NotationCode, TupletDigitsRoundTrip)
{
    // tupletDigit maps 0 to 9 onto the box-drawing TupletDigits and tupletDigitValue reverses it.
    // The ASCII '3' gives -1, and values outside 0 to 9 give a null QChar.
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(tupletDigitValue(tupletDigit(d)), d);
    EXPECT_EQ(tupletDigitValue(u'3'), -1);
    EXPECT_TRUE(tupletDigit(10).isNull());
    EXPECT_TRUE(tupletDigit(-1).isNull());
}

TEST(NotationCode, RoundHalfEven)
{
    struct Case {
        qint64 num, den, expected;
    };
    // Ties go to the even neighbour: 1/2 gives 0, 3/2 gives 2, 5/2 gives 2 and 7/2 gives 4. Other
    // values round to the nearest, so 8/3 (2.67) gives 3 and 16/3 (5.33) gives 5.
    const Case cases[] = {{1, 2, 0}, {3, 2, 2}, {5, 2, 2}, {7, 2, 4}, {8, 3, 3}, {16, 3, 5}, {4, 1, 4}, {0, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(NotationCode, SplitNoteLines)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // CR LF, a lone LF and a lone CR each end a line, and a CR LF counts as one break. Empty text
    // still gives one empty line, and a trailing break gives a trailing empty line, so "\r\n\r\n"
    // gives three.
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("1234/"), {QStringLiteral("1234/")}},
        {QStringLiteral("1 2\r\n3 4"), {QStringLiteral("1 2"), QStringLiteral("3 4")}},
        {QStringLiteral("1\n2\r\n3"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {QStringLiteral("1\r2"), {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("1\r\n"), {QStringLiteral("1"), QString()}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString(), QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitNoteLines(c.text), c.lines) << c.text.toStdString();
}

TEST(NotationCode, JoinNoteLinesUsesCrLf)
{
    const QStringList lines{QStringLiteral("1 2"), QStringLiteral("3")};
    EXPECT_EQ(joinNoteLines(lines), QStringLiteral("1 2\r\n3"));
    // Joining and then splitting gives back the same lines.
    EXPECT_EQ(splitNoteLines(joinNoteLines(lines)), lines);
}
