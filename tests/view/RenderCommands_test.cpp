#include "TestSupport.h"

#include "store/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kantorel::test::CliResult;
using kantorel::test::runCli;

namespace {

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(kantorel::test::readAll(path), QCryptographicHash::Sha256);
}

// The command's own lines on stderr, without Qt's note about a missing runtime
// directory, which is the environment's and not the command's.
QStringList ownLines(const QString& err)
{
    QStringList out;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            out << line;
    return out;
}

} // namespace

TEST(RenderCommands, RenderDrawsAPageFromAWorkingCopy)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("demo.krm"));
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
    EXPECT_FALSE(QFile::exists(png));
}

TEST(RenderCommands, NumericOptionsThatAreNoFitNumberAreRefusedInOneLine)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("demo.krm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
    const QByteArray before = digest(doc);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    const QString longPage = QString(100000, QLatin1Char('7'));
    const QStringList zooms = {"nan", "-nan", "inf", "-inf", "1e400", "8.5", "x"};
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
    const char* sizes[] = {"pich = 2147483648", "pich = 5000000", "picw = 1e12"};
    for (const char* size : sizes) {
        const QString doc = dir.filePath(QStringLiteral("large.krm"));
        QFile::remove(doc);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
        {
            kantorel::Database db;
            ASSERT_TRUE(db.open(doc));
            ASSERT_TRUE(db.exec((QByteArray("update header set ") + size).constData()));
        }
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
