/*
 * Keeps a page bitmap sized in twips and draws on it through a QPainter opened on first use.
 * finishPainting closes the painter before resizing, clearing, direct pixel access, handing out
 * the image and destruction. Twips are divided by twips per pixel to reach pixels. Colours travel
 * as integers with red in the low byte.
 */
#include "view/DrawingSurface.h"

#include "measure/TextMeasure.h"
#include "view/PageBitmap.h"

#include <cmath>

namespace kantorel {

QColor colourFromRgb(int rgb)
{
    // Red comes from bits 0–7, green from 8–15 and blue from 16–23, so 0x0000ff is pure red.
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

int rgbFromColour(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

DrawingSurface::DrawingSurface()
    : m_tppx(kantorel::twipsPerPixelX()), m_tppy(kantorel::twipsPerPixelY())
{
    // Starts at one pixel by one pixel.
    setSize(m_tppx, m_tppy);
}

DrawingSurface::~DrawingSurface() { finishPainting(); }

void DrawingSurface::setSize(double widthTwips, double heightTwips)
{
    finishPainting();
    // Whole pixels from 1 to kLargestSide; a size beyond that (or not a number)
    // gets the largest bitmap rather than an arbitrary one. Callers bound a
    // page's size themselves (PageBound) and say so.
    auto pixels = [](double twips, int perPixel) {
        // The 1e-9 keeps an exact multiple from rounding up. At 15 twips per pixel, 150 twips
        // gives 10 pixels and 151 gives 11.
        const double v = std::ceil(twips / perPixel - 1e-9);
        return v >= 1 ? int(std::min(v, double(kLargestSide))) : 1;
    };
    const int w = pixels(widthTwips, m_tppx);
    const int h = pixels(heightTwips, m_tppy);
    // The same pixel size keeps the existing bitmap and what is drawn on it.
    if (m_image.width() == w && m_image.height() == h)
        return;
    m_image = makePageBitmap(w, h);
    // Fonts given in points become the same pixels as on the screen.
    m_image.setDotsPerMeterX(int(std::lround(1440.0 / m_tppx / 0.0254)));
    m_image.setDotsPerMeterY(int(std::lround(1440.0 / m_tppy / 0.0254)));
    m_image.fill(colourFromRgb(backColour));
}

QFont DrawingSurface::font() const
{
    return recordFont(fontName, fontSize, fontBold, fontItalic);
}

double DrawingSurface::textWidth(const QString& text) const
{
    double widest = 0;
    // Only "\r\n" separates lines, and the widest line sets the width.
    for (const QString& line : text.split(QLatin1String("\r\n")))
        widest = std::max(widest, textWidthTwips(font(), line));
    return widest;
}

double DrawingSurface::textHeight(const QString& text) const
{
    // The number of "\r\n" plus one gives the line count, never below one, so an empty string is
    // one line high.
    const qsizetype lines = std::max<qsizetype>(1, text.count(QLatin1String("\r\n")) + 1);
    return lineHeightTwips(font()) * lines;
}

QPainter& DrawingSurface::painter()
{
    // Opening on demand lets the pixel operations end painting and the next drawing call reopen
    // it.
    if (!m_painter.isActive())
        m_painter.begin(&m_image);
    return m_painter;
}

void DrawingSurface::finishPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

DrawBackend& DrawingSurface::device()
{
    // The backend shares this painter, so the primitives and line() draw within one open painting.
    m_backend.setPainter(&painter());
    return m_backend;
}

const QImage& DrawingSurface::image()
{
    finishPainting();
    return m_image;
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, int colour, LineKind kind)
{
    QPainter& p = painter();
    // Clears any transform left on the shared painter, so toPixels alone places the shape.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
    const QColor c = colourFromRgb(colour);
    if (kind == LineKind::FilledBox) {
        p.fillRect(QRectF(a, b).normalized(), c);
        return;
    }
    // A width of 0 is Qt's cosmetic one-pixel pen, used for every width up to 1.
    QPen pen(c, drawWidth <= 1 ? 0 : drawWidth);
    pen.setStyle(drawStyle == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (kind == LineKind::Box)
        p.drawRect(QRectF(a, b).normalized());
    else
        p.drawLine(a, b);
}

void DrawingSurface::setPixel(double x, double y, int colour)
{
    // Painting is ended first so the painter's output is in the image before the pixel is set.
    // Points outside the bitmap are ignored.
    finishPainting();
    const QPoint p = toPixels(x, y).toPoint();
    if (m_image.rect().contains(p))
        m_image.setPixelColor(p, colourFromRgb(colour));
}

int DrawingSurface::pixel(double x, double y)
{
    finishPainting();
    const QPoint p = toPixels(x, y).toPoint();
    return m_image.rect().contains(p) ? rgbFromColour(m_image.pixelColor(p)) : -1;
}

void DrawingSurface::paintImage(const QImage& image, double x, double y, double width, double height)
{
    QPainter& p = painter();
    p.resetTransform();
    p.drawImage(QRectF(toPixels(x, y), toPixels(x + width, y + height)), image);
}

void DrawingSurface::clear()
{
    finishPainting();
    m_image.fill(colourFromRgb(backColour));
}

} // namespace kantorel
