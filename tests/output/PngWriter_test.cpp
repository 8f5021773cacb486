#include "output/PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using kantorel::output::writePng;

namespace {

QByteArray encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writePng(image, buffer));
    return bytes;
}

// The colour type in the header chunk: 2 is RGB, 6 is RGBA.
int colourType(const QByteArray& png)
{
    return png.size() > 25 ? int(uchar(png.at(25))) : -1;
}

QImage readBack(const QByteArray& png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A page as the drawing surface holds it: premultiplied, opaque, smoothed ink.
QImage page()
{
    QImage image(240, 170, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2.5));
    p.drawEllipse(QRectF(10.5, 10.5, 120, 90));
    p.fillRect(QRect(150, 40, 30, 30), QColor(200, 30, 40));
    p.drawLine(QPointF(0, 150), QPointF(239, 152));
    return image;
}

} // namespace

// Every layout of pixels comes back as the same picture; an opaque one as RGB,
// one with transparency as RGBA with its colours no longer premultiplied.
TEST(PngWriter, PicturesReadBackToTheirPixels)
{
    const QImage opaque = page();
    QImage mono = opaque.convertToFormat(QImage::Format_Mono);
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8);
    struct Case {
        const char* name;
        QImage image;
        int type;
    };
    const Case cases[] = {
        {"premultiplied page", opaque, 2},
        {"32-bit page", opaque.convertToFormat(QImage::Format_RGB32), 2},
        {"one bit", mono, 2},
        {"indexed", indexed, 2},
        {"24-bit", opaque.convertToFormat(QImage::Format_RGB888), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = encoded(c.image);
        EXPECT_EQ(colourType(png), c.type);
        EXPECT_EQ(readBack(png), c.image.convertToFormat(QImage::Format_ARGB32));
    }

    // Half-transparent ink over a transparent ground.
    QImage glass(64, 32, QImage::Format_ARGB32_Premultiplied);
    glass.fill(Qt::transparent);
    {
        QPainter p(&glass);
        p.fillRect(QRect(4, 4, 40, 20), QColor(10, 120, 250, 128));
        p.fillRect(QRect(30, 10, 30, 20), QColor(250, 0, 0, 255));
    }
    const QByteArray png = encoded(glass);
    EXPECT_EQ(colourType(png), 6);
    const QImage back = readBack(png);
    const QImage expected = glass.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), expected.size());
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_EQ(back.pixel(x, y), expected.pixel(x, y)) << x << "," << y;

    // The resolution travels with the picture.
    QImage dpi = opaque;
    dpi.setDotsPerMeterX(3780);
    dpi.setDotsPerMeterY(7559);
    QImage withDpi;
    withDpi.loadFromData(encoded(dpi), "PNG");
    EXPECT_EQ(withDpi.dotsPerMeterX(), 3780);
    EXPECT_EQ(withDpi.dotsPerMeterY(), 7559);
}

TEST(PngWriter, ADeviceThatRefusesTheBytesOrNoPictureIsAFailure)
{
    QByteArray bytes;
    QBuffer closed(&bytes); // never opened: every write fails
    QString why;
    EXPECT_FALSE(writePng(page(), closed, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    QBuffer open;
    open.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writePng(QImage(), open, &why));
    EXPECT_FALSE(why.isEmpty());
}
