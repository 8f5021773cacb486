#include "staff/StaffSlurs.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "staff/GroupString.h"
#include "staff/StaffGroups.h"

#include <algorithm>

namespace kantorel::staff {

namespace {

struct Extent {
    double above = 0; // how far notes rise above the line through the first and last
    double below = 0; // how far they fall below it
};

// A slur whose side no group has fixed yet follows its own notes: below when
// fewer of them lie above the middle line than on or below it.
bool slurGoesBelow(const SlurSides& s, const std::vector<SlurEntry>& entries)
{
    if (s.side != -1)
        return s.side == 1;
    if (s.groupHigh + s.groupLow > 0)
        return s.groupHigh < s.groupLow;
    int high = 0, low = 0;
    for (const SlurEntry& e : entries) {
        if (!e.isNote())
            continue;
        if (e.np > 6)
            ++high;
        else
            ++low;
    }
    return high < low;
}

void drawTupletNumber(const StaffPen& pen, const std::vector<SlurEntry>& e, const QString& label,
                      const ReferenceLine& line, const Extent& extent, const SlurSides& sides)
{
    const double S = pen.metrics.S, A = pen.metrics.A;
    const SlurEntry& first = e.front();
    const SlurEntry& last = e.back();
    const double u = first.x + (last.x - first.x) / 2;
    const double size = pen.metrics.size / 2;
    const double w = pen.measurer.widthIn(TupletNumberFace, size, false, true, label);
    const double h = pen.measurer.heightIn(TupletNumberFace, size, false, true);
    // The number goes to the beam side: below when the group's stems go down.
    const bool below = sides.groupLow < sides.groupHigh;
    const double centreX = below ? u : u + A;
    const double centreY = below ? line.at(u) + extent.below + 5.5 * S + 3 * pen.tppy + h / 2
                                 : line.at(u) - 3 * pen.tppy - extent.above - h / 2;

    Primitives& p = pen.primitives;
    const int savedStyle = p.textStyle;
    p.textStyle = 2;
    p.text(label, centreX - w / 2, centreY - h / 2, 1, 1, TupletNumberFace, size, pen.colour);
    p.textStyle = savedStyle;

    // A tuplet that starts or ends with a rest has no beam to show its span.
    if (first.isNote() && last.isNote())
        return;
    const double shift = below ? 0 : A;
    const double hookEnd = below ? centreY - 100 : centreY + 100;
    const double left = first.x + shift, right = last.x + shift;
    pen.line(left, hookEnd, left, centreY);
    pen.line(right, hookEnd, right, centreY);
    pen.line(left, centreY, centreX - w / 2, centreY);
    pen.line(centreX + w / 2, centreY, right, centreY);
}

void drawSlur(const StaffPen& pen, const std::vector<SlurEntry>& e, const ReferenceLine& line, const Extent& extent,
              bool below)
{
    const double S = pen.metrics.S, A = pen.metrics.A;
    const SlurEntry& first = e.front();
    const SlurEntry& last = e.back();
    const double u = first.x + (last.x - first.x) / 2;
    // The middle point bends the curve as the slur primitive does for every slur.
    Primitives& p = pen.primitives;
    if (below)
        p.curve({first.x + A / 2, first.y + 3.8 * S}, {u, first.y + 300 + 3.8 * S + extent.above},
                {last.x + A / 2, line.at(last.x) + 3.8 * S}, 0);
    else
        p.curve({first.x + A / 2, first.y + 2.8 * S}, {u, first.y - 300 + 2.8 * S},
                {last.x + A / 2, line.at(last.x) + 2.8 * S}, 0);
}

} // namespace

void ProcWXLyxStr(const StaffPen& pen, const QString& slurString, const SlurSides& sides)
{
    const std::vector<SlurEntry> e = readSlurString(slurString);
    if (e.size() < 2)
        return;
    const ReferenceLine line = referenceLine(e.front().x, e.front().y, e.back().x, e.back().y);
    Extent extent;
    QString label;
    for (const SlurEntry& n : e) {
        extent.above = std::max(extent.above, line.at(n.x) - n.y);
        extent.below = std::max(extent.below, n.y - line.at(n.x));
        if (!n.label.isEmpty())
            label = n.label;
    }
    if (label.isEmpty()) {
        drawSlur(pen, e, line, extent, slurGoesBelow(sides, e));
        return;
    }
    // "e": numbered lines are shown without their numbers.
    if (sides.drawingSwitch == 2)
        return;
    drawTupletNumber(pen, e, label, line, extent, sides);
}

} // namespace kantorel::staff
