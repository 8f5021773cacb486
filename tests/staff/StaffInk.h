#pragma once

// The ink of what a staff line draws, read back from the display list at zoom 1
// in pixels: each staff glyph's outline as the text primitive sets it, lines as
// bands of their draw width, dots as their boxes, curves as their crescents.
// The staff collision tests check marks against each other with these.

#include "StaffFixture.h"

#include "notation/draw/PrimitiveText.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/fonts/FontList.h"
#include "notation/layout/SpanHooks.h"
#include "notation/lines/SlurShapes.h"
#include "store/ProgramFolder.h"

#include <QLineF>
#include <QPolygonF>
#include <QPainterPath>
#include <QRectF>
#include <QTemporaryDir>
#include <QTransform>

#include <functional>
#include <memory>

namespace kantorel::staff::test {

constexpr double Px = 15;    // twips per pixel
constexpr double Gap = 1;    // the least visible gap, pixels

inline void registerFaces()
{
    static const bool once = [] {
        QTemporaryDir data;
        notation::registerShippedFaces(ProgramFolder(QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()));
        return true;
    }();
    (void)once;
}

struct Ink {
    QString kind;       // display-list kind
    QString text, font; // of a text item
    QRectF box;         // pixels; empty: no ink
    QPainterPath path;  // a glyph's or curve's outline
    QLineF line;        // a line
    double width = 0;   // a line's draw width
    std::string what;

    bool isGlyph(QStringView chars) const { return kind == u"DT" && font == u"KRWX" && chars.contains(text); }
    bool isLine() const { return kind == u"DL"; }
    bool vertical() const { return isLine() && line.dx() == 0; }
    bool horizontal() const { return isLine() && line.dy() == 0; }
};

inline Ink inkOf(const Item& i)
{
    Ink ink;
    ink.kind = i.kind;
    ink.what = (i.kind + u' ' + i.f.join(u',')).toStdString();
    if (i.kind == u"DT") {
        ink.text = i.f.value(0);
        ink.font = i.f.value(5);
        const double size = i.n(6);
        const TextRun run = primitivetext::run(ink.text, ink.font, size, int(i.n(7)));
        QPainterPath p = primitivetext::outline(run);
        QTransform t;
        t.translate(i.n(1) / Px - primitivetext::originOffset(size), i.n(2) / Px);
        t.scale(i.n(3), i.n(4));
        ink.path = t.map(p);
        ink.box = ink.path.boundingRect();
    } else if (i.kind == u"DL") {
        const double w = i.n(5) > 0 ? i.n(5) : 1;
        ink.width = w;
        const QPointF a(i.n(0) / Px, i.n(1) / Px), b(i.n(2) / Px, i.n(3) / Px);
        ink.line = QLineF(a, b);
        // A line is a band of the draw width: right of a vertical line, above any other.
        if (a.x() == b.x()) {
            ink.box = QRectF(a.x(), std::min(a.y(), b.y()), w, std::abs(b.y() - a.y()));
        } else {
            ink.box = QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y()) - w),
                             QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
            // A sloping beam: the band itself, not its box.
            if (a.y() != b.y()) {
                QPainterPath band;
                band.addPolygon(QPolygonF({a, b, b - QPointF(0, w), a - QPointF(0, w)}));
                band.closeSubpath();
                ink.path = band;
            }
        }
    } else if (i.kind == u"FE") {
        ink.box = QRectF(i.n(0) / Px, i.n(1) / Px, i.n(2), i.n(3));
    } else if (i.kind == u"DB") {
        ink.path = slurshape::crescent({i.n(0) / Px, i.n(1) / Px}, {i.n(2) / Px, i.n(3) / Px},
                                                 {i.n(4) / Px, i.n(5) / Px});
        ink.box = ink.path.boundingRect();
    }
    return ink;
}

// Less than `Gap` between the two: outlines count where there are any, boxes otherwise.
inline bool tooClose(const Ink& a, const Ink& b, double gap = Gap)
{
    if (a.box.isEmpty() || b.box.isEmpty())
        return false;
    const double e = gap - 1e-6;
    if (!a.box.adjusted(-e, -e, e, e).intersects(b.box))
        return false;
    if (!a.path.isEmpty() && !b.path.isEmpty()) {
        // Two outlines: one grown by the gap (as a stroke) against the other.
        QPainterPathStroker stroker;
        stroker.setWidth(2 * e);
        return (stroker.createStroke(a.path) + a.path).intersects(b.path);
    }
    if (!a.path.isEmpty())
        return a.path.intersects(b.box.adjusted(-e, -e, e, e));
    if (!b.path.isEmpty())
        return b.path.intersects(a.box.adjusted(-e, -e, e, e));
    return true;
}

struct Engraved {
    Painted painted;
    std::vector<Ink> inks;
    double y0 = 0;  // the first line's top, pixels
    double S = 0;   // staff space, pixels
    double A = 0;   // accidental offset, pixels
    int size = 16;

    double staffLineY(int k) const { return y0 + k * S; }
    std::vector<const Ink*> where(const std::function<bool(const Ink&)>& pick) const
    {
        std::vector<const Ink*> out;
        for (const Ink& i : inks) {
            if (pick(i))
                out.push_back(&i);
        }
        return out;
    }
    // The five staff lines and ledger lines: horizontal lines of width 1.
    bool isStaffOrLedgerLine(const Ink& i) const { return i.horizontal() && i.width == 1; }
    bool isStaffLine(const Ink& i) const
    {
        if (!isStaffOrLedgerLine(i) || i.line.length() < 20 * S)
            return false;
        for (int k = 3; k <= 7; ++k) {
            if (std::abs(i.line.y1() - staffLineY(k)) < 0.01)
                return true;
        }
        return false;
    }
    bool isBeam(const Ink& i) const { return i.isLine() && i.width == 3; }
    // Stems drawn as lines: vertical, width 1, shorter than the staff is high.
    bool isStem(const Ink& i) const { return i.vertical() && i.width == 1 && i.line.length() < 3.99 * S; }
};

// Engraves a one-line (or several-line) staff record at a font size through the
// shipped faces.
inline Engraved engrave(const QString& code, int size, const DocumentSettings& s = DocumentSettings(),
                        const QString& styles = QStringLiteral("WuXianPu|"), double width = 20000)
{
    registerFaces();
    Record r = staffRecord(code, styles);
    r.w = width;
    r.fs = size;
    const std::unique_ptr<notation::TextMeasurer> m = notation::makeFontMeasurer(r.fn, false, false);
    notation::DrawingSpanHooks hooks(s, *m);
    WuXianPuPainter staff;
    notation::NoteRenderOptions options;
    options.firstBarNumber = 1; // the first system: its staff shows the time signature
    options.measurer = m.get();
    options.hooks = &hooks;
    options.staffPainter = &staff;
    Engraved e;
    e.painted = notation::test::paint(r, s, options);
    for (const Item& i : e.painted.items)
        e.inks.push_back(inkOf(i));
    e.y0 = e.painted.result.layout.lines.front().top / Px;
    const StaffMetrics sm = staffMetrics(size, size, Px, Px);
    e.S = sm.S / Px;
    e.A = sm.A / Px;
    e.size = size;
    return e;
}

inline std::string pairText(const Ink& a, const Ink& b)
{
    const auto box = [](const QRectF& r) {
        return QStringLiteral("%1,%2 to %3,%4").arg(r.left(), 0, 'f', 1).arg(r.top(), 0, 'f', 1).arg(r.right(), 0, 'f', 1)
            .arg(r.bottom(), 0, 'f', 1).toStdString();
    };
    return a.what + "  <>  " + b.what + " (" + box(a.box) + " / " + box(b.box) + ")";
}

} // namespace kantorel::staff::test
