#pragma once

// The mouse tools' geometry and pointer state: the grab handles around a
// single selected record and the canvas pointer, which is the tool state every
// mouse event looks at.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <array>

namespace kantorel {

// Handles 0-7 sit on the corners and edge mid-points of the box, clockwise
// from the top-left corner (0 ↖, 1 top, 2 ↗, 3 right, 4 ↘, 5 bottom, 6 ↙,
// 7 left); handle 8, the rotation handle, stands above the top mid-point.
// All of them turn with the record about its centre.
class SelectionHandles {
public:
    // The colour of the marks around selected records, RGB with red in the low byte.
    static constexpr int kMarkColour = 0x808000;

    static constexpr int kCount = 9;
    static constexpr int kRotation = 8;
    // A handle is a square of kSidePixels, kHalfSidePixels either side of its
    // point; the rotation handle's point is kRotationDistanceSides sides above the top edge.
    static constexpr int kHalfSidePixels = 4;
    static constexpr int kSidePixels = 8;
    static constexpr int kRotationDistanceSides = 3;

    explicit SelectionHandles(double zoom = 1, double twipsPerPixelX = 15, double twipsPerPixelY = 15);

    // Handle sizes in canvas twips: pixels × twips per pixel × zoom.
    double halfWidth() const { return m_half.x(); }
    double halfHeight() const { return m_half.y(); }

    // The rectangle drawn around a selected record: its box at the zoom turned
    // by its angle about its centre, four corners clockwise from the top left
    // (canvas twips).
    QPolygonF outline(const QRectF& pageBox, int angle) const;
    // The centre of handle i (canvas twips) for a box in page twips turned by `angle` degrees.
    QPointF centre(const QRectF& pageBox, int angle, int handle) const;
    // The square of handle i, in canvas twips.
    QRectF rect(const QRectF& pageBox, int angle, int handle) const;
    std::array<QRectF, kCount> rects(const QRectF& pageBox, int angle) const;
    // The handle under a canvas point, the rotation handle last; -1 for none.
    int handleAt(const QRectF& pageBox, int angle, QPointF canvasPoint) const;

private:
    double m_zoom;
    QPointF m_half;
};

// The temporary pointer shown over a handle: 3, 7 "9,tmp"; 0, 4 "8,tmp";
// 1, 5 "7,tmp"; 2, 6 "6,tmp"; 8 "rotate.ico,tmp"; empty for any other.
QString pointerForHandle(int handle);

// The canvas pointer, set by name: "default" (arrow, tool state 0), "select"
// (crosshair, 2), "edit" (text cursor, 3), "zoomin.ico", "zoomout.ico",
// "move.ico" (99), "6,tmp" to "9,tmp" (size pointers, their number),
// "rotate.ico,tmp" (99), and "back". A name beginning with a number sets that
// pointer directly. Every change remembers the pointer it leaves, except that
// a temporary pointer (",tmp") is never remembered: "back" after hovering over
// handles returns to the tool's own pointer.
class PointerState {
public:
    // Returns true when the pointer changed. Setting the pointer in force, an
    // unknown name, or "back" with nothing remembered changes nothing.
    bool set(const QString& name);
    QString current() const { return m_current; }
    // The pointer in force before the last change (never a temporary one).
    QString previous() const { return m_previous; }
    int toolState() const { return toolStateOf(m_current); }
    bool isTemporary() const { return isTemporary(m_current); }

    // Hovering with no button held: over handle 0-8 the handle's temporary
    // pointer, off every handle a temporary pointer goes "back".
    bool hoverHandle(int handle);

    bool isArrow() const { return m_current == QLatin1String("default"); }
    bool isCrosshair() const { return m_current == QLatin1String("select"); }
    bool isTextCursor() const { return m_current == QLatin1String("edit"); }
    bool isZoom() const;
    bool isWorkAreaMove() const { return m_current == QLatin1String("move.ico"); }
    bool isSize() const { const int s = toolState(); return s >= 6 && s <= 9; }
    bool isRotate() const { return m_current == QLatin1String("rotate.ico,tmp"); }

    // -1 for a name that is no pointer.
    static int toolStateOf(const QString& name);
    static bool isTemporary(const QString& name) { return name.contains(QLatin1String(",tmp")); }

private:
    QString m_current = QStringLiteral("default");
    QString m_previous;
};

} // namespace kantorel
