/*
 * Adds the render and display-list commands. Both open a WorkingDocument, check the --page option
 * and draw that page with printdata. render encodes the drawn picture in memory and writes it to
 * --out in one step. display-list prints each record's stored display list once the drawing has
 * laid out and cached it.
 */
#include "cli/CliCommand.h"
#include "cli/WorkingDocument.h"

#include "notation/draw/Primitives.h"
#include "output/PngWriter.h"
#include "store/DocumentFile.h"
#include "store/DocumentSettings.h"
#include "store/NumberText.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/fonts/FontList.h"
#include "measure/TextMeasure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace kantorel::cli {

namespace {

// "--page N" (counted from 1) as a page index, checked against the document.
bool pageIndex(const QString& option, TableCursor& c, int& page, QString& why)
{
    // An empty option means the first page; "--page 3" on a five-page document gives index 2,
    // while "0", "6" or "abc" fail with the option quoted in the reason.
    const int pages = pageCount(c);
    bool ok = true;
    const int n = option.isEmpty() ? 1 : option.toInt(&ok);
    if (!ok || n < 1 || n > pages) {
        why = QStringLiteral("page %1 does not exist (the document has %2 page(s))").arg(quotedExcerpt(option)).arg(pages);
        return false;
    }
    page = n - 1;
    return true;
}

Outcome cmdRender(const QStringList& a)
{
    QStringList args = a;
    const QString pageOption = takeOption(args, QStringLiteral("--page"));
    const QString zoomOption = takeOption(args, QStringLiteral("--zoom"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    if (args.size() != 1 || out.isEmpty())
        return Outcome::fail(QStringLiteral("expects a document and --out PAGE.png"));
    // Without --zoom the page is drawn at a factor of 1.
    double zoom = 1;
    if (!zoomOption.isEmpty()) {
        bool ok = false;
        zoom = zoomOption.toDouble(&ok);
        if (!ok || !(zoom > 0 && zoom <= 8)) // NaN is no factor
            return Outcome::fail(QStringLiteral("--zoom expects a factor above 0 and at most 8"));
    }
    // Rendering opens a WorkingDocument, whose settings, drawing and piczoom are used below.
    WorkingDocument doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    int page = 0;
    QString why;
    if (!pageIndex(pageOption, doc.cursor, page, why))
        return Outcome::fail(why);
    // The options start from the document's own settings for the page, and only the zoom is
    // changed.
    PageDrawOptions options = PageDrawOptions::forDocument(doc.cursor, doc.settings, page);
    options.zoom = zoom;
    const PageDrawResult r = doc.drawing->printdata(options);
    if (!r.status)
        return Outcome::fail(r.status.message);
    // The picture is taken from piczoom after printdata has run.
    const QImage& image = doc.piczoom.image();
    // The suffix is compared without regard to case, so PAGE.PNG also goes through writePng.
    if (QFileInfo(out).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        // Encoded in memory first: a picture that cannot be made leaves no file behind.
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        QString why;
        if (!output::writePng(image, encoded, &why))
            return Outcome::fail(QStringLiteral("cannot write %1: %2").arg(out, why));
        if (const Status st = writeBytesAtomically(out, encoded.data()); !st)
            return Outcome::fail(st.message);
    } else {
        // Any other picture type Qt writes, chosen by the name's ending, made in memory first.
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        // The format is the name's ending as given; an ending Qt cannot write makes write fail,
        // and nothing is written.
        QImageWriter writer(&encoded, QFileInfo(out).suffix().toLatin1());
        if (!writer.write(image))
            return Outcome::fail(QStringLiteral("cannot write %1: %2").arg(out, writer.errorString()));
        if (const Status st = writeBytesAtomically(out, encoded.data()); !st)
            return Outcome::fail(st.message);
    }
    // The bars reported run from firstBar to firstBar + barCount - 1, so first bar 5 with 4 bars
    // gives bars 5 to 8.
    return Outcome::ok(QStringLiteral("page %1: %2 x %3 pixels, %4 record(s) laid out, %5 from the cache, "
                                      "bars %6 to %7, written to %8\n")
                           .arg(page + 1)
                           .arg(doc.piczoom.pixelSize().width())
                           .arg(doc.piczoom.pixelSize().height())
                           .arg(r.rendered)
                           .arg(r.replayed)
                           .arg(r.firstBar)
                           .arg(r.firstBar + r.barCount - 1)
                           .arg(out));
}

Outcome cmdDisplayList(const QStringList& a)
{
    QStringList args = a;
    const QString pageOption = takeOption(args, QStringLiteral("--page"));
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects a document"));
    WorkingDocument doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    int page = 0;
    QString why;
    if (!pageIndex(pageOption, doc.cursor, page, why))
        return Outcome::fail(why);
    // Drawing the page lays out and caches every record that has no cache.
    const PageDrawResult r = doc.drawing->printdata(PageDrawOptions::forDocument(doc.cursor, doc.settings, page));
    if (!r.status)
        return Outcome::fail(r.status.message);
    QString text;
    QTextStream ts(&text);
    for (const Record& rec : pageRecords(doc.cursor, page)) {
        // Bar-count records are left out of the listing.
        if (recordKind(rec) == RecordKind::BarCount)
            continue;
        ts << "record " << rec.bh << " (" << recordKindName(recordKind(rec)) << ", layer " << rec.t << ")";
        // A record with an empty draw string is still listed, with a note in place of items.
        if (rec.draw.isEmpty()) {
            ts << ": no display list\n";
            continue;
        }
        ts << ":\n";
        // Display-list items are separated by CR LF; empty pieces are dropped, and each item is
        // indented by two spaces.
        for (const QString& item : rec.draw.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            ts << "  " << item << '\n';
    }
    ts.flush();
    return Outcome::ok(text);
}

} // namespace

void addRenderCommands(QList<Command>& commands)
{
    commands.append({"render", cmdRender});
    commands.append({"display-list", cmdDisplayList});
}

} // namespace kantorel::cli
