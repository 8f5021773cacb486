/*
 * Computes where the play cursor stands across a note record. The line start leaves room for the
 * system bracket, and the even layout splits the span from there to `w` into equal slot steps.
 */
#include "playback/PlayCursor.h"

#include "store/Record.h"

#include <algorithm>

namespace kantorel::playback {

double lineStartX(const Record& record)
{
    const bool severalLines = record.datap.contains(QLatin1Char('\n')) || record.datap.contains(QLatin1Char('\r'));
    if (severalLines && !record.bak.startsWith(QLatin1String("JL")))
        return record.x + 130.0;
    return record.x;
}

// The text is grouped once here, so the virtual overload gets lines it may move from.
std::vector<double> PlayCursorLayout::slotPositions(const Record& record, int length) const
{
    std::vector<notation::NotationLine> grouped = notation::groupRecord(record.datap);
    std::vector<double> xs;
    slotPositions(record, length, grouped, xs);
    return xs;
}

void EvenCursorLayout::slotPositions(const Record& record, int length, std::vector<notation::NotationLine>& grouped,
                                     std::vector<double>& xs) const
{
    Q_UNUSED(grouped);
    const int n = std::max(length, 0);
    xs.resize(size_t(n) + 1);
    const double start = lineStartX(record);
    const double width = std::max(0.0, double(record.w) - start);
    // Example: start 1000, w 2000 and length 4 give 1000, 1250, 1500, 1750 and 2000; a length of 0
    // or less gives the single value start.
    for (int s = 0; s <= n; ++s)
        xs[size_t(s)] = n > 0 ? start + width * s / n : start;
}

} // namespace kantorel::playback
