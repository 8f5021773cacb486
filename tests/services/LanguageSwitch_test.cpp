/*
 * Tests LanguageSwitch on a temporary program folder that holds en and zh_CN language folders and
 * starts with no active language file. prepare asks a scripted chooser when that file is missing
 * or blank, and installs the chosen or default language. choose and switchTo accept only listed
 * folder names. installQtTranslation replaces Qt's own translation rather than adding to it.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "services/Language.h"
#include "services/LanguageSwitch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// A program folder with two languages; the chooser's answer is scripted.
class ChooserUi : public test::FakeUi {
public:
    // nullopt acts like a closed chooser. offered records the folder names in the order given, and
    // asked counts the calls.
    std::optional<QString> answer;
    QStringList offered;
    int asked = 0;
    std::optional<QString> chooseLanguage(const QList<LanguageFolders::Choice>& languages) override
    {
        ++asked;
        for (const auto& c : languages)
            offered << c.folderName;
        return answer;
    }
};

struct Fixture {
    test::TempProgramFolder folder;
    ChooserUi ui;
    Language language;

    Fixture()
    {
        addLanguage(QStringLiteral("en"), "Msg_Tips=Notice\nOK=OK\n");
        addLanguage(QStringLiteral("zh_CN"), "Msg_Tips=\xe6\x8f\x90\xe7\xa4\xba\nOK=\xe7\xa1\xae\xe5\xae\x9a\n");
        // Removes the program's language file so that each fixture starts without one.
        QFile::remove(folder.folder().languageFile());
    }
    void addLanguage(const QString& name, const QByteArray& text)
    {
        const QString dir = folder.folder().languagesFolder() + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        test::writeAll(dir + QStringLiteral("/language.ini"), text);
    }
    QByteArray languageFile() { return test::readAll(folder.folder().languageFile()); }
};

} // namespace

TEST(LanguageSwitch, MissingOrEmptyLanguageFileAsksAndFallsBackToTheDefault)
{
    struct Case {
        const char* fileText; // nullptr: no file
        std::optional<QString> answer;
        const char* expectedOk;
    };
    // A missing, empty or whitespace-only file each needs a choice. A closed chooser and an answer
    // that was not offered both leave the default, whose OK text matches the zh_CN file's.
    const Case cases[] = {
        {nullptr, std::nullopt, "\xe7\xa1\xae\xe5\xae\x9a"},   // closed: the default language
        {"", QStringLiteral("en"), "OK"},                      // an empty file asks too
        {" \r\n", QStringLiteral("../zh_CN"), "\xe7\xa1\xae\xe5\xae\x9a"}, // not offered: the default
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.fileText)
            test::writeAll(f.folder.folder().languageFile(), c.fileText);
        // needsChoice turns false after prepare, so prepare wrote a language file.
        EXPECT_TRUE(LanguageSwitch::needsChoice(f.folder.folder()));
        f.ui.answer = c.answer;
        LanguageSwitch::prepare(f.folder.folder(), &f.ui, f.language);
        EXPECT_EQ(f.ui.asked, 1);
        // Both listed folders are offered in the order en, zh_CN.
        EXPECT_EQ(f.ui.offered, (QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")}));
        EXPECT_EQ(f.language.lookup(QStringLiteral("OK")), QString::fromUtf8(c.expectedOk));
        EXPECT_FALSE(LanguageSwitch::needsChoice(f.folder.folder()));
    }

    // A language file with text is read without asking.
    Fixture f;
    test::writeAll(f.folder.folder().languageFile(), "OK=Fine\n");
    LanguageSwitch::prepare(f.folder.folder(), &f.ui, f.language);
    EXPECT_EQ(f.ui.asked, 0);
    EXPECT_EQ(f.language.lookup(QStringLiteral("OK")), QStringLiteral("Fine"));
    // A language file written by hand, not copied from a listed folder, gives an empty current
    // name.
    EXPECT_EQ(LanguageSwitch::current(f.folder.folder()), QString()); // edited by hand
}

TEST(LanguageSwitch, WithoutAnyLanguageEveryTextShowsItsKey)
{
    Fixture f;
    // With the languages folder gone and no UI, prepare still returns, and each lookup gives back
    // its key.
    QDir(f.folder.folder().languagesFolder()).removeRecursively();
    LanguageSwitch::prepare(f.folder.folder(), nullptr, f.language);
    EXPECT_EQ(f.language.lookup(QStringLiteral("Msg_Tips")), QStringLiteral("Msg_Tips"));
}

TEST(LanguageSwitch, SwitchesOnlyToALanguageOnTheList)
{
    Fixture f;
    // With a null UI no chooser is shown and the default zh_CN is installed.
    LanguageSwitch::prepare(f.folder.folder(), nullptr, f.language);
    EXPECT_EQ(LanguageSwitch::current(f.folder.folder()), QStringLiteral("zh_CN"));

    f.ui.answer = QStringLiteral("en");
    EXPECT_TRUE(LanguageSwitch::choose(f.folder.folder(), f.ui, f.language));
    EXPECT_EQ(f.language.lookup(QStringLiteral("Msg_Tips")), QStringLiteral("Notice"));
    EXPECT_EQ(LanguageSwitch::current(f.folder.folder()), QStringLiteral("en"));

    // Names that are not listed never reach the file system; the language stays.
    const QByteArray before = f.languageFile();
    // A file placed in the program folder gives a path escape something to find; the checks below
    // show that none reaches it.
    test::writeAll(f.folder.path(QStringLiteral("evil.ini")), "Msg_Tips=Evil\n");
    // "EN" is refused too, so names are compared case-sensitively against the list.
    for (const char* name : {"..", "../..", "", "EN", "en/..", "nowhere"}) {
        QString error;
        EXPECT_FALSE(LanguageSwitch::switchTo(f.folder.folder(), QString::fromLatin1(name), f.language, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    f.ui.answer = QStringLiteral("..");
    EXPECT_FALSE(LanguageSwitch::choose(f.folder.folder(), f.ui, f.language));
    // An unlisted answer from the chooser makes choose fail with one message through the UI, and
    // leaves the file bytes and the loaded texts unchanged.
    EXPECT_EQ(f.ui.messages.size(), 1);
    EXPECT_EQ(f.languageFile(), before);
    EXPECT_EQ(f.language.lookup(QStringLiteral("Msg_Tips")), QStringLiteral("Notice"));

    // Closing the chooser changes nothing.
    f.ui.answer.reset();
    EXPECT_FALSE(LanguageSwitch::choose(f.folder.folder(), f.ui, f.language));
    EXPECT_EQ(f.languageFile(), before);
}

TEST(LanguageSwitch, QtTranslationFollowsTheLanguageWhereQtHasOne)
{
    // Translates a string of Qt's own catalogue through whichever Qt translator is installed.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_TRUE(installQtTranslation(QStringLiteral("en")));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    EXPECT_TRUE(installQtTranslation(QString()));
    // An unknown locale fails and leaves the English text in place.
    EXPECT_FALSE(installQtTranslation(QStringLiteral("xx_NOWHERE")));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));

    // Whether Qt ships a Chinese catalogue depends on the Qt install, so the expected result
    // follows the presence of the .qm file.
    const bool shipped = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                       + QStringLiteral("/qtbase_zh_CN.qm"));
    EXPECT_EQ(installQtTranslation(QStringLiteral("zh_CN")), shipped);
    // A second install gives the same result. English text after installing "en" shows the Chinese
    // translator was removed, not left stacked underneath.
    EXPECT_EQ(installQtTranslation(QStringLiteral("zh_CN")), shipped); // replaces, never stacks
    if (shipped) {
        EXPECT_EQ(cancel(), QString::fromUtf8("\xe5\x8f\x96\xe6\xb6\x88")); // 取消
    }
    EXPECT_TRUE(installQtTranslation(QStringLiteral("en")));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}
