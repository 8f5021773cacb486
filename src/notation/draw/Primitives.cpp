/*
 * Draws a record's marks through a DrawBackend and, while recording, stores each drawing call as
 * one display-list item so that DrawStrItems can replay it later. Each public drawing call checks
 * drawingSwitch, appends its item when m_recording is set, and then draws. Drawing converts
 * coordinates with toPixels, gets the backend and its rotate-then-zoom transform from prepare, and
 * drops shapes whose mapped box is not finite. startRecording and takeRecording bracket one
 * record. Replay switches recording off and drawing on, and restores both afterwards.
 */
#include "notation/draw/Primitives.h"

#include "notation/draw/DisplayList.h"
#include "notation/draw/DrawBackend.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/lines/SlurShapes.h"

#include <QFileInfo>

#include <cmath>

namespace kantorel {

using displaylist::number;

namespace {

// Red sits in the low byte, then green, then blue: 0x0000ff is red and 0xff0000 is blue.
QColor rgbColour(int c)
{
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// Restores a value when a replayed item has changed it for its own call.
template <typename T>
struct Restore {
    T& ref;
    T saved;
    // The saved value is written back when the guard leaves scope, including after an early
    // return; the referenced value must outlive the guard.
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

} // namespace

Primitives::Primitives() = default;
Primitives::~Primitives() = default;

void Primitives::setRecordPlacement(int angleDegrees, QPointF centrePixels)
{
    angle = angleDegrees;
    rotationCentre = centrePixels;
}

DrawBackend* Primitives::target() const
{
    // When the chosen backend is null, prepare returns null and the calls draw nothing, although
    // their items are still recorded.
    return metafileOutput ? m_metafile : m_backend;
}

QPointF Primitives::toPixels(double x, double y) const
{
    // Each axis is divided by its own ratio; with twipsPerPixelX at 15, x = 150 gives 10 pixels.
    return {x / twipsPerPixelX, y / twipsPerPixelY};
}

QTransform Primitives::worldTransform() const
{
    // Rotate about the record's centre, then zoom the page.
    QTransform t = QTransform::fromTranslate(-rotationCentre.x(), -rotationCentre.y());
    if (angle != 0) {
        QTransform r;
        r.rotate(angle);
        t *= r;
    }
    t *= QTransform::fromTranslate(rotationCentre.x(), rotationCentre.y());
    // Metafile output is written at zoom 1; only the page canvas is zoomed.
    t *= QTransform::fromScale(metafileOutput ? 1 : zoomX, metafileOutput ? 1 : zoomY);
    return t;
}

DrawBackend* Primitives::prepare(bool antialias)
{
    DrawBackend* b = target();
    if (!b)
        return nullptr;
    b->setWorldTransform(worldTransform());
    // A rotation turns straight marks into slanted ones, so any rotated record is always
    // anti-aliased.
    b->setAntialiasing(antialias || angle != 0);
    return b;
}

bool Primitives::onDevice(const QRectF& pixels) const
{
    // Only finiteness is checked, not overlap with the visible area: a box built from an infinite
    // or NaN coordinate never reaches the device.
    const QRectF r = worldTransform().mapRect(pixels);
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width())
           && std::isfinite(r.height());
}

void Primitives::startRecording()
{
    m_buffer.reset();
    m_recording = true;
}

QString Primitives::takeRecording()
{
    m_recording = false;
    return m_buffer.take();
}

void Primitives::line(double x1, double y1, double x2, double y2, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"DL", {number(x1), number(y1), number(x2), number(y2), number(colour), number(drawWidth)});
    // A line that is both vertical and horizontal (a single point) takes the vertical branch and
    // draws a zero-height rectangle.
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    DrawBackend* b = prepare(!vertical && !horizontal);
    if (!b)
        return;
    // A width of 0 or less draws one pixel wide, while the recorded item keeps the original width.
    const double w = drawWidth > 0 ? drawWidth : 1;
    const QPointF p1 = toPixels(x1, y1), p2 = toPixels(x2, y2);
    if (vertical) {
        // The rectangle stands w pixels to the right of x and spans the two y values in either
        // order.
        const QRectF r(p1.x(), std::min(p1.y(), p2.y()), w, std::abs(p2.y() - p1.y()));
        if (onDevice(r))
            b->fillRect(r, rgbColour(colour));
        return;
    }
    // A band from the first point to the second, reaching the draw width upwards.
    QPainterPath band(p1);
    band.lineTo(p2);
    band.lineTo(p2 - QPointF(0, w));
    band.lineTo(p1 - QPointF(0, w));
    band.closeSubpath();
    if (!onDevice(band.boundingRect()))
        return;
    // A horizontal band is an axis-aligned box, so it is filled as a rectangle; other slopes fill
    // the parallelogram.
    if (horizontal)
        b->fillRect(band.boundingRect(), rgbColour(colour));
    else
        b->fillPath(band, rgbColour(colour));
}

void Primitives::text(const QString& text, double x, double y, double hScale, double vScale, const QString& font,
                      double size, int colour)
{
    if (drawingSwitch == 0)
        return;
    // One call draws one line, and a line break inside it would end the list's
    // item early, so that the replay drew something else: breaks show as spaces.
    QString line = text;
    if (line.contains(u'\r') || line.contains(u'\n'))
        line.replace(u'\r', u' ').replace(u'\n', u' ');
    if (m_recording)
        m_buffer.append(u"DT", {line, number(x), number(y), number(hScale), number(vScale), font, number(size),
                                number(textStyle), number(colour)});
    // The current textStyle is passed here and recorded in the item, so replay can set it back
    // before calling text.
    drawText(line, x, y, hScale, vScale, font, size, colour, textStyle);
}

void Primitives::drawText(const QString& text, double x, double y, double hScale, double vScale,
                          const QString& font, double size, int colour, int style)
{
    DrawBackend* b = prepare(true);
    if (!b || text.isEmpty())
        return;
    const TextRun run = primitivetext::run(text, font, size, style);
    // The origin is moved left by originOffset so that the ink, not the text box, starts at x.
    const QPointF origin = toPixels(x, y) - QPointF(primitivetext::originOffset(size), 0);
    // Scaled text, and metafile text when textAsCurves is set, is filled as an outline; unscaled
    // text goes to the device as a text run.
    const bool outline = hScale != 1 || vScale != 1 || (metafileOutput && textAsCurves);
    if (outline) {
        QPainterPath path = primitivetext::outline(run);
        path = QTransform::fromScale(hScale, vScale).map(path).translated(origin);
        if (onDevice(path.boundingRect()))
            b->fillPath(path, rgbColour(colour));
    } else if (onDevice(QRectF(origin, QSizeF(0, 0)))) {
        b->drawText(origin + QPointF(0.5, 0), run, rgbColour(colour));
    }
}

void Primitives::filledEllipse(double x, double y, double widthPx, double heightPx, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"FE", {number(x), number(y), number(widthPx), number(heightPx), number(colour)});
    // Only the position is converted from the caller's units; the width and height are already
    // pixels and are used as given.
    const QRectF r(toPixels(x, y), QSizeF(widthPx, heightPx));
    DrawBackend* b = prepare(true);
    if (b && onDevice(r))
        b->fillEllipse(r, rgbColour(colour));
}

void Primitives::filledRect(double x1, double y1, double x2, double y2, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"FR", {number(x1), number(y1), number(x2), number(y2), number(colour)});
    // normalized() lets the two corners come in either order.
    const QRectF r = QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized();
    DrawBackend* b = prepare(true);
    if (b && onDevice(r))
        b->fillRect(r, rgbColour(colour));
}

void Primitives::curve(QPointF p1, QPointF p2, QPointF p3, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"DB", {number(p1.x()), number(p1.y()), number(p2.x()), number(p2.y()), number(p3.x()),
                                number(p3.y()), number(colour)});
    // Whether slurs are thick is not stored in the DB item, so replay uses the thickSlurs value
    // current at that time; DB2 always draws the thin curve.
    drawCurve(p1, p2, p3, colour, thickSlurs);
}

void Primitives::thinCurve(QPointF p1, QPointF p2, QPointF p3, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"DB2", {number(p1.x()), number(p1.y()), number(p2.x()), number(p2.y()), number(p3.x()),
                                 number(p3.y()), number(colour)});
    drawCurve(p1, p2, p3, colour, false);
}

void Primitives::drawCurve(QPointF p1, QPointF p2, QPointF p3, int colour, bool thick)
{
    DrawBackend* b = prepare(true);
    if (!b)
        return;
    const QPointF a = toPixels(p1.x(), p1.y()), m = toPixels(p2.x(), p2.y()), e = toPixels(p3.x(), p3.y());
    const QPainterPath path = thick ? slurshape::crescent(a, m, e) : slurshape::thinCurve(a, m, e);
    if (!onDevice(path.boundingRect()))
        return;
    if (thick)
        b->fillPath(path, rgbColour(colour));
    else
        b->strokePath(path, rgbColour(colour), drawWidth > 0 ? drawWidth : 1);
}

void Primitives::flatSlur(double x1, double y, double x2, int style, int colour)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"FNLL", {number(x1), number(y), number(x2), number(style), number(colour)});
    DrawBackend* b = prepare(true);
    if (!b)
        return;
    const QPointF start = toPixels(x1, y);
    // Only the length is converted; x2 left of x1 gives a negative length, which is passed on as
    // it is.
    const double length = (x2 - x1) / twipsPerPixelX;
    const QPainterPath path = slurshape::flatSlur(start.x(), start.y(), length, style, drawWidth);
    if (onDevice(path.boundingRect()))
        b->fillPath(path, rgbColour(colour));
}

QString Primitives::barNumberLabel(int barIndex) const
{
    QString t = barNumberText;
    // Every "%BN%" in barNumberText becomes the index; a text without it shows unchanged for every
    // bar.
    return t.replace(QLatin1String("%BN%"), QString::number(barIndex));
}

void Primitives::barNumber(double x, double y, int barIndex, bool border, const QString& font, double size,
                           int colour)
{
    // Recorded even while hidden: whether bar numbers show is decided when
    // the list is replayed.
    if (m_recording)
        m_buffer.append(u"DBN", {number(x), number(y), number(barIndex), number(border ? 1 : 0), font, number(size),
                                 number(colour)});
    if (drawingSwitch == 0)
        return;
    const QString label = barNumberLabel(barIndex);
    // The label starts 2 pixels right of x, which centres it in the box that adds 4 pixels to the
    // text width.
    drawText(label, x + 2 * twipsPerPixelX, y, 1, 1, font, size, colour, 0);
    if (!border)
        return;
    // Unlike the other marks, the border does not ask for anti-aliasing, so its one-pixel edges
    // stay sharp on an unrotated record.
    DrawBackend* b = prepare(false);
    if (!b)
        return;
    const QSizeF extent = primitivetext::extent(primitivetext::run(label, font, size, 0));
    const QPointF topLeft = toPixels(x, y);
    const QRectF box(topLeft, QSizeF(extent.width() + 4, extent.height()));
    if (onDevice(box))
        b->outlineRect(box, rgbColour(colour));
}

void Primitives::picture(const QString& file, double x, double y, double width, double height)
{
    if (drawingSwitch == 0)
        return;
    if (m_recording)
        m_buffer.append(u"DI", {file, number(x), number(y), number(width), number(height), QStringLiteral("4")});
    const QRectF r = QRectF(toPixels(x, y), toPixels(x + width, y + height)).normalized();
    DrawBackend* b = prepare(true);
    if (b && onDevice(r))
        b->drawImageFile(r, file);
}

void Primitives::DrawStrItems(const QString& list)
{
    if (list.isEmpty())
        return;
    // With recording off, replayed calls draw without appending their items to the buffer again;
    // the guards restore all three values when the replay ends.
    Restore<bool> recording(m_recording);
    Restore<int> shown(drawingSwitch);
    Restore<int> style(textStyle);
    m_recording = false;
    // Drawing is forced on so every stored item is drawn, whatever the switch was before the
    // replay.
    drawingSwitch = 1;
    using displaylist::toInt;
    using displaylist::toNumber;
    for (const QList<QStringView>& f : displaylist::itemViews(list)) {
        // itemViews drops empty items, so f always holds at least the kind.
        const QStringView kind = f[0];
        auto n = [&](int i) { return toNumber(f[i]); };
        auto pt = [&](int i) { return QPointF(n(i), n(i + 1)); };
        // An item cut short (the end of a list that reached the length limit)
        // is passed over rather than drawn with made-up values.
        auto has = [&](int fields) { return f.size() >= fields + 1; };
        // So is an item whose colour, text style or bar index does not fit an int.
        int colour = 0;
        auto colourAt = [&](int i) {
            // Colours are rounded, so "255.6" reads as 256; text styles, slur styles and bar
            // indexes are cut with toInt's default.
            const std::optional<int> c = toInt(f[i], true);
            colour = c.value_or(0);
            return c.has_value();
        };
        int whole = 0;
        auto wholeAt = [&](int i) {
            const std::optional<int> v = toInt(f[i]);
            whole = v.value_or(0);
            return v.has_value();
        };
        // Each branch calls the same public method that recorded the item; with recording off it
        // only draws. The line's width comes from the item and is restored afterwards.
        if (kind == QLatin1String("DL") && has(6) && colourAt(5)) {
            Restore<double> width(drawWidth);
            drawWidth = n(6);
            line(n(1), n(2), n(3), n(4), colour);
        } else if (kind == QLatin1String("DT") && has(9) && colourAt(9) && wholeAt(8)) {
            textStyle = whole;
            text(f[1].toString(), n(2), n(3), n(4), n(5), f[6].toString(), n(7), colour);
        } else if (kind == QLatin1String("FE") && has(5) && colourAt(5)) {
            filledEllipse(n(1), n(2), n(3), n(4), colour);
        } else if (kind == QLatin1String("FR") && has(5) && colourAt(5)) {
            filledRect(n(1), n(2), n(3), n(4), colour);
        } else if (kind == QLatin1String("DB") && has(7) && colourAt(7)) {
            curve(pt(1), pt(3), pt(5), colour);
        } else if (kind == QLatin1String("DB2") && has(7) && colourAt(7)) {
            thinCurve(pt(1), pt(3), pt(5), colour);
        } else if (kind == QLatin1String("FNLL") && has(5) && colourAt(5) && wholeAt(4)) {
            flatSlur(n(1), n(2), n(3), whole, colour);
        } else if (kind == QLatin1String("DBN") && has(7) && colourAt(7) && wholeAt(3)) {
            // A DBN item is passed over when showBarNumbers is off at replay time.
            if (showBarNumbers)
                barNumber(n(1), n(2), whole, n(4) != 0, f[5].toString(), n(6), colour);
        } else if (kind == QLatin1String("DI") && has(5)) {
            const QString file = f[1].toString();
            // A picture whose file cannot be found at replay time is skipped; DI items carry no
            // colour to check.
            if (QFileInfo::exists(file))
                picture(file, n(2), n(3), n(4), n(5));
        }
    }
}

} // namespace kantorel
