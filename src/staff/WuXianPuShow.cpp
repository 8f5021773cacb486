/*
 * Draws one cell of a five-line staff line by walking its characters and turning each into a
 * drawing, a change of state, or both. The line state `st` holds the current x, the open slurs and
 * the marks. The staff state `s` persists from cell to cell and holds the slur being collected,
 * the chord state, the beam-group string and the stem counters. Digits `z`/`x`/`c` build the group
 * string, and `ProcWXJsxStr` draws it on a space, on a chord close outside a beam, or when the
 * line ends. Characters inside a chord draw but never move x; only the chord's close adds one
 * unit.
 */
#include "staff/WuXianPuShow.h"

#include "notation/jianpu/BarLines.h"
#include "notation/jianpu/GraceNotes.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/layout/LayoutMeasure.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "staff/StaffGrace.h"
#include "staff/StaffGroups.h"
#include "staff/StaffHeading.h"
#include "staff/StaffSlurs.h"
#include "staff/StaffWalk.h"
#include "store/DocumentSettings.h"

namespace kantorel::staff {

using namespace notation;

namespace {

// Slurs and numbered lines: the line state keeps where each opened (a slur still
// open at the line's end is drawn as on a numbered line); the staff collects the
// notes under it and draws it at the note after its closing mark.
void openSlur(LinePaintState& st, StaffState& s, int kind, const QString& label, bool keepNotes)
{
    // The line state records where the slur starts. The staff side restarts its collection unless
    // `keepNotes` asks to join one already running. For example, `Z` then `Q` leaves the notes and
    // stem counts gathered since `Z` in place.
    jianpu::openSlur(st, kind, label);
    if (!keepNotes || !s.slurCollecting) {
        s.slurString.clear();
        s.slurSide = -1;
        s.slurStemsUp = 0;
        s.slurStemsDown = 0;
    }
    // A joined slur keeps its earlier label unless it brings a non-empty one of its own.
    if (!keepNotes || !label.isEmpty())
        s.slurLabel = label;
    s.slurCollecting = true;
    // Any close pending from an earlier mark is cancelled, so the new slur is not drawn early.
    s.slurClosing = false;
}

void closeSlur(LinePaintState& st, StaffState& s, int kind)
{
    // `kind` is 1 or 2 and indexes the two line slots.
    SlurState& slur = st.slur[kind - 1];
    // Returns when there is neither an open slur on the line nor a collection on the staff, so a
    // stray close mark changes nothing.
    if (!slur.isOpen() && !s.slurCollecting)
        return;
    slur.start = -1;
    slur.label.clear();
    // Only marks the close; the collected slur is drawn later, not here.
    if (s.slurCollecting)
        s.slurClosing = true;
}

void continueSlur(LinePaintState& st, StaffState& s, int kind)
{
    jianpu::continueSlur(st, kind);
    // An already collecting slur keeps its notes and counters.
    if (s.slurCollecting)
        return;
    // A slur entering from the line before: its notes on this line are collected.
    s.slurString.clear();
    s.slurLabel.clear();
    s.slurSide = -1;
    s.slurStemsUp = 0;
    s.slurStemsDown = 0;
    s.slurCollecting = true;
}

// Puts the staff into chord state 1. When `Y` follows the `q`, the index skips 22 characters,
// clamped to the last index. For example, with `i` at 5 in a 20-character cell, `i` becomes 19 and
// the walk ends after its increment.
void openChord(StaffState& s, const QString& cell, qsizetype& i)
{
    s.chordState = 1;
    // Any grace group kept from an earlier chord is dropped.
    s.chordGrace.clear();
    // The chord parameters only space numbered chord notes.
    if (i + 1 < cell.size() && cell.at(i + 1) == u'Y')
        i = std::min(i + 22, cell.size() - 1);
}

void closeChord(NotePaintContext& ctx, LinePaintState& st, StaffState& s)
{
    if (s.chordState == 0)
        return;
    // The chord's x is taken before the advance so that a grace group can be drawn ending there.
    const double chordX = st.currentX;
    // State 3 lasts only until the next character, where the walk turns it back to 0.
    s.chordState = 3;
    st.currentX += st.m.u;
    // A group holding beam digits from this cell waits for the space or the line's end; any other
    // group is flushed at the chord.
    if (!s.beamed)
        ProcWXJsxStr(ctx, s);
    if (!s.chordGrace.isEmpty()) {
        // A grace group written inside a chord is drawn as on a numbered line, ending at the chord.
        const DocumentSettings& set = ctx.settings;
        GraceDrawing d{ctx.fontName, st.m.drawSize, double(set.octaveDotRadius), ctx.tppx, ctx.tppy, ctx.colour};
        const double w = graceGroupWidth(s.chordGrace, st.m.drawSize, ctx.measurer);
        // The group's left edge is `chordX - w`, so its right edge meets the chord.
        HZYY(ctx.primitives, ctx.measurer, chordX - w, st.y0 + set.graceY * ctx.tppy * st.m.r, s.chordGrace,
             GraceStyle::Before, d);
        s.chordGrace.clear();
    }
}

void graceGroup(NotePaintContext& ctx, LinePaintState& st, StaffState& s, const QString& cell, qsizetype& i)
{
    // `!` is closed by `@` and `#` by `$`. A missing closer makes the group run to the cell's end.
    // For example, in `a!12@b` with `i` at 1, the group is `!12@` and the walk resumes at `b`.
    const bool before = cell.at(i) == u'!';
    qsizetype close = cell.indexOf(before ? u'@' : u'$', i + 1);
    if (close < 0)
        close = cell.size() - 1;
    const QString group = cell.mid(i, close - i + 1);
    if (!isGraceGroup(group)) {
        // Not a grace group: its characters are drawn where they stand.
        s.plainGroup = true;
        return;
    }
    i = close;
    const bool inChord = s.chordState == 1 || s.chordState == 2;
    // A before-group inside a chord is only stored for `closeChord`; a second one replaces the
    // first.
    if (before && inChord) {
        s.chordGrace = group;
        return;
    }
    const StaffPen pen = staffPen(ctx, s);
    const GraceKey key{s.key, s.clef};
    // A null key tells the grace drawing that the staff is not in the score's key.
    const GraceKey* inKey = s.inKey ? &key : nullptr;
    if (before) {
        // A before-group takes space and pushes x by its width. An after-group is drawn `2 * A` to
        // the right of the current x and takes none.
        st.currentX += WXYY(pen, group, st.currentX, st.y0, GraceKind::Before, inKey);
    } else {
        WXYY(pen, group, st.currentX + 2 * s.metrics.A, st.y0, GraceKind::After, inKey);
    }
}

QString staffAccidental(QChar c)
{
    switch (c.unicode()) {
    case u'<':
        return QStringLiteral("!");
    case u'>':
        return QStringLiteral("\"");
    default:
        return QStringLiteral("#");
    }
}

// Chord state 2 adds no lyric anchor; every other state anchors the lyric at the current x.
void lyricAnchor(NotePaintContext& ctx, LinePaintState& st, const StaffState& s, const QString& cell, qsizetype i)
{
    if (s.chordState != 2)
        addLyricAnchor(ctx, st, st.currentX, cell, i);
}

} // namespace

// The pen points at `s.skyline`, so it must not outlive the staff state.
StaffPen staffPen(const NotePaintContext& ctx, StaffState& s)
{
    return StaffPen{ctx.primitives, ctx.measurer, s.metrics, ctx.tppx, ctx.tppy, ctx.colour, &s.skyline};
}

// Stems are counted for the slur before the group is drawn. The pending tuplets are drawn
// afterwards because they take the beam returned by that drawing. When the group is empty, they
// take the beam kept from the previous group.
void ProcWXJsxStr(NotePaintContext& ctx, StaffState& s)
{
    if (s.slurCollecting && !s.group.isEmpty())
        countSlurStems(s.group, s.slurString, s.slurStemsUp, s.slurStemsDown);
    if (!s.group.isEmpty())
        s.lastBeam = drawGroupString(staffPen(ctx, s), s.group);
    for (StaffState::PendingTuplet& t : s.pendingTuplets) {
        t.sides.beam = s.lastBeam;
        ProcWXLyxStr(staffPen(ctx, s), t.slurString, t.sides);
    }
    s.pendingTuplets.clear();
    // `Proc_WX_JSX_Clear`: the first group after a slur opened decides the slur's side.
    if (s.slurCollecting && s.slurSide == -1 && s.groupHigh + s.groupLow > 0)
        s.slurSide = s.groupHigh < s.groupLow ? 1 : 2;
    s.groupHigh = 0;
    s.groupLow = 0;
}

void WuXianPuShow(NotePaintContext& ctx, LinePaintState& st, StaffState& s, const QString& cell)
{
    // The octave code and the beam flag hold for a single cell only.
    s.octaveCode = 0;
    s.beamed = false;
    const double drawSize = st.m.drawSize;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (s.chordState == 3)
            s.chordState = 0;
        // The chord test is taken before the switch, so the `q` and `w` characters themselves are
        // measured as outside a chord.
        const bool inChord = s.chordState == 1 || s.chordState == 2;
        double advance = 0;
        switch (c.unicode()) {
        case BarStartMarker.unicode():
            // A bar start moves x to the column's x plus its pre-bar width, whatever x was before.
            st.currentX = st.columnX + ctx.layout.at(st.column).preBarWidth;
            break;
        case BarClosesMarker.unicode():
        // A `Y` reached here is skipped. Labels ending in `Y` are consumed by their opener.
        case u'Y':
        case ChordSpacer.unicode():
            break;
        case AlignMarker.unicode():
            alignNote(ctx, st, cell, i);
            break;
        case u'Z':
            openSlur(st, s, 1, QString(), false);
            break;
        case u'Q':
            openSlur(st, s, 2, QString(), true);
            break;
        case u'T':
        case NumberedLine2Opener.unicode(): {
            const qsizetype y = cell.indexOf(u'Y', i + 1);
            const qsizetype end = y < 0 ? cell.size() : y;
            // For example, `TabY` opens slur 1 labelled `ab`, and the walk continues after the
            // `Y`. Without a `Y`, the label runs to the cell's end and the walk stops.
            openSlur(st, s, c == u'T' ? 1 : 2, cell.mid(i + 1, end - i - 1), false);
            i = end;
            break;
        }
        case u'V':
            closeSlur(st, s, 1);
            break;
        case u'R':
            closeSlur(st, s, 2);
            break;
        case u'X':
            continueSlur(st, s, 1);
            break;
        case u'W':
            continueSlur(st, s, 2);
            break;
        case u'\\':
            setDrawingSwitch(ctx, st, 0);
            break;
        case u'P':
            setDrawingSwitch(ctx, st, 1);
            break;
        case u'e':
            setDrawingSwitch(ctx, st, 2);
            break;
        case u'r':
            walk::startEnding(ctx, st, s);
            break;
        case u't':
            jianpu::continueEnding(st);
            break;
        case u'y':
            // At the cell's end the ending closes with a null character.
            walk::closeEnding(ctx, st, s, i + 1 < cell.size() ? cell.at(i + 1) : QChar());
            break;
        case u'q':
            openChord(s, cell, i);
            break;
        case u'w':
            closeChord(ctx, st, s);
            break;
        case u'!':
        case u'#':
            graceGroup(ctx, st, s, cell, i);
            break;
        case u'@':
        case u'$':
            s.plainGroup = false;
            break;
        case u'z':
        case u'x':
        case u'c':
            if (!inChord) {
                // Beam digits written inside a chord are ignored.
                s.group += c == u'z' ? u'1' : c == u'x' ? u'2' : u'3';
                s.beamed = true;
            }
            break;
        case u'8':
        case u'9':
        case u'*':
        case u'(':
            s.octaveCode = octaveCodeOf(c);
            break;
        case MultiBarRestSign.unicode(): {
            // The rest spans 60% of the bar widths summed so far, centred on the column. For
            // example, a sum of 100 draws from `columnX - 30` to `columnX + 30`. The sum then
            // restarts.
            const double half = 0.3 * st.barWidthSum;
            duoxiaojiexiuzhifu(ctx.primitives, st.columnX - half, st.y0, st.columnX + half, 0.6 * st.m.textHeight,
                               ctx.colour);
            st.barWidthSum = 0;
            st.noteSinceBar = true;
            break;
        }
        case WholeBarSign.unicode(): {
            const QString sign(c);
            ctx.primitives.text(sign, st.columnX - ctx.measurer.width(sign, drawSize) / 2, st.y0, 1, 1, ctx.fontName,
                                drawSize, ctx.colour);
            st.noteSinceBar = true;
            st.cellHasNote = true;
            break;
        }
        case u' ':
            // A space ends the beam group, so the group is drawn before the space's width is
            // added.
            ProcWXJsxStr(ctx, s);
            advance = ctx.measurer.width(QString(c), drawSize);
            break;
        case u'<':
        case u'>':
        case u'|':
            // Each accidental takes one space's width.
            s.accidentals += staffAccidental(c);
            advance = ctx.measurer.width(QStringLiteral(" "), drawSize);
            break;
        case u';':
            walk::augmentationDot(ctx, st, s);
            break;
        case u':':
        case u'l':
            lyricAnchor(ctx, st, s, cell, i);
            advance = ctx.measurer.width(QString(c), drawSize);
            break;
        default:
            if (c >= u'0' && c <= u'7') {
                lyricAnchor(ctx, st, s, cell, i);
                walk::takeNote(ctx, st, s, c);
            } else if (MarkAboveSet.contains(c)) {
                st.marksAbove += c;
                // Each mark above lifts the next one by a tenth of the text height, given in pixel
                // units.
                st.marksN -= 0.1 * st.m.textHeight / ctx.tppy;
            } else if (BetweenNoteSet.contains(c) && !s.plainGroup) {
                st.betweenMarks += c;
            } else if (isBarChar(c)) {
                walk::staffBarLine(ctx, st, s, c);
            } else if (s.inKey && metreNumerator(c) > 0 && i + 1 < cell.size() && metreDenominator(cell.at(i + 1)) > 0) {
                // A change of metre: the staff's time signature where the numbered one would stand.
                drawMetre(staffPen(ctx, s), st.currentX, st.y0, Metre{metreNumerator(c), metreDenominator(cell.at(i + 1))});
                advance = ctx.measurer.width(cell.mid(i, 2), drawSize);
                ++i;
            } else {
                if (isNoteChar(c))
                    lyricAnchor(ctx, st, s, cell, i);
                // An ending's label is drawn with its bracket.
                if (!walk::takeEndingLabel(s, st, c))
                    ctx.primitives.text(QString(c), st.currentX, st.y0, 1, 1, ctx.fontName, drawSize, ctx.colour);
                advance = ctx.measurer.width(QString(c), drawSize);
            }
        }
        // Inside a chord x stays at the chord's first note.
        if (!inChord)
            st.currentX += advance;
        // The canvas position follows x after every character, so later drawing starts at the last
        // place the walk reached.
        st.canvasX = st.currentX;
        st.canvasY = st.y0;
    }
}

} // namespace kantorel::staff
