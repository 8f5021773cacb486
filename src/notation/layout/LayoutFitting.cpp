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

void fitEqualBars(NoteLayout& layout, std::vector<double>& widths, double available, const TextMeasurer& m)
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
            for (int j = start; j < end; ++j)
                widths[size_t(j)] = std::max(0.0, natural(layout.columns[size_t(j)]) + extra);
        } else {
            for (int j = start; j < end; ++j)
                widths[size_t(j)] = natural(layout.columns[size_t(j)]);
        }
        start = end;
    }
}

} // namespace

void fitColumns(NoteLayout& layout, const LayoutInput& input, const TextMeasurer& measurer)
{
    const int length = layout.recordLength;
    const double available = layout.rightEdge - layout.notesStartX();
    std::vector<double> widths(layout.columns.size(), 0.0);
    for (size_t j = 0; j < widths.size(); ++j) {
        layout.columns[j].measured = layout.columns[j].width;
        widths[j] = layout.columns[j].measured;
    }

    const bool equalBars = input.allBarsEqual || PropertyString(input.properties).equalBars();
    if (equalBars && layout.maxBarCount > 0 && !layout.lines.empty()) {
        fitEqualBars(layout, widths, available, measurer);
    } else if (length > LineEndColumns) {
        double nat = 0;
        for (int j = 0; j < length; ++j)
            nat += natural(layout.columns[size_t(j)]);
        // The closing cells land on the right edge; a record cut at the column limit
        // fits all its drawn columns instead.
        const int fitColumns = layout.columnsCut ? length : length - LineEndColumns;
        const double extra = (available - nat) / fitColumns;
        for (int j = 0; j < length; ++j)
            widths[size_t(j)] = std::max(0.0, natural(layout.columns[size_t(j)]) + extra);
    }

    layout.columnX.assign(size_t(length) + 1, layout.notesStartX());
    for (int j = 0; j < length; ++j) {
        layout.columns[size_t(j)].width = widths[size_t(j)];
        layout.columnX[size_t(j) + 1] = layout.columnX[size_t(j)] + widths[size_t(j)];
    }
}

} // namespace kantorel::notation
