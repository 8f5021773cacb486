/*
 * Tests the list that maps face names to font files in the program's Fonts folder, and the face
 * registration built on it. Loading recreates a missing list with six default lines and otherwise
 * reads an existing file without rewriting it. Parsing keeps only entries whose file is a plain
 * name inside that folder. Registration, installing and the drawable and installed checks are
 * exercised on the shipped faces, on face files the tests write, and on names that do not exist;
 * every lookup ignores case.
 */
#include "FontTestFaces.h"
#include "TestSupport.h"

#include "notation/fonts/FontList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;

namespace {

// The list file is written with CRLF line ends, so the text is split on them; the empty strings
// left by a trailing break or by blank lines are dropped. For example, "a\r\nb\r\n" gives ["a",
// "b"].
QStringList nonEmptyLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// The build's program folder for the shipped faces, with a private data folder
// so that the font list the tests create does not land in the build tree.
struct ShippedFolder {
    // Members are built in declaration order, so this directory exists before folder reads its
    // path. It is removed when the struct goes out of scope.
    QTemporaryDir data;
    ProgramFolder folder{QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()};
};

} // namespace

TEST(FontList, MissingListFileIsRecreatedWithTheSixDefaultLines)
{
    test::TempProgramFolder tmp;
    const QString listFile = tmp.folder().fontList();
    // Removing the file forces load down the path that writes the default list.
    QFile::remove(listFile);
    ASSERT_FALSE(QFile::exists(listFile));

    const FontList list = FontList::load(tmp.folder());

    EXPECT_EQ(nonEmptyLines(test::readAll(listFile)),
              QStringList({"musicsignvtd=musicsign.ttf", "KRNF_Arial=KRNF_Arial.ttf", "KRss=KRss.ttf",
                           "KRSS2=KRSS_2.ttf", "KRSS3=KRSS_3.ttf", "KRss_A=KRss_A.ttf"}));
    EXPECT_EQ(list.entries().size(), 6);
    // Faces are found without regard to case; the staff face has no line.
    EXPECT_EQ(list.fileFor(QStringLiteral("KRss2")), QStringLiteral("KRSS_2.ttf"));
    EXPECT_EQ(list.fileFor(QStringLiteral("MUSICSIGNVTD")), QStringLiteral("musicsign.ttf"));
    EXPECT_EQ(list.fileFor(QStringLiteral("KRWX")), QString());

    // An existing list is read as it stands, not overwritten.
    test::writeAll(listFile, "Mine=mine.ttf\r\n");
    // The lookup uses "mine" against the listed "Mine", which shows that case is ignored here too.
    EXPECT_EQ(FontList::load(tmp.folder()).fileFor(QStringLiteral("mine")), QStringLiteral("mine.ttf"));
    // The bytes are compared exactly, so even a changed line end would count as a rewrite.
    EXPECT_EQ(test::readAll(listFile), QByteArray("Mine=mine.ttf\r\n"));
}

TEST(FontList, OnlyPlainFileNamesOfTheFontsFolderAreListed)
{
    // Rejected are: a ".." step, a subfolder, a backslash, an absolute path, a drive prefix, a
    // name that merely contains "..", a nameless face, an empty file and a line without "=". Blank
    // lines are skipped, and spaces around the face and the file are trimmed.
    const FontList list = FontList::parse(QStringLiteral("Up=../up.ttf\n"
                                                         "Sub=sub/sub.ttf\r\n"
                                                         "Back=..\\back.ttf\n"
                                                         "Root=/etc/root.ttf\n"
                                                         "Drive=C:drive.ttf\n"
                                                         "Dots=a..b.ttf\n"
                                                         "=nameless.ttf\n"
                                                         "Empty=\n"
                                                         "no equals sign\n"
                                                         "\n"
                                                         "  Good Face = good.ttf  \r\n"));
    // The nameless and equals-less lines cannot be looked up by face, so this count is what shows
    // they were dropped.
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(list.entries()[0].face, QStringLiteral("Good Face"));
    EXPECT_EQ(list.entries()[0].file, QStringLiteral("good.ttf"));
    for (const char* face : {"Up", "Sub", "Back", "Root", "Drive", "Dots", "Empty"})
        EXPECT_EQ(list.fileFor(QString::fromLatin1(face)), QString()) << face;
}

TEST(FontList, TheSevenShippedFacesLoadFromTheProgramFolder)
{
    ShippedFolder shipped;
    const QStringList families = registerShippedFaces(shipped.folder);
    for (const char* face : {"musicsignvtd", "KRNF_Arial", "KRss", "KRSS2", "KRSS3", "KRss_A", "KRWX"}) {
        const QString name = QString::fromLatin1(face);
        // The check ignores case because the registered family's spelling may differ from the
        // list's spelling.
        EXPECT_TRUE(families.contains(name, Qt::CaseInsensitive)) << face;
        EXPECT_TRUE(isFontInstalled(name)) << face;
        EXPECT_TRUE(canDrawFont(name)) << face;
    }
    // Documents spell the dynamics face "KRss2" as well.
    EXPECT_TRUE(canDrawFont(QStringLiteral("KRss2")));
    // The list was made where the writable files live.
    EXPECT_TRUE(QFile::exists(shipped.folder.fontList()));
}

TEST(FontList, AFaceThatFallsBackToAnotherFamilyCannotBeDrawn)
{
    // Both an unknown name and an empty one are refused, even if the system would draw them with
    // some fallback family.
    EXPECT_FALSE(canDrawFont(QStringLiteral("Kantorel No Such Face")));
    EXPECT_FALSE(canDrawFont(QString()));
    EXPECT_FALSE(isFontInstalled(QStringLiteral("Kantorel No Such Face")));
}

TEST(FontList, InstallingRegistersTheListedFileOfTheFontsFolderOnly)
{
    test::TempProgramFolder tmp;
    const ProgramFolder& folder = tmp.folder();
    ASSERT_TRUE(test::writeRenamedFace(folder.fontsFolder() + QStringLiteral("/inst.ttf"), QStringLiteral("KRit_A")));
    // The same face beside the Fonts folder, reachable only through "..".
    ASSERT_TRUE(test::writeRenamedFace(folder.programDir() + QStringLiteral("/outside.ttf"), QStringLiteral("KRit_B")));
    // There are three entries: a plain name in the Fonts folder, a path that leaves it through
    // "..", and a file that does not exist.
    test::writeAll(folder.fontList(), "KRit_A=inst.ttf\r\nKRit_B=../outside.ttf\r\nKRit_C=absent.ttf\r\n");
    const FontList list = FontList::load(folder);

    // The face is confirmed absent first, so the later success can only come from installFace.
    ASSERT_FALSE(isFontInstalled(QStringLiteral("KRit_A")));
    // The lowercase name still finds the "KRit_A" entry.
    EXPECT_TRUE(installFace(QStringLiteral("krit_a"), list, folder));
    EXPECT_TRUE(canDrawFont(QStringLiteral("KRit_A")));
    // Installing again is harmless.
    EXPECT_TRUE(installFace(QStringLiteral("KRit_A"), list, folder));

    // Parsing already dropped the ".." entry, so this face is unlisted; installing it fails and
    // nothing is registered.
    EXPECT_FALSE(installFace(QStringLiteral("KRit_B"), list, folder));
    EXPECT_FALSE(isFontInstalled(QStringLiteral("KRit_B")));
    // A listed file that is missing fails just like a name with no line at all.
    EXPECT_FALSE(installFace(QStringLiteral("KRit_C"), list, folder));
    EXPECT_FALSE(installFace(QStringLiteral("Unlisted"), list, folder));
}
