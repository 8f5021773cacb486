#include "cli/CliCommand.h"
#include "cli/ScratchFolder.h"

#include "measure/FaceFiles.h"
#include "store/Conversion.h"

#include <QCoreApplication>
#include <QDir>

namespace kantorel::cli {

namespace {

Outcome cmdConvert(const QStringList& args)
{
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects one document"));
    // Text records are measured in their own faces, the program's among them.
    faces::registerFaceFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Fonts")));
    Scratch s;
    if (!s.status)
        return Outcome::fail(s.status.message);
    const ConversionReport r = ChangDB(args[0], s.folder);
    if (!r.converted())
        return Outcome::fail(QStringLiteral("%1: %2").arg(args[0], r.summary()));
    return Outcome::ok(r.summary() + QLatin1Char('\n'));
}

} // namespace

void addConvertCommands(QList<Command>& commands)
{
    // An older document's records get their line heights measured from the
    // faces' own files: no GUI application.
    commands.append({"convert", cmdConvert, false});
}

} // namespace kantorel::cli
