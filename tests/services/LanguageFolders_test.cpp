/*
 * Builds a temporary lang folder that holds two languages, a folder without a language file and a
 * stray file, plus a target language.ini. list must find only folders holding language.ini, in the
 * order en then zh_CN, with name.gif as an optional picture. choose must copy the chosen file over
 * the target, or refuse with a reason and leave the target's bytes as they were.
 */
#include "services/LanguageFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath creates missing parent folders, so nested files can be written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT here returns from this helper only; the calling test goes on and fails on
    // its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LanguageFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_lang = m_dir.filePath("lang");
        writeFile(m_lang + "/zh_CN/language.ini", "Msg_Tips=提示\n");
        writeFile(m_lang + "/zh_CN/name.gif", "GIF89a");
        writeFile(m_lang + "/en/language.ini", "Msg_Tips=Tips\n");
        writeFile(m_lang + "/empty/readme.txt", "no language here");
        writeFile(m_lang + "/stray.ini", "not a folder");
        m_target = m_dir.filePath("language.ini");
        writeFile(m_target, "Msg_Tips=old\n");
    }

    QTemporaryDir m_dir;
    QString m_lang;
    QString m_target;
};

TEST_F(LanguageFoldersTest, ListsFoldersHoldingALanguageFile)
{
    const auto choices = LanguageFolders::list(m_lang);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].folderName, "en");
    EXPECT_TRUE(choices[0].picture.isEmpty());
    EXPECT_EQ(choices[1].folderName, "zh_CN");
    EXPECT_EQ(choices[1].picture, m_lang + "/zh_CN/name.gif");
    EXPECT_EQ(choices[1].languageFile, m_lang + "/zh_CN/language.ini");
    // A lang folder that does not exist gives an empty list.
    EXPECT_TRUE(LanguageFolders::list(m_dir.filePath("nolang")).isEmpty());
}

TEST_F(LanguageFoldersTest, ChoosingCopiesTheFileOverTheProgramCopy)
{
    EXPECT_TRUE(LanguageFolders::choose(m_lang, "en", m_target));
    EXPECT_EQ(readFile(m_target), "Msg_Tips=Tips\n");
    EXPECT_TRUE(LanguageFolders::choose(m_lang, "zh_CN", m_target));
    EXPECT_EQ(readFile(m_target), QByteArray("Msg_Tips=提示\n"));
}

TEST_F(LanguageFoldersTest, RefusedChoiceLeavesTheProgramCopy)
{
    // Longer than kMaxFolderNameLength by 40 characters.
    const QString overlong(LanguageFolders::kMaxFolderNameLength + 40, u'x');
    // Empty, dot, dot-dot, a relative path out of lang, a folder without language.ini, a missing
    // folder and an overlong name must each fail with a reason and leave the target unchanged.
    for (const QString& name : {QString(), QString("."), QString(".."), QString("../lang/en"),
                                QString("empty"), QString("missing"), overlong}) {
        QString error;
        EXPECT_FALSE(LanguageFolders::choose(m_lang, name, m_target, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty()) << name.toStdString();
        EXPECT_EQ(readFile(m_target), "Msg_Tips=old\n") << name.toStdString();
    }
}

} // namespace
} // namespace kantorel
