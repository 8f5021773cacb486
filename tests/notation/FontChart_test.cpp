/*
 * Runs the program's command-line font-chart command on named faces and checks both what it prints
 * and the PNG it writes; a face that is not installed must make the command fail and leave no
 * image behind. Each expected entry is a tab-separated code point, character and meaning, and it
 * must match one whole printed line.
 */
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>


TEST(FontChart, ListsEveryGlyphOfTheFaceWithItsMeaning)
{
    QTemporaryDir dir;
    struct Case {
        const char* face;
        QStringList lines; // "code point, character, meaning" lines the chart must hold
    };
    const Case cases[] = {
        {"musicsignvtd",
         {"U+0031\t1\tdegree 1", "U+20AC\t€\tthin bar line drawn by the font", "U+003C\t<\tsharp before the degree",
          "U+007C\t|\tnatural before the degree"}},
        {"KRWX", {"U+0026\t&\ttreble clef (drawn at the staff's line top)", "U+0073\ts\tfilled note head"}},
        // Spelt as documents spell it.
        {"KRss2", {"U+0061\ta\tdynamic ppp"}},
    };
    for (const Case& c : cases) {
        const QString png = dir.filePath(QString::fromLatin1(c.face) + QStringLiteral(".png"));
        // The first argument picks the command, the second names the face and the third is the
        // image path; the result carries the exit code and the printed text.
        const kantorel::test::CliResult r = kantorel::test::runCli({QStringLiteral("font-chart"), QString::fromLatin1(c.face), png});
        ASSERT_EQ(r.code, 0) << c.face;
        // Splitting on line breaks makes each expected entry match an entire line, so a line that
        // merely contains it does not count.
        const QStringList lines = r.out.split(u'\n');
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << c.face << ": " << line.toStdString();
        // A character the face does not carry is not charted.
        EXPECT_FALSE(r.out.contains(QStringLiteral("U+4E00"))) << c.face;
        // QImage is null when the file is missing or cannot be read as an image, so this checks
        // that a readable chart was written.
        EXPECT_FALSE(QImage(png).isNull()) << c.face;
    }
}

TEST(FontChart, RefusesAFaceThatIsNotInstalled)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("none.png"));
    // Any non-zero exit code counts as refusing the face.
    EXPECT_NE(kantorel::test::runCli({QStringLiteral("font-chart"), QStringLiteral("Kantorel No Such Face"), png}).code, 0);
    // A refused face must not leave even a partial image at the requested path.
    EXPECT_FALSE(QFile::exists(png));
}
