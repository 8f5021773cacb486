// `kantorel-cli export`: every format in one process, checked with readers
// that are not ours.
#include "output/ExportSupport.h"

#include <QDir>
#include <QRegularExpression>

using namespace kantorel::test;

namespace {

struct Exported {
    QTemporaryDir dir;
    QString doc;
    Exported()
    {
        doc = dir.filePath(QStringLiteral("demo.krm"));
        QFile::copy(kDemoScore, doc);
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Runs the export and returns what it said.
    CliResult run(const QString& format, const QString& out, const QStringList& more = {})
    {
        return runCli(QStringList{QStringLiteral("export"), doc, QStringLiteral("--format"), format,
                                  QStringLiteral("--out"), dir.filePath(out)}
                      + more);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST(PictureExport, PdfPagesHaveThePaperOfTheHeaderAndTheMusicFacesEmbedded)
{
    SKIP_WITHOUT("pdfinfo");
    Exported e;
    const CliResult r = e.run(QStringLiteral("pdf"), QStringLiteral("demo.pdf"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {e.path(QStringLiteral("demo.pdf"))});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.out.toStdString();
    // 11907 x 16839.9 twips are 595.35 x 842 points.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info.out);
    ASSERT_TRUE(size.hasMatch()) << info.out.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 11907 / 20.0, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 16839.9 / 20.0, 0.5);

    const ToolRun fonts = runTool(QStringLiteral("pdffonts"), {e.path(QStringLiteral("demo.pdf"))});
    ASSERT_EQ(fonts.code, 0);
    bool musicFaceEmbedded = false;
    for (const QString& line : fonts.out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name … emb sub uni object generation
        if (f.size() >= 6 && line.contains(QStringLiteral("musicsign"), Qt::CaseInsensitive)) {
            EXPECT_EQ(f[f.size() - 5], QStringLiteral("yes")) << line.toStdString();
            musicFaceEmbedded = true;
        }
    }
    EXPECT_TRUE(musicFaceEmbedded) << fonts.out.toStdString();

    const ToolRun text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), e.path(QStringLiteral("demo.pdf")), QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    // The title's characters and words stand apart on the page.
    const QString words = QString(text.out).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(words.contains(QStringLiteral("茉莉花"))) << text.out.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("JasmineFlower")));
}

// The SVG, drawn by librsvg, and our own PNG of the page at zoom 1 agree: at
// most 1% of the pixels differ by more than 96 in a channel (the edges of
// glyphs, which the two rasterisers smooth differently).
TEST(PictureExport, SvgShowsWhatThePngShows)
{
    SKIP_WITHOUT("rsvg-convert");
    Exported e;
    ASSERT_EQ(e.run(QStringLiteral("svg"), QStringLiteral("page")).code, 0);
    ASSERT_EQ(e.run(QStringLiteral("png"), QStringLiteral("page")).code, 0);
    const ToolRun drawn = runTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"),
                                                                 QStringLiteral("-o"), e.path(QStringLiteral("svg.png")),
                                                                 e.path(QStringLiteral("page-1.svg"))});
    ASSERT_EQ(drawn.code, 0) << drawn.err.toStdString();
    const QImage ours(e.path(QStringLiteral("page-1.png")));
    const QImage theirs(e.path(QStringLiteral("svg.png")));
    ASSERT_EQ(ours.size(), QSize(794, 1123));
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_GT(inkPixels(ours), 10000); // a page of music, not an empty one
    EXPECT_LT(differingShare(ours, theirs, 96), 0.01);
}

// GIF and BMP read back, with Qt and with Python's PIL, to the pixels of the
// PNG; the JPEG is the page at quality 80.
TEST(PictureExport, RasterPicturesHoldThePagesPixels)
{
    Exported e;
    for (const char* format : {"png", "bmp", "gif", "jpg"})
        ASSERT_EQ(e.run(QString::fromLatin1(format), QStringLiteral("page.") + QLatin1String(format)).code, 0) << format;
    const QImage png(e.path(QStringLiteral("page-1.png")));
    ASSERT_FALSE(png.isNull());
    const QImage bmp(e.path(QStringLiteral("page-1.bmp")));
    const QImage gif(e.path(QStringLiteral("page-1.gif")));
    const QImage jpg(e.path(QStringLiteral("page-1.jpg")));
    EXPECT_EQ(differingShare(png, bmp, 0), 0);
    // A page of black, grey and coloured ink has fewer than 256 colours: the GIF keeps them all.
    EXPECT_EQ(differingShare(png, gif, 0), 0);
    EXPECT_LT(differingShare(png, jpg, 64), 0.01);

    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no Python";
    const ToolRun pil = runTool(python, {QStringLiteral("-c"), QStringLiteral(
        "import sys\n"
        "try:\n    from PIL import Image\nexcept ImportError:\n    print('no PIL'); sys.exit(0)\n"
        "a = Image.open(sys.argv[1]).convert('RGB').tobytes()\n"
        "print('bmp', a == Image.open(sys.argv[2]).convert('RGB').tobytes())\n"
        "print('gif', a == Image.open(sys.argv[3]).convert('RGB').tobytes())\n"),
        e.path(QStringLiteral("page-1.png")), e.path(QStringLiteral("page-1.bmp")), e.path(QStringLiteral("page-1.gif"))});
    ASSERT_EQ(pil.code, 0) << pil.err.toStdString();
    if (pil.out.startsWith(QStringLiteral("no PIL")))
        GTEST_SKIP() << "Python's PIL is not installed";
    EXPECT_EQ(pil.out, QStringLiteral("bmp True\ngif True\n"));
}

TEST(PictureExport, PagesAreNumberedAndChosenByList)
{
    Exported e;
    const CliResult r = e.run(QStringLiteral("PNG"), QStringLiteral("sheet.png"), {QStringLiteral("--pages"), QStringLiteral("1,1")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(e.path(QStringLiteral("sheet-1.png"))));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2 page(s) as PNG")));
    // Zoom 1.5 gives a picture 1.5 times the size.
    ASSERT_EQ(e.run(QStringLiteral("png"), QStringLiteral("big"), {QStringLiteral("--zoom"), QStringLiteral("1.5")}).code, 0);
    EXPECT_EQ(QImage(e.path(QStringLiteral("big-1.png"))).size(), QSize(1191, 1684));

    struct Refusal {
        QStringList args;
        const char* says;
    };
    const Refusal refusals[] = {
        {{QStringLiteral("--format"), QStringLiteral("tiff")}, "is not one of"},
        {{QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--pages"), QStringLiteral("2")}, "page 2 does not exist"},
        {{QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--pages"), QStringLiteral("x-1")}, "is not a page"},
        {{QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--zoom"), QStringLiteral("nan")}, "--zoom expects"},
    };
    for (const Refusal& c : refusals) {
        const CliResult bad = runCli(QStringList{QStringLiteral("export"), e.doc, QStringLiteral("--out"),
                                                 e.path(QStringLiteral("refused"))}
                                     + c.args);
        EXPECT_EQ(bad.code, 1) << c.says;
        EXPECT_TRUE(bad.err.contains(QLatin1String(c.says))) << bad.err.toStdString();
    }
    EXPECT_EQ(QDir(e.dir.path()).entryList({QStringLiteral("refused*")}, QDir::Files), QStringList());
}

// A place that cannot take the file gets one clear message and no file under
// the name: a folder that cannot hold files, and a disk that fills up.
TEST(PictureExport, AFileThatCannotBeWrittenLeavesNothingUnderItsName)
{
    Exported e;
    for (const char* format : {"pdf", "emf", "png", "gif", "svg"}) {
        const CliResult r = runCli({QStringLiteral("export"), e.doc, QStringLiteral("--format"), QLatin1String(format),
                                    QStringLiteral("--out"), QStringLiteral("/proc/kantorel-export")});
        EXPECT_EQ(r.code, 1) << format;
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write /proc/kantorel-export"))) << r.err.toStdString();
        // One line, besides Qt's note about the environment's runtime folder.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')) - r.err.count(QStringLiteral("QStandardPaths:")), 1)
            << r.err.toStdString();
    }

    // A disk of 16 KB: the PDF with its embedded faces (some 25 KB) does not fit.
    QTemporaryDir mountPoint;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=16k"), QStringLiteral("tmpfs"), mountPoint.path()});
    if (!mount.waitForFinished() || mount.exitCode() != 0)
        GTEST_SKIP() << "no small disk can be mounted here";
    QList<CliResult> results;
    for (const char* format : {"pdf", "emf", "bmp"})
        results << runCli({QStringLiteral("export"), e.doc, QStringLiteral("--format"), QLatin1String(format),
                           QStringLiteral("--out"), mountPoint.path() + QStringLiteral("/demo")});
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
    QProcess::execute(QStringLiteral("umount"), {mountPoint.path()});
    for (const CliResult& r : results) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))) << r.err.toStdString();
    }
    EXPECT_EQ(left, QStringList()); // neither the files nor their temporaries stay
}
