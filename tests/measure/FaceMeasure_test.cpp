// Text measured from the font files must give exactly the widths and heights
// the GUI's font database gives (Qt's font metrics, no hinting of widths), or
// layouts would move when a command lays music out without the GUI.

#include "TestSupport.h"

#include "measure/FaceFiles.h"
#include "measure/GlyphMetrics.h"
#include "measure/TextMeasure.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/draw/Primitives.h"
#include "notation/fonts/FontList.h"
#include "store/DocumentSettings.h"
#include "store/Pages.h"
#include "store/TableCursor.h"
#include "store/TextScore.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

#include <memory>

using namespace kantorel;

namespace {

const QStringList& shippedFamilies()
{
    static const QStringList families =
        notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
    return families;
}

// What the font database answers for a font, as the measuring used to ask it.
QFont qtFont(const faces::FontSpec& f)
{
    QFont q(f.family);
    q.setPixelSize(int(f.pixelSize));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

double qtWidth(const faces::FontSpec& f, const QString& text) { return QFontMetricsF(qtFont(f)).horizontalAdvance(text); }
double qtHeight(const faces::FontSpec& f) { return QFontMetricsF(qtFont(f)).height(); }
double qtAscent(const faces::FontSpec& f) { return QFontMetricsF(qtFont(f)).ascent(); }

QString styleName(int style)
{
    return QStringLiteral("%1%2").arg(style & 1 ? "bold" : "", style & 2 ? " italic" : "");
}

} // namespace

TEST(FaceMeasure, EveryCharacterOfTheMusicFacesMeasuresAsTheFontDatabaseDoes)
{
    ASSERT_GE(shippedFamilies().size(), 7);
    for (const QString& family : shippedFamilies()) {
        QFont probe(family);
        probe.setPixelSize(1000);
        const QRawFont raw = QRawFont::fromFont(probe);
        QList<char32_t> characters;
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (raw.supportsCharacter(c))
                characters.append(c);
        }
        ASSERT_FALSE(characters.isEmpty()) << family.toStdString();
        for (int style = 0; style < 4; ++style) {
            // The text primitive measures at 1000 px and scales: every size then agrees.
            const faces::FontSpec f{family, 1000, bool(style & 1), bool(style & 2)};
            int differ = 0;
            QString first;
            for (const char32_t c : characters) {
                if (QChar::category(c) == QChar::Other_Control)
                    continue; // control characters are never text of a record
                const QString text = QString::fromUcs4(&c, 1);
                if (faces::horizontalAdvance(f, text) != qtWidth(f, text) && differ++ == 0)
                    first = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            }
            EXPECT_EQ(differ, 0) << family.toStdString() << " " << styleName(style).toStdString() << ", first "
                                 << first.toStdString();
            EXPECT_EQ(faces::height(f), qtHeight(f)) << family.toStdString();
            EXPECT_EQ(faces::ascent(f), qtAscent(f)) << family.toStdString();
        }
    }
}

TEST(FaceMeasure, TextInTheFacesTheLayoutUsesMeasuresAsTheFontDatabaseDoes)
{
    shippedFamilies();
    // The lyric and title face, the system face, the slur-label face (not
    // installed: the system's substitute), a face asked for in another case, a
    // face the system lacks, the note face with text it must borrow.
    const QStringList families = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Times New Roman"),     QStringLiteral("KRss2"),
                                  QStringLiteral("宋体"),                QStringLiteral("musicsignvtd")};
    const QStringList samples = {
        QStringLiteral("小河淌水 月亮出来亮汪汪"),  QStringLiteral("Hello, World! AV To fi Wa."),
        QStringLiteral("第1段 (2/4) 1=C"),           QStringLiteral("Kantorel 简谱 ABC"),
        QStringLiteral("x\u00ADy\u00A0z\u200Bw"),   QStringLiteral("é ü ñ Ω ≤"),
        QStringLiteral("3"),                         QStringLiteral("12345678910"),
    };
    for (const QString& family : families) {
        for (int style = 0; style < 4; ++style) {
            for (const double pixels : {1000.0, 10.0, 12.0, 16.0, 21.0, 27.0}) {
                const faces::FontSpec f{family, pixels, bool(style & 1), bool(style & 2)};
                for (const QString& text : samples)
                    EXPECT_EQ(faces::horizontalAdvance(f, text), qtWidth(f, text))
                        << family.toStdString() << " " << styleName(style).toStdString() << " " << pixels << " px: "
                        << text.toStdString();
                EXPECT_EQ(faces::height(f), qtHeight(f)) << family.toStdString() << " " << pixels;
            }
        }
    }
}

TEST(FaceMeasure, RecordFontsInPointsMeasureAsTheEditorsFontsDo)
{
    shippedFamilies();
    // Conversion, page texts and inserted symbols measure a record's face in
    // points on the screen's device; the editor measures the same through Qt.
    for (const QString& family : {QStringLiteral("musicsignvtd"), QStringLiteral("KRSS3"),
                                  QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Serif")}) {
        for (const double points : {7.5, 9.0, 10.5, 11.0, 12.0, 16.0, 20.0, 26.0, 36.0, 72.0}) {
            for (int style = 0; style < 4; ++style) {
                const TextFace face{family, points, bool(style & 1), bool(style & 2)};
                const QFont font = recordFont(family, points, face.bold, face.italic);
                EXPECT_EQ(lineHeightTwips(face), lineHeightTwips(font)) << family.toStdString() << " " << points;
                for (const QString& text : {QStringLiteral("1 2 3 | 5 6"), QStringLiteral("茉莉花 Jasmine")})
                    EXPECT_EQ(textWidthTwips(face, text), textWidthTwips(font, text))
                        << family.toStdString() << " " << points << " " << text.toStdString();
            }
        }
    }
}

TEST(FaceMeasure, EveryMeasurementOfTheExampleScoresEqualsTheFontDatabases)
{
    // Laying out and drawing every page of the example scores asks for many
    // widths and heights; each one equals the font database's, so the display
    // lists are those the GUI's measuring gave.
    shippedFamilies();
    struct Asked {
        faces::FontSpec font;
        QString text;
    };
    std::vector<Asked> asked;
    faces::watchMeasurements([&](const faces::FontSpec& f, const QString& text) { asked.push_back({f, text}); });
    const QDir examples(QStringLiteral(KANTOREL_SOURCE_DIR "/data/examples"));
    const QStringList scores = examples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_GE(scores.size(), 5);
    int pagesDrawn = 0;
    for (const QString& name : scores) {
        test::TempProgramFolder folder;
        TableCursor cursor;
        ASSERT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("x.krm"))));
        QFile file(examples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(TXTToDB(cursor, QString::fromUtf8(file.readAll())).status) << name.toStdString();
        ASSERT_TRUE(setStaffInKeyWhereUnset(cursor));
        DocumentSettings settings;
        DrawingSurface piczoom;
        Primitives primitives;
        DefaultRecordRenderer renderer;
        ASSERT_TRUE(loadSettings(cursor, settings, piczoom.twipsPerPixelX()));
        PageDrawing drawing(cursor, piczoom, primitives, renderer, settings);
        for (int page = 0; page < pageCount(cursor); ++page) {
            ASSERT_TRUE(drawing.printdata(PageDrawOptions::forDocument(cursor, settings, page)).status) << name.toStdString();
            ++pagesDrawn;
        }
    }
    faces::watchMeasurements({});
    EXPECT_GE(pagesDrawn, scores.size());
    ASSERT_GT(asked.size(), 100u);
    int differ = 0;
    for (const Asked& a : asked) {
        const bool same = a.text.isEmpty() ? faces::height(a.font) == qtHeight(a.font) && faces::ascent(a.font) == qtAscent(a.font)
                                           : faces::horizontalAdvance(a.font, a.text) == qtWidth(a.font, a.text);
        if (!same && differ++ < 5)
            ADD_FAILURE() << a.font.family.toStdString() << " " << a.font.pixelSize << " px: \"" << a.text.toStdString()
                          << "\"";
    }
    EXPECT_EQ(differ, 0) << "of " << asked.size() << " measurements";
}
