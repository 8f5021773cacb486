/*
 * Tests how RecentDocuments reads, merges and writes its recent-documents list file inside a
 * temporary directory. read keeps only paths whose files exist, and at most kSlots of them.
 * savedList builds the list to store: opened documents come first, last opened at the top,
 * followed by the old list. write always emits kFileLines CRLF-ended lines and quotes paths that
 * contain commas, and save joins savedList and write. The fixtures create empty files so that
 * existence checks pass, and the parameterised suite drives savedList through one-letter file
 * names.
 */
#include "services/RecentDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

// Caption of an unsaved document, passed to savedList and save; the cases below show it ends a
// scan, and "U" in a SavedCase list stands for it.
const QString kUntitled = QString::fromUtf8("未命名");

class RecentDocumentsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Creates a document file and returns its path.
    QString document(const QString& name)
    {
        // Only the file's existence matters to these tests; it stays empty and is closed when the
        // QFile goes out of scope.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // The list file lives in the per-test temporary directory, so each test starts with no list
    // until writeList or write creates one.
    QString listFile() const { return m_dir.filePath("0003.ini"); }

    void writeList(const QByteArray& bytes)
    {
        QFile file(listFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readList() const
    {
        QFile file(listFile());
        // Gives empty bytes when the file cannot be opened, so a missing list compares as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(RecentDocumentsTest, ReadSkipsBlankFieldsAndDeletedFiles)
{
    const QString a = document("a.krm");
    const QString comma = document("b, c.krm");
    const QString gone = m_dir.filePath("gone.krm");
    // The lines are: a, a blank line, gone (never created), the comma path in quotes, and a lone
    // comma. read keeps only a and the unquoted comma path, so it drops blank lines, empty fields
    // and paths of deleted files.
    writeList((a + "\r\n\r\n" + gone + "\r\n\"" + comma + "\"\r\n,\r\n").toUtf8());

    RecentDocuments recent;
    recent.read(listFile());
    EXPECT_EQ(recent.paths(), QStringList({a, comma}));
    // slot is zero-based over the kept paths: index 1 is the second path, and indexes outside the
    // list, such as 2 and -1, give an empty string.
    EXPECT_EQ(recent.slot(1), comma);
    EXPECT_EQ(recent.slot(2), "");
    EXPECT_EQ(recent.slot(-1), "");
    // The deleted path stays in the file until the list is saved again.
    EXPECT_TRUE(readList().contains(gone.toUtf8()));
}

TEST_F(RecentDocumentsTest, ReadKeepsAtMostTenAndAMissingFileGivesNone)
{
    QByteArray bytes;
    QStringList paths;
    // Twelve existing files, one per LF-only line. read also accepts bare LF and keeps the first
    // kSlots paths in file order.
    for (int i = 0; i < 12; ++i) {
        paths.append(document(QString("d%1.krm").arg(i)));
        bytes += paths.last().toUtf8() + "\n";
    }
    writeList(bytes);
    RecentDocuments recent;
    recent.read(listFile());
    EXPECT_EQ(recent.paths(), paths.mid(0, RecentDocuments::kSlots));

    // Reading a list file that does not exist clears the paths read before instead of keeping
    // them.
    recent.read(m_dir.filePath("none.ini"));
    EXPECT_TRUE(recent.paths().isEmpty());
}

struct SavedCase
{
    const char* name;
    // open is the order in which documents were opened, old is the previous saved list, and
    // expected is savedList's result, all as one-letter names.
    QStringList open; // first opened first
    QStringList old;
    QStringList expected;
};

class RecentDocumentsSavedList : public ::testing::TestWithParam<SavedCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Only a to e exist; "gone" in a case names a file that is never created.
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QStringList paths(const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result.append(name == "U" ? kUntitled : name.isEmpty() ? QString() : m_dir.filePath(name));
        return result;
    }

    QTemporaryDir m_dir;
};

TEST_P(RecentDocumentsSavedList, FollowsTheScanRules)
{
    const SavedCase& c = GetParam();
    EXPECT_EQ(RecentDocuments::savedList(paths(c.open), paths(c.old), kUntitled), paths(c.expected));
}

// Together the cases show the scan order. open is read from last to first and stops at the first
// untitled or empty entry. old is then read in order, stops at untitled, and drops duplicates and
// missing files. Trace for NoDuplicates: open reversed gives a, b, then a again as a duplicate;
// old adds nothing for b, adds c, and skips a, so the result is a, b, c.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentDocumentsSavedList,
    ::testing::Values(
        SavedCase{"LastOpenedFirstThenOld", {"a", "b"}, {"c", "d"}, {"b", "a", "c", "d"}},
        SavedCase{"NoDuplicates", {"a", "b", "a"}, {"b", "c", "a"}, {"a", "b", "c"}},
        SavedCase{"UntitledStopsOpenScan", {"a", "U", "b"}, {"c"}, {"b", "c"}},
        SavedCase{"EmptyStopsOpenScan", {"a", "", "b"}, {"c"}, {"b", "c"}},
        SavedCase{"UntitledStopsOldScan", {"a"}, {"b", "U", "c"}, {"a", "b"}},
        SavedCase{"DeletedOldFileDropped", {"a"}, {"gone", "b"}, {"a", "b"}},
        SavedCase{"NothingOpen", {}, {"e", "d"}, {"e", "d"}},
        SavedCase{"UntitledOnlyOpen", {"U"}, {"a"}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecentDocumentsTest, SavedListHoldsAtMostTwenty)
{
    QStringList open;
    QStringList old;
    for (int i = 0; i < 15; ++i) {
        open.append(document(QString("o%1.krm").arg(i)));
        old.append(document(QString("p%1.krm").arg(i)));
    }
    // There are 30 candidates against a cap of kSavedPaths (twenty). The reversed open list fills
    // indexes 0 to 14, and old[0] to old[4] fill indexes 15 to 19.
    const QStringList saved = RecentDocuments::savedList(open, old, kUntitled);
    ASSERT_EQ(saved.size(), RecentDocuments::kSavedPaths);
    EXPECT_EQ(saved.first(), open.last());
    EXPECT_EQ(saved[14], open.first());
    EXPECT_EQ(saved[15], old.first());
    EXPECT_EQ(saved.last(), old[4]);
}

TEST_F(RecentDocumentsTest, WritesTwentyOneLinesQuotingCommas)
{
    // The expected bytes contain only three paths: the path with a double quote is not written,
    // and the comma path is wrapped in quotes.
    const QStringList paths = {"/d/a.krm", "/d/b, c.krm", "/d/q\"uote.krm", "/d/中文.krm"};
    ASSERT_TRUE(RecentDocuments::write(listFile(), paths));
    QByteArray expected = QString::fromUtf8("/d/a.krm\r\n\"/d/b, c.krm\"\r\n/d/中文.krm\r\n").toUtf8();
    // Blank CRLF lines pad the three path lines up to kFileLines lines, and readEntries returns
    // only the non-empty ones.
    for (int i = 3; i < RecentDocuments::kFileLines; ++i)
        expected += "\r\n";
    EXPECT_EQ(readList(), expected);
    EXPECT_EQ(RecentDocuments::readEntries(listFile()), QStringList({"/d/a.krm", "/d/b, c.krm", "/d/中文.krm"}));
}

TEST_F(RecentDocumentsTest, SaveMergesOpenDocumentsWithTheOldFile)
{
    const QString a = document("a.krm");
    const QString b = document("b.krm");
    const QString c = document("c,1.krm");
    const QString gone = m_dir.filePath("gone.krm");
    writeList(("\"" + c + "\"\r\n" + gone + "\r\n" + a + "\r\n").toUtf8());

    // Reading open from the end gives a, then b, then untitled stops the scan. From the old file,
    // c is kept with its quotes removed, gone is dropped and a is a duplicate, so the result is a,
    // b, c.
    ASSERT_TRUE(RecentDocuments::save(listFile(), {a, kUntitled, b, a}, kUntitled));
    EXPECT_EQ(RecentDocuments::readEntries(listFile()), QStringList({a, b, c}));
    // The file holds kFileLines CRLFs however few paths it lists.
    EXPECT_EQ(readList().count("\r\n"), RecentDocuments::kFileLines);

    RecentDocuments recent;
    recent.read(listFile());
    EXPECT_EQ(recent.paths(), QStringList({a, b, c}));
}

TEST_F(RecentDocumentsTest, FailedWriteReportsAndLeavesNoFile)
{
    QString error;
    // The parent directories do not exist, so the file cannot be opened; write returns false and
    // fills the optional error string.
    EXPECT_FALSE(RecentDocuments::write(m_dir.filePath("no/such/dir/0003.ini"), {"/d/a.krm"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RecentDocuments, LinkCaptionDropsTheExtension)
{
    // The caption is the file name without its last extension, so "a.b.krm" gives "a.b", and a
    // name with no dot gives an empty string.
    EXPECT_EQ(RecentDocuments::linkCaption("/home/u/Song.krm"), "Song");
    EXPECT_EQ(RecentDocuments::linkCaption("/home/u/a.b.krm"), "a.b");
    EXPECT_EQ(RecentDocuments::linkCaption("/x/abc"), "");
}

} // namespace
} // namespace kantorel
