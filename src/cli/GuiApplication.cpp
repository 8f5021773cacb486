#include "cli/CliCommand.h"

#include "measure/TextMeasure.h"

#include <QDir>
#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

namespace kantorel::cli {

namespace {

// Without XDG_RUNTIME_DIR (a bare console, a cron job, a container) the GUI
// platform warns on every run about the folder it then uses. That folder is
// fine; making it the same way here keeps the warning off the user's screen.
void prepareRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(dir.constData(), 0700);
    struct stat st {};
    // Only a private folder of ours: anything else is left to the platform's own warning.
    if (::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", dir);
}

} // namespace

std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv)
{
    // Measuring and drawing need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareRuntimeFolder();
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    adoptScreenResolution();
    return app;
}

} // namespace kantorel::cli
