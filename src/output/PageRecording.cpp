/*
 * Records DrawBackend calls as a flat list of Op values. Each Op is tagged with its Kind and fills
 * only the fields that kind uses. replay sends them in order to another backend, composing a base
 * transform after every recorded world transform. placedTexts walks the same list to find where
 * text landed. A world transform equal to the latest one recorded is not stored again.
 */
#include "output/PageRecording.h"

#include "notation/draw/PrimitiveText.h"

#include <QStringList>

namespace kantorel::output {

// Appends an op with default fields and returns it for the caller to fill; the reference holds
// only until the next append.
PageRecording::Op& PageRecording::add(Kind kind)
{
    m_ops.push_back(Op{kind, {}, false, {}, {}, {}, 0, {}, {}});
    return m_ops.back();
}

void PageRecording::setWorldTransform(const QTransform& world)
{
    // The primitives set the transform before every mark; most marks of a
    // page share it, so only a change is kept.
    for (auto it = m_ops.rbegin(); it != m_ops.rend(); ++it) {
        if (it->kind == Kind::World) {
            if (it->world == world)
                return;
            break;
        }
    }
    add(Kind::World).world = world;
}

void PageRecording::setAntialiasing(bool on) { add(Kind::Antialias).flag = on; }

void PageRecording::fillPath(const QPainterPath& path, const QColor& colour)
{
    Op& op = add(Kind::FillPath);
    op.path = path;
    op.colour = colour;
}

void PageRecording::strokePath(const QPainterPath& path, const QColor& colour, double width)
{
    Op& op = add(Kind::StrokePath);
    op.path = path;
    op.colour = colour;
    op.width = width;
}

void PageRecording::fillRect(const QRectF& rect, const QColor& colour)
{
    Op& op = add(Kind::FillRect);
    op.rect = rect;
    op.colour = colour;
}

void PageRecording::fillEllipse(const QRectF& rect, const QColor& colour)
{
    Op& op = add(Kind::FillEllipse);
    op.rect = rect;
    op.colour = colour;
}

void PageRecording::outlineRect(const QRectF& rect, const QColor& colour)
{
    Op& op = add(Kind::OutlineRect);
    op.rect = rect;
    op.colour = colour;
}

void PageRecording::drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour)
{
    Op& op = add(Kind::Text);
    // Text keeps only its top-left corner, as a rectangle of zero size.
    op.rect = QRectF(topLeft, QSizeF());
    op.run = run;
    op.colour = colour;
}

// Only the file name is stored, and success is reported at once; replay later passes the name on
// without using the target's result.
bool PageRecording::drawImageFile(const QRectF& target, const QString& file)
{
    Op& op = add(Kind::Image);
    op.rect = target;
    op.file = file;
    return true;
}

void PageRecording::replay(DrawBackend& target, const QTransform& base) const
{
    // Set first, so that ops before any World op are drawn under `base` alone.
    target.setWorldTransform(base);
    for (const Op& op : m_ops) {
        switch (op.kind) {
        // Qt maps points as row vectors, so the recorded world transform applies first and `base`
        // after it.
        case Kind::World: target.setWorldTransform(op.world * base); break;
        case Kind::Antialias: target.setAntialiasing(op.flag); break;
        case Kind::FillPath: target.fillPath(op.path, op.colour); break;
        case Kind::StrokePath: target.strokePath(op.path, op.colour, op.width); break;
        case Kind::FillRect: target.fillRect(op.rect, op.colour); break;
        case Kind::FillEllipse: target.fillEllipse(op.rect, op.colour); break;
        case Kind::OutlineRect: target.outlineRect(op.rect, op.colour); break;
        case Kind::Text: target.drawText(op.rect.topLeft(), op.run, op.colour); break;
        case Kind::Image: target.drawImageFile(op.rect, op.file); break;
        }
    }
}

QList<PageRecording::PlacedText> PageRecording::placedTexts() const
{
    QList<PlacedText> list;
    // Tracks only the recorded transforms, starting from identity and never including a base.
    QTransform world;
    for (const Op& op : m_ops) {
        if (op.kind == Kind::World)
            world = op.world;
        else if (op.kind == Kind::Text)
            list.append({op.run.text, world.map(op.rect.topLeft() + QPointF(0, primitivetext::ascent(op.run)))});
    }
    return list;
}

} // namespace kantorel::output
