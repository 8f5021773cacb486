/*
 * Prints a page output on a Qt printer. printerInfo reads the printer's name and its paper size in
 * twips, and printPages uses that paper to place each requested page and paint it, scaling twips
 * to device pixels. Only one painter is open at a time, and it is always ended before the result
 * is returned.
 */
#include "app/window/PagePrinter.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace kantorel {

output::PrinterInfo printerInfo(const QPrinter& printer)
{
    output::PrinterInfo info;
    info.toFile = printer.outputFormat() == QPrinter::PdfFormat;
    info.name = printer.printerName();
    if (info.toFile)
        info.name = QStringLiteral("PDF ") + QFileInfo(printer.outputFileName()).fileName();
    // Points are 20 twips.
    const QRectF paper = printer.paperRect(QPrinter::Point);
    // For example, a sheet 595 points wide gives 11900 twips.
    info.paperWidth = paper.width() * 20;
    info.paperHeight = paper.height() * 20;
    // Landscape is stored as 2; every other orientation is stored as 1.
    info.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return info;
}

Status printPages(QPrinter& printer, output::PageOutput& pages, const output::PrintRequest& request,
                  const output::OutputOptions& options)
{
    const QList<int> list = request.pages();
    if (list.isEmpty())
        return Status::failure(QStringLiteral("no page is checked"));
    // The page is placed on the whole sheet, its unprintable margins included.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return Status::failure(QStringLiteral("the printer could not start the job"));
    const output::PrinterInfo info = printerInfo(printer);
    const QSizeF paper(info.paperWidth, info.paperHeight);
    // There are 1440 twips per inch, so at 600 dpi k is 600/1440, about 0.417 pixels per twip.
    const double k = printer.resolution() / 1440.0; // device pixels per twip
    Status st;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A new sheet is started before every page except the first.
        if (i > 0 && !printer.newPage()) {
            st = Status::failure(QStringLiteral("the printer could not start a new sheet"));
            break;
        }
        const QRectF place = output::printPlacement(pages.pageTwips(list[i]), paper, request.suitPaper, request.centre);
        st = pages.paintPage(list[i], painter, QRectF(place.x() * k, place.y() * k, place.width() * k, place.height() * k),
                             options);
        if (!st)
            break;
    }
    painter.end();
    return st;
}

} // namespace kantorel
