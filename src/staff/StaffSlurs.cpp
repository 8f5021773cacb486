#include "staff/StaffSlurs.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "staff/GroupString.h"
#include "staff/StaffGroups.h"
#include "notation/fonts/FontMetrics.h"

#include <QPointF>

#include <algorithm>

namespace kantorel::staff {

namespace {

struct Extent {
    double above = 0; // how far notes rise above the line through the first and last
    double below = 0; // how far they fall below it
};

// A slur follows the stems of its notes: under the heads when they all go up,
// over them when any goes down. Without stems counted, the first group after
// the slur opened decides; failing that, its own notes do: below when fewer of
// them lie above the middle line than on or below it.
bool slurGoesBelow(const SlurSides& s, const std::vector<SlurEntry>& entries)
{
    if (s.stemsUp + s.stemsDown > 0)
        return s.stemsDown == 0;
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

void drawSlur(const StaffPen& pen, const std::vector<SlurEntry>& e, const SlurSides& sides, bool below)
{
    const double S = pen.metrics.S, A = pen.metrics.A;
    const double offX = notation::staffGlyphOffsetX(pen.metrics.fs);
    const double offY = notation::staffGlyphOffsetY(pen.metrics.fs);
    // Heads are A wide and one space high, centred 3.5 S below their glyph's y.
    const auto headX = [&](const SlurEntry& n) { return n.x + offX + A / 2; };
    const auto headY = [&](const SlurEntry& n) { return n.y + offY + 3.5 * S; };
    const double clear = 0.5 * S + 0.35 * S; // half a head and the gap
    // Over notes whose stems go up as well as down, a note low enough to have
    // its stem up (the single-note rule) keeps the arch above its stem.
    const bool mixed = sides.stemsUp > 0 && sides.stemsDown > 0;
    const auto stemUp = [&](const SlurEntry& n) { return mixed ? n.np <= 6 : sides.stemsDown == 0; };
    const double stemTop = 3.5 * S; // the glyphs' stems reach 3.5 S from the head's centre

    const SlurEntry& first = e.front();
    const SlurEntry& last = e.back();
    const double sign = below ? 1 : -1;
    QPointF start(headX(first), headY(first) + sign * clear);
    QPointF end(headX(last), headY(last) + sign * clear);
    // A slur over a first note with its stem up starts beside the stem's tip.
    if (!below && first.isNote() && stemUp(first))
        start = QPointF(first.x + offX + 1.1 * A + 0.35 * S, headY(first) - stemTop);

    // The arch: half-way between the ends and bowed out, never nearer to a
    // head (or an upward stem) between them than the gap.
    const double span = std::abs(end.x() - start.x());
    const double bow = std::clamp(0.15 * span, 0.6 * S, 300.0);
    double middle = (start.y() + end.y()) / 2 + sign * bow;
    for (size_t i = 1; i + 1 < e.size(); ++i) {
        if (!e[i].isNote())
            continue;
        if (below) {
            middle = std::max(middle, headY(e[i]) + clear + 0.3 * S);
        } else {
            const double top = stemUp(e[i]) ? headY(e[i]) - stemTop - 0.35 * S : headY(e[i]) - clear;
            middle = std::min(middle, top - 0.3 * S);
        }
    }
    pen.primitives.curve(start, {(start.x() + end.x()) / 2, middle}, end, 0);
}

} // namespace

void countSlurStems(const QString& group, const QString& slurString, int& stemsUp, int& stemsDown)
{
    const std::vector<StaffEntry> entries = readGroupString(group);
    const std::vector<SlurEntry> slur = readSlurString(slurString);
    int under = 0;
    for (const StaffEntry& g : entries) {
        if (!g.isNote())
            continue;
        for (const SlurEntry& n : slur) {
            if (n.x == g.x && n.np == g.np) {
                ++under;
                break;
            }
        }
    }
    if (under == 0)
        return;
    (groupStemsDown(entries) ? stemsDown : stemsUp) += under;
}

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
        drawSlur(pen, e, sides, slurGoesBelow(sides, e));
        return;
    }
    // "e": numbered lines are shown without their numbers.
    if (sides.drawingSwitch == 2)
        return;
    drawTupletNumber(pen, e, label, line, extent, sides);
}

} // namespace kantorel::staff
