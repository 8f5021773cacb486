/*
 * Records each drawing call as one line of text in log, so a test can compare what a renderer drew
 * as plain strings. Every shape or point is passed through the most recent world transform before
 * it is written, so the log holds device coordinates. Each line also carries the anti-aliasing
 * flag then in force and the colour's name. The two setters only change state that later calls
 * read, so the order of calls matters; a shape drawn before any setWorldTransform uses the
 * identity transform a default QTransform holds.
 */
#pragma once

#include "notation/draw/DrawBackend.h"

#include <QStringList>

namespace kantorel::test {

// A drawing device that writes down what it is asked to draw, in device
// coordinates (the world transform applied), with the anti-aliasing in force.
class LoggingBackend : public DrawBackend {
public:
    // One entry per drawing call, in call order, shaped as the operation, "aa=0" or "aa=1", its
    // details, then the colour name.
    QStringList log;
    QTransform world;
    bool antialias = false;

    void setWorldTransform(const QTransform& w) override { world = w; }
    void setAntialiasing(bool on) override { antialias = on; }
    // Only the bounding box of the mapped path is kept, so two different paths with equal boxes
    // log alike.
    void fillPath(const QPainterPath& path, const QColor& c) override { add(u"fillPath", rect(world.map(path).boundingRect()), c); }
    void strokePath(const QPainterPath& path, const QColor& c, double width) override
    {
        add(u"strokePath", rect(world.map(path).boundingRect()) + QStringLiteral(" w=%1").arg(width), c);
    }
    void fillRect(const QRectF& r, const QColor& c) override { add(u"fillRect", rect(world.mapRect(r)), c); }
    void fillEllipse(const QRectF& r, const QColor& c) override { add(u"fillEllipse", rect(world.mapRect(r)), c); }
    void outlineRect(const QRectF& r, const QColor& c) override { add(u"outlineRect", rect(world.mapRect(r)), c); }
    void drawText(const QPointF& p, const TextRun& run, const QColor& c) override
    {
        const QPointF d = world.map(p);
        add(u"drawText",
            QStringLiteral("\"%1\" %2 em=%3 b=%4 i=%5 at %6,%7")
                .arg(run.text, run.family)
                .arg(run.emPixels)
                .arg(run.bold)
                .arg(run.italic)
                .arg(d.x())
                .arg(d.y()),
            c);
    }
    // Reports success for any file name, and the entry is always logged in black.
    bool drawImageFile(const QRectF& r, const QString& file) override
    {
        add(u"image", rect(world.mapRect(r)) + QLatin1Char(' ') + file, Qt::black);
        return true;
    }

    // A rectangle at 2,3 that is 10 wide and 5 high gives "2,3 10x5".
    static QString rect(const QRectF& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private:
    void add(QStringView op, const QString& what, const QColor& c)
    {
        log << QStringLiteral("%1 aa=%2 %3 %4").arg(op).arg(antialias ? 1 : 0).arg(what, c.name());
    }
};

} // namespace kantorel::test
