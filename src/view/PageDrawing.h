#pragma once

#include "store/Database.h"
#include "view/BarCount.h"

#include <QSet>

#include <array>

namespace kantorel {

class DrawingSurface;
class Primitives;
class RecordRenderer;
class TableCursor;
struct DocumentSettings;

// How a page is drawn: which page, in which output mode, at which zoom, with
// which of the view's options.
struct PageDrawOptions {
    int page = 0;             // the current page, or the export page in output mode 1
    int outputMode = 0;       // 0 the canvas, 1 the open metafile
    double zoom = 1;
    double pageWidth = 11907, pageHeight = 16839; // twips (`picw`, `pich`)
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0; // twips
    int gridX = 200, gridY = 200; // twips of the page between grid lines
    bool showGrid = false;    // "ShowGrid"
    bool showFrame = true;    // "ShowFrame"
    bool thickSlurs = true;   // "ShowThickTLL"
    bool showRowNumbers = false; // "ShowRowNum"
    std::array<bool, 4> layerShown{true, true, true, true};
    // A page beyond the largest page drawn (see PageBound) is refused: the
    // result's status says why and nothing is drawn. With this set it is drawn
    // cut to the largest size instead and the result says so.
    bool cutOversizedPage = false;
    // When not empty, only these records are drawn (the picture of a selection).
    QSet<qint64> onlyRecords;

    // The page size from the document's header row and the margins from its
    // settings (derived from the page size when unset).
    static PageDrawOptions forDocument(TableCursor& c, const DocumentSettings& settings, int page);
};

// The largest page drawn: 2 metres a side (page twips), and the largest canvas
// it is drawn on at its zoom: 32,000 pixels a side and 150 million pixels
// (600 MB) in all. An ordinary page (A4 at 96 pixels per inch is 794 x 1123)
// is far inside both; a page size beyond them is a damaged or hand-made value.
struct PageBound {
    static constexpr double kLargestSide = 113386; // twips, 2 m
    static constexpr double kLargestCanvasSide = 32000; // pixels
    static constexpr double kLargestCanvasPixels = 150e6;

    double width = 0, height = 0; // the page size to draw, twips
    bool cut = false;             // whether that is less than the page's own size
    QString message;              // one line saying so, when cut

    // The page size that fits the bounds at `zoom` with the given twips per
    // pixel, keeping the page's proportions where the pixel count is what bites.
    static PageBound of(double pageWidth, double pageHeight, double zoom, double twipsPerPixelX,
                        double twipsPerPixelY);
};

struct PageDrawResult {
    Status status;
    bool pageCut = false;      // the page was drawn cut to the largest size (cutOversizedPage)
    QString pageCutMessage;    // why, in one line
    int firstBar = 1;          // the number of the page's first bar
    int barCount = 0;          // bars counted on the page (stored in its bar-count record)
    double defaultLineWidth = 0; // the width an empty editor in layers 1 and 2 gets
    int rendered = 0;          // records laid out and cached
    int replayed = 0;          // records drawn from their cache
    int unplacedSyllables = 0; // lyric syllables of the records laid out that found no note
};

// Grid lines and the margin frame, as RGB values with red in the low byte.
inline constexpr int kGridColour = 213 | (211 << 8) | (210 << 16);
inline constexpr int kMarginFrameColour = 128 | (128 << 8) | (255 << 16);

// The page drawing loop (`printdata`): draws every record of a page in
// ascending y onto the off-screen page, replaying drawing caches and laying
// out and caching the records that have none, and keeps the page's bar count.
class PageDrawing {
public:
    PageDrawing(TableCursor& cursor, DrawingSurface& piczoom, Primitives& primitives, RecordRenderer& renderer,
                const DocumentSettings& settings);

    // The bar-number font kept between drawings (loaded from each page's bar-count record).
    BarNumberFont& barNumberFont() { return m_barFont; }
    // The text of the language key "SysFont": the bar numbers' face when none is set.
    void setSystemFont(const QString& face) { m_sysFont = face; }
    QString systemFont() const { return m_sysFont; }

    PageDrawResult printdata(const PageDrawOptions& options);

    // Bars of every page rebuilt into their bar-count records.
    Status countBars(int pageCount);
    // The stored bar counts of pages 0 … lastPage brought up to date with their
    // note records, each page keeping its bar-number font and border; the note
    // records after a page whose count changed lose their caches (their bar
    // numbers follow). Drawing a page does this for the pages up to it; a
    // document just loaded does it for all of them.
    Status keepBarCountsCurrent(int lastPage);

private:
    void prepareCanvas(const PageDrawOptions& o);
    Status storeCache(qint64 key, const QString& list);

    TableCursor& m_cursor;
    DrawingSurface& m_piczoom;
    Primitives& m_primitives;
    RecordRenderer& m_renderer;
    const DocumentSettings& m_settings;
    BarNumberFont m_barFont;
    QString m_sysFont = QStringLiteral("DejaVu Sans");
};

} // namespace kantorel
