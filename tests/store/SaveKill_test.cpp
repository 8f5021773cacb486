// A save cut short by a hard kill (power loss, SIGKILL, a crash in another
// thread) must leave the user's file as the old document or the new one, never
// a mixture: Save writes beside the file and renames over it.

#include "store/SessionFixture.h"

#include "store/DocumentFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Runs Save in a child process; kills it after `delay` unless `delay` is negative.
// Returns how long the child ran.
std::chrono::microseconds saveInChild(DocumentSession& session, std::chrono::microseconds delay)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only the save runs here; _exit skips the parent's destructors.
        ::_exit(session.save() ? 0 : 1);
    }
    if (child < 0)
        return std::chrono::microseconds(-1);
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::chrono::microseconds(clock.nsecsElapsed() / 1000);
}

} // namespace

TEST(SaveKill, KilledAtAnyMomentTheFileIsTheOldOrTheNewDocument)
{
    test::SessionFixture f;
    f.session.startWithCommandLine(QString());
    const QString target = f.folder.path("song.krm");
    f.edit(QStringLiteral("1 2 3"));
    f.ui.saveFiles.push_back(UiPort::SaveChoice{target, 0});
    ASSERT_TRUE(f.session.saveAs());
    const QByteArray oldBytes = test::readAll(target);

    // The new document is larger, so a copy takes long enough to be cut in the middle.
    for (int i = 0; i < 2000; ++i)
        f.edit(QStringLiteral("1 2 3 4 | 5 6 7 1' | %1").arg(i).repeated(4));
    const QByteArray newBytes = test::readAll(f.session.workingCopy());
    ASSERT_GT(newBytes.size(), 4 * oldBytes.size()) << "too small to be cut in the middle";

    // How long one whole save takes in a child on this machine.
    const auto whole = saveInChild(f.session, std::chrono::microseconds(-1));
    ASSERT_GT(whole.count(), 0);
    ASSERT_EQ(test::readAll(target), newBytes);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<long long> moment(0, whole.count() * 3 / 2);
    int sawOld = 0;
    int sawNew = 0;
    for (int i = 0; i < 200; ++i) {
        test::writeAll(target, oldBytes);
        saveInChild(f.session, std::chrono::microseconds(moment(random)));
        const QByteArray now = test::readAll(target);
        const bool isOld = now == oldBytes;
        const bool isNew = now == newBytes;
        ASSERT_TRUE(isOld || isNew) << "iteration " << i << ": " << now.size() << " bytes";
        ASSERT_TRUE(checkDocumentFile(target)) << "iteration " << i;
        sawOld += isOld;
        sawNew += isNew;
        // A killed save may leave its temporary file beside the target, never under its name.
        for (const QString& name : QDir(f.folder.path(QStringLiteral("."))).entryList({QStringLiteral("song.krm.*"), QStringLiteral(".song.krm.*")},
                                                                                  QDir::Files | QDir::Hidden))
            QFile::remove(f.folder.path(name));
    }
    RecordProperty("whole_save_us", static_cast<int>(whole.count()));
    RecordProperty("old_kept", sawOld);
    RecordProperty("new_written", sawNew);
    // The kills landed both before and after the rename, so both outcomes were tried.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}
