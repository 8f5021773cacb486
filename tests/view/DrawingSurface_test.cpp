#include "view/DrawingSurface.h"
#include "measure/TextMeasure.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kantorel;

TEST(DrawingSurface, TwipsScaleCoversWholePixels)
{
    DrawingSurface s;
    ASSERT_EQ(s.twipsPerPixelX(), 15); // headless: 96 dots per inch
    s.setSize(11907, 16839);             // A4
    EXPECT_EQ(s.pixelSize(), QSize(794, 1123));
    EXPECT_EQ(s.scaleWidth(), 794 * 15);
    s.setSize(150, 30);
    EXPECT_EQ(s.pixelSize(), QSize(10, 2));
    // Sizes no bitmap could have get the largest side rather than an arbitrary
    // one (a size too large for an int once became a 1-pixel bitmap); nothing, or
    // not a number, gets one pixel.
    s.setSize(1e300, 0);
    EXPECT_EQ(s.pixelSize(), QSize(DrawingSurface::kLargestSide, 1));
    s.setSize(-5, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.pixelSize(), QSize(1, 1));
    s.setSize(15, 2147483648.0 * 15);
    EXPECT_EQ(s.pixelSize(), QSize(1, DrawingSurface::kLargestSide));
}

TEST(DrawingSurface, MeasuresInItsCurrentFont)
{
    DrawingSurface s;
    s.fontName = QStringLiteral("DejaVu Sans");
    s.fontSize = 12;
    const double line = s.textHeight();
    EXPECT_GT(line, 0);
    EXPECT_DOUBLE_EQ(line, lineHeightTwips(recordFont(QStringLiteral("DejaVu Sans"), 12, false, false)));
    EXPECT_DOUBLE_EQ(s.textHeight(QStringLiteral("a\r\nb")), 2 * line);
    const double narrow = s.textWidth(QStringLiteral("ab"));
    EXPECT_DOUBLE_EQ(s.textWidth(QStringLiteral("ab\r\na")), narrow); // the widest line
    s.fontSize = 24;
    EXPECT_GT(s.textWidth(QStringLiteral("ab")), 1.8 * narrow);
    s.fontBold = true;
    EXPECT_GT(s.textHeight(), line);
}

TEST(DrawingSurface, OwnOperationsAndTheDeviceLandOnOneBitmap)
{
    DrawingSurface s;
    s.setSize(1500, 1500); // 100 × 100 pixels
    s.clear();
    s.line(150, 150, 600, 600, 255, DrawingSurface::LineKind::FilledBox);
    s.setPixel(1200, 1200, 0xff0000);
    s.device().setWorldTransform(QTransform());
    s.device().fillRect(QRectF(60, 60, 10, 10), Qt::green);
    EXPECT_EQ(s.pixel(300, 300), 255);        // red box
    EXPECT_EQ(s.pixel(1200, 1200), 0xff0000); // blue pixel
    EXPECT_EQ(s.pixel(975, 975), 0x00ff00);   // green from the device
    EXPECT_EQ(s.pixel(750, 150), 0xffffff);
    EXPECT_EQ(s.pixel(3000, 0), -1);
    s.clear();
    EXPECT_EQ(s.pixel(300, 300), 0xffffff);
}

// A page's bitmap handed out (a picture export keeps it) stays the page as it
// was: drawing on the surface afterwards, or the surface going away, leaves it
// alone.
TEST(DrawingSurface, APageHandedOutKeepsItsPixels)
{
    QImage kept;
    {
        DrawingSurface s;
        s.setSize(11907 * 2, 16839 * 2); // a large page, above the size of a huge memory page
        s.line(0, 0, 3000, 3000, 0x0000ff, DrawingSurface::LineKind::FilledBox);
        kept = s.image();
        EXPECT_EQ(kept.pixel(10, 10), qRgb(255, 0, 0));
        s.line(0, 0, 3000, 3000, 0xff0000, DrawingSurface::LineKind::FilledBox);
        EXPECT_EQ(s.image().pixel(10, 10), qRgb(0, 0, 255));
    }
    ASSERT_EQ(kept.size(), QSize(794 * 2, 1123 * 2));
    EXPECT_EQ(kept.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(kept.pixel(1000, 1000), qRgb(255, 255, 255));
}
