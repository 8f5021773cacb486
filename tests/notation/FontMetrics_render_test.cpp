#include "notation/fonts/FontList.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/draw/PrimitiveText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace kantorel;
using namespace kantorel::notation;

namespace {

constexpr int kDpi = 96;
constexpr int kTop = 40; // the drawing position's y, in whole pixels

struct InkRows {
    int top = -1;    // first row with ink, from the drawing position
    int foot = -1;   // the row below the last row with ink
    int left = -1;   // first column with ink, from the drawing position
    int right = -1;  // the column after the last one with ink
};

// A degree drawn as the text primitive draws it: em = whole size × 1.3 px,
// the top of the text line at the drawing position (baseline one ascent
// below it), the origin 0.38 W(size) px left of it, on a 96-dpi picture.
// Hinting is off so that the outline, not the machine's hinting setting,
// decides where the ink lands. A pixel counts as ink from half coverage on,
// so an edge is measured to the nearest whole pixel.
InkRows drawDegree(const QString& degree, int size)
{
    QImage image(300, 300, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    image.fill(255);
    const int x = 40;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font = primitivetext::fontFor(primitivetext::run(degree, QStringLiteral("musicsignvtd"), size, 0), kDpi);
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        p.setPen(Qt::black);
        const double baseline = kTop + QFontMetricsF(font, &image).ascent();
        p.drawText(QPointF(x - primitivetext::originOffset(size), baseline), degree);
    }
    InkRows ink;
    for (int row = 0; row < image.height(); ++row) {
        const uchar* line = image.constScanLine(row);
        for (int col = 0; col < image.width(); ++col) {
            if (line[col] >= 128)
                continue;
            if (ink.top < 0)
                ink.top = row - kTop;
            ink.foot = row + 1 - kTop;
            ink.left = ink.left < 0 ? col - x : std::min(ink.left, col - x);
            ink.right = std::max(ink.right, col + 1 - x);
        }
    }
    return ink;
}

struct Faces {
    Faces()
    {
        QTemporaryDir data;
        registerShippedFaces(ProgramFolder(QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()));
    }
};

} // namespace

TEST(FontMetricsRender, DegreesStandBetweenTheTopAndFootOfTheMetricTables)
{
    static Faces faces;
    ASSERT_TRUE(canDrawFont(QStringLiteral("musicsignvtd")));
    std::printf("size degree   H(s)  top   B(s)  foot  W(s)  ink x\n");
    // 12 and 15 are the sizes where the foot has least room above the dots.
    for (int size : {8, 12, 15, 16, 30, 60}) {
        for (const char* d : {"1", "3", "5", "7"}) {
            const InkRows ink = drawDegree(QString::fromLatin1(d), size);
            std::printf("%4d %6s %6.1f %4d %6.0f %5d %5.1f  %d..%d\n", size, d, fontH(size), ink.top, fontB(size),
                        ink.foot, fontW(size), ink.left, ink.right);
            SCOPED_TRACE(testing::Message() << "size " << size << ", degree " << d);
            ASSERT_GE(ink.top, 0);
            // (The top's fit through the origin leaves up to 1.2 px at size 15.)
            EXPECT_NEAR(ink.top, fontH(size), size == 15 ? 1.5 : 1.0);
            // The degree stands in its unit, from the drawing position on:
            // the faces cancel the primitive's shift to the left.
            EXPECT_GE(ink.left, 0);
            EXPECT_LE(ink.right, fontW(size));
            // The foot lies about 2 r above B: the duration lines and the dots
            // below, placed from B, keep the gaps their settings name from it,
            // and the first dot below a note without lines ("LPNoteSpa" less
            // one, at B + round(r) - 2) stays at least a pixel clear.
            const double r = sizeRatio(size);
            EXPECT_LE(ink.foot, fontB(size) - 2 * r + 0.5);
            EXPECT_GE(ink.foot, fontB(size) - 2 * r - 3.5);
            EXPECT_LE(ink.foot + 1, fontB(size) + std::round(r) - 2);
        }
    }
}
