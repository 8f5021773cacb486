// Notes, rests and augmentation dots of a staff line.

#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "staff/GroupString.h"
#include "notation/fonts/FontMetrics.h"
#include "staff/StaffNotes.h"
#include "staff/StaffSlurs.h"
#include "staff/StaffWalk.h"
#include "staff/WuXianPuShow.h"

#include <algorithm>

namespace kantorel::staff::walk {

using notation::LineLayout;
using notation::LinePaintState;
using notation::NotePaintContext;

namespace {

// Longer notes than a whole one have no glyph of their own; they are drawn whole.
constexpr int MaxDashCells = 3;

auto cellsAfter(const LineLayout& line, int column)
{
    return std::upper_bound(line.cells.begin(), line.cells.end(), column,
                            [](int c, const notation::LayoutCell& cell) { return c < cell.column; });
}

// The note type of a note or rest outside a beam: a quarter, lengthened by the
// dash cells after it; a rest alone in its bar is a whole-bar rest.
QString unbeamedType(const NotePaintContext& ctx, const LinePaintState& st, const StaffState& s, bool rest)
{
    const LineLayout& line = ctx.layout.lines[size_t(st.line)];
    int dashes = dashCellsAfter(line, st.column);
    if (rest && s.barNotes == 1 && barCellFollows(line, st.column))
        dashes = MaxDashCells;
    return u'1' + QString::number(std::min(dashes, MaxDashCells));
}

// Between-note marks wait for the next note and stand half-way between the end
// of the previous note and it, at the line's top.
void drawBetweenMarks(NotePaintContext& ctx, LinePaintState& st)
{
    if (st.betweenMarks.isEmpty())
        return;
    const double middle = (st.previousEnd + st.currentX) / 2;
    for (QChar mark : st.betweenMarks)
        ctx.primitives.text(QString(mark), middle, st.y0, 1, 1, ctx.fontName, st.m.drawSize, ctx.colour);
    st.betweenMarks.clear();
}

void closeSlurString(NotePaintContext& ctx, StaffState& s, const LinePaintState& st)
{
    SlurSides sides;
    sides.side = s.slurSide;
    sides.groupHigh = s.groupHigh;
    sides.groupLow = s.groupLow;
    sides.drawingSwitch = st.drawingSwitch;
    sides.stemsUp = s.slurStemsUp;
    sides.stemsDown = s.slurStemsDown;
    // A beamed group still being collected has its last notes.
    if (!s.group.isEmpty())
        countSlurStems(s.group, s.slurString, sides.stemsUp, sides.stemsDown);
    if (!s.slurLabel.isEmpty() && !s.group.isEmpty()) {
        // A tuplet number stands clear of its group's beam, drawn with the group.
        s.pendingTuplets.push_back({s.slurString, sides});
    } else {
        sides.beam = s.lastBeam;
        ProcWXLyxStr(staffPen(ctx, s), s.slurString, sides);
    }
    s.slurString.clear();
    s.slurLabel.clear();
    s.slurClosing = false;
    s.slurCollecting = false;
    s.slurSide = -1;
    s.slurStemsUp = 0;
    s.slurStemsDown = 0;
}

} // namespace

int dashCellsAfter(const LineLayout& line, int column)
{
    int count = 0;
    for (auto it = cellsAfter(line, column); it != line.cells.end(); ++it) {
        if (!it->text.contains(u':'))
            break;
        ++count;
    }
    return count;
}

bool barCellFollows(const LineLayout& line, int column)
{
    const auto it = cellsAfter(line, column);
    if (it == line.cells.end())
        return false;
    // A bar character before the cell's note (or in a cell without one).
    for (QChar c : it->text) {
        if (notation::isBarChar(c))
            return true;
        if (notation::isNoteChar(c) || c == u'q')
            return false;
    }
    return false;
}

void takeNote(NotePaintContext& ctx, LinePaintState& st, StaffState& s, QChar c)
{
    const bool rest = c == u'0';
    const bool laterChordNote = s.chordState == 2;
    const bool inChord = s.chordState == 1 || s.chordState == 2;
    const double x = st.currentX;
    const double S = s.metrics.S;

    // The lyric anchor was left by the caller, which knows the note's marks.
    if (!s.beamed && !s.group.isEmpty() && !laterChordNote)
        ProcWXJsxStr(ctx, s);
    if (!st.marksAbove.isEmpty())
        notation::jianpu::drawMarksAbove(ctx, st, st.offsetM);

    ++s.barNotes;
    int np = staffStep(c.digitValue(), s.octaveCode);
    QString accidentals = s.accidentals;
    if (s.inKey && !rest) {
        // At concert pitch: the key's letter for the degree, the accidentals the
        // key signature and the bar do not give it already.
        const int d = c.digitValue();
        const SpelledNote n =
            spellDegree(s.key, d, s.octaveCode, s.barAccidentals.writtenAlteration(d, s.octaveCode, s.accidentals));
        accidentals = s.barAccidentals.shownAccidental(s.key, n);
        np = n.step + clefShift(s.clef);
    }
    double y = noteGlyphY(st.y0, np, S);
    if (s.slurCollecting)
        s.slurString += slurEntry(s.slurLabel, np, x, y, c);
    const QString type = s.beamed ? QString() : unbeamedType(ctx, st, s, rest);
    if (rest) {
        y = restGlyphY(st.y0, S);
    } else if (np > 6) {
        ++s.groupHigh;
    } else {
        ++s.groupLow;
    }
    if (st.drawingSwitch == 0)
        s.group.clear();
    else
        s.group += type + entryFields(np, x, y, c, accidentals);
    s.accidentals.clear();
    if (!s.beamed && !inChord)
        ProcWXJsxStr(ctx, s);

    if (s.slurClosing)
        closeSlurString(ctx, s, st);
    drawBetweenMarks(ctx, st);
    const double width = ctx.measurer.width(QString(c), st.m.drawSize);
    st.previousEnd = x + width;
    s.octaveCode = 0;
    s.lastNp = np;
    s.lastRest = rest;
    s.endingLabelNext = false;
    st.noteSinceBar = true;
    st.cellHasNote = true;
    if (s.chordState == 1)
        s.chordState = 2;
    if (!inChord)
        st.currentX += width;
}

void augmentationDot(NotePaintContext& ctx, LinePaintState& st, StaffState& s)
{
    if (s.chordState == 1 || s.chordState == 2)
        return;
    const StaffPen pen = staffPen(ctx, s);
    const double S = s.metrics.S;
    // A note in a space has its dot in that space, a note on a line in the space
    // above; a rest's dot stands in the space above the middle line.
    const double headCentre = noteGlyphY(st.y0, s.lastNp, S) + notation::staffGlyphOffsetY(s.metrics.fs) + 3.5 * S;
    const double centre = s.lastRest ? restDotCentreY(st.y0, S) : dotCentreY(headCentre, s.lastNp, S);
    augmentationDotAt(pen, st.currentX + 0.5 * pen.width(QStringLiteral("s")), centre);
    st.currentX += ctx.measurer.width(QStringLiteral(";"), st.m.drawSize);
}

} // namespace kantorel::staff::walk
