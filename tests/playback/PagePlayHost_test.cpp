/*
 * Tests that a page-drawing host, wired into the play engine, writes one BMP snapshot per played
 * page. It builds a two-page document, draws through the real page drawing chain and plays every
 * page into the work folder. It then decodes each snapshot and checks its size, its ink and voice
 * 0's collected notes.
 */
#include "playback/PagePlayHost.h"

#include "notation/draw/Primitives.h"
#include "store/DocumentSettings.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include "DocumentSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

namespace {

// Counts pixels whose gray value falls in the dark half of 0–255, so a blank white page gives 0.
int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
        }
    }
    return n;
}

} // namespace

TEST(PagePlayHost, EveryPlayedPageLeavesItsSnapshot)
{
    test::TempProgramFolder folder;
    TableCursor cursor;
    ASSERT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("s.krm"))));
    test::addRecord(cursor, QStringLiteral("1 2 3 4/"), 0, 1000);
    test::addRecord(cursor, QStringLiteral("5 6 7 1 2 3/"), 1, 1000);
    DocumentSettings settings;
    loadSettings(cursor, settings);
    DrawingSurface surface;
    Primitives primitives;
    DefaultRecordRenderer renderer;
    PageDrawing drawing(cursor, surface, primitives, renderer, settings);
    PagePlayHost host(cursor, drawing, surface, settings);

    PlayEngine engine(cursor, nullptr, &host);
    // playAll writes its output into the folder it is given, so the folder is made first.
    QDir().mkpath(folder.folder().workFolder());
    const PlayRunResult r = engine.playAll(folder.folder().workFolder());
    ASSERT_EQ(r.snapshots.size(), 2);
    const QImage page0(r.snapshots[0], "BMP");
    const QImage page1(r.snapshots[1], "BMP");
    ASSERT_FALSE(page0.isNull());
    ASSERT_FALSE(page1.isNull());
    // An A4 page at zoom 1, 15 twips a pixel.
    EXPECT_EQ(page0.size(), QSize(794, 1123));
    // Each shows its own notes: the pages differ and neither is blank.
    EXPECT_GT(darkPixels(page0), 0);
    // Page 1 holds six notes against page 0's four, so it should carry more ink.
    EXPECT_GT(darkPixels(page1), darkPixels(page0));
    // Page 0's four notes come first, then page 1's six, each 80 units long; in key C, 1 is 60 and
    // 5 is 67.
    EXPECT_EQ(engine.voices().text(0), QStringLiteral("60,80;62,80;64,80;65,80;67,80;69,80;71,80;60,80;62,80;64,80;"));
}
