#include "staff/StaffGroups.h"

#include "staff/StaffNotes.h"

#include <algorithm>

namespace kantorel::staff {

namespace {

// What a group reads when it looks past its last entry.
StaffEntry absentEntry()
{
    StaffEntry e;
    e.type = QStringLiteral("0");
    e.digit = QStringLiteral("1");
    return e;
}

const StaffEntry& nextOf(const std::vector<StaffEntry>& entries, size_t i, const StaffEntry& absent)
{
    return i + 1 < entries.size() ? entries[i + 1] : absent;
}

// How far an accidental's ink reaches above and below its head's centre, in
// em of the staff face (the flat reaches highest, sharp and natural lowest).
struct AccidentalInk {
    double rise = 0, fall = 0;
};

AccidentalInk accidentalInk(const QString& glyphs)
{
    AccidentalInk a;
    for (QChar c : glyphs) {
        if (c == u'"')
            a = {std::max(a.rise, 0.65), std::max(a.fall, 0.23)};
        else
            a = {std::max(a.rise, 0.54), std::max(a.fall, 0.54)};
    }
    return a;
}

// The flagged rests a group draws: the glyph, how far below the entry's y it
// is drawn, and the top and bottom of its ink below that point (staff spaces).
struct GroupRest {
    QString glyph;
    double shift = 0;
    double inkTop = 0, inkBottom = 0;
};

GroupRest groupRestOf(const QString& type)
{
    if (type == u"1")
        return {QStringLiteral("c"), -0.5, 3.18, 5.05};
    if (type == u"2")
        return {QStringLiteral("d"), 0.1, 2.57, 5.45};
    if (type == u"3")
        return {QStringLiteral("e"), 0.1, 1.47, 5.35};
    return {};
}

// A rest inside a group: only the flagged rests have a glyph here. The beam
// passes over it at the stems' length; where the beam would run through the
// rest, the rest moves away from it by whole staff spaces until a quarter
// space of white stays between them. `beamY` is the middle of the main beam
// at the rest, `beamBelow` whether the beam lies under the heads.
void drawGroupRest(const StaffPen& pen, const StaffEntry& e, double beamY, bool beamBelow)
{
    const double S = pen.metrics.S;
    const GroupRest r = groupRestOf(e.type);
    if (r.glyph.isEmpty())
        return;
    double y = e.y + r.shift * S;
    const double clear = 1.5 * pen.tppy + 0.25 * S;
    for (int i = 0; i < 8; ++i) {
        if (beamBelow ? y + r.inkBottom * S <= beamY - clear : y + r.inkTop * S >= beamY + clear)
            break;
        y += beamBelow ? -S : S;
    }
    pen.glyph(r.glyph, e.x, y);
}

QString chordFlag(const QString& type, bool down)
{
    if (type == u"1")
        return down ? QStringLiteral("X") : QStringLiteral("H");
    if (type == u"2")
        return down ? QStringLiteral("Y") : QStringLiteral("I");
    if (type == u"3")
        return down ? QStringLiteral("Z") : QStringLiteral("J");
    return {};
}

// Where the secondary beams hang from the main beam's reference line.
struct BeamOffsets {
    double base = 0;
    double second = 0; // sixteenths
    double third = 0;  // thirty-seconds
    double shift = 0;  // the stems' distance right of the entries' x
};

void stem(const StaffPen& pen, double x, double y1, double y2)
{
    pen.thickLine(x, y1, x, y2, 1);
}

BeamOffsets drawStemsDown(const StaffPen& pen, const std::vector<StaffEntry>& e, const ReferenceLine& line,
                          double down)
{
    const double S = pen.metrics.S, A = pen.metrics.A, px = pen.tppx, py = pen.tppy;
    const StaffEntry& first = e.front();
    const StaffEntry& last = e.back();
    if (first.x != last.x) {
        pen.thickLine(first.x + 0.5 * px, first.y + 6.5 * S + 3 * py + down, last.x + 1.5 * px,
                      line.at(last.x) + 6.5 * S + 3 * py + down, 3);
    } else {
        const QString flag = chordFlag(last.type, true);
        if (!flag.isEmpty())
            pen.glyph(flag, first.x + 0.5 * px, last.y + 1.2 * S);
    }

    const StaffEntry absent = absentEntry();
    int previousNp = -10;
    double previousX = 0;
    bool previousDisplaced = false;
    for (size_t i = 0; i < e.size(); ++i) {
        const StaffEntry& n = e[i];
        if (n.isNote()) {
            if (n.type != u"13")
                stem(pen, n.x + 0.5 * px, n.y + pen.metrics.stemLength, line.at(n.x) + 5.5 * S + py + down + S);
            // In a second the lower head goes left of the stem: the head below
            // a head one step higher at the same x, or, after one that stayed,
            // the head one step above a displaced one.
            bool displaced;
            if (!previousDisplaced && n.x == previousX && n.np == previousNp + 1) {
                displaced = true;
            } else {
                const StaffEntry& next = nextOf(e, i, absent);
                displaced = !previousDisplaced && next.x == n.x && next.np == n.np + 1;
            }
            ShowWXNote(pen, displaced ? n.x - A : n.x, n.y, n.type, n.np, n.accidentals);
            previousDisplaced = displaced;
        } else {
            drawGroupRest(pen, n, line.at(n.x) + 6.5 * S + 3 * py + down, true);
            previousDisplaced = false;
        }
        previousNp = n.np;
        previousX = n.x;
    }
    return {-(5.5 * S + down), 3 * py * 0.7 + 0.8 * S, -3 * py + 0.6 * S, 0};
}

BeamOffsets drawStemsUp(const StaffPen& pen, const std::vector<StaffEntry>& e, const ReferenceLine& line, double up)
{
    const double S = pen.metrics.S, A = pen.metrics.A, px = pen.tppx, py = pen.tppy;
    const StaffEntry& first = e.front();
    const StaffEntry& last = e.back();
    if (first.x != last.x) {
        pen.thickLine(first.x + A + 0.5 * px, first.y + 3 * py - up, last.x + A + 0.5 * px,
                      line.at(last.x) + 3 * py - up, 3);
    } else {
        const QString flag = chordFlag(last.type, false);
        if (!flag.isEmpty())
            pen.glyph(flag, first.x, last.y);
    }

    int previousNp = -10;
    double previousX = -1;
    bool previousDisplaced = false;
    for (const StaffEntry& n : e) {
        if (n.isNote()) {
            if (n.type != u"13")
                stem(pen, n.x + A + 0.5 * px, line.at(n.x) - up, n.y + pen.metrics.stemLength);
            // In a second the upper head goes right of the stem.
            const bool displaced = n.x == previousX && n.np == previousNp + 1 && !previousDisplaced;
            ShowWXNote(pen, displaced ? n.x + A : n.x, n.y, n.type, n.np, n.accidentals);
            previousDisplaced = displaced;
        } else {
            drawGroupRest(pen, n, line.at(n.x) + 3 * py - up, false);
            previousDisplaced = false;
        }
        previousNp = n.np;
        previousX = n.x;
    }
    return {up, 3 * py * 2.7 + 0.5 * S, 3 * py * 4.7 + 0.5 * S, A};
}

// The beams of the entries of at least `level` flags: a segment to the next
// entry when both are notes that have it, else a 100-twip stub — to the right
// from the first entry, to the left from a later note.
void secondaryBeams(const StaffPen& pen, const std::vector<StaffEntry>& e, const ReferenceLine& line,
                    const BeamOffsets& o, int level, double offset)
{
    const double S = pen.metrics.S, px = pen.tppx;
    auto segment = [&](double x1, double x2) {
        const double b1 = line.at(x1) - o.base, b2 = line.at(x2) - o.base;
        pen.thickLine(x1 + o.shift + 0.5 * px, b1 - 0.5 * S + offset, x2 + o.shift + 0.5 * px, b2 - 0.5 * S + offset,
                      3);
    };
    const StaffEntry absent = absentEntry();
    int previousType = -1;
    for (size_t i = 0; i < e.size(); ++i) {
        const StaffEntry& n = e[i];
        if (n.typeValue() >= level) {
            const StaffEntry& next = nextOf(e, i, absent);
            if (next.isNote() && next.typeValue() >= level && n.isNote())
                segment(n.x, next.x);
            else if (previousType < 0)
                segment(n.x, n.x + 100);
            else if (n.isNote())
                segment(n.x - 100, n.x);
        }
        previousType = n.typeValue();
    }
}

DrawnBeam drawGroup(const StaffPen& pen, const std::vector<StaffEntry>& e)
{
    const double S = pen.metrics.S;
    const StaffEntry& first = e.front();
    const StaffEntry& last = e.back();
    const ReferenceLine line = referenceLine(first.x, first.y, last.x, last.y);

    // How far the beam must move off the reference line to clear every head, but
    // never ending short of the middle line. Rests do not lengthen the stems:
    // they move out of the beam's way instead.
    const double m = (12 - std::min(first.np, last.np)) * S / 2 - S;
    double up = m - 5 * S;
    double down = -(m + 2 * S);
    for (const StaffEntry& n : e) {
        if (!n.isNote())
            continue;
        up = std::max(up, line.at(n.x) - n.y);
        down = std::max(down, n.y - line.at(n.x));
    }
    // An accidental inside the group (left of its head, under the beams) keeps
    // a gap from the innermost beam: the beams move away from the heads.
    int level = 1;
    for (const StaffEntry& n : e)
        level = std::max(level, std::min(n.typeValue(), 3));
    const double py = pen.tppy, em = pen.metrics.size * 20, gap = 0.25 * S;
    const double innerUp[] = {3 * py, 8.1 * py, 14.1 * py};         // bottom of the lowest beam, stems up
    const double innerDown[] = {6.5 * S, 5.8 * S - 0.9 * py, 5.6 * S - 6 * py}; // top of the highest, stems down
    for (const StaffEntry& n : e) {
        if (!n.isNote() || n.accidentals.isEmpty())
            continue;
        const double ax = accidentalX(pen, n.x);
        if (ax < first.x)
            continue;
        const AccidentalInk ink = accidentalInk(n.accidentals);
        const double centre = n.y + 3.5 * S;
        up = std::max(up, line.at(ax) + innerUp[level - 1] - (centre - ink.rise * em - gap));
        down = std::max(down, centre + ink.fall * em + gap - line.at(ax) - innerDown[level - 1]);
    }

    const bool goDown = stemsGoDown(e);
    const BeamOffsets o = goDown ? drawStemsDown(pen, e, line, down) : drawStemsUp(pen, e, line, up);
    DrawnBeam beam;
    if (first.x != last.x) {
        secondaryBeams(pen, e, line, o, 2, o.second);
        secondaryBeams(pen, e, line, o, 3, o.third);
        // The main beam is the outermost; it is three pixels thick.
        beam.valid = true;
        beam.below = goDown;
        beam.line = line;
        const double px = pen.tppx, py = pen.tppy;
        if (goDown) {
            beam.x1 = first.x + 0.5 * px;
            beam.x2 = last.x + 1.5 * px;
            beam.offset = 6.5 * S + 3 * py + down + 1.5 * py;
        } else {
            beam.x1 = first.x + pen.metrics.A + 0.5 * px;
            beam.x2 = last.x + pen.metrics.A + 0.5 * px;
            beam.offset = 3 * py - up - 1.5 * py;
        }
    }
    return beam;
}

} // namespace

ReferenceLine referenceLine(double firstX, double firstY, double lastX, double lastY)
{
    ReferenceLine r;
    r.x0 = firstX;
    r.y0 = firstY;
    r.k = lastX == firstX ? 0 : std::clamp((lastY - firstY) / (lastX - firstX), -0.2, 0.2);
    return r;
}

bool stemsGoDown(const std::vector<StaffEntry>& entries)
{
    int high = 0, low = 0;
    for (const StaffEntry& n : entries) {
        // A rest has no step of its own: it leaves the stems to the notes.
        if (!n.isNote())
            continue;
        if (n.np > 6)
            ++high;
        if (n.np < 7)
            ++low;
    }
    return low < high;
}

DrawnBeam ProcWXJsxStr_f(const StaffPen& pen, const std::vector<StaffEntry>& entries)
{
    if (entries.size() == 1)
        drawSingleEntry(pen, entries.front());
    else if (entries.size() > 1)
        return drawGroup(pen, entries);
    return {};
}

void ProcWXJsxStr_f(const StaffPen& pen, const QString& entries)
{
    ProcWXJsxStr_f(pen, readGroupString(entries));
}

bool groupStemsDown(const std::vector<StaffEntry>& entries)
{
    // From the first note to the last, rests between them included, as the group is drawn.
    const auto isNote = [](const StaffEntry& e) { return e.isNote(); };
    const auto first = std::find_if(entries.begin(), entries.end(), isNote);
    if (first == entries.end())
        return false;
    const auto last = std::find_if(entries.rbegin(), entries.rend(), isNote).base();
    if (last - first == 1)
        return first->np > 6;
    return stemsGoDown(std::vector<StaffEntry>(first, last));
}

DrawnBeam drawGroupString(const StaffPen& pen, QString& group)
{
    const std::vector<StaffEntry> entries = readGroupString(group);
    group.clear();
    const auto isNote = [](const StaffEntry& e) { return e.isNote(); };
    const auto firstNote = std::find_if(entries.begin(), entries.end(), isNote);
    if (firstNote == entries.end()) {
        for (const StaffEntry& e : entries)
            drawSingleEntry(pen, e);
        return {};
    }
    const auto lastNote = std::find_if(entries.rbegin(), entries.rend(), isNote).base();
    for (auto it = entries.begin(); it != firstNote; ++it)
        drawSingleEntry(pen, *it);
    const DrawnBeam beam = ProcWXJsxStr_f(pen, std::vector<StaffEntry>(firstNote, lastNote));
    for (auto it = lastNote; it != entries.end(); ++it)
        drawSingleEntry(pen, *it);
    return beam;
}

} // namespace kantorel::staff
