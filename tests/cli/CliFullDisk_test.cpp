// The command line's writers on a disk that fills up: each command that cannot
// write its file exits non-zero, names the cause, and leaves the file that was
// there byte for byte (or no file at all where there was none, never an empty
// one). The disk is a small tmpfs of the test's own.

#include "SmallDisk.h"
#include "TestSupport.h"
#include "playback/DocumentSupport.h"

#include "store/TableCursor.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

const QString kNoSpace = QStringLiteral("No space left on device");

QStringList filesIn(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& n) { return n.startsWith(QStringLiteral(".fill")); });
    return names;
}

} // namespace

TEST(CliFullDisk, EveryCommandThatWritesAFileSaysSoAndLeavesTheOldFile)
{
    test::SmallDisk disk(4096);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("song.krm"));
    {
        TableCursor c;
        ASSERT_TRUE(c.bind(doc));
        for (int i = 0; i < 8; ++i)
            test::addRecord(c, QStringLiteral("1 3 5 1'/ 6 5 3 2 |"), 0, 1000 + 900 * i);
    }

    struct Case {
        const char* name;
        QStringList args;  // OUT stands for the file named on the command line
        QString written = {}; // what the command adds to that name
    };
    const QString out = QStringLiteral("OUT");
    const std::vector<Case> cases = {
        {"export-text", {"export-text", doc, out}},
        {"export-midi", {"export-midi", doc, out}},
        {"export-musicxml", {"export-musicxml", doc, out}},
        {"render", {"render", doc, "--out", out + ".png"}},
        {"export", {"export", doc, "--format", "pdf", "--out", out}, ".pdf"},
        {"font-chart", {"font-chart", "musicsignvtd", out + ".png"}},
        {"play --wav", {"play", doc, "--wav", out + ".wav"}},
    };
    for (const Case& c : cases) {
        for (const bool oldFile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oldFile ? ", over an old file" : ", a new file"));
            QStringList args = c.args;
            QString target;
            for (QString& a : args) {
                if (a.startsWith(out)) {
                    a = disk.path(QStringLiteral("target") + a.mid(out.size()));
                    target = a + c.written;
                }
            }
            const QByteArray old("an old file that must stay\n");
            if (oldFile)
                test::writeAll(target, old);
            disk.leave(0);
            const test::CliResult r = test::runCli(args);
            if (r.err.contains(QStringLiteral("soundfont")))
                GTEST_SKIP() << r.err.toStdString();
            EXPECT_NE(r.code, 0);
            EXPECT_TRUE(r.err.contains(kNoSpace)) << r.err.toStdString();
            EXPECT_EQ(filesIn(disk.path()), oldFile ? QStringList{QFileInfo(target).fileName()} : QStringList{});
            if (oldFile)
                EXPECT_EQ(test::readAll(target), old);
            disk.empty();
            QFile::remove(target);
        }
    }
}

TEST(CliFullDisk, TransposeThatCannotWriteKeepsTheDocument)
{
    test::SmallDisk disk(4096);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    test::TempProgramFolder folder;
    const QString doc = disk.path(QStringLiteral("song.krm"));
    ASSERT_TRUE(QFile::copy(folder.newDocument(QStringLiteral("blank.krm")), doc));
    {
        TableCursor c;
        ASSERT_TRUE(c.bind(doc));
        for (int i = 0; i < 400; ++i)
            test::addRecord(c, QStringLiteral("1 3 5 1'/ 6 5 3 2 | %1").arg(i % 7 + 1), i / 20, 1000 + 500 * (i % 20));
    }
    const QByteArray before = test::readAll(doc);
    // Room for all but the document's last few kilobytes.
    disk.leave(before.size() - 6000);
    const test::CliResult r = test::runCli({QStringLiteral("transpose"), doc, QStringLiteral("--semitones"), QStringLiteral("2")});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(kNoSpace)) << r.err.toStdString();
    EXPECT_EQ(test::readAll(doc), before);
    EXPECT_EQ(filesIn(disk.path()), QStringList{QStringLiteral("song.krm")});
}
