/*
 * Runs the command-line render and display-list commands as a separate process through runCli
 * against temporary documents, and checks the exit code, stdout, stderr, the PNG written and,
 * through SHA-256 digests taken before and after, that the document file is left byte for byte as
 * it was. Helpers insert note records straight into the mem table, strip the environment's
 * QStandardPaths lines from stderr, and pull bar numbers out of a display list's DBN lines. One
 * test also draws a page in-process with PageDrawing so the file holds stored bar counts and
 * cached drawings, then changes an earlier page behind them to show the commands still start the
 * page after the bars the earlier pages hold now. The remaining tests feed damaged files, missing
 * or malformed options and oversized page headers, and expect a nonzero exit, a message on stderr
 * and no PNG.
 */
#include "TestSupport.h"

#include "notation/draw/Primitives.h"
#include "notation/fonts/FontList.h"
#include "store/Database.h"
#include "store/DocumentSettings.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kantorel::test::CliResult;
using kantorel::test::runCli;

namespace {

// Equal digests before and after a command are how the tests show the document was not written.
QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(kantorel::test::readAll(path), QCryptographicHash::Sha256);
}

// The command's own lines on stderr, without Qt's note about a missing runtime
// directory, which is the environment's and not the command's.
QStringList ownLines(const QString& err)
{
    QStringList out;
    // SkipEmptyParts keeps a trailing newline from counting as a line, since the callers require
    // exactly one line to remain.
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            out << line;
    return out;
}

// A note record of `bars` bars at the top of a page.
void addBars(kantorel::Database& db, int page, double y, int bars)
{
    // The text repeats "1 2 3 4/" once per bar, so bars = 5 gives five slashes; the bottom edge is
    // y + 600 and the record is a layer-1 note in the notation face.
    db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle)"
            " values (1, 600, ?, 11000, ?, 'musicsignvtd', 16, ?, ?, 'JJ', '0,', 1, 0)",
            {y, y + 600, QStringLiteral("1 2 3 4/").repeated(bars), page});
}

// The bar numbers a page's note records show, in the order they are drawn.
QList<int> barNumbersShown(const QString& displayList)
{
    // Takes the field after the third "<p>" separator of each indented DBN line; a line with fewer
    // fields yields an empty value and so 0.
    QList<int> numbers;
    for (const QString& line : displayList.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  DBN<p>")))
            numbers << line.split(QStringLiteral("<p>")).value(3).toInt();
    return numbers;
}

} // namespace

// Pages of 8, 6 and 10 bars: page 3, drawn on its own, starts at bar 15, and
// follows when page 1 gains two bars in a file that holds the counts and the
// drawings made before (as a file saved by the editor does).
TEST(RenderCommands, APageDrawnOnItsOwnStartsAfterTheBarsOfTheEarlierPages)
{
    kantorel::test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("three.krm"));
    {
        // Scoped so the database is closed before the command opens the file.
        kantorel::Database db;
        ASSERT_TRUE(db.open(doc));
        // Page 0 holds 5 + 3 = 8 bars and page 1 holds 6, so page 3's ten bars run from 8 + 6 + 1
        // = 15 to 24.
        addBars(db, 0, 1500, 5);
        addBars(db, 0, 3000, 3);
        addBars(db, 1, 1500, 6);
        addBars(db, 2, 1500, 10);
    }
    const QString png = folder.path(QStringLiteral("p3.png"));
    // The command's page numbers start at 1, while the in-process drawing below takes index 2 for
    // the same page.
    const QStringList render = {QStringLiteral("render"), doc, QStringLiteral("--page"), QStringLiteral("3"),
                                QStringLiteral("--out"), png};
    const QStringList list = {QStringLiteral("display-list"), doc, QStringLiteral("--page"), QStringLiteral("3")};
    CliResult r = runCli(render);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bars 15 to 24"))) << r.out.toStdString();
    r = runCli(list);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_FALSE(barNumbersShown(r.out).isEmpty()) << r.out.toStdString();
    EXPECT_EQ(barNumbersShown(r.out).first(), 15);

    // The editor drew page 3 and kept its counts and drawings in the file ...
    {
        kantorel::notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
        kantorel::TableCursor c;
        ASSERT_TRUE(c.bind(doc));
        kantorel::DocumentSettings settings;
        ASSERT_TRUE(kantorel::loadSettings(c, settings));
        kantorel::DrawingSurface surface;
        kantorel::Primitives primitives;
        kantorel::DefaultRecordRenderer renderer;
        kantorel::PageDrawing drawing(c, surface, primitives, renderer, settings);
        // Drawing index 2 stores every earlier page's bar count and caches this page's drawings in
        // the file.
        ASSERT_TRUE(drawing.printdata(kantorel::PageDrawOptions::forDocument(c, settings, 2)).status);
        // ... then page 1 gained two bars without being drawn again.
        ASSERT_TRUE(c.database().exec("update mem set datap = ? where p = 0 and bak = 'JJ' and y = 3000",
                                      {QStringLiteral("1 2 3 4/").repeated(5)}));
    }
    r = runCli(render);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bars 17 to 26"))) << r.out.toStdString();
    r = runCli(list);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_FALSE(barNumbersShown(r.out).isEmpty()) << r.out.toStdString();
    EXPECT_EQ(barNumbersShown(r.out).first(), 17);
}

TEST(RenderCommands, RenderDrawsAPageFromAWorkingCopy)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("demo.krm"));
    // The demo is copied to a temporary folder, so the digest check covers a working copy and the
    // shipped file is never used as output.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
    const QByteArray before = digest(doc);
    const QString png = dir.filePath(QStringLiteral("page.png"));

    const CliResult r = runCli({QStringLiteral("render"), doc, QStringLiteral("--zoom"), QStringLiteral("1.5"),
                                QStringLiteral("--out"), png});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1191, 1684)); // 11907 × 16839.9 twips at 1.5, 15 twips per pixel
    EXPECT_TRUE(r.out.contains(QStringLiteral("bars 1 to 8"))) << r.out.toStdString();
    EXPECT_EQ(digest(doc), before); // the user's file is never written

    // The first page's note record must list its drawing commands under a "(note, layer 1)"
    // heading, including a bar number.
    const CliResult list = runCli({QStringLiteral("display-list"), doc, QStringLiteral("--page"), QStringLiteral("1")});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("(note, layer 1):\n  DT<p>"))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("\n  DBN<p>")));
    EXPECT_EQ(digest(doc), before);
}

TEST(RenderCommands, RefusesWhatItCannotDraw)
{
    QTemporaryDir dir;
    const QString notDocument = dir.filePath(QStringLiteral("x.krm"));
    kantorel::test::writeAll(notDocument, "not a document");
    const QString demo = QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm");
    const QString png = dir.filePath(QStringLiteral("p.png"));
    // A file that is not a document, render without --out, page 2 of the demo, zoom 0 and a
    // non-numeric page; each must exit nonzero with something on stderr.
    const QStringList cases[] = {
        {QStringLiteral("render"), notDocument, QStringLiteral("--out"), png},
        {QStringLiteral("render"), demo},                                              // no --out
        {QStringLiteral("render"), demo, QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--out"), png},
        {QStringLiteral("render"), demo, QStringLiteral("--zoom"), QStringLiteral("0"), QStringLiteral("--out"), png},
        {QStringLiteral("display-list"), demo, QStringLiteral("--page"), QStringLiteral("x")},
    };
    for (const QStringList& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_NE(r.code, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // No case may leave a PNG behind, not even a partial one.
    EXPECT_FALSE(QFile::exists(png));
}

TEST(RenderCommands, NumericOptionsThatAreNoFitNumberAreRefusedInOneLine)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("demo.krm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
    const QByteArray before = digest(doc);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    // A page argument 100,000 digits long, used to check the error message does not echo it back
    // whole.
    const QString longPage = QString(100000, QLatin1Char('7'));
    // Not-a-number, infinities, an out-of-range exponent, 8.5 and a non-numeric string are all
    // refused as zooms.
    const QStringList zooms = {"nan", "-nan", "inf", "-inf", "1e400", "8.5", "x"};
    // Not-a-number, a fraction, zero, negatives, values far beyond any page and the 100,000-digit
    // string are all refused as page numbers.
    const QStringList pages = {"nan", "1.5", "0", "-1", "1e9", "99999999999999999999", longPage};
    QList<QStringList> cases;
    for (const QString& z : zooms)
        cases.append({QStringLiteral("render"), doc, QStringLiteral("--zoom"), z, QStringLiteral("--out"), png});
    for (const QString& p : pages) {
        cases.append({QStringLiteral("render"), doc, QStringLiteral("--page"), p, QStringLiteral("--out"), png});
        cases.append({QStringLiteral("display-list"), doc, QStringLiteral("--page"), p});
    }
    for (const QStringList& args : cases) {
        const QString what = args.join(QLatin1Char(' ')).left(80);
        const CliResult r = runCli(args);
        EXPECT_NE(r.code, 0) << what.toStdString();
        const QStringList lines = ownLines(r.err);
        // Exactly one line of the command's own, once the environment's lines are removed, and
        // under 300 characters.
        ASSERT_EQ(lines.size(), 1) << what.toStdString() << ": " << r.err.left(300).toStdString();
        EXPECT_LT(lines[0].size(), 300) << what.toStdString();
    }
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_EQ(digest(doc), before);
}

// A page size far beyond any paper (a damaged or hand-edited header) is refused
// in one line before any bitmap is made, instead of allocating hundreds of
// gigabytes or drawing for a minute; nothing is written.
TEST(RenderCommands, RefusesAPageTooLargeToDraw)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    // Header sizes well beyond any drawable page, written straight into the copy's header table.
    const char* sizes[] = {"pich = 2147483648", "pich = 5000000", "picw = 1e12"};
    for (const char* size : sizes) {
        const QString doc = dir.filePath(QStringLiteral("large.krm"));
        // Each case starts from a fresh copy; the previous case's file is removed first because
        // QFile::copy does not overwrite an existing file.
        QFile::remove(doc);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
        // The copy may carry the source's permissions, so it is made writable before the header is
        // edited.
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
        {
            kantorel::Database db;
            ASSERT_TRUE(db.open(doc));
            ASSERT_TRUE(db.exec((QByteArray("update header set ") + size).constData()));
        }
        // Taken after the header edit, so the check covers only what the render command might
        // write.
        const QByteArray before = digest(doc);
        const CliResult r = runCli({QStringLiteral("render"), doc, QStringLiteral("--out"), png});
        EXPECT_NE(r.code, 0) << size;
        EXPECT_TRUE(r.err.contains(QStringLiteral("larger than pages are drawn"))) << size << ": " << r.err.toStdString();
        // One line says so (other lines may be the platform's own notes).
        EXPECT_EQ(r.err.count(QStringLiteral("larger than pages are drawn")), 1) << size;
        EXPECT_FALSE(QFile::exists(png)) << size;
        EXPECT_EQ(digest(doc), before) << size;
    }
}
