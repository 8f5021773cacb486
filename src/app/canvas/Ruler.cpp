/*
 * Paints a ruler strip. setOrigin and setStepTwips store the canvas edge and the tick spacing and
 * schedule a repaint. paintEvent derives everything else from the widget's size: tick lengths,
 * label placement and the edge line. Ticks are numbered from the origin, and every tenth tick is
 * long and labelled.
 */
#include "app/canvas/Ruler.h"

#include <QPainter>

namespace kantorel {

Ruler::Ruler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulerTop") : QStringLiteral("rulerLeft"));
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Ruler::setOrigin(int pixels)
{
    if (pixels != m_origin) {
        m_origin = pixels;
        update();
    }
}

void Ruler::setStepTwips(int twips, int twipsPerPixel)
{
    // Zero or negative inputs fall back to 113 twips and 15 twips per pixel, i.e. a step of about
    // 7.53 pixels.
    m_stepPixels = double(twips > 0 ? twips : 113) / (twipsPerPixel > 0 ? twipsPerPixel : 15);
    update();
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 250, 240));
    p.setPen(QColor(90, 90, 90));
    const bool across = m_orientation == Qt::Horizontal;
    const int length = across ? width() : height();
    const int thick = across ? height() : width();
    QFont f = font();
    f.setPointSizeF(across ? 7 : 6);
    p.setFont(f);
    // Short ticks end 100 twips before the far edge, long ones 150 (across) or 200 (down).
    const int shortEnd = std::max(2, thick - 100 / 15);
    const int longEnd = std::max(2, thick - (across ? 150 : 200) / 15);
    int n = 0;
    // Ticks left of 0 are skipped but still counted, so the labels keep counting from the origin
    // even when it has scrolled out of view.
    for (double pos = m_origin + 1; pos < length; pos += m_stepPixels, ++n) {
        if (pos < 0)
            continue;
        const int x = int(pos);
        const bool big = n % 10 == 0;
        const int end = thick - (big ? longEnd : shortEnd);
        if (across)
            p.drawLine(x, thick, x, thick - end);
        else
            p.drawLine(thick, x, thick - end, x);
        if (big) {
            const QString label = QString::number(n);
            if (across)
                p.drawText(x + 2, 1, 40, thick / 2 + 2, Qt::AlignLeft | Qt::AlignTop, label);
            else {
                p.save();
                // The vertical label is drawn in a translated frame just below its tick, and
                // save/restore keeps that shift off later ticks.
                p.translate(1, x + 2);
                p.drawText(0, 0, thick / 2 + 2, 30, Qt::AlignLeft | Qt::AlignTop, label);
                p.restore();
            }
        }
    }
    // A closing line along the edge that faces the canvas.
    p.drawLine(across ? QLine(0, thick - 1, length, thick - 1) : QLine(thick - 1, 0, thick - 1, length));
}

} // namespace kantorel
