// Every seed of the fuzzing corpora and every input a fuzzer ever stopped on
// runs through its harness body here, in the ordinary build: the properties the
// harnesses check hold for all of them, and none crashes.

#include "fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <exception>

using namespace kantorel;

namespace {

QDir fuzzDir(const QString& sub)
{
    // The path is fixed at build time under the source tree; for example, sub "corpus/notes" names
    // the seeds of the notes target.
    return QDir(QStringLiteral(KANTOREL_SOURCE_DIR "/tests/fuzz/") + sub);
}

QStringList filesOf(const QString& folder)
{
    QStringList out;
    const QDir dir = fuzzDir(folder);
    // Only files are listed, hidden ones included and subfolders not, sorted by name so each run
    // replays them in the same order; a missing folder yields an empty list.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        out << f.filePath();
    return out;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> out;
    for (const auto& [name, body] : fuzz::targets())
        out.push_back(name);
    return out;
}

} // namespace

TEST(FuzzCorpus, EveryTargetHasSeedsAndADictionaryAndEveryFolderATarget)
{
    ASSERT_FALSE(fuzz::targets().empty());
    for (const auto& [name, body] : fuzz::targets()) {
        const QString n = QString::fromStdString(name);
        EXPECT_FALSE(filesOf(QStringLiteral("corpus/") + n).isEmpty()) << name;
        EXPECT_TRUE(QFileInfo(fuzzDir(QStringLiteral("dict")).filePath(n + QStringLiteral(".dict"))).isFile()) << name;
    }
    // A folder without a harness would never be replayed.
    for (const QString& kind : {QStringLiteral("corpus"), QStringLiteral("crashes")}) {
        // The reverse check: each folder under corpus/ and crashes/ must name a registered target.
        for (const QString& folder : fuzzDir(kind).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(fuzz::targets().count(folder.toStdString())) << kind.toStdString() << "/" << folder.toStdString();
    }
    for (const QString& dict : fuzzDir(QStringLiteral("dict")).entryList(QDir::Files))
        EXPECT_TRUE(fuzz::targets().count(QFileInfo(dict).completeBaseName().toStdString())) << dict.toStdString();
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndKeptCrashesRunClean)
{
    const QString name = QString::fromStdString(GetParam());
    const fuzz::Body body = fuzz::targets().at(GetParam());
    QStringList files = filesOf(QStringLiteral("corpus/") + name);
    // Kept crash inputs run after the seeds; a target with no crashes folder simply adds nothing.
    files += filesOf(QStringLiteral("crashes/") + name);
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        // In this build fail() throws, so a broken property lands here and becomes a failure
        // naming the file, while the remaining files still run.
        try {
            body(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        } catch (const std::exception& e) {
            ADD_FAILURE() << path.toStdString() << ": " << e.what();
        }
    }
}

// Each registered target becomes its own test, named after the target.
INSTANTIATE_TEST_SUITE_P(FuzzTargets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
