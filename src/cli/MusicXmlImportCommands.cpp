/*
 * Adds the import-musicxml command. The options are checked, the score is read, and the parts and
 * lines to import are worked out and listed. The score is then laid into an ImportedDocument that
 * replaces the output file only once it is saved. Layout problems and unsupported features are
 * added to the listing as notes rather than failing the command.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"
#include "cli/ImportedDocument.h"

#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "notation/draw/TextMeasurer.h"

#include <QFileInfo>

namespace kantorel::cli {

namespace {

Outcome cmdImportMusicXml(const QStringList& a)
{
    QStringList args = a;
    const QString partOption = takeOption(args, QStringLiteral("--parts"));
    const QString voiceOption = takeOption(args, QStringLiteral("--voices"));
    const QString transpose = takeOption(args, QStringLiteral("--transpose"));
    const QString bars = takeOption(args, QStringLiteral("--bars-per-line"));
    const bool replace = takeFlag(args, QStringLiteral("--replace"));
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a MusicXML file and a document"));
    musicxml::ImportOptions options;
    // The same limits as import-midi: -48 to 48 semitones and 1 to 64 bars per line.
    if (!transpose.isEmpty()) {
        bool ok = false;
        options.transposition = transpose.toInt(&ok);
        if (!ok || options.transposition < -48 || options.transposition > 48)
            return Outcome::fail(QStringLiteral("--transpose expects semitones from -48 to 48"));
    }
    if (!bars.isEmpty()) {
        bool ok = false;
        options.barsPerLine = bars.toInt(&ok);
        if (!ok || options.barsPerLine < 1 || options.barsPerLine > 64)
            return Outcome::fail(QStringLiteral("--bars-per-line expects a number from 1 to 64"));
    }
    if (QFileInfo::exists(args[1]) && !replace)
        return Outcome::fail(QStringLiteral("%1 exists already (use --replace)").arg(args[1]));

    const musicxml::ReadResult read = musicxml::readMusicXmlFile(args[0]);
    if (!read.ok)
        return Outcome::fail(read.error.startsWith(args[0]) ? read.error : QStringLiteral("%1: %2").arg(args[0], read.error));
    // --parts chooses parts of the score with all their staves and voices, --voices
    // the lines listed below one by one.
    QList<qint64> chosenParts, chosenLines;
    if (!partOption.isEmpty() && !parseNumberList(partOption, chosenParts))
        return Outcome::fail(QStringLiteral("--parts expects part numbers separated by commas"));
    if (!voiceOption.isEmpty() && !parseNumberList(voiceOption, chosenLines))
        return Outcome::fail(QStringLiteral("--voices expects line numbers separated by commas"));
    const auto& lines = read.score.parts;
    const int lineCount = int(lines.size());
    // Each line carries the number of the part it comes from, and the last line's number is taken
    // as the part count, so lines are in part order.
    const int partCount = lines.empty() ? 0 : lines.back().source;
    for (const qint64 n : chosenParts)
        if (n < 1 || n > partCount)
            return Outcome::fail(QStringLiteral("part %1 does not exist (the score has %2)").arg(n).arg(partCount));
    for (const qint64 n : chosenLines)
        if (n < 1 || n > lineCount)
            return Outcome::fail(QStringLiteral("line %1 does not exist (the score has %2)").arg(n).arg(lineCount));
    for (int i = 0; i < lineCount; ++i)
        if (chosenLines.contains(i + 1) || chosenParts.contains(lines[size_t(i)].source))
            options.parts << i + 1;
    // Choosing more than 20 lines fails; with none chosen and more than 20 in the score, the first
    // 20 are taken.
    if (options.parts.size() > 20)
        return Outcome::fail(QStringLiteral("at most 20 lines can be imported (%1 chosen)").arg(options.parts.size()));
    if (options.parts.isEmpty() && lineCount > 20)
        for (int i = 1; i <= 20; ++i)
            options.parts << i;
    QString listing;
    for (int i = 0; i < lineCount; ++i) {
        // An empty list, which is left when none were named and the score has 20 lines or fewer,
        // marks every line as imported.
        const bool on = options.parts.isEmpty() || options.parts.contains(i + 1);
        listing += QStringLiteral("%1 line %2 (part %3) \"%4\": %5 measure(s)\n")
                       .arg(on ? QStringLiteral("*") : QStringLiteral(" "))
                       .arg(i + 1)
                       .arg(lines[size_t(i)].source)
                       .arg(lines[size_t(i)].name)
                       .arg(lines[size_t(i)].measures.size());
    }

    ImportedDocument doc;
    if (const Outcome o = doc.open(); o.code)
        return o;
    const auto measurer = notation::makeFontMeasurer(options.noteFont, false, false);
    const musicxml::ImportResult laid = musicxml::layScore(doc.cursor, read.score, *measurer, options);
    if (!laid.status)
        listing += QStringLiteral("note: %1\n").arg(laid.status.message);
    // Features of the score that layout could not handle are summed up in one extra block.
    const QString summary = musicxml::unsupportedSummary(laid.unsupported);
    if (!summary.isEmpty())
        listing += summary + u'\n';
    if (const Status st = doc.saveAs(args[1]); !st)
        return Outcome::fail(st.message);
    // Records and lyric records are counted apart, and at least one page is reported.
    return Outcome::ok(listing + QStringLiteral("wrote %1: %2 record(s), %3 lyric record(s) on %4 page(s)\n")
                                     .arg(args[1])
                                     .arg(laid.records)
                                     .arg(laid.lyricRecords)
                                     .arg(std::max(laid.pages, 1)));
}

} // namespace

void addMusicXmlImportCommands(QList<Command>& commands)
{
    // Lays the music out with the faces read from their files: no GUI.
    commands.append({"import-musicxml", cmdImportMusicXml, false});
}

} // namespace kantorel::cli
