#pragma once

// The character sets of notation code and the small shared helpers that every
// reader of a note record's text uses. Each character of notation code is one
// sign; the sets below are kept exactly as the program has always kept them,
// including their odd members (the duration-mark set holds "w", for example),
// because other readers test membership against these very strings.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kantorel::notation {

// Characters that end a token and take time: "12345670:ol←↑→┌Σν".
inline constexpr QStringView NoteSet = u"12345670:ol\u2190\u2191\u2192\u250C\u03A3\u03BD";
// Bar lines: "\"?{/€[]μ".
inline constexpr QStringView BarSet = u"\"?{/\u20AC[]\u03BC";
// Characters that stay with the note before them: "; DFp#O".
inline constexpr QStringView SuffixSet = u"; DFp#O";
// Characters passed over when looking for a note's suffix; they belong to the next note.
inline constexpr QStringView CarriedOverSet = u"YXCWEtuBNM";
// Duration and low-octave marks: "m,.zxcvbnw(*".
inline constexpr QStringView DurationMarkSet = u"m,.zxcvbnw(*";
// The same with the high-octave marks: "m,.zxcvbnw(*89".
inline constexpr QStringView OctaveMarkSet = u"m,.zxcvbnw(*89";
// Signs drawn above the next note: "Kdfghjk╕GH╖╗╘".
inline constexpr QStringView MarkAboveSet = u"Kdfghjk\u2555GH\u2556\u2557\u2558";
// Signs drawn between two notes: "}ASΤΠas" (Greek capital tau and pi).
inline constexpr QStringView BetweenNoteSet = u"}AS\u03A4\u03A0as";
// Tuplet digits 0 to 9, written after "i": "├┤┬┴┼═║╒╓╔".
inline constexpr QStringView TupletDigits = u"\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552\u2553\u2554";
// Time-signature numerators 1 to 12: "ΖΗΙΚΜΝΟΡΥΧΨΩ".
inline constexpr QStringView TimeSignatureNumerators =
    u"\u0396\u0397\u0399\u039A\u039C\u039D\u039F\u03A1\u03A5\u03A7\u03A8\u03A9";
// Time-signature denominators 2, 4, 8, 16: "ΑΒΔΕ".
inline constexpr QStringView TimeSignatureDenominators = u"\u0391\u0392\u0394\u0395";
// The characters that count as a position when slur and ending marks are placed.
inline constexpr QStringView NoteLevelSet =
    u"123 456;/\u20AC\u2030\u03BB\u03BC\u250C\u03BD  70asiopAS\u03A0\u03A4DFIOqw<>:[!@#$%^&]{lL|}?\""
    u"\u0391\u0392\u0394\u0395"
    u"\u2190\u2191\u2192\u03A3\u03B1Pe\\"
    u"\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552\u2553\u2554";

// The nine duration letters that set the length of the coming note.
inline constexpr QStringView DurationLetterSet = u"zvmxb,cn.";
// Characters removed while a line is grouped; never drawn. The editor writes
// "B", "N", "M" before an accidental or dot it inserts, to remember the input length.
inline constexpr QStringView DroppedSet = u"YCEuBNMU";
// Drawing switches: hidden, shown, shown without numbered lines.
inline constexpr QStringView SwitchSet = u"\\Pe";
// Accidentals before a note: sharp, flat, natural.
inline constexpr QStringView AccidentalSet = u"<>|";

// Special characters by name.
inline constexpr QChar WholeBarSign = u'\u250C';     // ┌
inline constexpr QChar MultiBarRestSign = u'\u03BD'; // ν
inline constexpr QChar HiddenPlaceholder = u'\u03A3'; // Σ
inline constexpr QChar NumberedLine2Opener = u'\u03B8'; // θ
inline constexpr QChar ChordSpacer = u'\u03B1';       // α
inline constexpr QChar FontBarGlyph = u'\u20AC';      // €

// Markers the layout puts into its cells; never part of a stored text.
inline constexpr QChar LineEndMarker = u'\u4E1C';   // 东
inline constexpr QChar AlignMarker = u'\u9F50';     // 齐
inline constexpr QChar BarClosesMarker = u'\u7EBF'; // 线
inline constexpr QChar BarStartMarker = u'\u59CB';  // 始
inline constexpr QStringView ReservedMarkers = u"\u4E1C\u9F50\u7EBF\u59CB";

// Whether c occurs in set. The sets above are a few characters long: a plain scan
// is far cheaper than the library's search, which is made for long texts, and
// grouping and pitch reading test every character of a line against several sets.
inline bool inSet(QChar c, QStringView set)
{
    for (QChar s : set) {
        if (s == c)
            return true;
    }
    return false;
}

// 1 when c occurs in set, else 0.
int isyinfu(QChar c, QStringView set);
// The 1-based position of c in set, 0 when absent.
int isyinfu2(QChar c, QStringView set);

bool isNoteChar(QChar c);
bool isBarChar(QChar c);
bool isSuffixChar(QChar c);
bool isDurationLetter(QChar c);
bool isDroppedChar(QChar c);
bool isLineBreak(QChar c);

// Splits one duration or octave mark: appends the duration letter ("z", "x", "c",
// only when appendFlag is -1) and then the octave mark ("8", "9", "*", "(") to text,
// stores the duration in units, and returns -1 for "8", -2 for "9", 1 for a mark
// with one low dot, 2 for two low dots, 0 otherwise. Any other character leaves
// text and units alone and returns 0.
int JSXGDYFenJie(QChar mark, QString& text, int& units, int appendFlag);

// The duration letter of a duration mark ("z", "x", "c"), or a null QChar.
QChar durationLetterOf(QChar mark);
// The units of a duration letter (4, 2, 1), or 0 for any other character.
int durationLetterUnits(QChar mark);

// The drawn width in pixels of a bar character (0 for anything else, "€" included,
// whose glyph is drawn by the font instead). extraWidth receives the width the
// painter moves by to reach the bar's centre: the drawn width itself.
int GetBarWidth(QChar c, int& extraWidth);
int GetBarWidth(QChar c);

// The value 0 to 9 of a tuplet digit, or -1.
int tupletDigitValue(QChar c);
// The tuplet digit for 0 to 9 (a null QChar otherwise).
QChar tupletDigit(int value);

// Rounds a non-negative fraction num/den to a whole number, halves to even.
qint64 roundHalfEven(qint64 num, qint64 den);

// Splits a note record's text into its lines. Lines are separated by CR LF;
// a lone LF or a lone CR is accepted as a separator too. An empty text is one
// empty line; a trailing separator leaves an empty last line.
QStringList splitNoteLines(const QString& text);
// Joins lines with CR LF, the stored separator.
QString joinNoteLines(const QStringList& lines);

} // namespace kantorel::notation
