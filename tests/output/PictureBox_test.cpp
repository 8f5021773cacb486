// A picture paints inside its record's box only, whatever its file claims, and
// a damaged metafile costs one line of messages, not one per record it skips.

#include "notation/text/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Pixels of `image` outside `box` that are not white.
int paintedOutside(const QImage& image, const QRect& box)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!box.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
    return n;
}

} // namespace

TEST(PictureBox, APictureIsClippedToItsBox)
{
    QTemporaryDir dir;
    // Drawing far beyond its own frame, as a metafile with bounds of ±2^31 does.
    const QString svg = dir.filePath(QStringLiteral("wide.svg"));
    write(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
               "<rect x='-100000' y='-100000' width='200000' height='200000' fill='black'/></svg>");
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QRect box(60, 70, 40, 30);
    {
        QPainter p(&page);
        ASSERT_TRUE(notation::drawPictureFile(p, QRectF(box), svg));
        // The clip is the picture's own: what is drawn after it is not clipped.
        p.fillRect(QRect(0, 0, 5, 5), Qt::red);
    }
    EXPECT_EQ(page.pixel(box.center()), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(2, 2), qRgb(255, 0, 0));
    page.setPixel(2, 2, qRgb(255, 255, 255));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            page.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_EQ(paintedOutside(page, box), 0);
}

TEST(PictureBox, ADamagedWindowsMetafileGivesOneLineOfMessages)
{
    // 58 bytes: a placeable metafile whose one polygon claims 65,535 points in a
    // record of three words; the reader reports every point it cannot read.
    QByteArray wmf;
    auto words = [&wmf](std::initializer_list<quint16> ws) {
        for (quint16 w : ws) {
            wmf.append(char(w & 0xFF));
            wmf.append(char(w >> 8));
        }
    };
    const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1440, 0, 0};
    quint16 sum = 0;
    for (quint16 w : placeable)
        sum ^= w;
    for (quint16 w : placeable)
        words({w});
    words({sum});
    words({1, 9, 0x0300, 9 + 9, 0, 1, 50, 0, 0}); // header: 18 words in all, largest record 50
    words({6, 0, 0x0324, 0xFFFF, 1, 2});           // POLYGON of 65,535 points in six words
    words({3, 0, 0});                              // end
    ASSERT_EQ(wmf.size(), 58);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("flood.wmf"));
    write(file, wmf);

    // What reaches the process's stderr while the picture is drawn.
    const QString caught = dir.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int sink = ::open(QFile::encodeName(caught).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    ::dup2(sink, 2);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        notation::drawPictureFile(p, QRectF(10, 10, 50, 50), file);
    }
    qInstallMessageHandler(previous);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(sink);

    QFile printed(caught);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll().count('\n'), 0);
    ASSERT_EQ(warnings.size(), 1) << warnings.mid(0, 3).join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("metafile reader reported"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("unexpectedly short"))) << warnings[0].toStdString();
    EXPECT_FALSE(warnings[0].contains(u'\n'));
}
