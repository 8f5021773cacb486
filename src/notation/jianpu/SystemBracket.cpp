/*
 * Draws the bracket or brace at the left of a multi-line system from one request, with the
 * measurer used only to size the brace glyph and the sign pieces. Type 2 stretches a single brace
 * glyph; any other type joins two end glyphs with a filled bar. A style above 0 adds a joining
 * line, and style 2 also draws a stroke and "K" left of x.
 */
#include "notation/jianpu/SystemBracket.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <QString>

namespace kantorel::notation {

namespace {
const QString BracketFace = QStringLiteral("KRSS2");
const QString SignFace = QStringLiteral("KRss");
} // namespace

void printline(Primitives& p, const TextMeasurer& m, const SystemBracketRequest& r)
{
    // The bracket offsets below are set for size 16 and scale linearly: at size 24, s is 1.5 and
    // the 43 offset becomes 64.5.
    const double s = r.fontSize / 16;
    const double height = r.bottom - r.top;
    if (r.type == 2) {
        // A brace glyph stretched to 100 twips wide and to the system's height.
        const double w = m.widthIn(BracketFace, 60, false, false, QStringLiteral("{"));
        const double h = m.heightIn(BracketFace, 60, false, false);
        // A zero glyph size or system height skips the brace, which also keeps both factors from
        // dividing by zero.
        if (w > 0 && h > 0 && height > 0)
            p.text(QStringLiteral("{"), r.x + 60, r.top, 100 / w, height / h, BracketFace, 60, r.colour);
        if (r.style > 0)
            p.line(r.x + 70, r.top, r.x + 70, r.bottom, r.colour);
    } else {
        p.text(QStringLiteral("["), r.x - 43 * s, r.top - 280 * s, 1, 1, BracketFace, r.fontSize, r.colour);
        p.text(QStringLiteral("]"), r.x - 43 * s, r.bottom - 280 * s, 1, 1, BracketFace, r.fontSize, r.colour);
        p.filledRect(r.x - 34 * s, r.top - 10 * s, r.x + 14 * s, r.bottom + 10 * s, r.colour);
        if (r.style > 0)
            p.line(r.x + 44 * s, r.top, r.x + 44 * s, r.bottom, r.colour);
    }
    // The stroke is drawn at 0.47 of the first line's height, and K is shifted left by its own
    // width so that it ends where the stroke stands.
    if (r.style == 2) {
        const double h = m.heightIn(BracketFace, 16, false, false);
        if (h > 0)
            p.text(QStringLiteral("|"), r.x - 40, r.top, 1, 0.47 * r.firstLineHeight / h, BracketFace, 16, r.colour);
        const double k = m.widthIn(SignFace, 16, false, false, QStringLiteral("K"));
        p.text(QStringLiteral("K"), r.x - 40 - k, r.top, 1, 1, SignFace, 16, r.colour);
    }
}

} // namespace kantorel::notation
