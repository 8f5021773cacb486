#include "cli/CliCommand.h"
#include "cli/CommandTable.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

int runCommands(const QList<Command>& commands, int& argc, char** argv, GuiApplicationMaker makeGui)
{
    // Commands that draw nothing run without the GUI platform and its fonts.
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool draws = false;
    for (const Command& c : commands)
        draws = draws || (first == QLatin1String(c.name) && c.draws);
    std::unique_ptr<QCoreApplication> app;
    if (draws && makeGui) {
        app = makeGui(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Kantorel"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    // The launcher answers --help and mistakes; a runner started by hand does the same.
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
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
        if (draws && makeGui) {
            // A command that drew is done once its words are out: every file it
            // wrote is closed when it returns. Taking the GUI platform, its fonts
            // and each library mapping down one by one costs a drawing command a
            // fifth of its time; the system takes the whole process back at once.
            out.flush();
            err.flush();
            std::fflush(nullptr);
            std::_Exit(o.code);
        }
        return o.code;
    }
    err << "kantorel-cli: unknown command \"" << name << "\"\n";
    err.flush();
    printUsage(stderr);
    return 2;
}

} // namespace kantorel::cli
