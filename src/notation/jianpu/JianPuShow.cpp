/*
 * Walks one cell's text a character at a time and hands each code character to the step that
 * handles it: slurs and numbered lines, drawing switches, endings, chords, grace groups, duration
 * lines, octave-dot prefixes and rests. Every other character goes to drawOrdinary. Octave-dot
 * prefixes are only stored in the line state, and drawOrdinary draws them with the next glyph.
 * After each character the canvas position goes back to the current x and the line top, unless the
 * step set stay to keep it where it is.
 */
#include "notation/jianpu/JianPuShow.h"

#include "notation/jianpu/BarLines.h"
#include "notation/jianpu/DurationLines.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/layout/LayoutMeasure.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

namespace kantorel::notation {

using namespace jianpu;

void JianPuShow(NotePaintContext& ctx, LinePaintState& st, const QString& cell)
{
    const DocumentSettings& s = ctx.settings;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        bool stay = false;
        switch (c.unicode()) {
        // The bar-start marker moves the current x to the column's x plus the layout's pre-bar
        // width for this column.
        case BarStartMarker.unicode():
            st.currentX = st.columnX + ctx.layout.at(st.column).preBarWidth;
            break;
        case BarClosesMarker.unicode():
        // Bar-close markers and a 'Y' standing on its own draw nothing and move nothing.
        case u'Y':
            break;
        case AlignMarker.unicode():
            alignNote(ctx, st, cell, i);
            break;
        case u'Z':
            openSlur(st, 1, QString());
            break;
        case u'Q':
            openSlur(st, 2, QString());
            break;
        case u'T':
        // The label runs from after the opener up to the next 'Y', or to the cell's end if there
        // is none. i is left on that 'Y' so the loop steps past it. For "T3Y" at 0: y = 2, the
        // label is "3" and i becomes 2.
        case NumberedLine2Opener.unicode(): {
            const qsizetype y = cell.indexOf(u'Y', i + 1);
            const qsizetype end = y < 0 ? cell.size() : y;
            openSlur(st, c == u'T' ? 1 : 2, cell.mid(i + 1, end - i - 1));
            i = end;
            break;
        }
        case u'\\':
            setDrawingSwitch(ctx, st, 0);
            break;
        case u'P':
            setDrawingSwitch(ctx, st, 1);
            break;
        case u'e':
            setDrawingSwitch(ctx, st, 2);
            break;
        case u'V':
            closeSlur(ctx, st, 1);
            break;
        case u'R':
            closeSlur(ctx, st, 2);
            break;
        case u'X':
            continueSlur(st, 1);
            break;
        case u'W':
            continueSlur(st, 2);
            break;
        case u'r':
            startEnding(ctx, st);
            break;
        case u't':
            continueEnding(st);
            break;
        case u'y':
            // The following character is passed on so a bar line right after the ending can widen
            // the bracket. At the cell's end a null character is passed.
            closeEnding(ctx, st, i + 1 < cell.size() ? cell.at(i + 1) : QChar());
            break;
        case u'q':
            openChord(ctx, st, cell, i);
            break;
        case u'w':
            closeChord(ctx, st);
            break;
        case u'!':
        case u'#':
            graceGroup(ctx, st, cell, i);
            break;
        case u'@':
        case u'$':
            st.plainGroupOpen = false;
            break;
        case u'z':
        case u'x':
        case u'c':
            // Inside a chord no duration lines are drawn, and the canvas position stays with the
            // chord note.
            if (inChord(st))
                stay = true;
            else
                noteDurationLines(ctx, st, c == u'z' ? 1 : c == u'x' ? 2 : 3);
            break;
        // The octave prefixes store negative values for dots above and positive values for dots
        // below. drawOrdinary draws them with the next glyph and resets the value to 0.
        case u'8':
            st.octaveDots = -1;
            break;
        case u'9':
            st.octaveDots = -2;
            break;
        case u'*':
            st.octaveDots = 1;
            break;
        case u'(':
            st.octaveDots = 2;
            break;
        case MultiBarRestSign.unicode(): {
            // The rest sign spans 60% of the summed bar widths, centred on the column's x. With a
            // sum of 500 it runs from columnX − 150 to columnX + 150. It then counts as a note for
            // bar numbering.
            const double half = 0.3 * st.barWidthSum;
            duoxiaojiexiuzhifu(ctx.primitives, st.columnX - half, st.y0, st.columnX + half, 0.6 * st.m.textHeight,
                               ctx.colour);
            st.barWidthSum = 0;
            st.noteSinceBar = true;
            break;
        }
        case WholeBarSign.unicode(): {
            const QString sign(c);
            // Centred on the column's x, and it counts as the cell's note.
            glyph(ctx, st, sign, st.columnX - glyphWidth(ctx, st, sign) / 2, st.y0);
            st.noteSinceBar = true;
            st.cellHasNote = true;
            break;
        }
        case ChordSpacer.unicode():
            // Raises the y of the next chord note by the octave-dot radius term plus the dot
            // spacing, in twips. Outside a chord it does nothing.
            if (inChord(st))
                st.chord.nextY -= (st.chord.metrics.W * s.octaveDotRadius * 0.01
                                   + s.octaveDotSpacing * st.chord.metrics.r)
                                  * ctx.tppy;
            break;
        default:
            drawOrdinary(ctx, st, cell, i, stay);
        }
        if (!stay) {
            st.canvasX = st.currentX;
            st.canvasY = st.y0;
        }
    }
}

} // namespace kantorel::notation
