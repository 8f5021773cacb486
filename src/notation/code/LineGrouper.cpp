// Grouping one line of notation code into tokens: the reading shared by the line
// layout and playback, so that both place every token at the same column.

#include "notation/code/NotationCode.h"
#include "notation/code/Token.h"
#include "notation/code/Tuplet.h"

#include <algorithm>

namespace kantorel::notation {

namespace {

// Bounds that keep the arithmetic of absurd input (huge written ratios, bars of
// whole-bar signs doubling each other) far from overflow. Real lines stay well below:
// the layout draws at most 1000 columns, playback at most 10000 slots.
constexpr qint64 MaxColumn = 100'000'000;
constexpr qint64 MaxUnits = 1'000'000;
constexpr qint64 MaxWrittenRatio = 9999;
// Room for the parts most tokens have (a space or mark, duration letters, the note
// and a suffix), so that a token's parts are not moved as they come in.
constexpr size_t TypicalParts = 4;

TokenKind kindOfNote(QChar c)
{
    if (c >= u'1' && c <= u'7')
        return TokenKind::Note;
    switch (c.unicode()) {
    case u'0':
        return TokenKind::Rest;
    case u':':
        return TokenKind::Dash;
    case u'l':
    case HiddenPlaceholder.unicode():
        return TokenKind::Placeholder;
    case WholeBarSign.unicode():
        return TokenKind::WholeBar;
    case MultiBarRestSign.unicode():
        return TokenKind::MultiBarRest;
    default:
        return TokenKind::Silent;
    }
}

bool hasFixedLength(TokenKind kind)
{
    return kind == TokenKind::WholeBar || kind == TokenKind::MultiBarRest;
}

// The digits after "qY" in a chord's cell.
constexpr qsizetype ChordParameterDigits = 21;

// Writes the chord's parameter digits at out and returns the end: "5", then for
// each gap between neighbouring chord notes the octave-dot rows to keep free: the
// larger of the lower note's dots above and the next note's dots below.
QChar* writeChordParameters(const std::vector<ChordNote>& notes, QChar* out)
{
    *out++ = u'5';
    for (size_t k = 1; k < size_t(ChordParameterDigits); ++k) {
        int rows = 0;
        if (k < notes.size())
            rows = std::max(notes[k - 1].highDots, notes[k].lowDots);
        *out++ = QChar(u'0' + rows);
    }
    return out;
}

class LineGrouper {
public:
    explicit LineGrouper(const QString& line);
    NotationLine run();

private:
    void addPart(PartKind kind, QString text, bool takesRoom);
    qsizetype groupClose(qsizetype open, QChar closer) const;
    void readTupletRatio();
    void readGroup(PartKind kind, QChar closer);
    void readChord();
    void readBar(QChar c);
    void readNote(QChar c);
    void finishToken(TokenKind kind, QChar noteChar, int markUnits);
    void collectSuffix();
    void applyDots();
    void placeOnGrid(int snapColumns);
    void buildTexts();
    void startNextToken();

    QString m_line;
    qsizetype m_pos = 0;
    NotationLine m_result;
    Token m_token;
    QString m_deferred;      // carried-over characters passed by a suffix; they open the next token

    QString m_kept;          // duration letters waiting for their note
    int m_pendingUnits = 8;  // set by the last duration mark
    bool m_prefixFlag = true; // at the line start or after a bar character, no note since
    bool m_noteSinceBar = false;

    bool m_tupletOpen = false;
    QChar m_tupletCloser;
    int m_tupletNumber = 0;
    bool m_closerSeen = false;
    int m_writtenRatio = 0;

    qint64 m_column = 0;
    qint64 m_barUnits = 0;
    qint64 m_wholeBarUnits = 32; // before the first bar character a whole-bar sign lasts 32
};

LineGrouper::LineGrouper(const QString& line)
{
    m_line.reserve(line.size());
    // Every token ends at a note-set character or a chord: their count bounds the tokens.
    qsizetype tokens = 0;
    for (QChar c : line) {
        if (isLineBreak(c))
            break;
        if (!inSet(c, ReservedMarkers))
            m_line += c;
        if (c == u'q' || isNoteChar(c))
            ++tokens;
    }
    m_result.tokens.reserve(size_t(tokens));
    m_token.parts.reserve(TypicalParts);
}

void LineGrouper::addPart(PartKind kind, QString text, bool takesRoom)
{
    TokenPart part;
    part.kind = kind;
    part.text = std::move(text);
    part.takesRoom = takesRoom;
    m_token.parts.push_back(std::move(part));
}

qsizetype LineGrouper::groupClose(qsizetype open, QChar closer) const
{
    const qsizetype at = m_line.indexOf(closer, open + 1);
    return at < 0 ? m_line.size() : at;
}

NotationLine LineGrouper::run()
{
    while (m_pos < m_line.size()) {
        const QChar c = m_line.at(m_pos);
        if (c == u' ') {
            addPart(PartKind::Space, QString(c), true);
            ++m_pos;
        } else if (c == u'T' || c == NumberedLine2Opener) {
            m_tupletCloser = c == u'T' ? QChar(u'V') : QChar(u'R');
            m_tupletNumber = jsuandly(m_pos, m_line, m_tupletCloser);
            m_tupletOpen = true;
            m_closerSeen = false;
            addPart(PartKind::TupletOpen, QString(c) + QString::number(m_tupletNumber) + u'Y', false);
            ++m_pos;
        } else if (inSet(c, SwitchSet)) {
            addPart(PartKind::Switch, QString(c), false);
            ++m_pos;
        } else if (c == u'i') {
            readTupletRatio();
        } else if (isDroppedChar(c)) {
            ++m_pos;
        } else if (c == u'!') {
            readGroup(PartKind::GraceBefore, u'@');
        } else if (c == u'#') {
            readGroup(PartKind::GraceAfter, u'$');
        } else if (c == u'q') {
            readChord();
        } else if (isDurationLetter(c)) {
            JSXGDYFenJie(c, m_kept, m_pendingUnits, -1);
            ++m_pos;
        } else if (c == WholeBarSign || c == MultiBarRestSign) {
            ++m_pos;
            // The sign keeps its own length; duration letters before it mean nothing.
            addPart(PartKind::Note, QString(c), false);
            finishToken(kindOfNote(c), c, c == WholeBarSign ? int(m_wholeBarUnits) : 32);
        } else if (m_tupletOpen && c == m_tupletCloser) {
            addPart(PartKind::TupletClose, QString(c), false);
            m_closerSeen = true;
            ++m_pos;
        } else if (isBarChar(c)) {
            readBar(c);
        } else if (isNoteChar(c)) {
            readNote(c);
        } else {
            if (inSet(c, AccidentalSet))
                addPart(PartKind::Accidental, QString(c), true);
            else if (c == u'L')
                addPart(PartKind::Spacer, QString(c), true);
            else
                addPart(PartKind::Mark, QString(c), m_prefixFlag);
            ++m_pos;
        }
    }

    // Duration letters with no note after them have nothing to act on.
    if (!m_token.parts.empty()) {
        m_token.kind = TokenKind::Closing;
        m_token.markUnits = 0;
        m_token.units = 0;
        m_token.startColumn = int(m_column);
        m_token.nextColumn = int(m_column);
        buildTexts();
        m_result.closing = std::move(m_token);
    }
    m_result.endColumn = int(m_column);
    if (m_noteSinceBar)
        ++m_result.barCount;
    return std::move(m_result);
}

void LineGrouper::readTupletRatio()
{
    ++m_pos;
    qint64 value = 0;
    bool any = false;
    while (m_pos < m_line.size()) {
        const int digit = tupletDigitValue(m_line.at(m_pos));
        if (digit < 0)
            break;
        value = std::min(value * 10 + digit, MaxWrittenRatio);
        any = true;
        ++m_pos;
    }
    // A ratio of 0 would make the tuplet's notes take no time at all.
    if (any && value > 0)
        m_writtenRatio = int(value);
}

void LineGrouper::readGroup(PartKind kind, QChar closer)
{
    // A group without its closer takes in the rest of the line.
    const qsizetype close = groupClose(m_pos, closer);
    const qsizetype end = std::min(close + 1, m_line.size());
    addPart(kind, m_line.mid(m_pos, end - m_pos), true);
    m_pos = end;
}

void LineGrouper::readChord()
{
    const qsizetype close = groupClose(m_pos, u'w');
    const bool closed = close < m_line.size();

    QString inner;
    QChar firstLetter;
    int chordUnits = 8;
    std::vector<ChordNote> notes;
    int high = 0;
    int low = 0;
    for (qsizetype k = m_pos + 1; k < close; ++k) {
        const QChar c = m_line.at(k);
        if (c == u'!' || c == u'#') {
            // A grace group inside a chord goes with the chord note that follows it.
            qsizetype g = m_line.indexOf(c == u'!' ? u'@' : u'$', k + 1);
            if (g < 0 || g > close)
                g = close;
            const qsizetype end = std::min(g + 1, close);
            inner += m_line.mid(k, end - k);
            k = end - 1;
            continue;
        }
        if (isDurationLetter(c)) {
            int units = 8;
            const int lowDots = JSXGDYFenJie(c, inner, units, 0);
            if (lowDots > 0)
                low = lowDots;
            if (firstLetter.isNull()) {
                firstLetter = durationLetterOf(c);
                chordUnits = units;
            }
            continue;
        }
        if (isDroppedChar(c))
            continue;
        if (c == u'8')
            high = 1;
        else if (c == u'9')
            high = 2;
        else if (c == u'*')
            low = 1;
        else if (c == u'(')
            low = 2;
        inner += c;
        if (isNoteChar(c)) {
            notes.push_back({c, high, low});
            high = 0;
            low = 0;
        }
    }

    // The chord's length comes from the first duration mark inside it; its letter is
    // put in front of "q" so the painters can draw the duration lines of the chord.
    // Without a mark inside, a mark written before the chord counts.
    const QString letters = firstLetter.isNull() ? m_kept : QString(firstLetter);
    const int markUnits = firstLetter.isNull() ? m_pendingUnits : chordUnits;
    if (!letters.isEmpty())
        addPart(PartKind::DurationLetters, letters, false);
    addPart(PartKind::Chord, u'q' + inner + (closed ? QStringLiteral("w") : QString()), false);
    m_token.chordNotes = std::move(notes);
    m_pos = closed ? close + 1 : close;
    finishToken(TokenKind::Chord, u'q', markUnits);
}

void LineGrouper::readBar(QChar c)
{
    addPart(PartKind::BarLine, QString(c), true);
    m_token.parts.back().closesBar = m_noteSinceBar;
    if (m_noteSinceBar)
        ++m_result.barCount;
    // The bar just closed gives a following whole-bar sign its length; a bar without
    // any duration (two bar characters in a row) gives 1 unit.
    m_wholeBarUnits = m_barUnits > 0 ? m_barUnits : 1;
    m_barUnits = 0;
    m_noteSinceBar = false;
    m_prefixFlag = true;
    ++m_pos;
}

void LineGrouper::readNote(QChar c)
{
    ++m_pos;
    if (c == HiddenPlaceholder) {
        // An invisible placeholder without duration lines: the letters go, their length stays.
        addPart(PartKind::Note, QStringLiteral("l"), false);
        finishToken(TokenKind::Placeholder, u'l', m_pendingUnits);
        return;
    }
    if (!m_kept.isEmpty())
        addPart(PartKind::DurationLetters, m_kept, false);
    addPart(PartKind::Note, QString(c), false);
    finishToken(kindOfNote(c), c, m_pendingUnits);
}

void LineGrouper::finishToken(TokenKind kind, QChar noteChar, int markUnits)
{
    m_token.kind = kind;
    m_token.noteChar = noteChar;
    m_token.markUnits = markUnits;
    m_token.units = markUnits;

    collectSuffix();
    applyDots();

    int snapColumns = 0;
    if (m_tupletOpen) {
        m_token.inTuplet = true;
        m_token.tupletNumber = m_tupletNumber;
        const TupletScale scale = tupletScale(m_tupletNumber, m_writtenRatio);
        if (!hasFixedLength(kind)) {
            m_token.factorNum = scale.num;
            m_token.factorDen = scale.den;
        }
        if (m_closerSeen) {
            // The note after the closer is the numbered line's last.
            m_token.endsTuplet = true;
            snapColumns = scale.snapColumns;
            m_tupletOpen = false;
            m_closerSeen = false;
            m_writtenRatio = 0;
        }
    }

    placeOnGrid(snapColumns);
    buildTexts();
    m_result.tokens.push_back(std::move(m_token));
    startNextToken();
}

void LineGrouper::collectSuffix()
{
    // Look ahead to the next note, bar character or line end for suffix characters.
    const qsizetype len = m_line.size();
    qsizetype lastEnd = -1;
    for (qsizetype j = m_pos; j < len; ++j) {
        const QChar c = m_line.at(j);
        if (isNoteChar(c) || isBarChar(c))
            break;
        if (c == u'#' || c == u'!') {
            // Grace groups are taken whole: "#" … "$" is a suffix, "!" … "@" belongs
            // to the next note unless a suffix character follows it.
            const qsizetype stop = std::min(groupClose(j, c == u'#' ? u'$' : u'@'), len - 1);
            if (c == u'#')
                lastEnd = stop;
            j = stop;
            continue;
        }
        if (isSuffixChar(c))
            lastEnd = j;
    }
    if (lastEnd < 0)
        return;

    for (qsizetype k = m_pos; k <= lastEnd; ++k) {
        const QChar c = m_line.at(k);
        if (c == u'#' || c == u'!') {
            const qsizetype stop = std::min(groupClose(k, c == u'#' ? u'$' : u'@'), lastEnd);
            addPart(c == u'#' ? PartKind::GraceAfter : PartKind::Passed, m_line.mid(k, stop - k + 1), true);
            k = stop;
        } else if (c == u';') {
            addPart(PartKind::Dot, QString(c), false);
        } else if (isSuffixChar(c)) {
            addPart(PartKind::SuffixGlyph, QString(c), true);
        } else if (inSet(c, CarriedOverSet)) {
            m_deferred += c;
        } else if (!isDroppedChar(c)) {
            addPart(PartKind::Passed, QString(c), true);
        }
    }
    m_pos = lastEnd + 1;
}

void LineGrouper::applyDots()
{
    const bool fixed = hasFixedLength(m_token.kind);
    qint64 step = m_token.markUnits;
    qint64 units = m_token.markUnits;
    auto& parts = m_token.parts;
    for (auto it = parts.begin(); it != parts.end();) {
        if (it->kind != PartKind::Dot) {
            ++it;
            continue;
        }
        if (fixed) {
            it->units = 0;
            ++it;
            continue;
        }
        // Each dot adds half of what the previous one added; a dot that would add
        // nothing is dropped.
        step = roundHalfEven(step, 2);
        if (step == 0) {
            it = parts.erase(it);
            continue;
        }
        it->units = int(step);
        units += step;
        ++it;
    }
    m_token.units = int(std::min(units, MaxUnits));
}

void LineGrouper::placeOnGrid(int snapColumns)
{
    const qint64 scaledTimesTen = qint64(m_token.units) * 10 * m_token.factorNum;
    const qint64 columns = std::min(scaledTimesTen / m_token.factorDen, MaxColumn);
    m_token.startColumn = int(m_column);
    m_token.columns = int(columns);
    m_column = std::min(m_column + columns, MaxColumn);
    if (snapColumns > 0 && m_column % snapColumns != 0)
        m_column = std::min((m_column / snapColumns + 1) * snapColumns, MaxColumn);
    m_token.nextColumn = int(m_column);
    if (hasFixedLength(m_token.kind))
        m_token.signColumnOffset = m_token.units * 5;

    const qint64 rounded = roundHalfEven(qint64(m_token.units) * m_token.factorNum, m_token.factorDen);
    m_barUnits = std::min(m_barUnits + rounded, MaxUnits);
    m_noteSinceBar = true;
    m_prefixFlag = false;
}

void LineGrouper::buildTexts()
{
    // Both texts are sized first and then filled in one pass: a line has a token
    // for every note, and every token has its two texts. "齐" only comes in with
    // bar characters (the line's own markers were dropped when it was read), so a
    // timed token without a bar character starts with it.
    qsizetype textSize = 0;
    qsizetype cellSize = 0;
    bool bar = false;
    for (const TokenPart& part : m_token.parts) {
        textSize += part.text.size();
        cellSize += part.text.size();
        if (part.kind == PartKind::BarLine) {
            bar = true;
            cellSize += part.closesBar ? 2 : 1;
        } else if (part.kind == PartKind::Chord) {
            cellSize += 1 + ChordParameterDigits; // "qY" and the digits in place of "q"
        }
    }
    const bool aligned = m_token.kind != TokenKind::Closing && !bar;
    if (aligned)
        ++cellSize;

    QString text = textSize > 0 ? QString(textSize, Qt::Uninitialized) : QString();
    QString cell = cellSize > 0 ? QString(cellSize, Qt::Uninitialized) : QString();
    QChar* t = text.data();
    QChar* const cellStart = cell.data();
    QChar* c = cellStart;
    if (aligned)
        *c++ = AlignMarker;
    for (const TokenPart& part : m_token.parts) {
        t = std::copy(part.text.cbegin(), part.text.cend(), t);
        switch (part.kind) {
        case PartKind::BarLine:
            c = std::copy(part.text.cbegin(), part.text.cend(), c);
            if (part.closesBar)
                *c++ = BarClosesMarker;
            *c++ = AlignMarker;
            break;
        case PartKind::Chord:
            *c++ = u'q';
            *c++ = u'Y';
            c = writeChordParameters(m_token.chordNotes, c);
            c = std::copy(part.text.cbegin() + std::min<qsizetype>(part.text.size(), 1), part.text.cend(), c);
            break;
        case PartKind::Note:
            if (hasFixedLength(m_token.kind))
                m_token.signCellIndex = c - cellStart;
            c = std::copy(part.text.cbegin(), part.text.cend(), c);
            break;
        default:
            c = std::copy(part.text.cbegin(), part.text.cend(), c);
        }
    }
    Q_ASSERT(c == cellStart + cellSize);
    m_token.text = std::move(text);
    m_token.cellText = std::move(cell);
}

void LineGrouper::startNextToken()
{
    m_token = Token();
    m_token.parts.reserve(TypicalParts);
    m_kept.clear();
    m_pendingUnits = 8;
    const QString deferred = m_deferred;
    m_deferred.clear();
    for (QChar c : deferred) {
        if (!isDroppedChar(c))
            addPart(PartKind::Mark, QString(c), m_prefixFlag);
    }
}

} // namespace

NotationLine groupLine(const QString& line)
{
    return LineGrouper(line).run();
}

} // namespace kantorel::notation
