#pragma once

#include "view/PainterBackend.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace kantorel {

// A retained bitmap with a twips scale: the off-screen page `Piczoom` that
// records are drawn on, and any picture a renderer measures or draws with.
// Its own operations take twips, origin top-left; its device (for the drawing
// primitives) takes pixels. The font state, the pen position and the pen
// settings belong to the caller: nothing here changes them behind its back.
class DrawingSurface {
public:
    enum class LineKind { Plain, Box, FilledBox };
    enum class DrawStyle { Solid, Dot };

    DrawingSurface();
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // Twips per pixel of the screen, read from the system when the surface is made.
    int twipsPerPixelX() const { return m_tppx; }
    int twipsPerPixelY() const { return m_tppy; }

    // The most pixels a side of the bitmap gets.
    static constexpr int kLargestSide = 32767;
    // Size in twips (`Width`, `Height`); the bitmap gets the whole pixels it
    // covers, at least 1 and at most kLargestSide a side.
    void setSize(double widthTwips, double heightTwips);
    double scaleWidth() const { return m_image.width() * double(m_tppx); }
    double scaleHeight() const { return m_image.height() * double(m_tppy); }
    QSize pixelSize() const { return m_image.size(); }

    // Font state.
    QString fontName = QStringLiteral("DejaVu Sans");
    double fontSize = 9;   // points
    bool fontBold = false;
    bool fontItalic = false;
    int foreColour = 0;    // RGB, red in the low byte
    int backColour = 0xffffff;
    QFont font() const;

    // Measuring in the current font, in twips. The height of "1" is the height
    // of one line; a text of n lines is n lines high.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("1")) const;

    // The pen position the renderers use as their layout cursor.
    double currentX = 0;
    double currentY = 0;

    // Pen settings.
    double drawWidth = 1; // pixels
    DrawStyle drawStyle = DrawStyle::Solid;

    // Operations in twips.
    void line(double x1, double y1, double x2, double y2, int colour, LineKind kind = LineKind::Plain);
    void setPixel(double x, double y, int colour);
    int pixel(double x, double y); // RGB, red in the low byte; -1 outside
    void paintImage(const QImage& image, double x, double y, double width, double height);
    void clear();

    // The device handle the drawing primitives draw through; it lands on the same bitmap.
    DrawBackend& device();
    // The bitmap as drawn so far (painting is finished first).
    const QImage& image();

private:
    QPainter& painter();
    void finishPainting();
    QPointF toPixels(double x, double y) const { return {x / m_tppx, y / m_tppy}; }

    int m_tppx;
    int m_tppy;
    QImage m_image;
    QPainter m_painter;
    PainterBackend m_backend;
};

// Colour conversions between the stored RGB value (red in the low byte) and Qt.
QColor colourFromRgb(int rgb);
int rgbFromColour(const QColor& c);

} // namespace kantorel
