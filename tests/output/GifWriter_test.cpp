#include "output/GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using kantorel::output::writeGif;

namespace {

QImage readBack(const QByteArray& gif)
{
    QImage image;
    image.loadFromData(gif, "GIF");
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(GifWriter, FewColoursAreKeptExactlyAndManyAreReducedClosely)
{
    // A page-like picture: white, black, greys of smoothing and a red mark.
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(QRectF(20.5, 20.5, 150, 120));
        p.fillRect(QRect(200, 50, 40, 40), Qt::red);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeGif(page, buffer));
    EXPECT_EQ(readBack(bytes), page);

    // Every colour of a gradient: 256 are chosen, each pixel near its own.
    QImage gradient(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    QByteArray many;
    QBuffer manyBuffer(&many);
    manyBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeGif(gradient, manyBuffer));
    const QImage back = readBack(many);
    ASSERT_EQ(back.size(), gradient.size());
    double error = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = gradient.pixel(x, y), b = back.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(error / (256.0 * 256 * 3), 12); // on average within 12 of 255 per channel
}

TEST(GifWriter, ADeviceThatRefusesTheBytesIsAFailure)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer closed(&bytes); // never opened: every write fails
    QString why;
    EXPECT_FALSE(writeGif(image, closed, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(writeGif(QImage(), closed, &why)); // nothing to write
}
