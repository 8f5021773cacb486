#include "cli/CliCommand.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace kantorel::cli;

namespace kantorel::cli {

QString takeOption(QStringList& args, const QString& name)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return {};
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool takeFlag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

} // namespace kantorel::cli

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

int main(int argc, char** argv)
{
    QList<Command> commands;
    addDocumentCommands(commands);
    addRenderCommands(commands);
    addExportCommands(commands);
    addFontCommands(commands);
    addMidiCommands(commands);
    addStaffCommands(commands);
    addMusicXmlCommands(commands);

    // Commands that draw nothing run without the GUI platform and its fonts.
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool draws = false;
    for (const Command& c : commands)
        draws = draws || (first == QLatin1String(c.name) && c.draws);
    std::unique_ptr<QCoreApplication> app;
    if (draws) {
        // Measuring and drawing need a GUI application, never a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        prepareRuntimeFolder();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Kantorel"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    auto usage = [&](QTextStream& to) {
        to << "usage: kantorel-cli COMMAND ...\n";
        for (const Command& c : commands)
            to << "  kantorel-cli " << c.name << ' ' << c.usage << '\n';
    };
    // Asked for, the usage is the output; as the answer to a mistake, it is an error.
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        usage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands) {
        if (name != QLatin1String(c.name))
            continue;
        const Outcome o = c.run(args);
        if (o.code == 0) {
            out << o.output;
        } else {
            QString line = o.output;
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            err << "kantorel-cli " << name << ": " << line << '\n';
        }
        return o.code;
    }
    err << "kantorel-cli: unknown command \"" << name << "\"\n";
    usage(err);
    return 2;
}
