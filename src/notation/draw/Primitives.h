#pragma once

#include "notation/draw/DisplayList.h"

#include <QPointF>
#include <QString>
#include <QTransform>

namespace kantorel {

class DrawBackend;

// The one way renderers put marks on a page. Each primitive obeys the drawing
// switch, appends its item to the display list while recording, and sends the
// drawing to a backend: the page canvas (QPainter) or a metafile writer.
// Coordinates are page twips unless a name says pixels; colours are RGB values
// with red in the low byte, as records store them.
class Primitives {
public:
    Primitives();
    ~Primitives();

    // Where drawing goes; nullptr draws nothing (recording still works).
    void setBackend(DrawBackend* backend) { m_backend = backend; }
    DrawBackend* backend() const { return m_backend; }
    // Where drawing goes while metafileOutput is on (the metafile writer).
    void setMetafileBackend(DrawBackend* backend) { m_metafile = backend; }
    DrawBackend* metafileBackend() const { return m_metafile; }

    // Drawing state shared by all primitives.
    int drawingSwitch = 1;          // 0 hidden, 1 or 2 shown
    bool metafileOutput = false;
    int angle = 0;                  // the record's rotation in degrees
    QPointF rotationCentre;         // the record's box centre in pixels
    double zoomX = 1, zoomY = 1;
    double drawWidth = 1;           // pen width in pixels
    int textStyle = 0;              // 1 bold + 2 italic
    bool textAsCurves = false;      // "Text2Curve"
    bool thickSlurs = true;         // "ShowThickTLL"
    bool showBarNumbers = false;    // "ShowsBarCount", read on replay
    QString barNumberText = QStringLiteral("%BN%"); // "BarNumText": "%BN%" is the number
    // Twips per pixel of the screen the page is drawn for.
    double twipsPerPixelX = 15, twipsPerPixelY = 15;

    // The record being drawn: its angle and its box centre in pixels of the
    // unzoomed page, about which everything it draws is turned.
    void setRecordPlacement(int angleDegrees, QPointF centrePixels);
    // Pixels of the page at zoom 1 -> device: rotate about the centre, then zoom.
    QTransform worldTransform() const;
    // The text a bar number shows: barNumberText with "%BN%" replaced.
    QString barNumberLabel(int barIndex) const;

    void line(double x1, double y1, double x2, double y2, int colour);
    void text(const QString& text, double x, double y, double hScale, double vScale, const QString& font,
              double size, int colour);
    void filledEllipse(double x, double y, double widthPx, double heightPx, int colour);
    void filledRect(double x1, double y1, double x2, double y2, int colour);
    void curve(QPointF p1, QPointF p2, QPointF p3, int colour);
    void thinCurve(QPointF p1, QPointF p2, QPointF p3, int colour);
    // y is the slur's line; style 0 complete, 1 complete with a gap for a
    // label, 2 left part (open to the right), 3 right part (open to the left).
    void flatSlur(double x1, double y, double x2, int style, int colour);
    // barIndex is the number shown (barNumberText with "%BN%" replaced); the
    // item is recorded even while the drawing switch hides it.
    void barNumber(double x, double y, int barIndex, bool border, const QString& font, double size, int colour);
    void picture(const QString& file, double x, double y, double width, double height);

    // Recording into a display list (items ended by CR LF, fields by "<p>").
    void startRecording();
    bool isRecording() const { return m_recording; }
    // Stops recording and returns what was written.
    QString takeRecording();

    // Replays a stored display list through the same primitives.
    void DrawStrItems(const QString& list);

private:
    DrawBackend* target() const;
    // The backend of the current output with the record's transform set, or nullptr.
    DrawBackend* prepare(bool antialias);
    // Whether a mark covering `pixels` lands on the device at finite
    // coordinates once turned and zoomed. A damaged display list can hold
    // numbers so large that a mark made from them overflows; such a mark is
    // passed over, as no page could show it.
    bool onDevice(const QRectF& pixels) const;
    QPointF toPixels(double x, double y) const;
    void drawText(const QString& text, double x, double y, double hScale, double vScale, const QString& font,
                  double size, int colour, int style);
    void drawCurve(QPointF p1, QPointF p2, QPointF p3, int colour, bool thick);

    DrawBackend* m_backend = nullptr;
    DrawBackend* m_metafile = nullptr;
    bool m_recording = false;
    DisplayListBuffer m_buffer;
};

} // namespace kantorel
