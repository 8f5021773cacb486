/*
 * Adds the export-musicxml command, which writes the whole document, or the records listed in
 * --selection, to a MusicXML file and reports how many parts, measures and notes it wrote.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"

#include "musicxml/MusicXmlWriter.h"

namespace kantorel::cli {

namespace {

Outcome cmdExportMusicXml(const QStringList& a)
{
    QStringList args = a;
    const QString selection = takeOption(args, QStringLiteral("--selection"));
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a document and a MusicXML file"));
    QList<qint64> keys;
    if (!selection.isEmpty() && !parseNumberList(selection, keys))
        return Outcome::fail(QStringLiteral("--selection expects record numbers separated by commas"));
    // The document is read from a private copy, so that nothing here can change it.
    DocumentCopy doc;
    if (Outcome o = doc.open(args[0]); o.code)
        return o;
    const musicxml::ExportResult r = musicxml::exportMusicXml(doc.cursor, args[1], keys);
    // The copy's cursor is let go as soon as the export is over, before the result is looked at.
    doc.cursor.unbind();
    if (!r.ok)
        return Outcome::fail(r.parts == 0 ? QStringLiteral("%1: %2").arg(args[0], r.error)
                                          : r.error); // "cannot write PATH: why"
    return Outcome::ok(QStringLiteral("wrote %1: %2 part(s), %3 measure(s), %4 note(s)\n")
                           .arg(args[1])
                           .arg(r.parts)
                           .arg(r.measures)
                           .arg(r.notes));
}

} // namespace

void addMusicXmlExportCommands(QList<Command>& commands)
{
    commands.append({"export-musicxml", cmdExportMusicXml, false});
}

} // namespace kantorel::cli
