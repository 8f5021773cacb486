/*
 * Implements the export command. It takes its options, opens the document as a WorkingDocument,
 * turns --pages into page indexes and writes through PageOutput. PDF goes into one file holding
 * every chosen page; SVG, EMF and the raster types write one file per page, named by numberedName.
 * The output lists the pages' type and every file written.
 */
#include "cli/CliCommand.h"
#include "cli/WorkingDocument.h"

#include "output/PageOutput.h"
#include "store/NumberText.h"
#include "store/Pages.h"

#include <QFileInfo>

namespace kantorel::cli {

namespace {

// The name of the file of one page: NAME-3.png for page 3 (NAME without the
// format's extension when it was given with it).
QString numberedName(const QString& out, const QString& extension, int page)
{
    QString base = out;
    // A trailing extension of the format, in any case, is dropped before the number goes in:
    // "score.PNG" with "png" and page index 2 gives "score-3.png".
    if (base.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        base.chop(extension.size() + 1);
    return QStringLiteral("%1-%2.%3").arg(base).arg(page + 1).arg(extension);
}

Outcome cmdExport(const QStringList& a)
{
    QStringList args = a;
    // Options are removed first so that only the document is left in args; their order on the
    // command line does not matter.
    const QString formatOption = takeOption(args, QStringLiteral("--format"));
    const QString pagesOption = takeOption(args, QStringLiteral("--pages"));
    const QString zoomOption = takeOption(args, QStringLiteral("--zoom"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    const bool curves = takeFlag(args, QStringLiteral("--text-as-curves"));
    if (args.size() != 1 || out.isEmpty() || formatOption.isEmpty())
        return Outcome::fail(QStringLiteral("expects a document, --format and --out NAME"));
    const std::optional<output::PictureType> type = output::pictureTypeFromName(formatOption);
    if (!type)
        return Outcome::fail(QStringLiteral("--format %1 is not one of pdf, svg, png, jpg, bmp, gif, emf")
                                 .arg(quotedExcerpt(formatOption)));
    output::OutputOptions options;
    options.textAsCurves = curves;
    if (!zoomOption.isEmpty()) {
        bool ok = false;
        options.zoom = zoomOption.toDouble(&ok);
        // The negated range refuses any value failing either bound, such as 0 or 8.5. A zoom of
        // exactly 8 passes.
        if (!ok || !(options.zoom > 0 && options.zoom <= 8))
            return Outcome::fail(QStringLiteral("--zoom expects a factor above 0 and at most 8"));
    }
    WorkingDocument doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    QString why;
    // The page count is passed so that parsePageList can judge the list. On failure it fills why,
    // which becomes the message.
    const std::optional<QList<int>> pages = output::parsePageList(pagesOption, pageCount(doc.cursor), &why);
    if (!pages)
        return Outcome::fail(why);

    output::PageOutput exporter(doc.cursor, doc.settings);
    const QString extension = output::pictureTypeExtension(*type);
    QStringList written;
    if (*type == output::PictureType::Pdf) {
        QString name = out;
        // ".pdf" is appended unless the name already ends with it, in any case.
        if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            name += QStringLiteral(".pdf");
        const Status st = exporter.exportPdf(*pages, name, options);
        if (!st)
            return Outcome::fail(st.message);
        written << name;
    } else {
        // Pages are written in list order, and the first failure ends the command; files already
        // written are left in place.
        for (int page : *pages) {
            const QString name = numberedName(out, extension, page);
            Status st;
            switch (*type) {
            case output::PictureType::Emf: st = exporter.SaveEMF(page, name, options); break;
            case output::PictureType::Svg: st = exporter.exportSvg(page, name, options); break;
            // Every type other than EMF and SVG, raster pictures such as PNG, JPEG, BMP and GIF,
            // goes through saveRaster with its type passed on.
            default: st = exporter.saveRaster(page, name, *type, options); break;
            }
            if (!st)
                return Outcome::fail(st.message);
            written << name;
        }
    }
    // The summary counts the chosen pages, e.g. "2 page(s) as PNG:", followed by one indented line
    // per file.
    QString text = QStringLiteral("%1 page(s) as %2:\n").arg(pages->size()).arg(extension.toUpper());
    for (const QString& name : written)
        text += QStringLiteral("  %1\n").arg(name);
    return Outcome::ok(text);
}

} // namespace

void addExportCommands(QList<Command>& commands)
{
    // draws is left at its default of true, so runCommands builds the GUI application for this
    // command.
    commands.append({"export", cmdExport});
}

} // namespace kantorel::cli
