/*
 * Turns a note record into drawing. The record and the document settings become a LayoutInput,
 * which layoutNoteRecord lays out. RecordPainter then walks each line's cells column by column and
 * hands each cell to the staff painter or the numbered painter. Each line is closed by drawing the
 * slurs still open, the ending and any pending marks above. txttopic sets the primitives' draw
 * width and text style for painting and restores them afterwards, draws bar numbers and the system
 * bracket, and returns the layout with the anchors gathered while painting.
 */
#include "notation/layout/NoteRenderer.h"

#include "notation/jianpu/BarNumbers.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/jianpu/JianPuShow.h"
#include "notation/layout/LayoutMeasure.h"
#include "notation/layout/LineTitle.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/layout/SpanHooks.h"
#include "notation/jianpu/SystemBracket.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"
#include "store/PropertyString.h"
#include "store/Record.h"

#include <cmath>
#include <limits>
#include <memory>

namespace kantorel::notation {

namespace {

// A cell holding a bar line that closes a bar: what stands in front of its bar
// character and takes room is drawn right-aligned against the bar line; the rest
// (switches, marks without width) goes behind a "始" in front of the bar character.
QString splitBeforeBar(const QString& cell, const TextMeasurer& m, LinePaintState& st)
{
    // Only a cell whose marker follows a bar character is split; any other cell is returned
    // unchanged, leaving preBarText as paintCell cleared it.
    const qsizetype mark = cell.indexOf(BarClosesMarker);
    if (mark < 1 || !isBarChar(cell.at(mark - 1)))
        return cell;
    QString before, zero;
    for (qsizetype j = 0; j < mark - 1; ++j) {
        const QChar c = cell.at(j);
        if (c == u'T' || c == NumberedLine2Opener) {
            // A numbered line's label stays with its opener.
            qsizetype y = cell.indexOf(u'Y', j + 1);
            if (y < 0 || y >= mark - 1)
                y = mark - 2;
            zero += cell.mid(j, y - j + 1);
            j = y;
        } else if (SwitchSet.contains(c) || isLayoutMarker(c) || isBarChar(c)
                   || m.width(QString(c), st.m.drawSize) <= 0) {
            zero += c;
        } else {
            before += c;
        }
    }
    st.preBarText = before;
    // The width-taking prefix leaves the cell: what remains is BarStartMarker, the zero-width
    // part, then the bar character and everything after it.
    return BarStartMarker + zero + cell.mid(mark - 1);
}

// The offset of marks above for a cell (pixels, negative upwards): room for one
// row of octave dots, two when the note has two dots above.
double markOffset(const QString& cell, const NotePaintContext& ctx, const LinePaintState& st)
{
    // Marks are looked for after '@', else after '$', else in the whole cell.
    qsizetype from = cell.indexOf(u'@');
    if (from < 0)
        from = cell.indexOf(u'$');
    const QStringView rest = QStringView(cell).mid(std::max<qsizetype>(from, 0));
    const int k = rest.contains(u'9') && !rest.contains(u'8') ? 2 : 1;
    const DocumentSettings& s = ctx.settings;
    // As the dots are drawn: a pixel at least between two of them. Over dots
    // a flat slur, whose band reaches a pixel under its line, would touch the
    // top one: it gets that pixel more.
    const bool dotsAbove = rest.contains(u'8') || rest.contains(u'9');
    // Example: W 20, radius 10, spacing 0.5, r 1 give 2 + max(0.5, 1) = 3 per row. A cell with '8'
    // has one row plus the slur pixel, giving −4; with '9' and no '8' it has two rows, 6 + 1,
    // giving −7.
    return -std::round((st.m.W * s.octaveDotRadius * 0.01 + std::max(s.octaveDotSpacing * st.m.r, 1.0)) * k
                       + (dotsAbove ? 1 : 0));
}

// Paints a record's lines one call at a time, sharing the context, and keeps the leftmost title
// edge across all the lines.
class RecordPainter {
public:
    RecordPainter(NotePaintContext& ctx, const NoteRenderOptions& options, CellPainter& numbered)
        : m_ctx(ctx), m_options(options), m_numbered(numbered)
    {
    }

    void paintLine(int index);
    // The left end of the line titles drawn so far.
    double titleLeft() const { return m_titleLeft; }

private:
    void paintCell(LinePaintState& st, CellPainter& painter, const LayoutCell& cell);
    void finishLine(LinePaintState& st);

    NotePaintContext& m_ctx;
    const NoteRenderOptions& m_options;
    CellPainter& m_numbered;
    // Starts huge so that the first title's left edge wins the first min; if no title moves it,
    // the bracket falls back to the record's x.
    double m_titleLeft = 1e300;
};

void RecordPainter::paintLine(int index)
{
    NotePaintContext& ctx = m_ctx;
    const LineLayout& line = ctx.layout.lines[size_t(index)];
    Primitives& p = ctx.primitives;

    LinePaintState st;
    st.line = index;
    st.y0 = line.top;
    st.lineStartX = ctx.layout.lineStartX;
    st.m = lineMetrics(line.wholeSize, ctx.measurer, ctx.tppx, ctx.tppy);
    // Both slurs start with an upper extent of one octave-dot radius, before any cell lowers it.
    const double extent = -std::round(st.m.W * ctx.settings.octaveDotRadius * 0.01);
    st.slur[0].upperExtent = extent;
    st.slur[1].upperExtent = extent;
    st.currentX = st.lineStartX;
    p.drawingSwitch = 1;

    // In the note layer every line records the band of the text below it; a single-line record
    // gets no left limit.
    if (ctx.layer == 1) {
        // The words under a system of several lines start right of its bracket.
        const double left = ctx.layout.lines.size() > 1 ? ctx.layout.lineStartX : std::numeric_limits<double>::lowest();
        ctx.anchors.lines.push_back({line.top, line.top + line.textHeight + line.gap, {}, left});
    }

    // Row numbers are shown only in the note layer, when the option asks for them and output is
    // not a metafile.
    m_titleLeft = std::min(m_titleLeft, ShowLineTitle(p, ctx.measurer,
                  {st.lineStartX, st.y0 + 0.06 * line.textHeight, line.textHeight, line.title, index + 1, ctx.colour,
                   m_options.showRowNumbers && ctx.layer == 1 && !p.metafileOutput}));

    // A size the metric tables do not hold leaves the line's cells undrawn.
    if (!hasFontMetrics(line.wholeSize))
        return;

    // The staff painter is used only for a staff line when the options supply one; every other
    // line uses the numbered painter.
    CellPainter& painter = line.staff && m_options.staffPainter ? *m_options.staffPainter : m_numbered;
    painter.beginLine(ctx, st);
    size_t next = 0;
    // Cells are in column order, so one index walks them. All cells of a column are painted before
    // that column's width is added to barWidthSum. The range includes recordLength so that the
    // closing cell is reached.
    for (int c = 0; c <= ctx.layout.recordLength; ++c) {
        while (next < line.cells.size() && line.cells[next].column == c)
            paintCell(st, painter, line.cells[next++]);
        st.barWidthSum += ctx.layout.widthOf(c);
    }
    painter.endLine(ctx, st);
    finishLine(st);
    // Keeps the largest count over all lines of the record.
    ctx.barsNumberedAbove = std::max(ctx.barsNumberedAbove, st.barsNumbered);
}

void RecordPainter::paintCell(LinePaintState& st, CellPainter& painter, const LayoutCell& cell)
{
    // Per-cell state is reset here; slur and join state carry on from cell to cell.
    st.column = cell.column;
    st.columnX = m_ctx.layout.x(cell.column);
    st.currentX = st.columnX;
    st.canvasX = st.columnX;
    st.canvasY = st.y0;
    st.preBarText.clear();
    st.cellDrewLines = false;
    st.cellLineLevel = 0;
    st.cellHasNote = false;
    st.graceBefore = 0;
    st.marksAbove.clear();
    st.marksN = 0;
    st.octaveDots = 0;
    st.chordSlurOffset = 0;

    const QString text = splitBeforeBar(cell.text, m_ctx.measurer, st);
    st.offsetM = markOffset(text, m_ctx, st);
    // A closed slur takes this cell's offset. An open slur keeps the highest value so far (offsets
    // are negative upwards), so it clears the tallest marks it spans.
    for (SlurState& s : st.slur) {
        if (!s.isOpen() || s.upperExtent > st.offsetM)
            s.upperExtent = st.offsetM;
    }

    painter.paintCell(m_ctx, st, text);

    // Clears the join so the next cell that draws lines does not join back to an earlier one.
    if (!st.cellDrewLines) {
        st.joinX = 0;
        st.joinLevel = 0;
    }
}

void RecordPainter::finishLine(LinePaintState& st)
{
    NotePaintContext& ctx = m_ctx;
    const DocumentSettings& s = ctx.settings;
    for (int kind = 1; kind <= 2; ++kind) {
        SlurState& slur = st.slur[kind - 1];
        // One that came in from the previous line and runs on is not drawn.
        if (!slur.isOpen() || slur.start < 0)
            continue;
        const bool labelled = !slur.label.isEmpty();
        if (labelled && st.drawingSwitch == 2)
            continue;
        // Kind 1 and any labelled slur measure from the first slur's extent with slurToNote1; an
        // unlabelled kind 2 uses the second slur's values.
        const bool firstHeight = kind == 1 || labelled;
        OpenSlurAtLineEnd open;
        open.startX = slur.start;
        // The open slur runs to the centre of the last bar line drawn, or to the record's right
        // edge when none was.
        open.endX = st.lastBarCentre >= 0 ? st.lastBarCentre : ctx.layout.rightEdge;
        open.currentX = st.currentX;
        open.lineTop = st.y0;
        // Pixels converted to twips. Example: H 20, chord offset 0, extent −4, slurToNote1 3, r 1
        // gives 13 px; at 15 twips per pixel that is 195 twips.
        open.feetOffset = (st.m.H + st.chordSlurOffset + (firstHeight ? st.slur[0] : st.slur[1]).upperExtent
                           - (firstHeight ? s.slurToNote1 : s.slurToNote2) * st.m.r)
                          * ctx.tppy;
        open.label = slur.label;
        open.oneWidth = st.m.one;
        open.textHeight = st.m.textHeight;
        open.kind = kind;
        open.fontSize = st.m.drawSize;
        ctx.hooks.slurAtLineEnd(ctx.primitives, open, ctx.colour);
    }
    jianpu::finishEnding(ctx, st);
    // Marks above that no later cell drew are drawn at the line's final x.
    if (!st.marksAbove.isEmpty()) {
        st.canvasX = st.currentX;
        st.canvasY = st.y0;
        jianpu::drawMarksAbove(ctx, st, st.offsetM);
    }
}

// A prefix test; an empty list gives false.
bool startsWithAny(const QString& kind, std::initializer_list<const char16_t*> codes)
{
    for (const char16_t* code : codes) {
        if (kind.startsWith(QStringView(code)))
            return true;
    }
    return false;
}

// The bracket stands at the record's left edge, or left of the line titles when
// they reach further out.
void drawSystemBracket(NotePaintContext& ctx, const Record& record, const PropertyString& props, double titleLeft)
{
    const NoteLayout& layout = ctx.layout;
    // There is no bracket for a single line or for "JL" kinds.
    if (layout.lines.size() < 2 || record.bak.startsWith(u"JL"))
        return;
    // "JN"/"JO" draw style 2 and "JK"/"JM" style 1; any other kind gets style 1 only when the
    // document asks for automatic braces.
    const bool styleTwo = startsWithAny(record.bak, {u"JN", u"JO"});
    if (!styleTwo && !startsWithAny(record.bak, {u"JK", u"JM"}) && !ctx.settings.autoBraces)
        return;
    const LineLayout& first = layout.lines.front();
    const LineLayout& last = layout.lines.back();
    SystemBracketRequest r;
    r.fontSize = measureSize(first.wholeSize);
    // At size 16 the bracket stands 60 twips left of the titles, at size 32 120 twips; it takes
    // whichever of that and the record's x is smaller.
    r.x = std::min<double>(record.x, titleLeft - 60 * r.fontSize / 16);
    // Top and bottom are percentages of the first and last lines' text heights, measured from
    // their tops.
    r.top = first.top + first.textHeight * ctx.settings.barLineTop / 100;
    r.bottom = last.top + last.textHeight * ctx.settings.barLineBottom / 100;
    r.style = styleTwo ? 2 : 1;
    r.type = props.braceStyle();
    r.firstLineHeight = first.textHeight;
    r.colour = ctx.colour;
    printline(ctx.primitives, ctx.measurer, r);
}

} // namespace

// Copies the record and settings fields. firstSystem and lyricWidths keep their defaults for the
// caller to set.
LayoutInput noteLayoutInput(const Record& record, const DocumentSettings& settings, double twipsPerPixelX,
                            double twipsPerPixelY)
{
    LayoutInput in;
    in.text = record.datap;
    in.x = record.x;
    in.y = record.y;
    in.w = record.w;
    in.fontSize = record.fs;
    in.kind = record.bak;
    in.properties = record.exp;
    in.layer = record.t;
    in.allBarsEqual = settings.allBarsEqual;
    for (int k = 0; k < 4; ++k)
        in.noteWidths[size_t(k)] = settings.noteWidth[k];
    in.twipsPerPixelX = twipsPerPixelX;
    in.twipsPerPixelY = twipsPerPixelY;
    in.staffInKey = settings.staffInKey;
    in.keyText = settings.keyText;
    in.metreBeats = settings.metreBeats;
    in.metreUnit = settings.metreUnit;
    return in;
}

// Without a measurer, one is built from the record's font and kept for this call. Lyric widths are
// asked only with hooks and in the note layer.
NoteLayout layoutNoteRecord(const Record& record, const DocumentSettings& settings, double twipsPerPixelX,
                            double twipsPerPixelY, const TextMeasurer* measurer, SpanHooks* hooks)
{
    std::unique_ptr<TextMeasurer> own;
    if (!measurer) {
        own = makeFontMeasurer(record.fn, record.fb, record.fi);
        measurer = own.get();
    }
    LayoutInput in = noteLayoutInput(record, settings, twipsPerPixelX, twipsPerPixelY);
    if (hooks && record.t == 1)
        in.lyricWidths = [hooks](int line, double top, double bottom) {
            return hooks->JiSuanGeCiKuanDu(line, top, bottom);
        };
    return layoutNoteRecord(in, *measurer);
}

// Lays out and paints one record, returning its layout, new bottom and anchors.
NoteRenderResult txttopic(Primitives& primitives, const Record& record, const DocumentSettings& settings,
                          const NoteRenderOptions& options)
{
    std::unique_ptr<TextMeasurer> own;
    const TextMeasurer* measurer = options.measurer;
    if (!measurer) {
        own = makeFontMeasurer(record.fn, record.fb, record.fi);
        measurer = own.get();
    }
    SpanHooks noHooks;
    SpanHooks& hooks = options.hooks ? *options.hooks : noHooks;
    const PropertyString props(record.exp);

    LayoutInput in = noteLayoutInput(record, settings, primitives.twipsPerPixelX, primitives.twipsPerPixelY);
    // The document's first bar opens the first system: its staff lines show the time signature.
    in.firstSystem = isFirstSystem(options.firstBarNumber);
    if (record.t == 1)
        in.lyricWidths = [&hooks](int line, double top, double bottom) {
            return hooks.JiSuanGeCiKuanDu(line, top, bottom);
        };

    NoteRenderResult result;
    result.layout = layoutNoteRecord(in, *measurer);
    result.bottom = result.layout.bottom;

    NotePaintContext ctx(primitives, settings, result.layout, *measurer, hooks);
    ctx.fontName = record.fn;
    ctx.colour = record.fc;
    ctx.layer = record.t;
    ctx.tppx = primitives.twipsPerPixelX;
    ctx.tppy = primitives.twipsPerPixelY;
    ctx.barNumbersCounted = props.countsBars();
    ctx.firstBarNumber = options.firstBarNumber;
    ctx.barNumberStyle = options.barNumbers;
    ctx.endingTexts = props.field(PropertyString::EndingTexts).split(u';');

    // Saved here and restored after painting. The text style adds 1 for bold and 2 for italic.
    const double savedWidth = primitives.drawWidth;
    const int savedStyle = primitives.textStyle;
    primitives.drawWidth = 1;
    primitives.textStyle = (record.fb ? 1 : 0) + (record.fi ? 2 : 0);

    NumberedCellPainter numbered;
    RecordPainter painter(ctx, options, numbered);
    for (int i = 0; i < int(result.layout.lines.size()); ++i)
        painter.paintLine(i);
    // Bar numbers and the bracket are drawn with the switch at 1, whatever the last line left.
    primitives.drawingSwitch = 1;

    // The bar number is drawn at the record's top, only when the record counts bars and a first
    // bar number is given.
    if (ctx.barNumbersCounted && ctx.firstBarNumber)
        PrintText(ctx, result.layout.lineStartX, record.y, 0, false);
    drawSystemBracket(ctx, record, props, painter.titleLeft());

    primitives.drawWidth = savedWidth;
    primitives.textStyle = savedStyle;
    // The anchors are moved out; ctx is not used after this.
    result.anchors = std::move(ctx.anchors);
    return result;
}

} // namespace kantorel::notation
