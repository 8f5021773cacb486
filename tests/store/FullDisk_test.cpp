// A disk that fills up while a file is written: every file the program writes
// either lands whole or leaves the old file byte for byte, says why ("No space
// left on device"), and leaves no temporary or empty file behind. The disk is a
// small tmpfs of the test's own; the case that used to go wrong is a file whose
// last few kilobytes no longer fit, so that only the final flush fails.

#include "store/SessionFixture.h"

#include "SmallDisk.h"
#include "TestSupport.h"

#include "services/RecentDocuments.h"
#include "services/ShortcutKeys.h"
#include "store/AtomicFile.h"
#include "store/DocumentFile.h"

#include <QDir>

#include <functional>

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

TEST(FullDisk, EveryWriterKeepsTheOldFileWhenTheLastBytesDoNotFit)
{
    test::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QByteArray old = QByteArray("the old file\n").repeated(40);

    struct Case {
        const char* name;
        qint64 size; // bytes the writer writes
        std::function<Status(const QString& target)> write;
    };
    // Three whole 64 KiB blocks and a small rest: the rest is what did not fit.
    const QByteArray big = QByteArray("0123456789abcdef").repeated((3 * 65536 + 8000) / 16);
    QTemporaryDir sources;
    const QString source = sources.filePath(QStringLiteral("source.krm"));
    test::writeAll(source, big);
    const QStringList recent = {QStringLiteral("/music/a.krm"), QStringLiteral("/music/b.krm")};
    const std::vector<Case> cases = {
        {"copy of a document (Save)", big.size(), [&](const QString& t) { return copyFileAtomically(source, t); }},
        {"work folder copy", big.size(), [&](const QString& t) { return copyFileQuickly(source, t); }},
        {"bytes", big.size(), [&](const QString& t) { return writeBytesAtomically(t, big); }},
        {"recent documents", 0,
         [&](const QString& t) {
             QString why;
             return RecentDocuments::write(t, recent, &why) ? Status::success() : Status::failure(why);
         }},
        {"shortcut keys", 0,
         [&](const QString& t) {
             QString why;
             return ShortcutKeys().save(t, &why) ? Status::success() : Status::failure(why);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = disk.path(QStringLiteral("target"));
        test::writeAll(target, old);
        // Room for all but the last 2,000 bytes or so (a small file: no room at all).
        disk.leave(c.size > 0 ? c.size - 6000 : 0);
        const Status st = c.write(target);
        EXPECT_FALSE(st.ok);
        EXPECT_TRUE(st.message.contains(kNoSpace)) << st.message.toStdString();
        EXPECT_EQ(test::readAll(target), old);
        EXPECT_EQ(filesIn(disk.path()), QStringList{QStringLiteral("target")});
        // With room again, the same write works.
        disk.empty();
        EXPECT_TRUE(c.write(target).ok);
        EXPECT_NE(test::readAll(target), old);
        QFile::remove(target);
    }
}

TEST(FullDisk, SaveOnAFullDiskSaysSoAndKeepsTheDocument)
{
    test::SmallDisk disk(2048);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    test::SessionFixture f;
    f.session.startWithCommandLine(QString());
    f.edit(QStringLiteral("1 2 3"));
    const QString target = disk.path(QStringLiteral("song.krm"));
    f.ui.saveFiles.push_back(UiPort::SaveChoice{target, 0});
    ASSERT_TRUE(f.session.saveAs());
    const QByteArray before = test::readAll(target);

    for (int i = 0; i < 600; ++i)
        f.edit(QStringLiteral("1 2 3 4 | 5 6 7 1' | %1").arg(i).repeated(3));
    const qint64 size = QFileInfo(f.session.workingCopy()).size();
    ASSERT_GT(size, 3 * before.size());
    disk.leave(size - 6000);
    EXPECT_FALSE(f.session.save());
    EXPECT_EQ(test::readAll(target), before);
    ASSERT_FALSE(f.ui.messages.isEmpty());
    EXPECT_TRUE(f.ui.messages.last().contains(QStringLiteral("Err_SaveFailed")));
    EXPECT_TRUE(f.ui.messages.last().contains(kNoSpace)) << f.ui.messages.last().toStdString();
    EXPECT_TRUE(f.session.isModified());
    EXPECT_EQ(filesIn(disk.path()), QStringList{QStringLiteral("song.krm")});
    EXPECT_TRUE(checkDocumentFile(target).ok);
}
