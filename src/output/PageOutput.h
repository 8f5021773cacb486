#pragma once

#include "notation/draw/Primitives.h"
#include "output/PageRecording.h"
#include "store/Database.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QImage>
#include <QList>
#include <QSet>

#include <array>
#include <functional>
#include <optional>

class QIODevice;

namespace kantorel {
class TableCursor;
struct DocumentSettings;
}

namespace kantorel::output {

// The view's choices that an export of a page takes over.
struct OutputOptions {
    double zoom = 1;              // raster pictures only: vector output is at zoom 1
    bool showGrid = false;        // "ShowGrid": raster pictures show the grid the view shows
    bool thickSlurs = true;       // "ShowThickTLL"
    bool textAsCurves = false;    // "Text2Curve": metafile text written as outlines
    std::array<bool, 4> layerShown{true, true, true, true};
};

// The screen resolution the page is drawn at with zoom 1 (15 twips a pixel).
inline constexpr double kScreenDpi = 96;
// Raster exports offer this resolution first: enough for print.
inline constexpr int kDefaultPictureDpi = 300;
// A resolution as typed for a raster export: a whole number of dots per inch
// from 24 to 600 (an A4 page then stays below the largest page drawn);
// nothing for anything else.
std::optional<int> pictureResolution(const QString& typed);

// What a cancelled export's status says.
inline const char* const kExportCancelled = "the export was cancelled";

// The picture types of Save As and of the export command.
enum class PictureType { Emf, Bmp, Jpg, Png, Gif, Pdf, Svg };
// "EMF", "BMP", "JPG", "PNG", "GIF", "PDF", "SVG" (any case; "JPEG" too), or nothing.
std::optional<PictureType> pictureTypeFromName(const QString& name);
QString pictureTypeExtension(PictureType type); // "emf", "bmp", "jpg", …

// Writes a file beside its final name and moves it there only once it is
// complete: a failed export leaves no partial file under the name. The
// writer returns false with a reason when it cannot produce the bytes.
Status writeFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write);

// "1,3-5" as page indexes counted from 0, in the order given, checked against
// the page count; empty text means every page. Nothing, with `why` set, when
// the list names a page that does not exist or is not a list of pages.
std::optional<QList<int>> parsePageList(const QString& text, int pageCount, QString* why);

// Pages of a document leaving the program: the page drawing loop run in its
// metafile output mode into a recording, an enhanced metafile, a PDF or an
// SVG; or in canvas mode into a bitmap picture. It draws with its own surface,
// primitives and renderer over the document's cursor, so the page view is
// left as it is.
class PageOutput {
public:
    PageOutput(TableCursor& cursor, const DocumentSettings& settings);
    ~PageOutput();

    void setSystemFont(const QString& face) { m_drawing.setSystemFont(face); }
    void setPictureFolders(const QString& wmf, const QString& pic) { m_renderer.setPictureFolders(wmf, pic); }
    // Only these records are drawn (the picture of a selection); empty draws all.
    void setOnlyRecords(const QSet<qint64>& keys) { m_only = keys; }

    // The page size in screen pixels at zoom 1, each side rounded (halves to even).
    QSize pagePixels(int page);
    // The page size of the header in twips.
    QSizeF pageTwips(int page);
    // Twips per pixel of the screen the pages are drawn for.
    double twipsPerPixelX() const { return m_surface.twipsPerPixelX(); }
    double twipsPerPixelY() const { return m_surface.twipsPerPixelY(); }

    // Empties every record's drawing cache, so that the next pages drawn are
    // rendered again for the metafile (slurs drawn flat on the canvas are arcs there).
    Status clearCaches();
    // The page drawn in metafile output mode into `into` (pixels at zoom 1).
    Status recordPage(int page, const OutputOptions& options, DrawBackend& into);

    // The page as an enhanced metafile (`SaveEMF`).
    Status SaveEMF(int page, const QString& path, const OutputOptions& options);
    // The page drawn on the off-screen surface as the view draws it, at the
    // options' zoom, without the margin frame.
    QImage rasterPage(int page, const OutputOptions& options, Status* status);
    // The raster picture written by type (BMP, JPG at quality 80, PNG, GIF).
    Status saveRaster(int page, const QString& path, PictureType type, const OutputOptions& options);
    // Pages as one PDF: one PDF page per document page at the paper size of
    // the header, vectors with the fonts embedded. `progress` is told after
    // each page and stops the export when it returns false (the status then
    // says kExportCancelled and no file is left).
    Status exportPdf(const QList<int>& pages, const QString& path, const OutputOptions& options,
                     const std::function<bool(int done, int total)>& progress = {});
    // One page as an SVG picture, its text as outlines so that it shows the
    // same without the music fonts.
    Status exportSvg(int page, const QString& path, const OutputOptions& options);
    // The page recorded and painted onto a painter whose device is `pixels`
    // large (the page scaled to it); what print and preview paint.
    Status paintPage(int page, QPainter& painter, const QRectF& target, const OutputOptions& options);

private:
    PageDrawOptions drawOptions(int page, const OutputOptions& options);

    TableCursor& m_cursor;
    const DocumentSettings& m_settings;
    DrawingSurface m_surface;
    Primitives m_primitives;
    DefaultRecordRenderer m_renderer;
    PageDrawing m_drawing;
    QSet<qint64> m_only;
};

} // namespace kantorel::output
