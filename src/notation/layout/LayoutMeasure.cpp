/*
 * Holds small measuring helpers shared by the layout and the painters; a grace group's width is
 * the sum of its characters' widths at two thirds of the size.
 */
#include "notation/layout/LayoutMeasure.h"

#include "notation/code/NotationCode.h"
#include "notation/draw/TextMeasurer.h"

#include <algorithm>

namespace kantorel::notation {

// Large sizes are capped too: a size of 5000 measures at 1000.
double measureSize(int wholeSize) { return std::clamp(wholeSize, 1, 1000); }

double graceGroupWidth(const QString& group, double size, const TextMeasurer& m)
{
    const double small = size * 2.0 / 3.0;
    bool hasNote = false;
    // This first pass decides for the whole group, so a note anywhere in it drops every listed
    // sign, even one before the note.
    for (QChar c : group)
        hasNote = hasNote || isNoteChar(c);
    static constexpr QStringView Unmeasured = u"AS\u03A4\u03A0";
    double width = 0;
    for (QChar c : group) {
        if (hasNote && Unmeasured.contains(c))
            continue;
        width += m.width(QString(c), small);
    }
    // Only one "@" width is taken off, however many the group holds.
    if (group.startsWith(u'!') && group.contains(u'@'))
        width -= m.width(QStringLiteral("@"), small);
    return width;
}

bool isLayoutMarker(QChar c) { return inSet(c, ReservedMarkers); }

} // namespace kantorel::notation
