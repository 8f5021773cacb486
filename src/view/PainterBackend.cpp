/*
 * Draws the primitives on a QPainter. Each primitive is passed straight to the painter, and every
 * method does nothing while no painter is set; drawImageFile then returns false. Text runs share
 * one cached font and ascent. These are rebuilt only when the run's family, size, weight or slant
 * changes, or when the device's vertical DPI changes. Text is placed by its top left, so it is
 * moved down by the ascent to reach QPainter's baseline.
 */
#include "view/PainterBackend.h"

#include "notation/text/Pictures.h"
#include "notation/draw/PrimitiveText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>

namespace kantorel {

void PainterBackend::setWorldTransform(const QTransform& world)
{
    if (m_painter)
        m_painter->setWorldTransform(world);
}

void PainterBackend::setAntialiasing(bool on)
{
    if (m_painter)
        m_painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                                  on);
}

void PainterBackend::fillPath(const QPainterPath& path, const QColor& colour)
{
    if (m_painter)
        m_painter->fillPath(path, colour);
}

void PainterBackend::strokePath(const QPainterPath& path, const QColor& colour, double width)
{
    if (!m_painter)
        return;
    QPen pen(colour, width);
    // Flat caps end each stroke exactly at the path's end points and do not extend it by half the
    // width.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->strokePath(path, pen);
}

void PainterBackend::fillRect(const QRectF& rect, const QColor& colour)
{
    if (m_painter)
        m_painter->fillRect(rect, colour);
}

void PainterBackend::fillEllipse(const QRectF& rect, const QColor& colour)
{
    if (!m_painter)
        return;
    // Only the fill is drawn, with no outline pen. The brush is reset afterwards so the colour
    // does not stay on the painter for later shapes.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(colour);
    m_painter->drawEllipse(rect);
    m_painter->setBrush(Qt::NoBrush);
}

void PainterBackend::outlineRect(const QRectF& rect, const QColor& colour)
{
    if (!m_painter)
        return;
    QPen pen(colour, 0); // cosmetic: one device pixel at any zoom
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect);
}

void PainterBackend::drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour)
{
    if (!m_painter)
        return;
    QPaintDevice* device = m_painter->device();
    // Without a device, 96 DPI is assumed. A change of DPI alone also rebuilds the font, because
    // fontFor and the ascent both depend on it.
    const double dpi = device ? device->logicalDpiY() : 96;
    if (dpi != m_fontDpi || run.family != m_fontRun.family || run.emPixels != m_fontRun.emPixels
        || run.bold != m_fontRun.bold || run.italic != m_fontRun.italic) {
        m_fontRun = run;
        m_fontDpi = dpi;
        m_font = primitivetext::fontFor(run, dpi);
        m_ascent = QFontMetricsF(m_font, device).ascent();
    }
    m_painter->setFont(m_font);
    m_painter->setPen(colour);
    m_painter->drawText(QPointF(topLeft.x(), topLeft.y() + m_ascent), run.text);
}

bool PainterBackend::drawImageFile(const QRectF& target, const QString& file)
{
    // Raster pictures, SVG as vectors, and a placeholder for metafiles.
    return m_painter && notation::drawPictureFile(*m_painter, target, file);
}

} // namespace kantorel
