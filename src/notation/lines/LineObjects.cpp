/*
 * Draws the shape that a record's text names across the record's box. drawLineObject removes the
 * leading '>' and matches the rest against fixed names, or against a stem followed by one style
 * digit. It then hands the box to the painters here, or to the slur, ending and bracket painters.
 * The hairpin, straight-line, vertical-line and bracket painters hold the pen at draw width 1
 * through PenScope. Wavy lines are rows of a single repeated glyph whose size comes from the box.
 */
#include "notation/lines/LineObjects.h"

#include "notation/jianpu/Endings.h"
#include "notation/draw/Primitives.h"
#include "notation/lines/Slurs.h"
#include "notation/jianpu/SystemBracket.h"
#include "notation/draw/TextMeasurer.h"
#include "store/PropertyString.h"

#include <cmath>

namespace kantorel::notation {

namespace {

// Line objects draw with draw width 1 and leave the pen as they found it.
struct PenScope {
    Primitives& p;
    double width;
    // Saves the caller's draw width before forcing 1; the destructor restores it on every exit
    // path, including early returns.
    explicit PenScope(Primitives& prim) : p(prim), width(prim.drawWidth) { p.drawWidth = 1; }
    ~PenScope() { p.drawWidth = width; }
};

// A glyph size from a box dimension: a tenth of it, at least 1.
double glyphSize(double twips) { return std::max(1.0, twips / 10); }

} // namespace

void JianRuoQiang(Primitives& p, double left, double top, double right, double bottom, int style, int colour)
{
    PenScope pen(p);
    const double middle = (top + bottom) / 2;
    // The opening of styles 3 and 4 keeps 40% of the height: a box 100 tall leaves 100 − 2×30 = 40
    // between the lines at the narrow end.
    const double f = 0.3 * (bottom - top);
    switch (style) {
    case 1:
        p.line(left, middle, right, top, colour);
        p.line(left, middle, right, bottom, colour);
        break;
    case 2:
        p.line(left, top, right, middle, colour);
        p.line(left, bottom, right, middle, colour);
        break;
    case 3:
        p.line(left, top + f, right, top, colour);
        p.line(left, bottom - f, right, bottom, colour);
        break;
    case 4:
        p.line(left, top, right, top + f, colour);
        p.line(left, bottom, right, bottom - f, colour);
        break;
    // Any style outside 1 to 4 draws nothing.
    default:
        break;
    }
}

void zhixian(Primitives& p, double left, double top, double right, double bottom, int count, int colour)
{
    PenScope pen(p);
    // One 32nd of the height: for a box 320 tall the lines fall at top + 110, 150 and 190.
    const double c = (bottom - top) / 32;
    const double at[] = {11, 15, 19};
    // A count above 3 still draws three lines, and zero or less draws none.
    for (int i = 0; i < std::min(count, 3); ++i)
        p.line(left, top + at[i] * c, right, top + at[i] * c, colour);
}

void BoLangXian(Primitives& p, const TextMeasurer& m, double left, double top, double right, double bottom, int style,
                int colour)
{
    const QString face = QString::fromLatin1(WaveFace);
    const double width = right - left, height = bottom - top;
    // An empty, inverted or NaN box draws nothing, and glyphSize never sees a size below zero.
    if (!(width > 0) || !(height > 0))
        return;
    if (style == 2) {
        // One period of "t" takes a tenth of its text height, from 0.6 of it below the glyph's position.
        const double size = glyphSize(width);
        const double w = m.widthIn(face, size, false, false, QStringLiteral("t"));
        const double h = m.heightIn(face, size, false, false);
        if (!(h > 0))
            return;
        const double step = h / 10;
        // Rounded number of glyphs: height 300 with a text height of 30 gives steps of 3, so 100
        // glyphs.
        const long count = std::lround(height / step);
        // The column sits left of the box centre by two thirds of the glyph's advance.
        const double x = left - 2.0 / 3 * w + width / 2;
        double y = top - 0.6 * h;
        for (long i = 0; i < count; ++i, y += step)
            p.text(QStringLiteral("t"), x, y, 1, 1, face, size, colour);
        return;
    }
    // One period of "s" per its advance, its middle 2/3 of its text height below the glyph's position.
    const double size = glyphSize(height);
    const double w = m.widthIn(face, size, false, false, QStringLiteral("s"));
    const double h = m.heightIn(face, size, false, false);
    if (!(w > 0))
        return;
    // Rounded, so the row can end short of the right edge or past it: width 100 with an advance of
    // 12 draws 8 glyphs covering 96.
    const long count = std::lround(width / w);
    const double y = top - 2.0 / 3 * h + height / 2;
    double x = left;
    for (long i = 0; i < count; ++i, x += w)
        p.text(QStringLiteral("s"), x, y, 1, 1, face, size, colour);
}

void ShuXian(Primitives& p, double x, double top, double bottom, int colour)
{
    PenScope pen(p);
    p.line(x, top, x, bottom, colour);
}

bool drawLineObject(Primitives& p, const TextMeasurer& m, const SlurSettings& slurs, const QString& text,
                    const LineObjectContext& c)
{
    if (!text.startsWith(u'>'))
        return false;
    const QString name = text.mid(1);
    const double left = c.box.left(), top = c.box.top(), right = c.box.right(), bottom = c.box.bottom();
    // Slur objects are scaled by the width of "1" in the record's own font.
    const SlurFont font{m.widthIn(c.fontName, c.fontSize, c.bold, c.italic, QStringLiteral("1")), c.fontSize,
                        c.colour};
    // Names followed by a style digit.
    auto numbered = [&](QStringView stem, int first, int last) {
        // Returns 0 on no match; 0 lies outside every range, so the if's int test falls through to
        // the next name.
        if (!name.startsWith(stem) || name.size() != stem.size() + 1)
            return 0;
        // digitValue gives −1 for a non-digit, which the range check rejects.
        const int n = name.at(name.size() - 1).digitValue();
        return n >= first && n <= last ? n : 0;
    };

    if (name == u"jianqiang") {
        JianRuoQiang(p, left, top, right, bottom, 1, c.colour);
    } else if (name == u"jianruo") {
        JianRuoQiang(p, left, top, right, bottom, 2, c.colour);
    } else if (name == u"jianqiang2") {
        JianRuoQiang(p, left, top, right, bottom, 3, c.colour);
    } else if (name == u"jianruo2") {
        JianRuoQiang(p, left, top, right, bottom, 4, c.colour);
    } else if (int n = numbered(u"zhixian", 1, 3)) {
        zhixian(p, left, top, right, bottom, n, c.colour);
    } else if (int n = numbered(u"BLX", 1, 2)) {
        BoLangXian(p, m, left, top, right, bottom, n, c.colour);
    } else if (name == u"shux") {
        ShuXian(p, (left + right) / 2, top, bottom, c.colour);
    } else if (int n = numbered(u"lianyinxian", 1, 3)) {
        // A complete arc may carry a label in its kind, from the fourth character on.
        const QString label = n == 1 ? c.kind.mid(3) : QString();
        lianyinxian(p, m, slurs, font, left, top, right - left, bottom - top, label, SlurStyle(n), false);
    } else if (int n = numbered(u"pdlyx", 1, 3)) {
        // Flat slurs from ">pdlyx" never carry a label.
        lianyinxian2(p, m, slurs, font, left, top, right - left, bottom - top, QString(), SlurStyle(n));
    } else if (int n = numbered(u"yueduanxian", 1, 4)) {
        // Endings over the box, four box heights tall so that bracket and hooks fill it.
        fangfuxian(p, m, left, top, right, 4 * (bottom - top), EndingPart(n), EndingText(),
                   EndingGeometry{p.twipsPerPixelX, p.twipsPerPixelY}, c.colour);
    } else if (name == u"zpkh" || name == u"dkh") {
        SystemBracketRequest r;
        r.x = left;
        r.top = top;
        r.bottom = bottom;
        // A size of zero or less falls back to 16.
        r.fontSize = c.fontSize > 0 ? c.fontSize : 16;
        r.style = 1;
        // ">dkh" always uses type 2, while ">zpkh" takes its type from the properties string.
        r.type = name == u"dkh" ? 2 : PropertyString(c.properties).braceStyle();
        r.firstLineHeight = bottom - top;
        r.colour = c.colour;
        PenScope pen(p);
        printline(p, m, r);
    } else {
        // Text such as ">other" also returns false, so the caller can treat it as ordinary text.
        return false;
    }
    return true;
}

} // namespace kantorel::notation
