#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace kantorel {

// A run of text as the primitives hand it to a device: the face, the em size
// in pixels (fractional) and the style. The device places the top of the text
// line at the run's origin.
struct TextRun {
    QString text;
    QString family;
    double emPixels = 0;
    bool bold = false;
    bool italic = false;
};

// The small drawing device the primitives draw through. Everything is in
// pixels of the page at zoom 1; the world transform (rotation about the
// record's centre, then the page zoom) maps them to the device. The page
// canvas implements it over QPainter, the metafile writer over its own
// records; neither knows anything of records or notation.
class DrawBackend {
public:
    virtual ~DrawBackend() = default;

    virtual void setWorldTransform(const QTransform& world) = 0;
    // Straight horizontal and vertical marks of an unrotated record are drawn
    // without anti-aliasing, so that bar lines and duration lines stay crisp.
    virtual void setAntialiasing(bool on) = 0;

    virtual void fillPath(const QPainterPath& path, const QColor& colour) = 0;
    virtual void strokePath(const QPainterPath& path, const QColor& colour, double width) = 0;
    virtual void fillRect(const QRectF& rect, const QColor& colour) = 0;
    virtual void fillEllipse(const QRectF& rect, const QColor& colour) = 0;
    // A one-pixel outline of a box (the border of a bar number).
    virtual void outlineRect(const QRectF& rect, const QColor& colour) = 0;
    virtual void drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour) = 0;
    // An image file scaled into a box; false when it cannot be read.
    virtual bool drawImageFile(const QRectF& target, const QString& file) = 0;
};

} // namespace kantorel
