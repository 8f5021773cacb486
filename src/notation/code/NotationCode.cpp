/*
 * Answers the per-character questions that readers of notation code ask: set membership, splitting
 * of combined duration and octave marks, bar widths, tuplet digits, rounding and line splitting.
 * The tests that run most often go through a CharSet built once on the first call, so an ASCII
 * member costs one bit test. The three mark functions share one lookup table.
 */
#include "notation/code/NotationCode.h"

namespace kantorel::notation {

int isyinfu(QChar c, QStringView set)
{
    return inSet(c, set) ? 1 : 0;
}

int isyinfu2(QChar c, QStringView set)
{
    // indexOf gives -1 for an absent character, so adding one yields 0 when absent and the 1-based
    // position otherwise.
    return int(set.indexOf(c)) + 1;
}

namespace {

// A set with its ASCII members as bits: the characters of notation code are mostly
// ASCII, and grouping asks about every one of them. Other characters are looked
// for in the set itself.
class CharSet {
public:
    // Each ASCII member sets one bit across two 64-bit words: '/' (47) sets bit 47 of the first
    // word, and 'z' (122) sets bit 58 of the second. The view is only kept, so the set must
    // outlive the CharSet; every set passed here is a constant with static storage.
    explicit CharSet(QStringView set) : m_set(set)
    {
        for (QChar c : set) {
            if (c.unicode() < 128)
                m_ascii[c.unicode() / 64] |= quint64(1) << (c.unicode() % 64);
        }
    }
    bool contains(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < 128 ? ((m_ascii[u / 64] >> (u % 64)) & 1) != 0 : inSet(c, m_set);
    }

private:
    QStringView m_set;
    quint64 m_ascii[2] = {0, 0};
};

} // namespace

bool isNoteChar(QChar c)
{
    // Built on the first call and reused after that; the language makes this first construction
    // happen once, even when calls run concurrently.
    static const CharSet set(NoteSet);
    return set.contains(c);
}

bool isBarChar(QChar c)
{
    static const CharSet set(BarSet);
    return set.contains(c);
}

bool isSuffixChar(QChar c)
{
    static const CharSet set(SuffixSet);
    return set.contains(c);
}

bool isDurationLetter(QChar c)
{
    static const CharSet set(DurationLetterSet);
    return set.contains(c);
}

bool isDroppedChar(QChar c)
{
    static const CharSet set(DroppedSet);
    return set.contains(c);
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

namespace {

struct MarkSplit {
    QChar mark;
    QChar letter;  // null: none
    QChar octave;  // null: none
    int units;
    int result;
};

// The combined duration and octave marks and what they stand for.
constexpr MarkSplit MarkTable[] = {
    {u'8', QChar(), u'8', 8, -1}, {u'9', QChar(), u'9', 8, -2},
    {u'*', QChar(), u'*', 8, 1},  {u'(', QChar(), u'(', 8, 2},
    {u'z', u'z', QChar(), 4, 0},  {u'v', u'z', u'*', 4, 1},    {u'm', u'z', u'(', 4, 2},
    {u'x', u'x', QChar(), 2, 0},  {u'b', u'x', u'*', 2, 1},    {u',', u'x', u'(', 2, 2},
    {u'c', u'c', QChar(), 1, 0},  {u'n', u'c', u'*', 1, 1},    {u'.', u'c', u'(', 1, 2},
};

const MarkSplit* findMark(QChar mark)
{
    for (const MarkSplit& m : MarkTable) {
        if (m.mark == mark)
            return &m;
    }
    return nullptr;
}

} // namespace

// Traced for ',': with appendFlag -1, text gains 'x' and then '(', units becomes 2, and 2 is
// returned. For '8' there is no letter, so only '8' is appended whatever the flag; units becomes 8
// and -1 is returned.
int JSXGDYFenJie(QChar mark, QString& text, int& units, int appendFlag)
{
    const MarkSplit* m = findMark(mark);
    if (!m)
        return 0;
    if (appendFlag == -1 && !m->letter.isNull())
        text += m->letter;
    if (!m->octave.isNull())
        text += m->octave;
    units = m->units;
    return m->result;
}

QChar durationLetterOf(QChar mark)
{
    const MarkSplit* m = findMark(mark);
    return m ? m->letter : QChar();
}

int durationLetterUnits(QChar mark)
{
    const MarkSplit* m = findMark(mark);
    // Octave-only marks such as '8' have a null letter and so give 0, like characters that are not
    // in the table.
    return (m && !m->letter.isNull()) ? m->units : 0;
}

int GetBarWidth(QChar c, int& extraWidth)
{
    int width = 0;
    switch (c.unicode()) {
    case u'/':
    case u'{':
    case u'\u03BC': // μ, dashed
        width = 4;
        break;
    case u'"':
        width = 6;
        break;
    case u'[':
    case u']':
        width = 10;
        break;
    case u'?':
        width = 14;
        break;
    default:
        width = 0;
    }
    extraWidth = width;
    return width;
}

int GetBarWidth(QChar c)
{
    int extra = 0;
    return GetBarWidth(c, extra);
}

int tupletDigitValue(QChar c)
{
    return int(TupletDigits.indexOf(c));
}

QChar tupletDigit(int value)
{
    // A negative value, or one of 10 and above, yields a null QChar instead of reading out of
    // range.
    if (value < 0 || value >= TupletDigits.size())
        return QChar();
    return TupletDigits.at(value);
}

qint64 roundHalfEven(qint64 num, qint64 den)
{
    // A denominator that is zero or negative, or a numerator that is not positive, gives 0. Ties
    // go to the even quotient: 5/2 gives 2 and 7/2 gives 4, while 7/3 (remainder below half) gives
    // 2.
    if (den <= 0 || num <= 0)
        return 0;
    const qint64 q = num / den;
    const qint64 r = num % den;
    if (2 * r > den)
        return q + 1;
    if (2 * r < den)
        return q;
    return (q % 2 == 0) ? q : q + 1;
}

QStringList splitNoteLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            lines.append(current);
            current.clear();
            // A CR directly followed by LF counts as one separator, so CR LF between two lines
            // does not produce an empty line between them.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            lines.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last separator is always appended, which is why an empty text gives one
    // empty line.
    lines.append(current);
    return lines;
}

QString joinNoteLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace kantorel::notation
