#include "app/MainWindow.h"
#include "app/QtUiPort.h"
#include "app/SingleInstance.h"
#include "services/LanguageSwitch.h"
#include "services/ShortcutKeyEditor.h"

#include "measure/TextMeasure.h"
#include "notation/fonts/FontList.h"
#include "services/Language.h"
#include "services/ShortcutKeys.h"
#include "store/BlankDocument.h"
#include "store/ProgramFolder.h"
#include "store/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

using namespace kantorel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kantorel"));
    QApplication::setOrganizationName(QStringLiteral("Kantorel"));
    // Twips per pixel follow the screen the pages are shown on.
    adoptScreenResolution();

    const ProgramFolder folder = ProgramFolder::detect(QCoreApplication::applicationDirPath());
    const QStringList args = app.arguments().mid(1);
    QString commandLine = args.join(QLatin1Char(' '));
    // The running editor has another working folder: hand it a full path.
    if (!commandLine.isEmpty() && !commandLine.contains(QStringLiteral("VTKRM://"), Qt::CaseInsensitive))
        commandLine = QFileInfo(commandLine).absoluteFilePath();

    Language language;
    QtUiPort startUi;
    ShortcutKeys keys;
    SingleInstance instance;
    std::unique_ptr<MainWindow> window;
    bool handedOver = false;

    const std::vector<StartupStep> steps = {
        {StartupStage::RememberMenus, [] { return std::optional<StageFailure>(); }},
        {StartupStage::ChooseLanguage,
         [&]() -> std::optional<StageFailure> {
             if (!folder.prepare())
                 return StageFailure{QStringLiteral("cannot create %1").arg(folder.dataDir()), 75};
             // At the first start (no language file, or an empty one) the user
             // chooses the language; a failed choice takes the shipped default.
             startUi.setTranslate([&](const QString& key) { return language.lookup(key); });
             LanguageSwitch::prepare(folder, &startUi, language);
             installQtTranslation(LanguageSwitch::current(folder));
             return std::nullopt;
         }},
        {StartupStage::WorkFolder,
         [&]() -> std::optional<StageFailure> {
             if (!QDir().mkpath(folder.workFolder()))
                 return StageFailure{QStringLiteral("cannot create %1").arg(folder.workFolder()), 75};
             if (!QFileInfo::exists(folder.blankDocument()) && !createBlankDocument(folder.blankDocument()))
                 return StageFailure{QStringLiteral("cannot create %1").arg(folder.blankDocument()), 53};
             return std::nullopt;
         }},
        {StartupStage::InstanceCheck,
         [&]() -> std::optional<StageFailure> {
             if (instance.handOverToRunning(commandLine))
                 handedOver = true;
             else
                 instance.listen();
             return std::nullopt;
         }},
        {StartupStage::Parameters,
         [&]() -> std::optional<StageFailure> {
             if (handedOver)
                 return std::nullopt;
             // A damaged shortcut file gives the defaults and says so once.
             loadShortcutKeys(keys, folder.shortcutFile(), startUi, [&](const QString& key) { return language.lookup(key); });
             window = std::make_unique<MainWindow>(folder, language);
             window->setShortcutKeys(&keys);
             return std::nullopt;
         }},
        {StartupStage::DefaultFonts,
         [&]() -> std::optional<StageFailure> {
             // The music faces come from the program's Fonts folder; nothing is installed system-wide.
             notation::registerShippedFaces(folder);
             return std::nullopt;
         }},
        {StartupStage::CommandLine,
         [&]() -> std::optional<StageFailure> {
             if (!handedOver)
                 window->start(commandLine);
             return std::nullopt;
         }},
    };
    if (auto failure = runStartup(steps, language.lookup(QStringLiteral("Err_MissingFiles")))) {
        QMessageBox::critical(nullptr, language.lookup(QStringLiteral("Msg_Tips")), *failure);
        return 1;
    }
    if (handedOver)
        return 0;

    QObject::connect(&instance, &SingleInstance::received, window.get(), &MainWindow::handOver);
    window->show();
    // The start dialog greets a start without a document (changes taken back
    // from a run that ended without closing are a document).
    if (args.isEmpty() && !window->session().isModified() && qEnvironmentVariableIsEmpty("KANTOREL_SCREENSHOT"))
        QTimer::singleShot(0, window.get(), [&] { window->showStartDialog(); });
    // For documentation and checks: grab the window once it has settled, then end.
    const QString shot = qEnvironmentVariable("KANTOREL_SCREENSHOT");
    if (!shot.isEmpty()) {
        QTimer::singleShot(1500, window.get(), [&] {
            window->grab().save(shot);
            window->session().requestExit();
            QCoreApplication::exit(0);
        });
    }
    const int rc = app.exec();
    keys.save(folder.shortcutFile());
    return rc;
}
