// Picture records: where their files are looked up, what is drawn, and the
// pictures that cannot be.

#include "TextFixture.h"

#include "notation/text/Pictures.h"
#include "output/EnhMeta.h"
#include "output/WmfWriter.h"
#include "TestSupport.h"
#include "view/DrawingSurface.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

// A program folder with "wmf" and "pic" and a few pictures in them.
struct PictureFolders {
    QTemporaryDir dir;
    QString wmf, pic;

    PictureFolders()
    {
        QDir d(dir.path());
        d.mkpath(QStringLiteral("wmf"));
        d.mkpath(QStringLiteral("pic/sub"));
        wmf = d.filePath(QStringLiteral("wmf"));
        pic = d.filePath(QStringLiteral("pic"));
        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(pic + QStringLiteral("/red.png"));
        red.save(pic + QStringLiteral("/sub/red.jpg"), "JPEG");
        red.save(pic + QStringLiteral("/red.bmp"), "BMP");
        write(pic + QStringLiteral("/blue.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
              "<rect width='10' height='10' fill='#0000ff'/></svg>");
        write(pic + QStringLiteral("/bad.png"), "this is not a picture");
        // Qt reads GIF but cannot write it: a 1 × 1 red GIF by its bytes.
        write(pic + QStringLiteral("/red.gif"),
              QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b"));
        write(dir.path() + QStringLiteral("/outside.png"), "x");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

// A picture record in the box (300, 300) – (1800, 1200): pixels 20 … 120 by 20 … 80.
Record pictureRecord(const QString& text, const QString& kind = u"DQY"_qs)
{
    Record r = textRecord(text, 3);
    r.x = 300;
    r.y = 300;
    r.w = 1800;
    r.h = 1200;
    r.bak = kind;
    return r;
}

struct Canvas {
    DrawingSurface surface;
    Primitives p;
    Canvas()
    {
        surface.setSize(3000, 3000);
        surface.clear();
        p.setBackend(&surface.device());
    }
    QColor at(int x, int y) { return surface.image().pixelColor(x, y); }
    bool blank()
    {
        const QImage& img = surface.image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
};

} // namespace

TEST(Pictures, NamesInTheirFolders)
{
    struct Case {
        const char* text;
        bool parsed;
        const char* resolved; // relative to the program folder, "" for none
    };
    const Case cases[] = {
        {">img3logo.wmf", true, "wmf/logo.wmf"},
        {">img2red.png", true, "pic/red.png"},
        {">img2sub\\red.jpg", true, "pic/sub/red.jpg"},       // a name written on Windows
        {">img2sub/../red.png", true, "pic/red.png"},         // stays inside
        {">img2../outside.png", true, ""},                   // climbs out of the folder
        {">img3..\\..\\etc\\passwd", true, ""},
        {">img3/etc/passwd", true, ""},                      // absolute names are not folder names
        {">img2", false, ""},
        {">img", false, ""},
        {">imgx.png", false, ""},
        {"img2red.png", false, ""},
    };
    PictureFolders f;
    const QString root = QDir(f.dir.path()).absolutePath() + u'/';
    for (const Case& c : cases) {
        const std::optional<PictureRef> ref = parsePictureText(QString::fromLatin1(c.text));
        EXPECT_EQ(ref.has_value(), c.parsed) << c.text;
        if (!ref)
            continue;
        const QString path = resolvePicturePath(*ref, f.wmf, f.pic);
        const QString expected = *c.resolved ? root + QString::fromLatin1(c.resolved) : QString();
        EXPECT_EQ(path, expected) << c.text;
    }
    // Any other kind is a full path, taken as it stands.
    EXPECT_EQ(resolvePicturePath({1, u"/srv/pictures/a.png"_qs}, f.wmf, f.pic), u"/srv/pictures/a.png"_qs);
    EXPECT_EQ(resolvePicturePath({1, u"C:\\pics\\a.jpg"_qs}, f.wmf, f.pic), u"C:/pics/a.jpg"_qs);
}

TEST(Pictures, DrawnScaledIntoTheBox)
{
    struct Case {
        const char* text;
        QColor inside;
    };
    const Case cases[] = {
        {">img2red.png", Qt::red},
        {">img2sub/red.jpg", Qt::red},
        {">img2red.bmp", Qt::red},
        {">img2red.gif", Qt::red},
        {">img2blue.svg", Qt::blue},
    };
    PictureFolders f;
    for (const Case& c : cases) {
        Canvas canvas;
        const TextDrawing d =
            drawTextRecord(pictureRecord(QString::fromLatin1(c.text)), LyricAnchors(), DocumentSettings(), f.wmf,
                           f.pic, &canvas.p);
        ASSERT_EQ(d.items.size(), 1u) << c.text;
        EXPECT_EQ(d.items[0].kind, u"DI"_qs);
        EXPECT_TRUE(d.items[0].f.value(0).startsWith(f.pic)) << c.text; // the resolved file
        EXPECT_EQ(d.items[0].f.mid(1).join(u' '), u"300 300 1500 900 4"_qs) << c.text;
        const QColor mid = canvas.at(70, 50);
        EXPECT_LT(std::abs(mid.red() - c.inside.red()) + std::abs(mid.blue() - c.inside.blue()), 30) << c.text;
        EXPECT_EQ(canvas.at(10, 50), QColor(Qt::white)) << c.text; // nothing outside the box
        EXPECT_EQ(canvas.at(130, 50), QColor(Qt::white)) << c.text;
    }
}

// An enhanced metafile made with libEMF and a Windows metafile: each is drawn
// scaled into its box (its red and green halves land where they belong).
TEST(Pictures, MetafilesAreDrawnIntoTheirBoxes)
{
    PictureFolders f;
    const QString emf = f.wmf + QStringLiteral("/halves.emf");
    {
        output::EnhMeta meta;
        ASSERT_TRUE(meta.OpenMeta(emf, 0, 0, 100, 60));
        meta.device().fillRect(QRectF(0, 0, 50, 60), Qt::red);
        meta.device().fillRect(QRectF(50, 0, 50, 60), Qt::green);
        ASSERT_TRUE(meta.CloseMeta());
    }
    kantorel::test::WmfWriter wmf(QSize(1000, 600));
    wmf.filledRect(QRect(0, 0, 500, 600), Qt::red);
    wmf.filledRect(QRect(500, 0, 500, 600), Qt::green);
    PictureFolders::write(f.wmf + QStringLiteral("/halves.wmf"), wmf.bytes());
    // libwmf's own converter takes the metafile too.
    if (!QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty())
        EXPECT_EQ(QProcess::execute(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), f.wmf + QStringLiteral("/halves.svg"),
                                                                f.wmf + QStringLiteral("/halves.wmf")}),
                  0);

    // Both on one page: the metafile in the box at the top, the Windows
    // metafile in a box below it (pixels 20 … 120 by 100 … 160).
    Canvas canvas;
    Record below = pictureRecord(QStringLiteral(">img3halves.wmf"));
    below.y = 1500;
    below.h = 2400;
    for (const Record& r : {pictureRecord(QStringLiteral(">img3halves.emf")), below}) {
        const TextDrawing d = drawTextRecord(r, LyricAnchors(), DocumentSettings(), f.wmf, f.pic, &canvas.p);
        ASSERT_EQ(d.items.size(), 1u) << r.datap.toStdString();
    }
    for (int y : {50, 130}) {
        const QColor left = canvas.at(40, y), right = canvas.at(100, y);
        EXPECT_GT(left.red(), 200) << y;
        EXPECT_LT(left.green(), 60) << y;
        EXPECT_GT(right.green(), 100) << y;
        EXPECT_LT(right.red(), 60) << y;
        EXPECT_EQ(canvas.at(10, y), QColor(Qt::white)) << y; // nothing outside the boxes
        EXPECT_EQ(canvas.at(130, y), QColor(Qt::white)) << y;
    }
    EXPECT_EQ(canvas.at(70, 90), QColor(Qt::white)); // between them
}

// Damaged or oversized picture files draw nothing and end nothing: the bounds
// are read before anything is decoded.
TEST(Pictures, DamagedAndOversizedFilesDrawNothing)
{
    PictureFolders f;
    // A truncated enhanced metafile: the first half of a good one.
    const QString good = f.pic + QStringLiteral("/good.emf");
    {
        output::EnhMeta meta;
        ASSERT_TRUE(meta.OpenMeta(good, 0, 0, 100, 60));
        meta.device().fillRect(QRectF(0, 0, 100, 60), Qt::red);
        ASSERT_TRUE(meta.CloseMeta());
    }
    const QByteArray whole = kantorel::test::readAll(good);
    PictureFolders::write(f.pic + QStringLiteral("/cut.emf"), whole.left(whole.size() / 2));
    // A 2 GB file of nothing (sparse: it takes no room on the disk).
    for (const char* name : {"huge.png", "huge.emf"}) {
        QFile huge(f.pic + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(2ll * 1024 * 1024 * 1024));
    }
    // A GIF that says it is 30,000 x 30,000 pixels.
    QByteArray gif = QByteArray::fromHex("474946383961");
    auto le16 = [&gif](int v) { gif.append(char(v & 0xff)).append(char(v >> 8)); };
    le16(30000);
    le16(30000);
    gif.append(QByteArray::fromHex("800000ff00000000002c00000000"));
    le16(30000);
    le16(30000);
    gif.append(QByteArray::fromHex("0002024401003b"));
    PictureFolders::write(f.pic + QStringLiteral("/vast.gif"), gif);
    PictureFolders::write(f.pic + QStringLiteral("/noise.wmf"), QByteArray(4096, '\x5a'));

    for (const char* name : {"cut.emf", "huge.png", "huge.emf", "vast.gif", "noise.wmf"}) {
        Canvas canvas;
        drawTextRecord(pictureRecord(QStringLiteral(">img2") + QLatin1String(name)), LyricAnchors(),
                       DocumentSettings(), f.wmf, f.pic, &canvas.p);
        EXPECT_TRUE(canvas.blank()) << name;
    }
    EXPECT_TRUE(renderPictureFile(f.pic + QStringLiteral("/vast.gif"), QSize(10, 10)).isNull());
    EXPECT_FALSE(renderPictureFile(good, QSize(10, 10)).isNull());
}

TEST(Pictures, WhatCannotBeDrawnDrawsNothing)
{
    struct Case {
        const char* text;
        size_t items;   // a file that exists is kept in the list; its replay draws nothing either
        bool cacheable; // a missing file is looked for again on the next drawing
    };
    const Case cases[] = {
        {">img2missing.png", 0, false},
        {">img2bad.png", 1, true},
        {">img2../outside.png", 0, false},
        {">img9/no/such/folder/x.png", 0, false},
    };
    PictureFolders f;
    for (const Case& c : cases) {
        Canvas canvas;
        const TextDrawing d = drawTextRecord(pictureRecord(QString::fromLatin1(c.text)), LyricAnchors(),
                                             DocumentSettings(), f.wmf, f.pic, &canvas.p);
        EXPECT_EQ(d.items.size(), c.items) << c.text;
        EXPECT_EQ(d.result.cacheable, c.cacheable) << c.text;
        EXPECT_TRUE(canvas.blank()) << c.text;
    }
    // Straight from a file, too.
    QImage none = renderPictureFile(f.pic + u"/bad.png"_qs, QSize(10, 10));
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(renderPictureFile(f.pic + u"/red.png"_qs, QSize(10, 10)).isNull());
}

TEST(Pictures, CentredOnTheNoteTheyOverlap)
{
    // Notes at 1000, 2000, 3000 (120 wide); the box is 600 wide.
    struct Case {
        double left;
        QString kind;
        std::optional<double> x; // the new left edge, none when it stays
    };
    const Case cases[] = {
        {1100, u"DQY"_qs, 1060 - 300},  // over the first note
        {1900, u"DQY"_qs, 2060 - 300},  // over the second
        {1200, u"DQY"_qs, std::nullopt}, // between the notes
        {1100, u"DQN"_qs, std::nullopt}, // not aligned with notes
    };
    PictureFolders f;
    for (const Case& c : cases) {
        Record r = pictureRecord(u">img2red.png"_qs, c.kind);
        r.x = float(c.left);
        r.w = float(c.left + 600);
        r.y = 1500;
        r.h = 1900;
        const TextDrawing d = drawTextRecord(r, threeNotes(), DocumentSettings(), f.wmf, f.pic);
        ASSERT_EQ(d.items.size(), 1u);
        EXPECT_EQ(d.result.x, c.x) << c.left;
        EXPECT_DOUBLE_EQ(d.items[0].n(1), c.x.value_or(c.left)) << c.left;
        if (c.x) {
            EXPECT_EQ(d.result.w, *c.x + 600);
        }
        EXPECT_FALSE(d.result.h);
    }
}
