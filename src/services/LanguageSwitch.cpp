/*
 * Ties the language chooser, the folder copy and the loaded texts together. needsChoice and
 * current read the program's language file as raw bytes. switchTo checks a name against
 * available() before LanguageFolders::choose copies it, then reloads the Language and Qt's
 * translation. installQtTranslation keeps at most one translator of its own installed.
 */
#include "services/LanguageSwitch.h"

#include "services/Language.h"
#include "store/ProgramFolder.h"
#include "store/UiPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kantorel {

namespace LanguageSwitch {

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, so it counts as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pointer points into `choices` and is only valid while that list lives.
const LanguageFolders::Choice* find(const QList<LanguageFolders::Choice>& choices, const QString& name)
{
    for (const LanguageFolders::Choice& c : choices)
        if (c.folderName == name)
            return &c;
    return nullptr;
}

} // namespace

bool needsChoice(const ProgramFolder& folder)
{
    return contents(folder.languageFile()).trimmed().isEmpty();
}

QList<LanguageFolders::Choice> available(const ProgramFolder& folder)
{
    return LanguageFolders::list(folder.languagesFolder());
}

QString current(const ProgramFolder& folder)
{
    const QByteArray mine = contents(folder.languageFile());
    if (mine.trimmed().isEmpty())
        return {};
    // The bytes must match exactly; the first match in folder-name order wins.
    for (const LanguageFolders::Choice& c : available(folder))
        if (contents(c.languageFile) == mine)
            return c.folderName;
    return {};
}

bool switchTo(const ProgramFolder& folder, const QString& folderName, Language& language, QString* error)
{
    const QList<LanguageFolders::Choice> choices = available(folder);
    if (!find(choices, folderName)) {
        if (error)
            *error = QStringLiteral("no language %1 in %2").arg(folderName, folder.languagesFolder());
        return false;
    }
    if (!LanguageFolders::choose(folder.languagesFolder(), folderName, folder.languageFile(), error))
        return false;
    language.load(folder.languageFile());
    // The folder name serves as Qt's language code, e.g. "zh_CN" loads qtbase_zh_CN.
    installQtTranslation(folderName);
    return true;
}

bool choose(const ProgramFolder& folder, UiPort& ui, Language& language)
{
    const std::optional<QString> chosen = ui.chooseLanguage(available(folder));
    if (!chosen)
        return false;
    QString error;
    if (!switchTo(folder, *chosen, language, &error)) {
        ui.message(language.lookup(QStringLiteral("Err_LanguageNotChanged")) + QStringLiteral("\n") + error,
                   language.lookup(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    return true;
}

void prepare(const ProgramFolder& folder, UiPort* ui, Language& language)
{
    if (needsChoice(folder)) {
        const QList<LanguageFolders::Choice> choices = available(folder);
        std::optional<QString> chosen;
        if (ui && !choices.isEmpty())
            chosen = ui->chooseLanguage(choices);
        bool done = chosen && switchTo(folder, *chosen, language);
        // Each fallback runs only when the step before gave no language: first the user's choice,
        // then the default when offered, then the first folder by name. With no folders nothing is
        // copied.
        if (!done && find(choices, QLatin1String(kDefaultLanguage)))
            done = switchTo(folder, QLatin1String(kDefaultLanguage), language);
        if (!done && !choices.isEmpty())
            switchTo(folder, choices.first().folderName, language);
    }
    // The file is read whether or not a switch ran. current() is empty for a file matching no
    // folder, which leaves Qt's English.
    language.load(folder.languageFile());
    installQtTranslation(current(folder));
}

} // namespace LanguageSwitch

bool installQtTranslation(const QString& languageCode)
{
    // Owned by the application; gone with it.
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The old translator is removed before the new one loads, so a code without Qt translation
    // leaves none installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    if (languageCode.isEmpty() || languageCode.startsWith(QLatin1String("en")))
        return true;
    auto* translator = new QTranslator(app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + languageCode, dir)
        && !translator->load(QStringLiteral("qt_") + languageCode, dir)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace kantorel
