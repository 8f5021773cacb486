#include "notation/jianpu/NotePaint.h"

#include "notation/jianpu/DegreeInk.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/layout/LayoutMeasure.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <algorithm>

namespace kantorel::notation {

LineMetrics lineMetrics(int wholeSize, const TextMeasurer& m, double tppx, double tppy)
{
    LineMetrics v;
    v.size = wholeSize;
    v.drawSize = measureSize(wholeSize);
    v.H = fontH(wholeSize);
    v.B = fontB(wholeSize);
    v.W = fontW(wholeSize);
    v.u = v.W * tppx;
    v.r = sizeRatio(wholeSize);
    v.v = v.H * tppy * 0.45;
    v.one = m.width(QStringLiteral("1"), v.drawSize);
    v.textHeight = m.height(v.drawSize);
    return v;
}

QString NotePaintContext::endingText(int index) const
{
    return index >= 0 && index < endingTexts.size() ? endingTexts.at(index) : QString();
}

namespace {

// How far right of its drawing position, in twips, the ink of a glyph starts.
double inkLeft(const NotePaintContext& ctx, QChar c, double size)
{
    const QRectF box = primitivetext::outline(primitivetext::run(QString(c), ctx.fontName, size, 0)).boundingRect();
    return (box.isEmpty() ? 0 : box.left() - primitivetext::originOffset(size)) * ctx.tppx;
}

} // namespace

void alignNote(const NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype i)
{
    double sum = 0;
    for (qsizetype j = i + 1; j < cell.size(); ++j) {
        const QChar c = cell.at(j);
        if (c == AlignMarker || c == BarClosesMarker)
            return;
        if (isNoteChar(c) || c == u'q') {
            const ColumnValues& v = ctx.layout.at(st.column);
            st.currentX = st.columnX + v.leadIn - sum + (v.noteWidth - st.m.one) / 2;
            // A degree right after a bar line stands a pixel clear of its ink. The
            // bar's width is fixed in pixels; below size 11 the unit leaves less
            // room around the degree than that beside a bar that inks its right
            // edge. (What stands before a degree keeps clear of the bar itself.)
            if (c >= u'0' && c <= u'7' && sum == 0 && !st.noteSinceBar && st.barInkRight >= 0) {
                const double ink = st.currentX + degreeInkLeft(st.m.drawSize, ctx.tppx);
                st.currentX += std::max(0.0, st.barInkRight + ctx.tppx - ink);
            }
            // So does an accidental right after a bar line: the layout puts its
            // glyph at the bar's edge, where two bars ink their last pixel.
            if (sum > 0 && !st.noteSinceBar && st.barInkRight >= 0 && AccidentalSet.contains(cell.at(i + 1))) {
                const double ink = st.currentX + inkLeft(ctx, cell.at(i + 1), st.m.drawSize);
                st.currentX += std::max(0.0, st.barInkRight + ctx.tppx - ink);
            }
            return;
        }
        if (c == u'!') {
            qsizetype close = cell.indexOf(u'@', j + 1);
            if (close < 0)
                close = cell.size() - 1;
            QString group = cell.mid(j, close - j + 1);
            group.remove(u'A');
            sum += ctx.measurer.width(group, st.m.drawSize * 2 / 3);
            j = close;
            continue;
        }
        if (c == u'T' || c == NumberedLine2Opener) {
            // The numbered line's label is not drawn here.
            const qsizetype y = cell.indexOf(u'Y', j + 1);
            j = y < 0 ? j : y;
            continue;
        }
        if (SwitchSet.contains(c) || isLayoutMarker(c))
            continue;
        sum += ctx.measurer.width(QString(c), st.m.drawSize);
    }
}

bool barNumberDue(NotePaintContext& ctx, LinePaintState& st)
{
    if (!st.noteSinceBar || st.column >= ctx.layout.closingColumn)
        return false;
    const int starts = st.barCount + 1;
    st.barsNumbered = std::max(st.barsNumbered, starts);
    return starts > ctx.barsNumberedAbove && ctx.barNumbersCounted && ctx.firstBarNumber;
}

void setDrawingSwitch(NotePaintContext& ctx, LinePaintState& st, int state)
{
    st.drawingSwitch = state;
    ctx.primitives.drawingSwitch = state;
}

} // namespace kantorel::notation

namespace kantorel::notation {

bool takesSyllable(LinePaintState& st, const QString& cell, qsizetype i)
{
    const QChar c = cell.at(i);
    if (c < u'1' || c > u'7') {
        // A dash holds the note (a tie over it still ties); a rest or a
        // whole-bar rest is silence.
        if (c == u':')
            return false;
        st.tieFrom.clear();
        return !(c == u'0' || c == WholeBarSign || c == MultiBarRestSign);
    }
    // The marks written for this note: back to the previous note in the cell.
    qsizetype from = i;
    while (from > 0 && !isNoteChar(cell.at(from - 1)) && cell.at(from - 1) != u'w')
        --from;
    QString octave;
    QChar accidental;
    bool opens = false, closes = false;
    for (qsizetype k = from; k < i; ++k) {
        const QChar m = cell.at(k);
        if (QStringView(u"89*(%&+^)=").contains(m))
            octave += m;
        else if (QStringView(u"vbn").contains(m))
            octave += u'*';
        else if (QStringView(u"m,.").contains(m))
            octave += u'(';
        else if (m == u'<' || m == u'>' || m == u'|')
            accidental = m;
        else if (m == u'Z' || m == u'Q')
            opens = true;
        else if (m == u'V' || m == u'R')
            closes = true;
    }
    const QString pitch = octave + c;
    bool continues = false;
    if (closes && !st.tieFrom.isEmpty()) {
        // An accidental written again must be the one the first note had.
        const QString previous = st.tieFrom.mid(1);
        continues = previous == pitch && (accidental.isNull() || accidental == st.tieFrom.at(0));
    }
    // The first character keeps the accidental (a space for none).
    st.tieFrom = opens ? (accidental.isNull() ? QChar(u' ') : accidental) + pitch : QString();
    return !continues;
}

void addLyricAnchor(NotePaintContext& ctx, LinePaintState& st, double x, const QString& cell, qsizetype i)
{
    if (ctx.layer != 1 || ctx.anchors.lines.empty())
        return;
    const bool syllable = takesSyllable(st, cell, i);
    ctx.anchors.lines.back().anchors.push_back({x, st.m.one, syllable});
}

} // namespace kantorel::notation
