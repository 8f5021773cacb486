#include "measure/TextMeasure.h"

#include "measure/GlyphMetrics.h"

#include <cmath>

namespace kantorel {

namespace {

constexpr int kTwipsPerInch = 1440;

struct ScreenScale {
    int x = 15;
    int y = 15;
};

ScreenScale& screenScale()
{
    static ScreenScale s;
    return s;
}

// The whole dots per inch of the paint device the editor measures on (both
// ways at the horizontal twips per pixel): its resolution is kept in dots per
// metre, so it is rounded through those.
int deviceDpi(int twipsPerPixel)
{
    const int dotsPerMeter = int(std::lround(kTwipsPerInch / double(twipsPerPixel) / 0.0254));
    return int(std::lround(dotsPerMeter * 0.0254));
}

faces::FontSpec spec(const TextFace& f)
{
    const double points = f.pointSize > 0 ? f.pointSize : 1;
    return {f.face, double(faces::pixelSizeForPoints(points, deviceDpi(twipsPerPixelX()))), f.bold, f.italic};
}

} // namespace

int twipsPerPixelX() { return screenScale().x; }
int twipsPerPixelY() { return screenScale().y; }

void setScreenTwipsPerPixel(int x, int y)
{
    if (x > 0)
        screenScale().x = x;
    if (y > 0)
        screenScale().y = y;
}

double lineHeightTwips(const TextFace& face) { return faces::height(spec(face)) * twipsPerPixelY(); }

double textWidthTwips(const TextFace& face, const QString& text)
{
    return faces::horizontalAdvance(spec(face), text) * twipsPerPixelX();
}

} // namespace kantorel
