#include "cli/CliCommand.h"

#include <QGuiApplication>
#include <QTextStream>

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

int main(int argc, char** argv)
{
    // Measuring and drawing need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kantorel"));

    QList<Command> commands;
    addDocumentCommands(commands);
    addRenderCommands(commands);
    addExportCommands(commands);
    addFontCommands(commands);
    addMidiCommands(commands);
    addStaffCommands(commands);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    auto usage = [&] {
        err << "usage: kantorel-cli COMMAND ...\n";
        for (const Command& c : commands)
            err << "  kantorel-cli " << c.name << ' ' << c.usage << '\n';
    };
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        usage();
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
    usage();
    return 2;
}
