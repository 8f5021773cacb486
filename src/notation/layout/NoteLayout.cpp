#include "notation/layout/NoteLayout.h"

#include "notation/fonts/FontMetrics.h"
#include "notation/layout/LayoutFitting.h"
#include "notation/layout/LayoutMeasure.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/TextMeasurer.h"
#include "store/PropertyString.h"
#include "staff/StaffHeading.h"
#include "staff/StaffSpacing.h"

#include <algorithm>
#include <cmath>

namespace kantorel::notation {

double noteWidthFactor(const NoteWidthTable& table, double units)
{
    if (units == 8)
        return table[0];
    if (units == 4)
        return table[1];
    if (units == 2)
        return table[2];
    return table[3];
}

int Beat2NoteWidth(const NoteWidthTable& table, double units)
{
    return int(std::lround(noteWidthFactor(table, units)));
}

double NoteLayout::x(int column) const
{
    if (columnX.empty())
        return lineStartX;
    return columnX[size_t(std::clamp(column, 0, int(columnX.size()) - 1))];
}

double NoteLayout::widthOf(int column) const
{
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)].width : 0;
}

const ColumnValues& NoteLayout::at(int column) const
{
    static const ColumnValues none;
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)] : none;
}

namespace {

// The extra room between a bar line and the note after it on a staff line, in
// staff spaces (S = H × 0.24 of the line's size).
constexpr double StaffBarGapSpaces = 0.9;

// A dash cell within the bar of the note before it: on a staff it lengthens
// that note and draws nothing.
bool continuesNote(const Token& t)
{
    if (t.noteChar != u':')
        return false;
    for (const TokenPart& part : t.parts) {
        if (part.kind == PartKind::BarLine)
            return false;
    }
    return true;
}

// The most columns a record can need: the last drawn column, a line end after it.
constexpr int ColumnCapacity = LastLayoutColumn + 1 + LineEndColumns;

// What a line's closing cell asks of the columns it will stand in, applied once
// the record's length is known.
struct PendingClosing {
    int line = 0;
    QString text;
    double width = 0;
    std::vector<std::pair<double, double>> bars; // (text width before it, bar width) per bar character
};

// Empties a layout for the next record but keeps the memory of its columns and of
// its lines' cells and places.
void clearKeepingMemory(NoteLayout& layout, std::vector<ColumnValues>& columns)
{
    columns = std::move(layout.columns);
    columns.clear();
    std::vector<double> columnX = std::move(layout.columnX);
    columnX.clear();
    std::vector<LineLayout> lines = std::move(layout.lines);
    for (LineLayout& line : lines) {
        std::vector<LayoutCell> cells = std::move(line.cells);
        cells.clear();
        std::vector<TokenPlace> places = std::move(line.places);
        places.clear();
        line = LineLayout();
        line.cells = std::move(cells);
        line.places = std::move(places);
    }
    layout = NoteLayout();
    layout.columnX = std::move(columnX);
    layout.lines = std::move(lines);
}

class LayoutPass {
public:
    LayoutPass(const LayoutInput& in, const TextMeasurer& m, NoteLayout& out, std::vector<NotationLine>* grouped)
        : m_in(in), m_m(m), m_out(out), m_grouped(grouped), m_props(in.properties)
    {
        clearKeepingMemory(m_out, m_cols);
    }

    void run();

private:
    void setUpLine(LineLayout& line, int index);
    void layOutLine(LineLayout& line, int index, const std::vector<double>& lyricWidths);
    double prefixPart(const TokenPart& part, int column, double h, PendingClosing* closing);
    void closeBar();
    void spread(int first, double units, double width);
    void place(LineLayout& line, int column, const QString& text, int token);
    void finishClosings();
    void placeTokens();
    double headingRoom() const;
    double staffBarGap(const LineLayout& line) const;
    void staffSpreadWeights();
    staff::StaffMetrics staffMetricsOf(const LineLayout& line) const;

    // The column table grows as columns are reached (a column not reached reads as
    // all zero): most records use a small part of the capacity.
    ColumnValues& grown(int c)
    {
        if (size_t(c) >= m_cols.size())
            m_cols.resize(size_t(c) + 1);
        return m_cols[size_t(c)];
    }
    ColumnValues* col(int c) { return c >= 0 && c < ColumnCapacity ? &grown(c) : nullptr; }

    const LayoutInput& m_in;
    const TextMeasurer& m_m;
    NoteLayout& m_out;
    std::vector<NotationLine>* m_grouped;
    PropertyString m_props;
    std::vector<ColumnValues> m_cols;
    std::vector<PendingClosing> m_closings;
    int m_trueLength = 1;

    // Running values of the line being laid out.
    double m_size = 16;
    double m_unit = 0;
    double m_barUnits = 0;
    double m_barWidthSum = 0;
    double m_wholeBarWidth = 0;
};

void LayoutPass::setUpLine(LineLayout& line, int index)
{
    const QString sizeEntry = PropertyString::listItem(m_props.field(PropertyString::LineFontSizes), index);
    bool ok = false;
    const double entry = sizeEntry.trimmed().toDouble(&ok);
    // Entries are the user's text: "nan" reads as a number, and is no size or gap.
    line.size = ok && !std::isnan(entry) ? entry : m_in.fontSize;
    line.wholeSize = wholeFontSize(line.size);
    line.textHeight = m_m.height(measureSize(line.wholeSize));
    const QString gapEntry = PropertyString::listItem(m_props.field(PropertyString::LineSpacing), index);
    const double gap = gapEntry.trimmed().toDouble();
    line.gap = (std::isnan(gap) ? 0 : std::clamp(gap, -100000.0, 100000.0)) * m_in.twipsPerPixelY;
    line.title = PropertyString::listItem(m_props.field(PropertyString::LineTitles), index);
    line.breakBarLines = PropertyString::listItem(m_props.field(PropertyString::BreakBarLines), index) == u"1";
    line.staff = m_props.isStaffLine(index);
    line.clef = m_props.lineClef(index);
}

void LayoutPass::run()
{
    QStringList texts;
    if (!m_grouped)
        texts = splitNoteLines(m_in.text);
    const qsizetype textLines = m_grouped ? qsizetype(m_grouped->size()) : texts.size();
    const int lineCount = int(std::min<qsizetype>(textLines, MaxLayoutLines));
    m_out.linesDropped = textLines > MaxLayoutLines;
    const bool multiLine = textLines > 1;

    // A system of several lines leaves room at its left for the bracket, unless its
    // kind says the lines stand without one.
    m_out.lineStartX = m_in.x + (multiLine && !m_in.kind.startsWith(u"JL") ? SystemBracketRoom : 0);
    m_out.rightEdge = m_in.w;
    m_out.recordY = m_in.y;

    m_out.lines.resize(size_t(lineCount));
    double top = 0;
    double bandTop = m_in.y;
    for (int i = 0; i < lineCount; ++i) {
        LineLayout& line = m_out.lines[size_t(i)];
        setUpLine(line, i);
        if (i == 0)
            top = m_in.y + 0.3 * line.textHeight;
        line.top = top;
        const double bandBottom = top + line.textHeight + line.gap;
        std::vector<double> lyrics;
        if (m_in.layer == 1 && m_in.lyricWidths)
            lyrics = m_in.lyricWidths(i, bandTop, bandBottom);
        bandTop = bandBottom;
        top = bandBottom;

        line.grouped = m_grouped ? std::move((*m_grouped)[size_t(i)]) : groupLine(texts[i]);
        layOutLine(line, i, lyrics);
        if (line.barCount > m_out.maxBarCount) {
            m_out.maxBarCount = line.barCount;
            m_out.maxBarLine = i;
        }
    }

    if (m_in.staffInKey)
        m_out.leadRoom = headingRoom();
    finishClosings();
    m_cols.resize(size_t(m_out.recordLength) + 1);
    m_out.columns = std::move(m_cols);
    staffSpreadWeights();
    fitColumns(m_out, m_in, m_m);
    placeTokens();

    m_out.bottom = lineCount <= 1 ? m_in.y + (m_out.lines.empty() ? m_m.height(measureSize(wholeFontSize(m_in.fontSize)))
                                                                  : m_out.lines[0].textHeight)
                                  : top;
}

void LayoutPass::staffSpreadWeights()
{
    // Only a record of staves alone: numbered lines keep strictly proportional
    // time, and staves sharing their columns with them follow.
    m_out.spreadWeights.clear();
    if (m_out.lines.empty())
        return;
    for (const LineLayout& line : m_out.lines) {
        if (!line.staff)
            return;
    }
    // A note and the dash cells after it are one note on a staff: the columns it
    // covers get the share its whole length asks for. The shortest note over a
    // column decides.
    std::vector<double> weights(size_t(m_out.recordLength), 0.0);
    for (const LineLayout& line : m_out.lines) {
        const auto& tokens = line.grouped.tokens;
        for (size_t k = 0; k < tokens.size();) {
            const int start = tokens[k].startColumn;
            double units = tokens[k].scaledUnits();
            size_t next = k + 1;
            while (next < tokens.size() && continuesNote(tokens[next])) {
                units += tokens[next].scaledUnits();
                ++next;
            }
            const int end = next < tokens.size() ? tokens[next].startColumn : tokens[next - 1].nextColumn;
            const double rate = staff::spacingShare(units) / std::max(1.0, double(end - start));
            for (int j = std::max(start, 0); j < std::min(end, m_out.recordLength); ++j)
                weights[size_t(j)] = std::max(weights[size_t(j)], rate);
            k = next;
        }
    }
    m_out.spreadWeights = std::move(weights);
}

staff::StaffMetrics LayoutPass::staffMetricsOf(const LineLayout& line) const
{
    return staff::staffMetrics(line.wholeSize, measureSize(line.wholeSize), m_in.twipsPerPixelX, m_in.twipsPerPixelY);
}

double LayoutPass::staffBarGap(const LineLayout& line) const
{
    return StaffBarGapSpaces * fontH(line.wholeSize) * m_in.twipsPerPixelY * 0.24;
}

double LayoutPass::headingRoom() const
{
    staff::StaffHeading heading;
    heading.key = staff::keyOfText(m_in.keyText);
    if (m_in.firstSystem)
        heading.metre = staff::Metre{m_in.metreBeats, m_in.metreUnit};
    double room = 0;
    for (const LineLayout& line : m_out.lines) {
        if (!line.staff || !hasFontMetrics(line.wholeSize))
            continue;
        const staff::StaffMetrics sm = staff::staffMetrics(line.wholeSize, measureSize(line.wholeSize),
                                                           m_in.twipsPerPixelX, m_in.twipsPerPixelY);
        room = std::max(room, staff::headingPlaces(m_m, sm, heading).end);
    }
    return room;
}

void LayoutPass::closeBar()
{
    // The bar just closed gives a following whole-bar sign its width; a bar without
    // any duration leaves the width as it was.
    if (m_barUnits > 0)
        m_wholeBarWidth = m_barWidthSum;
    m_barUnits = 0;
    m_barWidthSum = 0;
}

double LayoutPass::prefixPart(const TokenPart& part, int column, double h, PendingClosing* closing)
{
    switch (part.kind) {
    case PartKind::Space:
    case PartKind::Accidental:
    case PartKind::Spacer:
        return h + m_m.width(part.text, m_size);
    case PartKind::Mark:
        return part.takesRoom ? h + m_m.width(part.text, m_size) : h;
    case PartKind::GraceBefore:
    case PartKind::GraceAfter:
        return h + graceGroupWidth(part.text, m_size, m_m);
    case PartKind::BarLine: {
        const double barWidth = GetBarWidth(part.text.at(0)) * m_in.twipsPerPixelX;
        if (closing) {
            closing->bars.emplace_back(h, barWidth);
        } else if (ColumnValues* v = col(column)) {
            v->preBarWidth = std::max(v->preBarWidth, h);
            v->barWidth = std::max(v->barWidth, barWidth);
        }
        closeBar();
        return h + barWidth;
    }
    default:
        return h;
    }
}

void LayoutPass::spread(int first, double units, double width)
{
    const double span = units * 10;
    if (!(span >= 0.5))
        return;
    const qint64 count = std::llround(span);
    const qint64 last = std::min<qint64>(qint64(first) + count - 1, ColumnCapacity - 1);
    if (last >= first)
        grown(int(last));
    for (qint64 j = first; j <= last; ++j) {
        ColumnValues& v = m_cols[size_t(j)];
        v.width = std::max(v.width, width / span);
    }
}

void LayoutPass::place(LineLayout& line, int column, const QString& text, int token)
{
    if (column > LastLayoutColumn) {
        m_out.columnsCut = true;
        return;
    }
    line.cells.push_back({column, text, token});
}

void LayoutPass::layOutLine(LineLayout& line, int index, const std::vector<double>& lyricWidths)
{
    m_size = measureSize(line.wholeSize);
    m_unit = fontW(line.wholeSize) * m_in.twipsPerPixelX;
    m_barUnits = 0;
    m_barWidthSum = 0;
    m_wholeBarWidth = 8 * m_m.width(QString(MultiBarRestSign), m_size);
    const double one = m_m.width(QStringLiteral("1"), m_size);

    const auto& tokens = line.grouped.tokens;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        const int c = t.startColumn;
        ColumnValues* here = col(c);
        double h = 0;
        double advance = 0;
        bool beforeNote = true;
        bool afterBar = false;
        bool accidental = false;
        int dots = 0;
        bool staffNote = false;
        for (const TokenPart& part : t.parts) {
            if (part.kind == PartKind::Note || part.kind == PartKind::Chord) {
                // On a staff a head right after a bar line would read as a second
                // bar line (a stem down stands at the head's left edge): it keeps
                // the gap a staff gives a note after its bar line.
                if (afterBar && line.staff)
                    h += staffBarGap(line);
                // An accidental on a staff stands left of its head with room of
                // its own: the column's lead-in widens for it.
                if (accidental && line.staff && hasFontMetrics(line.wholeSize))
                    h = std::max(h, staff::accidentalRoom(staffMetricsOf(line)));
                staffNote = line.staff && part.kind == PartKind::Note && part.text != u":";
                if (here) {
                    here->noteWidth = std::max(here->noteWidth, m_unit);
                    here->leadIn = std::max(here->leadIn, double(std::lround(h)));
                }
                advance = noteWidthFactor(m_in.noteWidths, t.markUnits) * m_unit;
                beforeNote = false;
                continue;
            }
            if (beforeNote) {
                h = prefixPart(part, c, h, nullptr);
                if (part.kind == PartKind::BarLine)
                    afterBar = true;
                if (part.kind == PartKind::Accidental)
                    accidental = true;
                continue;
            }
            switch (part.kind) {
            case PartKind::Dot:
                advance += 0.7 * noteWidthFactor(m_in.noteWidths, part.units) * m_unit;
                ++dots;
                break;
            case PartKind::GraceAfter:
                h += graceGroupWidth(part.text, m_size, m_m);
                break;
            case PartKind::Passed:
                h += part.text.startsWith(u'!') ? graceGroupWidth(part.text, m_size, m_m)
                                                : m_m.width(part.text, m_size);
                break;
            case PartKind::SuffixGlyph:
                h += m_m.width(part.text, m_size);
                break;
            default:
                break;
            }
        }

        const double units = t.scaledUnits();
        advance = advance * t.factorNum / t.factorDen;
        advance = std::max(advance, m_unit);
        // A head on a staff and its dots keep clear of what follows.
        if (staffNote && hasFontMetrics(line.wholeSize))
            advance = std::max(advance, staff::noteRoom(staffMetricsOf(line), one, m_m.width(QStringLiteral(";"), m_size),
                                                        dots, m_in.twipsPerPixelX));
        h += advance;

        if (t.signCellIndex >= 0) {
            // "┌" and "ν" are as wide as the bar before them.
            h = h - one + m_wholeBarWidth;
            place(line, c, t.cellBeforeSign(), int(k));
            place(line, c + t.signColumnOffset, t.cellFromSign(), int(k));
        } else {
            place(line, c, t.cellText, int(k));
        }

        if (k < lyricWidths.size() && lyricWidths[k] > advance)
            h += lyricWidths[k] - advance;
        h -= here ? here->leadIn : 0;
        h = std::max(h, m_unit);
        spread(c, units, h);

        m_trueLength = std::max(m_trueLength, t.nextColumn);
        m_barUnits += double(roundHalfEven(qint64(t.units) * t.factorNum, t.factorDen));
        m_barWidthSum += h;
    }

    if (line.grouped.closing) {
        PendingClosing pending;
        pending.line = index;
        pending.text = line.grouped.closing->cellText;
        double h = 0;
        for (const TokenPart& part : line.grouped.closing->parts)
            h = prefixPart(part, 0, h, &pending);
        pending.width = h;
        m_closings.push_back(std::move(pending));
    }

    const qint64 end = qint64(line.grouped.roundedEnd()) + LineEndColumns;
    m_trueLength = int(std::min<qint64>(std::max<qint64>(m_trueLength, end), 1'000'000'000));
    line.barCount = line.grouped.barCount;
}

void LayoutPass::finishClosings()
{
    // Every line's closing cell stands in the record's last column group, so that
    // the closing bar lines of a system stand one above the other at its right end.
    const int closing = m_trueLength - LineEndColumns;
    if (closing > LastLayoutColumn) {
        m_out.columnsCut = true;
        m_out.recordLength = LastLayoutColumn + 1;
        m_out.closingColumn = m_out.recordLength;
        return;
    }
    m_out.recordLength = m_trueLength;
    m_out.closingColumn = closing;
    for (const PendingClosing& p : m_closings) {
        ColumnValues& v = grown(closing);
        for (const auto& [before, bar] : p.bars) {
            v.preBarWidth = std::max(v.preBarWidth, before);
            v.barWidth = std::max(v.barWidth, bar);
        }
        spread(closing, LineEndColumns / 10.0, p.width);
        m_out.lines[size_t(p.line)].cells.push_back({closing, p.text, -1});
    }
}

void LayoutPass::placeTokens()
{
    for (LineLayout& line : m_out.lines) {
        std::stable_sort(line.cells.begin(), line.cells.end(),
                         [](const LayoutCell& a, const LayoutCell& b) { return a.column < b.column; });
        const double one = m_m.width(QStringLiteral("1"), measureSize(line.wholeSize));
        line.places.clear();
        line.places.reserve(line.grouped.tokens.size());
        for (const Token& t : line.grouped.tokens) {
            TokenPlace p;
            p.startColumn = t.startColumn;
            p.nextColumn = t.nextColumn;
            p.x = m_out.x(t.startColumn);
            const ColumnValues& v = m_out.at(t.startColumn);
            p.noteX = p.x + v.leadIn + (v.noteWidth - one) / 2;
            p.endX = m_out.x(t.nextColumn);
            line.places.push_back(p);
        }
    }
}

} // namespace

NoteLayout layoutNoteRecord(const LayoutInput& input, const TextMeasurer& measurer)
{
    NoteLayout out;
    LayoutPass(input, measurer, out, nullptr).run();
    return out;
}

void layoutNoteRecord(const LayoutInput& input, const TextMeasurer& measurer, NoteLayout& out,
                      std::vector<NotationLine>* grouped)
{
    LayoutPass(input, measurer, out, grouped).run();
}

} // namespace kantorel::notation
