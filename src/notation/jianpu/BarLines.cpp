#include "notation/jianpu/BarLines.h"

#include "notation/draw/Primitives.h"

#include <algorithm>

namespace kantorel::notation {

namespace {

struct Shape {
    Primitives& p;
    double x, y1, y2, px, py;
    int colour;

    void thin(double left) const { p.line(x - left * px, y1, x - left * px, y2, colour); }
    void thick(double from, double to) const { p.filledRect(x - from * px, y1, x - to * px, y2, colour); }
    // Two 3 × 3 pixel dots, 8 pixels apart, centred as a pair in the dot band.
    void dots(double left, double bandTop, double bandHeight) const
    {
        const double first = bandTop + (bandHeight - 11 * py) / 2;
        p.filledEllipse(x - left * px, first, 3, 3, colour);
        p.filledEllipse(x - left * px, first + 8 * py, 3, 3, colour);
    }
};

} // namespace

QChar barline(Primitives& p, double x, double top, double height, QChar b, BarSpan span,
              const BarLineSettings& s, int colour)
{
    const double y1 = span == BarSpan::BarLineBand ? top + height * s.topPercent / 100 : top;
    const double y2 = span == BarSpan::BarLineBand ? top + height * s.bottomPercent / 100 : top + height;
    const Shape shape{p, x, y1, y2, s.twipsPerPixelX, s.twipsPerPixelY, colour};
    const bool withDots = span != BarSpan::Full;
    const double bandTop = top + height * (span == BarSpan::FullWithDots ? 0.25 : 0.35);
    const double bandHeight = 0.45 * height;

    switch (b.unicode()) {
    case u'/':
        shape.thin(2);
        break;
    case u'{':
        shape.thin(4);
        shape.thin(1);
        break;
    case u'"':
        shape.thin(6);
        shape.thick(3, 1);
        break;
    case u'[':
        shape.thick(10, 8);
        shape.thin(6);
        if (withDots)
            shape.dots(4, bandTop, bandHeight);
        break;
    // The repeat signs keep their dots inside the bar's width (10 and 14 pixels),
    // a pixel from the lines beside them, so that they stay clear of the notes
    // before and after the bar line.
    case u']':
        if (withDots)
            shape.dots(10, bandTop, bandHeight);
        shape.thin(6);
        shape.thick(3, 1);
        break;
    case u'?':
        if (withDots)
            shape.dots(14, bandTop, bandHeight);
        shape.thin(10);
        shape.thick(8, 6);
        shape.thin(5);
        if (withDots)
            shape.dots(3, bandTop, bandHeight);
        break;
    case 0x03BC: { // μ: dashed, 60 twips on, one dash every 121 twips
        const double lineX = x - 2 * s.twipsPerPixelX;
        for (double y = y1; y < y2; y += 121)
            p.line(lineX, y, lineX, std::min(y + 60, y2), colour);
        break;
    }
    default:
        return b;
    }
    return QChar();
}

double barInkInset(QChar b)
{
    return b == u'{' || b == u'?' ? 0 : 1;
}

void duoxiaojiexiuzhifu(Primitives& p, double left, double y, double right, double height, int colour)
{
    p.line(left, y + height, right, y + height, colour);
    p.line(left, y + 0.8 * height, left, y + 1.2 * height, colour);
    p.line(right, y + 0.8 * height, right, y + 1.2 * height, colour);
}

} // namespace kantorel::notation
