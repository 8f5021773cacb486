// Slurs, numbered lines and endings as a numbered line opens and closes them.
// The renderer keeps where each opened and hands the finished ones to the slur
// drawing and to the ending brackets.

#include "notation/jianpu/Endings.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/layout/SpanHooks.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

#include <cmath>

namespace kantorel::notation::jianpu {

namespace {

// Half the width of "1", rounded down, so a slur starts over the middle of its note.
double halfOne(const LinePaintState& st) { return std::floor(st.m.one / 2); }

// Only an ending opened by "r" looks up the record's text by its index. One opened by "t" parses
// an empty text.
EndingText endingTextOf(const NotePaintContext& ctx, const EndingState& e)
{
    return EndingText::parse(e.openedByR ? ctx.endingText(e.index) : QString());
}

// The bracket hangs from the line top unless a top is given.
void drawEnding(NotePaintContext& ctx, const LinePaintState& st, double left, double right, EndingPart part,
                const EndingText& text, std::optional<double> top = {})
{
    fangfuxian(ctx.primitives, ctx.measurer, left, top.value_or(st.y0), right, st.m.textHeight, part, text,
               EndingGeometry{ctx.tppx, ctx.tppy}, ctx.colour);
}

} // namespace

// kind 1 uses slur[0] and kind 2 uses slur[1]. Opening always overwrites any earlier start and
// moves the shared baseline to this line's top. With currentX 300 and "1" 25 wide, the slur starts
// at 312.
void openSlur(LinePaintState& st, int kind, const QString& label)
{
    SlurState& s = st.slur[kind - 1];
    s.start = st.currentX + halfOne(st);
    s.label = label;
    st.slurBaseline = st.y0;
}

// A slur already open is kept. Otherwise the start is stored as −(x + 1), which marks a slur
// entering from the previous line: x 312 gives −313.
void continueSlur(LinePaintState& st, int kind)
{
    SlurState& s = st.slur[kind - 1];
    if (s.isOpen())
        return;
    // A slur coming in from the previous line.
    s.start = -(st.currentX + halfOne(st)) - 1;
    s.label.clear();
    st.slurBaseline = st.y0;
}

// Closing a slur that is not open draws nothing.
void closeSlur(NotePaintContext& ctx, LinePaintState& st, int kind)
{
    SlurState& s = st.slur[kind - 1];
    if (!s.isOpen())
        return;
    const DocumentSettings& set = ctx.settings;
    // A labelled slur of either kind is a numbered line and sits at the first height.
    const bool labelled = !s.label.isEmpty();
    const bool firstHeight = kind == 1 || labelled;
    const double extent = firstHeight ? st.slur[0].upperExtent : st.slur[1].upperExtent;
    const double height = firstHeight ? set.slurToNote1 : set.slurToNote2;
    // upperExtent and chordSlurOffset are negative upwards, so marks above and chord notes lift
    // the slur's feet.
    const double feet = st.slurBaseline + (st.m.H + st.chordSlurOffset + extent - height * st.m.r) * ctx.tppy;
    // Switch state 2 suppresses only labelled spans, i.e. numbered lines. The slur state is still
    // reset below.
    if (!(labelled && st.drawingSwitch == 2)) {
        CodeSlur slur{st.lineStartX, s.start, st.currentX, feet, s.label, st.m.one, st.m.textHeight, kind,
                      st.m.drawSize};
        ctx.hooks.coreLYX(ctx.primitives, slur, ctx.colour);
    }
    s.start = -1;
    s.label.clear();
}

// An "r" while an ending is still open first draws that ending as a left part, up to its end or
// the current x. The new ending then takes the record's next ending index, which is counted across
// lines.
void startEnding(NotePaintContext& ctx, LinePaintState& st)
{
    EndingState& e = st.ending;
    if (e.start >= 0)
        drawEnding(ctx, st, e.start, e.end >= 0 ? e.end : st.currentX, EndingPart::LeftPart, endingTextOf(ctx, e));
    e = EndingState();
    e.start = st.currentX;
    e.openedByR = true;
    e.index = ctx.endingCount++;
}

// A "t" on an open ending only moves its end. Otherwise it opens an ending without text.
void continueEnding(LinePaintState& st)
{
    EndingState& e = st.ending;
    if (e.start >= 0) {
        e.end = st.currentX;
        return;
    }
    e = EndingState();
    e.start = st.currentX;
}

void closeEnding(NotePaintContext& ctx, LinePaintState& st, QChar next, std::optional<double> top)
{
    EndingState& e = st.ending;
    // If a bar character follows, the bracket reaches half the bar's width further right.
    const double right = st.currentX + (isBarChar(next) ? GetBarWidth(next) * ctx.tppx / 2 : 0);
    if (e.start < 0) {
        // The end of an ending that began on an earlier line.
        drawEnding(ctx, st, st.lineStartX, right, EndingPart::RightPart, EndingText(), top);
    } else if (e.openedByR) {
        drawEnding(ctx, st, e.start, right, EndingPart::Complete, endingTextOf(ctx, e), top);
    } else {
        drawEnding(ctx, st, e.start, right, EndingPart::RightPart, EndingText(), top);
    }
    e = EndingState();
}

// At the line's end an open ending is drawn as a left part, up to the farther of its end and the
// current x.
void finishEnding(NotePaintContext& ctx, LinePaintState& st, std::optional<double> top)
{
    EndingState& e = st.ending;
    if (e.start < 0)
        return;
    drawEnding(ctx, st, e.start, std::max(e.end, st.currentX), EndingPart::LeftPart, endingTextOf(ctx, e), top);
    e = EndingState();
}

// True only for an open ending opened by "r" whose parsed text is not empty.
bool currentEndingHasText(const NotePaintContext& ctx, const LinePaintState& st)
{
    const EndingState& e = st.ending;
    return e.start >= 0 && e.openedByR && !EndingText::parse(ctx.endingText(e.index)).text.isEmpty();
}

} // namespace kantorel::notation::jianpu
