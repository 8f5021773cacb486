#include "notation/layout/LayoutFitting.h"

#include "notation/layout/LayoutMeasure.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/TextMeasurer.h"
#include "store/PropertyString.h"

#include <algorithm>

namespace kantorel::notation {

namespace {

double natural(const ColumnValues& v) { return v.measured + v.leadIn; }

// The widest closing bar character (the one before "线" in a closing cell): the
// room the equal bars leave at the right edge.
double closingBarWidth(const NoteLayout& layout, const TextMeasurer& m)
{
    double widest = 0;
    for (const LineLayout& line : layout.lines) {
        for (const LayoutCell& cell : line.cells) {
            if (cell.column != layout.closingColumn)
                continue;
            const qsizetype at = cell.text.indexOf(BarClosesMarker);
            if (at > 0)
                widest = std::max(widest, m.width(QString(cell.text.at(at - 1)), measureSize(line.wholeSize)));
        }
    }
    return widest;
}

bool closingCellClosesBar(const LineLayout& line, int closingColumn)
{
    for (const LayoutCell& cell : line.cells) {
        if (cell.column == closingColumn && cell.token < 0 && cell.text.contains(BarClosesMarker))
            return true;
    }
    return false;
}

// Sets the width of every column before the record's end from the natural widths.
void fitEqualBars(NoteLayout& layout, double available, const TextMeasurer& m)
{
    const int length = layout.recordLength;
    const double target = (available - closingBarWidth(layout, m)) / layout.maxBarCount;
    const LineLayout& line = layout.lines[size_t(layout.maxBarLine)];

    std::vector<int> ends;
    for (const LayoutCell& cell : line.cells) {
        if (cell.column > 0 && cell.column < length && cell.text.contains(BarClosesMarker)
            && (ends.empty() || ends.back() != cell.column))
            ends.push_back(cell.column);
    }
    ends.push_back(length);
    const bool closingBar = closingCellClosesBar(line, layout.closingColumn);

    int start = 0;
    for (int end : ends) {
        const int n = end - start;
        // The columns after a closing bar line are the line end, not a bar.
        const bool lineEnd = end == length && start == layout.closingColumn && closingBar;
        if (n >= 2 && !lineEnd) {
            double nat = 0;
            for (int j = start; j < end; ++j)
                nat += natural(layout.columns[size_t(j)]);
            // Spread over all n columns, so that every bar comes out at the target.
            const double extra = (target - nat) / n;
            for (int j = start; j < end; ++j) {
                ColumnValues& v = layout.columns[size_t(j)];
                v.width = std::max(0.0, natural(v) + extra);
            }
        } else {
            for (int j = start; j < end; ++j) {
                ColumnValues& v = layout.columns[size_t(j)];
                v.width = natural(v);
            }
        }
        start = end;
    }
}

// Keeps every column's measured width and returns the natural width of the
// columns before `end`.
double keepMeasured(std::vector<ColumnValues>& columns, int end)
{
    double nat = 0;
    for (size_t j = 0; j < columns.size(); ++j) {
        ColumnValues& v = columns[j];
        v.measured = v.width;
        if (j < size_t(std::max(end, 0)))
            nat += natural(v);
    }
    return nat;
}

// The x of every column up to the record's end; with `spread`, each column's
// width is first its natural width plus `extra` — or, with spread weights, plus
// its weight's part of `extra` × `fitted` over the first `fitted` columns.
void placeColumns(NoteLayout& layout, bool spread, double extra, int fitted)
{
    const int length = layout.recordLength;
    const std::vector<double>& weights = layout.spreadWeights;
    const bool weighted = spread && int(weights.size()) >= std::min(fitted, length) && fitted > 0;
    double weightSum = 0;
    if (weighted) {
        for (int j = 0; j < std::min(fitted, length); ++j)
            weightSum += weights[size_t(j)];
    }
    layout.columnX.resize(size_t(length) + 1);
    double x = layout.notesStartX();
    layout.columnX[0] = x;
    for (int j = 0; j < length; ++j) {
        ColumnValues& v = layout.columns[size_t(j)];
        if (spread) {
            double e = extra;
            if (weighted && weightSum > 0 && j < fitted)
                e = extra * fitted * weights[size_t(j)] / weightSum;
            v.width = std::max(0.0, natural(v) + e);
        }
        x += v.width;
        layout.columnX[size_t(j) + 1] = x;
    }
}

} // namespace

void fitColumns(NoteLayout& layout, const LayoutInput& input, const TextMeasurer& measurer)
{
    const int length = layout.recordLength;
    const double available = layout.rightEdge - layout.notesStartX();
    // The widths are fitted in place: the measured widths stay in `measured`, and
    // fitting reads only those (and the lead-ins). Columns the fitting leaves alone
    // keep their measured width. A record has a column for every time slot, so the
    // passes over them are few. The property string is read first: with no call
    // between the sum and its use, the sum stays in a register through the loop.
    const bool equalBars = input.allBarsEqual || PropertyString(input.properties).equalBars();
    const double nat = keepMeasured(layout.columns, length);
    bool spread = false;
    double extra = 0;
    int fitted = 0;
    if (equalBars && layout.maxBarCount > 0 && !layout.lines.empty()) {
        fitEqualBars(layout, available, measurer);
    } else if (length > LineEndColumns) {
        // The closing cells land on the right edge; a record cut at the column limit
        // fits all its drawn columns instead.
        fitted = layout.columnsCut ? length : length - LineEndColumns;
        extra = (available - nat) / fitted;
        spread = true;
    }
    placeColumns(layout, spread, extra, fitted);
}

} // namespace kantorel::notation
