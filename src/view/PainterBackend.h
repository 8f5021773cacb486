#pragma once

#include "notation/draw/DrawBackend.h"

#include <QFont>

class QPainter;

namespace kantorel {

// The primitives' device on a QPainter (the off-screen page, a widget, a
// printer). The painter stays owned by the caller and must be active.
class PainterBackend : public DrawBackend {
public:
    explicit PainterBackend(QPainter* painter = nullptr) : m_painter(painter) {}
    void setPainter(QPainter* painter) { m_painter = painter; }
    QPainter* painter() const { return m_painter; }

    void setWorldTransform(const QTransform& world) override;
    void setAntialiasing(bool on) override;
    void fillPath(const QPainterPath& path, const QColor& colour) override;
    void strokePath(const QPainterPath& path, const QColor& colour, double width) override;
    void fillRect(const QRectF& rect, const QColor& colour) override;
    void fillEllipse(const QRectF& rect, const QColor& colour) override;
    void outlineRect(const QRectF& rect, const QColor& colour) override;
    void drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour) override;
    bool drawImageFile(const QRectF& target, const QString& file) override;

private:
    QPainter* m_painter;
    // The font of the last text run, kept because runs mostly repeat it.
    TextRun m_fontRun;
    double m_fontDpi = 0;
    QFont m_font;
    double m_ascent = 0;
};

} // namespace kantorel
