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

// The white between a tuplet number's text box and the beam it stands beyond.
constexpr double TupletGapSpaces = 0.25;
// The white between the arch of a tie or slur and a staff line.
constexpr double CurveWhiteSpaces = 0.2;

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
    bool below = sides.groupLow < sides.groupHigh;
    double centreX = below ? u : u + A;
    double centreY = below ? line.at(u) + extent.below + 5.5 * S + 3 * pen.tppy + h / 2
                           : line.at(u) - 3 * pen.tppy - extent.above - h / 2;
    const DrawnBeam& beam = sides.beam;
    if (beam.valid && first.x + 1.5 * A >= beam.x1 && last.x <= beam.x2 + 0.5 * A) {
        // Over a beam the number stands beyond it, centred on the stems of its
        // notes, with a gap of its own from the beam at both its corners.
        below = beam.below;
        centreX = u + (below ? 0.5 * pen.tppx : A + 0.5 * pen.tppx);
        const double gap = TupletGapSpaces * S;
        const double a = beam.outer(centreX - w / 2), b = beam.outer(centreX + w / 2);
        centreY = below ? std::max(a, b) + gap + h / 2 : std::min(a, b) - gap - h / 2;
    }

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

// The curve primitive draws a cubic through the start, with the middle point
// and the end as its controls, and a second one with the middle point three
// pixels higher back to the start: its ink at t lies between the two.
QPointF bezier(QPointF a, QPointF m, QPointF e, double t)
{
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * m + (3 * u * t * t + t * t * t) * e;
}

// Whether the ink of the curve's arch, where it lies flattest (its highest or
// lowest point), comes within the white a curve keeps from a staff line (a
// pixel high above its y).
bool apexOnStaffLine(QPointF a, QPointF m, QPointF e, double y0, double S, double tppy)
{
    const bool up = m.y() < (a.y() + e.y()) / 2;
    double bestT = 0, bestY = a.y();
    for (int i = 1; i < 60; ++i) {
        const double t = i / 60.0;
        const double y = bezier(a, m, e, t).y();
        if (up ? y < bestY : y > bestY) {
            bestY = y;
            bestT = t;
        }
    }
    const double shift = 3 * tppy * 3 * (1 - bestT) * (1 - bestT) * bestT;
    const double top = std::min(bestY, bestY - shift), bottom = std::max(bestY, bestY - shift);
    const double white = std::max(1.5 * tppy, CurveWhiteSpaces * S);
    for (int k = 3; k <= 7; ++k) {
        const double line = y0 + k * S;
        if (bottom > line - tppy - white && top < line + white)
            return true;
    }
    return false;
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
    // The arch's top (or bottom) must not lie on a staff line, where the curve
    // would run along the line and vanish into it: it moves outwards until a
    // gap of white stays between its ink and every line of the staff.
    const double y0 = first.y - ((12 - first.np) * S / 2 - S);
    const QPointF control((start.x() + end.x()) / 2, middle);
    const double step = 0.1 * S;
    QPointF c = control;
    for (int i = 0; i < 40 && apexOnStaffLine(start, c, end, y0, S, pen.tppy); ++i)
        c.ry() += sign * step;
    pen.primitives.curve(start, c, end, 0);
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
