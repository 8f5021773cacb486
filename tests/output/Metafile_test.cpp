// The enhanced metafile of a page, read back by libemf2svg's converter: the
// same digits at the same places, as text or, with "Text2Curve", as outlines.
#include "output/ExportSupport.h"

#include "notation/fonts/FontList.h"
#include "output/EnhMeta.h"
#include "output/PageOutput.h"
#include "store/DocumentSettings.h"
#include "store/TableCursor.h"

#include <QRegularExpression>
#include <QtEndian>

using namespace kantorel;
using namespace kantorel::test;

namespace {

// The demo score opened from a private copy, with the output pipeline over it.
struct DemoDocument {
    QTemporaryDir dir;
    TableCursor cursor;
    DocumentSettings settings;
    std::unique_ptr<output::PageOutput> out;

    DemoDocument()
    {
        notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
        const QString copy = dir.filePath(QStringLiteral("demo.krm"));
        QFile::copy(kDemoScore, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        cursor.bind(copy);
        loadSettings(cursor, settings);
        out = std::make_unique<output::PageOutput>(cursor, settings);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

struct SvgText {
    QString text;
    double x, y;
};

QList<SvgText> svgTexts(const QString& svg)
{
    QList<SvgText> list;
    static const QRegularExpression re(
        QStringLiteral("<text [^>]*x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*><!\\[CDATA\\[(.*?)\\]\\]></text>"));
    for (auto it = re.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        list.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return list;
}

ToolRun convert(const QString& emf, const QString& svg)
{
    return runTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
}

} // namespace

TEST(Metafile, TheConverterFindsEveryTextWhereThePageHasIt)
{
    SKIP_WITHOUT("emf2svg-conv");
    DemoDocument d;
    output::PageRecording page;
    ASSERT_TRUE(d.out->recordPage(0, {}, page).ok);
    const QList<output::PageRecording::PlacedText> expected = page.placedTexts();
    ASSERT_GT(expected.size(), 50); // titles, degrees, bar numbers …

    const QString emf = d.path(QStringLiteral("demo.emf"));
    ASSERT_TRUE(d.out->SaveEMF(0, emf, {}).ok);
    const ToolRun r = convert(emf, d.path(QStringLiteral("demo.svg")));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString svg = QString::fromUtf8(readAll(d.path(QStringLiteral("demo.svg"))));
    // A4 on a screen of 15 twips per pixel: 794 x 1123 pixels (the converter
    // takes the inclusive bounds' difference, one less).
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"793.0000\" height=\"1122.0000\""))) << svg.left(300).toStdString();
    const QList<SvgText> found = svgTexts(svg);
    ASSERT_EQ(found.size(), expected.size());
    int digits = 0;
    for (qsizetype i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].text, expected[i].text) << i;
        EXPECT_NEAR(found[i].x, expected[i].baseline.x(), 1.0) << found[i].text.toStdString();
        EXPECT_NEAR(found[i].y, expected[i].baseline.y(), 1.0) << found[i].text.toStdString();
        digits += found[i].text.contains(QRegularExpression(QStringLiteral("^[1-7]$"))) ? 1 : 0;
    }
    EXPECT_GT(digits, 20);
}

// With "Text2Curve" the metafile holds no text, only outlines; drawn by librsvg
// they cover what our own picture of the page shows: at most 2% of the pixels
// differ by more than 128 in a channel (glyph edges, whose outline points the
// metafile keeps to whole pixels).
TEST(Metafile, TextAsCurvesDrawsTheSamePage)
{
    SKIP_WITHOUT("emf2svg-conv");
    SKIP_WITHOUT("rsvg-convert");
    DemoDocument d;
    output::OutputOptions curves;
    curves.textAsCurves = true;
    const QString emf = d.path(QStringLiteral("curves.emf"));
    ASSERT_TRUE(d.out->SaveEMF(0, emf, curves).ok);
    ASSERT_EQ(convert(emf, d.path(QStringLiteral("curves.svg"))).code, 0);
    const QString svg = QString::fromUtf8(readAll(d.path(QStringLiteral("curves.svg"))));
    EXPECT_TRUE(svgTexts(svg).isEmpty());
    const ToolRun drawn = runTool(QStringLiteral("rsvg-convert"),
                                  {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                                   d.path(QStringLiteral("curves.png")), d.path(QStringLiteral("curves.svg"))});
    ASSERT_EQ(drawn.code, 0) << drawn.err.toStdString();
    Status st;
    QImage ours = d.out->rasterPage(0, {}, &st);
    ASSERT_TRUE(st.ok);
    // The converter's picture is one pixel narrower and lower (its bounds): the
    // page is compared where both have it.
    const QImage theirs(d.path(QStringLiteral("curves.png")));
    ASSERT_EQ(theirs.size() + QSize(1, 1), ours.size());
    ours = ours.copy(QRect(QPoint(0, 0), theirs.size()));
    EXPECT_GT(inkPixels(theirs), inkPixels(ours) / 2);
    EXPECT_LT(differingShare(ours, theirs, 128), 0.02);
}

TEST(Metafile, TheFrameIsThePageInHundredthsOfAMillimetre)
{
    DemoDocument d;
    const QString emf = d.path(QStringLiteral("frame.emf"));
    ASSERT_TRUE(d.out->SaveEMF(0, emf, {}).ok);
    const QByteArray bytes = readAll(emf);
    ASSERT_GT(bytes.size(), 108);
    auto at = [&](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    EXPECT_EQ(at(0), 1);                 // the header record
    EXPECT_EQ(at(48), bytes.size());     // the size it states is the file's
    // 794 x 1123 pixels of 2540/96 hundredths of a millimetre.
    EXPECT_EQ(at(24), 0);
    EXPECT_EQ(at(32), 21008);
    EXPECT_EQ(at(36), 29713);
}

TEST(Metafile, AMetafileThatCannotBeCreatedStaysClosed)
{
    output::EnhMeta meta;
    EXPECT_FALSE(meta.OpenMeta(QStringLiteral("/proc/kantorel.emf"), 0, 0, 10, 10));
    EXPECT_TRUE(meta.isClosed());
    EXPECT_FALSE(meta.error().isEmpty());
    meta.device().fillRect(QRectF(0, 0, 5, 5), Qt::black); // goes nowhere, harms nothing
    EXPECT_FALSE(meta.CloseMeta());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/kantorel.emf")));
}
