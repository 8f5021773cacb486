// The measuring that needs the GUI application: the screen's resolution and
// the editor's QFont-based measures.

#include "measure/TextMeasure.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>

namespace kantorel {

namespace {

constexpr int kTwipsPerInch = 1440;

// A paint device at the screen's resolution: font sizes in points become the
// same pixel sizes as on the canvas.
const QImage& measureDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = int(std::lround(kTwipsPerInch / double(twipsPerPixelX()) / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image;
}

} // namespace

void adoptScreenResolution()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !QGuiApplication::primaryScreen())
        return;
    const QScreen* s = QGuiApplication::primaryScreen();
    const auto perPixel = [](double dpi) { return dpi > 0 ? int(std::lround(kTwipsPerInch / dpi)) : 15; };
    setScreenTwipsPerPixel(perPixel(s->logicalDotsPerInchX()), perPixel(s->logicalDotsPerInchY()));
}

QFont recordFont(const QString& face, double pointSize, bool bold, bool italic)
{
    QFont f(face);
    f.setPointSizeF(pointSize > 0 ? pointSize : 1);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double lineHeightTwips(const QFont& font)
{
    QFontMetricsF fm(font, &measureDevice());
    return fm.height() * twipsPerPixelY();
}

double textWidthTwips(const QFont& font, const QString& text)
{
    QFontMetricsF fm(font, &measureDevice());
    return fm.horizontalAdvance(text) * twipsPerPixelX();
}

} // namespace kantorel
