/*
 * Turns document pages into files and into painting. recordPage runs the page drawing loop in
 * metafile output mode, with the primitives redirected to a given DrawBackend: an enhanced
 * metafile's device, or a PageRecording that is later replayed onto a QPainter for PDF, SVG, print
 * and preview. rasterPage runs the same loop in canvas mode on the object's own surface and
 * returns its image. Files go through writeFileAtomically, which builds all the bytes in memory
 * before handing them to writeBytesAtomically. The EMF, PDF and SVG exports first empty every
 * record's drawing cache.
 */
#include "output/PageOutput.h"

#include "output/EnhMeta.h"
#include "output/GifWriter.h"
#include "output/PngWriter.h"
#include "store/AtomicFile.h"
#include "store/DocumentSettings.h"
#include "store/NamedQuery.h"
#include "store/TableCursor.h"
#include "view/PainterBackend.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgGenerator>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kantorel::output {

std::optional<PictureType> pictureTypeFromName(const QString& name)
{
    // Trimmed and upper-cased, so " png " and "Png" both give Png; JPEG is the only alias.
    const QString n = name.trimmed().toUpper();
    if (n == u"EMF")
        return PictureType::Emf;
    if (n == u"BMP")
        return PictureType::Bmp;
    if (n == u"JPG" || n == u"JPEG")
        return PictureType::Jpg;
    if (n == u"PNG")
        return PictureType::Png;
    if (n == u"GIF")
        return PictureType::Gif;
    if (n == u"PDF")
        return PictureType::Pdf;
    if (n == u"SVG")
        return PictureType::Svg;
    return std::nullopt;
}

// Every enumerator has a case; the final return only serves a value outside the enum.
QString pictureTypeExtension(PictureType type)
{
    switch (type) {
    case PictureType::Emf: return QStringLiteral("emf");
    case PictureType::Bmp: return QStringLiteral("bmp");
    case PictureType::Jpg: return QStringLiteral("jpg");
    case PictureType::Png: return QStringLiteral("png");
    case PictureType::Gif: return QStringLiteral("gif");
    case PictureType::Pdf: return QStringLiteral("pdf");
    case PictureType::Svg: return QStringLiteral("svg");
    }
    return {};
}

Status writeFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write)
{
    // The picture is made in memory first (pages are small), then written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    // When the writer gives no reason, a general one takes its place in the message.
    if (!write(buffer, &why))
        return Status::failure(QStringLiteral("cannot write %1: %2")
                                   .arg(path, why.isEmpty() ? QStringLiteral("the picture could not be made") : why));
    buffer.close();
    // Only finished bytes reach the file; a failure before this point leaves `path` untouched.
    return writeBytesAtomically(path, bytes);
}

// Example: "1, 3-5" with 6 pages gives [0, 2, 3, 4]. Order and duplicates are kept, so "2,2" gives
// [1, 1].
std::optional<QList<int>> parsePageList(const QString& text, int pageCount, QString* why)
{
    QList<int> pages;
    auto fail = [&](const QString& reason) -> std::optional<QList<int>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Blank text gives indexes 0 to pageCount-1, or an empty list when there are no pages.
    if (text.trimmed().isEmpty()) {
        for (int p = 0; p < pageCount; ++p)
            pages << p;
        return pages;
    }
    for (const QString& part : text.split(u',')) {
        // "5" yields one end, which serves as both bounds. "3-5-7" yields three ends and is
        // refused. "-3" yields an empty first end, which fails toInt.
        const QStringList ends = part.trimmed().split(u'-');
        bool ok1 = false, ok2 = false;
        const int from = ends.value(0).trimmed().toInt(&ok1);
        const int to = ends.size() == 2 ? ends.value(1).trimmed().toInt(&ok2) : from;
        // from < 1 refuses page 0, and to < from refuses "5-3"; the message quotes at most 20
        // characters of the part.
        if (ends.size() > 2 || !ok1 || (ends.size() == 2 && !ok2) || from < 1 || to < from)
            return fail(QStringLiteral("\"%1\" is not a page or a range of pages such as 3-5").arg(part.left(20)));
        // Only the upper end needs this check, since from <= to by now.
        if (to > pageCount)
            return fail(QStringLiteral("page %1 does not exist (the document has %2 page(s))").arg(to).arg(pageCount));
        // The text counts pages from 1, the list from 0.
        for (int p = from; p <= to; ++p)
            pages << p - 1;
    }
    return pages;
}

// m_drawing is built from m_surface, m_primitives and m_renderer, which are declared before it and
// so already exist.
PageOutput::PageOutput(TableCursor& cursor, const DocumentSettings& settings)
    : m_cursor(cursor), m_settings(settings), m_drawing(cursor, m_surface, m_primitives, m_renderer, settings)
{
}

PageOutput::~PageOutput() = default;

// Starts from the document's own options for the page, then takes over the view's choices. The
// margin frame and row numbers never appear in output, and m_only limits the records drawn.
PageDrawOptions PageOutput::drawOptions(int page, const OutputOptions& options)
{
    PageDrawOptions o = PageDrawOptions::forDocument(m_cursor, m_settings, page);
    o.thickSlurs = options.thickSlurs;
    o.showGrid = options.showGrid;
    o.layerShown = options.layerShown;
    o.showFrame = false;
    o.showRowNumbers = false;
    o.onlyRecords = m_only;
    return o;
}

QSize PageOutput::pagePixels(int page)
{
    const PageDrawOptions o = PageDrawOptions::forDocument(m_cursor, m_settings, page);
    // Halves to even, as the page's pixel size is rounded for the metafile.
    const double w = std::nearbyint(std::min(o.pageWidth, PageBound::kLargestSide) / twipsPerPixelX());
    const double h = std::nearbyint(std::min(o.pageHeight, PageBound::kLargestSide) / twipsPerPixelY());
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

QSizeF PageOutput::pageTwips(int page)
{
    const PageDrawOptions o = PageDrawOptions::forDocument(m_cursor, m_settings, page);
    return QSizeF(o.pageWidth, o.pageHeight);
}

Status PageOutput::clearCaches()
{
    return m_cursor.execute(Statement::ClearAllCaches);
}

Status PageOutput::recordPage(int page, const OutputOptions& options, DrawBackend& into)
{
    PageDrawOptions o = drawOptions(page, options);
    // Metafile output mode at zoom 1, with an oversized page cut.
    o.outputMode = 1;
    o.zoom = 1;
    o.cutOversizedPage = true;
    // The earlier backend is put back afterwards, so the primitives return to whatever they drew
    // into before. textAsCurves, however, is reset to false rather than to its earlier value.
    DrawBackend* const before = m_primitives.metafileBackend();
    m_primitives.setMetafileBackend(&into);
    m_primitives.textAsCurves = options.textAsCurves;
    const PageDrawResult r = m_drawing.printdata(o);
    m_primitives.setMetafileBackend(before);
    m_primitives.textAsCurves = false;
    return r.status;
}

Status PageOutput::SaveEMF(int page, const QString& path, const OutputOptions& options)
{
    const QSize size = pagePixels(page);
    EnhMeta meta;
    // The metafile's frame is the page in screen pixels, with the surface's twips per pixel as its
    // reference.
    if (!meta.OpenMeta(path, 0, 0, size.width(), size.height(),
                       ReferenceMetrics::fromTwipsPerPixel(twipsPerPixelX(), twipsPerPixelY())))
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, meta.error()));
    // Every record is rendered again into the metafile.
    Status st = clearCaches();
    if (st)
        st = recordPage(page, options, meta.device());
    // Once opened, the metafile is always closed. A close failure replaces a success, but not an
    // earlier failure.
    if (!meta.CloseMeta() && st)
        st = Status::failure(QStringLiteral("cannot write %1: %2").arg(path, meta.error()));
    return st;
}

QImage PageOutput::rasterPage(int page, const OutputOptions& options, Status* status)
{
    PageDrawOptions o = drawOptions(page, options);
    // Canvas mode (0), at the options' zoom.
    o.outputMode = 0;
    o.zoom = options.zoom;
    // Slurs are drawn in their thick form in a picture.
    o.thickSlurs = true;
    const PageDrawResult r = m_drawing.printdata(o);
    if (status)
        *status = r.status;
    // On failure the image is empty, so callers must check `status`.
    if (!r.status)
        return {};
    // Shared, not copied: the surface copies on its next drawing if this picture is still held.
    return m_surface.image();
}

Status PageOutput::saveRaster(int page, const QString& path, PictureType type, const OutputOptions& options)
{
    Status st;
    const QImage image = rasterPage(page, options, &st);
    if (!st)
        return st;
    // The lambda runs inside writeFileAtomically; `image` is captured by reference and outlives
    // the call.
    return writeFileAtomically(path, [&](QIODevice& device, QString* why) {
        if (type == PictureType::Gif)
            return writeGif(image, device, why);
        if (type == PictureType::Png)
            return writePng(image, device, why);
        // Gif and Png return above, so Bmp and Jpg take this path; any other type would be written
        // as PNG.
        const char* format = type == PictureType::Bmp ? "bmp" : type == PictureType::Jpg ? "jpeg" : "png";
        QImageWriter writer(&device, format);
        writer.setQuality(80);
        // JPEG stores no alpha, so the image is converted to opaque RGB32 first. The quality of 80
        // set above matters for JPEG.
        if (writer.write(type == PictureType::Jpg ? image.convertToFormat(QImage::Format_RGB32) : image))
            return true;
        *why = writer.errorString();
        return false;
    });
}

std::optional<int> pictureResolution(const QString& typed)
{
    bool ok = false;
    const int dpi = typed.trimmed().toInt(&ok);
    // " 300 " gives 300; "601", "23" and "3.5" give nothing.
    if (!ok || dpi < 24 || dpi > 600)
        return std::nullopt;
    return dpi;
}

namespace {

// Pixels of the recording (the screen at zoom 1) onto a box of a device.
QTransform onto(const QSize& pagePixels, const QRectF& target)
{
    // QTransform products apply the left factor first: a point is scaled to the target's size,
    // then moved to its corner. For example, a 794-pixel page into a 397-wide box scales by 0.5.
    return QTransform::fromScale(target.width() / pagePixels.width(), target.height() / pagePixels.height())
           * QTransform::fromTranslate(target.x(), target.y());
}

} // namespace

Status PageOutput::paintPage(int page, QPainter& painter, const QRectF& target, const OutputOptions& options)
{
    PageRecording rec;
    // The whole page is recorded before anything is painted.
    Status st = recordPage(page, options, rec);
    if (!st)
        return st;
    PainterBackend backend(&painter);
    // save and restore keep the states that replay sets, such as the transform and antialiasing,
    // from staying on the caller's painter.
    painter.save();
    // The painter's own world transform is applied after the page-to-target mapping.
    rec.replay(backend, onto(pagePixels(page), target) * painter.worldTransform());
    painter.restore();
    return st;
}

Status PageOutput::exportPdf(const QList<int>& pages, const QString& path, const OutputOptions& options,
                             const std::function<bool(int, int)>& progress)
{
    if (pages.isEmpty())
        return Status::failure(QStringLiteral("no page to export"));
    // The caches are cleared once for the whole export, not once per page.
    Status st = clearCaches();
    if (!st)
        return st;
    // `st` is captured by reference, so a drawing failure or a cancellation inside the writer is
    // returned at the end instead of writeFileAtomically's wrapped message.
    const Status written = writeFileAtomically(path, [&](QIODevice& device, QString* why) {
        // The header of the first listed page sets the paper size of every PDF page.
        const PageDrawOptions first = PageDrawOptions::forDocument(m_cursor, m_settings, pages.first());
        constexpr int kResolution = 1200;
        QPdfWriter pdf(&device);
        pdf.setCreator(QStringLiteral("Kantorel"));
        pdf.setResolution(kResolution);
        // The paper of the header, in points (20 twips each).
        pdf.setPageSize(QPageSize(QSizeF(first.pageWidth / 20.0, first.pageHeight / 20.0), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *why = QStringLiteral("the PDF could not be started");
            return false;
        }
        for (int i = 0; i < pages.size(); ++i) {
            // QPdfWriter starts with one page, so a new page is added before every page but the
            // first.
            if (i > 0 && !pdf.newPage()) {
                *why = QStringLiteral("the PDF could not take another page");
                return false;
            }
            const QSize px = pagePixels(pages[i]);
            // Pixels times twips per pixel gives twips; /1440 gives inches and *1200 gives device
            // units. For example, 794 px at 15 twips/px is 11910 twips, 8.27 inches, or 9925
            // units.
            const QRectF whole(0, 0, px.width() * twipsPerPixelX() * kResolution / 1440.0,
                               px.height() * twipsPerPixelY() * kResolution / 1440.0);
            PageRecording rec;
            st = recordPage(pages[i], options, rec);
            if (!st)
                return false;
            PainterBackend backend(&painter);
            rec.replay(backend, onto(px, whole));
            // Asked after each page is drawn. A false answer makes the writer fail, so no file is
            // written and the status becomes the cancellation.
            if (progress && !progress(i + 1, int(pages.size()))) {
                st = Status::failure(QString::fromLatin1(kExportCancelled));
                return false;
            }
        }
        // end() finishes the PDF, and its result is the writer's result.
        return painter.end();
    });
    return st ? written : st;
}

Status PageOutput::exportSvg(int page, const QString& path, const OutputOptions& options)
{
    Status st = clearCaches();
    if (!st)
        return st;
    OutputOptions outlines = options;
    // SVG text is always written as outlines, whatever the options say.
    outlines.textAsCurves = true;
    PageRecording rec;
    // The page is recorded before the file is started, so a drawing failure writes nothing.
    if (!(st = recordPage(page, outlines, rec)))
        return st;
    const QSize px = pagePixels(page);
    return writeFileAtomically(path, [&](QIODevice& device, QString* why) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        // The size and the view box are both the page in pixels, so one SVG unit is one recording
        // pixel, and replay needs no base transform.
        svg.setSize(px);
        svg.setViewBox(QRect(QPoint(0, 0), px));
        svg.setResolution(96); // so that readers at 96 dpi show it at its pixel size
        svg.setTitle(QStringLiteral("Kantorel page %1").arg(page + 1));
        QPainter painter;
        if (!painter.begin(&svg)) {
            *why = QStringLiteral("the SVG could not be started");
            return false;
        }
        // Without this fill the page would be transparent behind the marks.
        painter.fillRect(QRect(QPoint(0, 0), px), Qt::white);
        PainterBackend backend(&painter);
        rec.replay(backend);
        return painter.end();
    });
}

} // namespace kantorel::output
