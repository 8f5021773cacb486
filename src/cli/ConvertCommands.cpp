#include "cli/CliCommand.h"
#include "cli/ScratchFolder.h"

#include "store/Conversion.h"

namespace kantorel::cli {

namespace {

Outcome cmdConvert(const QStringList& args)
{
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects one document"));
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
    // An older document's records get their line heights measured in their
    // fonts, which takes the GUI application and its font database.
    commands.append({"convert", cmdConvert, true});
}

} // namespace kantorel::cli
