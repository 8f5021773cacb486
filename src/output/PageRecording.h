#pragma once

#include "notation/draw/DrawBackend.h"

#include <vector>

namespace kantorel::output {

// A page drawn in metafile output, kept in memory: every call the primitives
// make on their device, in order and at full precision. Painting it onto
// another device (a printer, a PDF page, an SVG, a clipboard picture, the
// enhanced-metafile writer) gives exactly what the page loop drew, so print,
// preview and exported files agree.
class PageRecording : public DrawBackend {
public:
    void setWorldTransform(const QTransform& world) override;
    void setAntialiasing(bool on) override;
    void fillPath(const QPainterPath& path, const QColor& colour) override;
    void strokePath(const QPainterPath& path, const QColor& colour, double width) override;
    void fillRect(const QRectF& rect, const QColor& colour) override;
    void fillEllipse(const QRectF& rect, const QColor& colour) override;
    void outlineRect(const QRectF& rect, const QColor& colour) override;
    void drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour) override;
    bool drawImageFile(const QRectF& target, const QString& file) override;

    // Paints the recording onto a device. `base` maps the recording's pixels
    // (of the screen at zoom 1) to the device: it is applied after each world
    // transform the primitives set.
    void replay(DrawBackend& target, const QTransform& base = QTransform()) const;

    bool isEmpty() const { return m_ops.empty(); }
    size_t size() const { return m_ops.size(); }
    // The texts drawn as text (not as outlines), in order, each with its
    // baseline's start on the page (pixels at zoom 1): what a reader of the
    // picture should find where.
    struct PlacedText {
        QString text;
        QPointF baseline;
    };
    QList<PlacedText> placedTexts() const;
    void clear() { m_ops.clear(); }

private:
    enum class Kind { World, Antialias, FillPath, StrokePath, FillRect, FillEllipse, OutlineRect, Text, Image };
    struct Op {
        Kind kind;
        QTransform world;
        bool flag = false;
        QPainterPath path;
        QRectF rect;
        QColor colour;
        double width = 0;
        TextRun run;
        QString file;
    };
    Op& add(Kind kind);
    std::vector<Op> m_ops;
};

} // namespace kantorel::output
