#include "view/PageDrawing.h"

#include "notation/draw/Primitives.h"
#include "store/DocumentSettings.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DrawingSurface.h"
#include "view/RecordRenderer.h"

#include <cmath>

namespace kantorel {

PageDrawOptions PageDrawOptions::forDocument(TableCursor& c, const DocumentSettings& settings, int page)
{
    PageDrawOptions o;
    o.page = page;
    if (c.query(Query::HeaderAll) && !c.eof()) {
        c.moveFirst();
        o.pageWidth = c.number(u"picw", o.pageWidth);
        o.pageHeight = c.number(u"pich", o.pageHeight);
    }
    DocumentSettings s = settings;
    if (s.marginRight <= s.marginLeft || s.marginBottom <= s.marginTop)
        s.deriveMargins(o.pageWidth, o.pageHeight);
    o.marginLeft = s.marginLeft;
    o.marginTop = s.marginTop;
    o.marginRight = s.marginRight;
    o.marginBottom = s.marginBottom;
    o.showFrame = s.showFrame;
    return o;
}

PageBound PageBound::of(double pageWidth, double pageHeight, double zoom, double tppx, double tppy)
{
    PageBound b;
    // An unreadable size (not a number) counts as beyond every bound.
    auto side = [](double v) { return v <= kLargestSide ? v : kLargestSide; };
    b.width = side(pageWidth);
    b.height = side(pageHeight);
    if (zoom > 0 && tppx > 0 && tppy > 0) {
        const double scaleX = zoom / tppx, scaleY = zoom / tppy; // pixels per page twip
        b.width = std::min(b.width, kLargestCanvasSide / scaleX);
        b.height = std::min(b.height, kLargestCanvasSide / scaleY);
        const double pixels = std::max(b.width, 0.0) * scaleX * std::max(b.height, 0.0) * scaleY;
        if (pixels > kLargestCanvasPixels) {
            const double shrink = std::sqrt(kLargestCanvasPixels / pixels);
            b.width *= shrink;
            b.height *= shrink;
        }
    }
    b.cut = !(b.width == pageWidth && b.height == pageHeight);
    if (b.cut) {
        // Whole twips as they are; only an astronomical size in exponent form.
        auto twips = [](double v) {
            return std::abs(v) < 1e15 ? QString::number(v, 'f', std::abs(v - std::round(v)) < 0.05 ? 0 : 1)
                                      : QString::number(v, 'g', 6);
        };
        b.message = QStringLiteral("the page (%1 x %2 twips) is larger than pages are drawn: at most %3 twips "
                                   "(2 m) a side and %4 x %4 pixels, %5 million in all, at zoom %6")
                        .arg(twips(pageWidth), twips(pageHeight))
                        .arg(kLargestSide, 0, 'f', 0)
                        .arg(kLargestCanvasSide, 0, 'f', 0)
                        .arg(kLargestCanvasPixels / 1e6, 0, 'f', 0)
                        .arg(zoom);
    }
    return b;
}

PageDrawing::PageDrawing(TableCursor& cursor, DrawingSurface& piczoom, Primitives& primitives,
                         RecordRenderer& renderer, const DocumentSettings& settings)
    : m_cursor(cursor), m_piczoom(piczoom), m_primitives(primitives), m_renderer(renderer), m_settings(settings)
{
    m_barFont.font = settings.barNumberFont;
    m_barFont.size = settings.barNumberFontSize > 0 ? settings.barNumberFontSize : 8;
}

void PageDrawing::prepareCanvas(const PageDrawOptions& o)
{
    DrawingSurface& s = m_piczoom;
    s.setSize(o.pageWidth * o.zoom, o.pageHeight * o.zoom);
    s.clear();
    const double width = s.scaleWidth(), height = s.scaleHeight();
    const double saved = s.drawWidth;
    s.drawWidth = 1;
    if (o.showGrid) {
        const double dx = o.gridX * o.zoom, dy = o.gridY * o.zoom;
        if (dx > 0)
            for (double x = 0; x <= width; x += dx)
                s.line(x, 0, x, height, kGridColour);
        if (dy > 0)
            for (double y = 0; y <= height; y += dy)
                s.line(0, y, width, y, kGridColour);
    }
    if (o.showFrame) {
        // One pixel outside the margins.
        const double px = s.twipsPerPixelX(), py = s.twipsPerPixelY();
        s.line(o.marginLeft * o.zoom - px, o.marginTop * o.zoom - py, o.marginRight * o.zoom + px,
               o.marginBottom * o.zoom + py, kMarginFrameColour, DrawingSurface::LineKind::Box);
    }
    s.drawWidth = saved;
}

Status PageDrawing::storeCache(qint64 key, const QString& list)
{
    // The renderer may have moved the cursor: find the row again by its key.
    Status st = m_cursor.query(Query::MemByKey, {key});
    if (!st || m_cursor.eof())
        return st;
    m_cursor.moveFirst();
    if (!(st = m_cursor.edit()))
        return st;
    m_cursor.setField(u"draw", list);
    return m_cursor.update();
}

PageDrawResult PageDrawing::printdata(const PageDrawOptions& options)
{
    PageDrawResult result;
    Primitives& prim = m_primitives;
    const bool toMetafile = options.outputMode == 1;

    // A page too large to draw is refused or cut before anything is allocated.
    PageDrawOptions o = options;
    const PageBound bound = toMetafile
        ? PageBound::of(o.pageWidth, o.pageHeight, o.zoom, 0, 0) // no canvas: only the page size counts
        : PageBound::of(o.pageWidth, o.pageHeight, o.zoom, m_piczoom.twipsPerPixelX(), m_piczoom.twipsPerPixelY());
    if (bound.cut) {
        if (!o.cutOversizedPage) {
            result.status = Status::failure(bound.message);
            return result;
        }
        o.pageWidth = bound.width;
        o.pageHeight = bound.height;
        result.pageCut = true;
        result.pageCutMessage = bound.message;
    }

    prim.metafileOutput = toMetafile;
    prim.zoomX = prim.zoomY = o.zoom;
    prim.twipsPerPixelX = m_piczoom.twipsPerPixelX();
    prim.twipsPerPixelY = m_piczoom.twipsPerPixelY();
    prim.thickSlurs = o.thickSlurs;
    prim.showBarNumbers = m_settings.showBarNumbers;
    prim.barNumberText = m_settings.barNumberText;
    if (!toMetafile) {
        prepareCanvas(o);
        prim.setBackend(&m_piczoom.device());
    }

    // The caches and sizes written while a page is drawn go to the file in one
    // transaction (unless the caller holds one already), not one sync per record.
    const bool batch = m_cursor.database().begin().ok;

    // The page's first bar follows from the bars of the pages before it, which
    // an edit elsewhere (another page, a command over many pages, the file as
    // it was opened) may have changed since they were last counted.
    Status st = keepBarCountsCurrent(o.page - 1);
    result.firstBar = GetCurBars(m_cursor, o.page, m_barFont) + 1;
    int runningBar = result.firstBar;

    QList<Record> records;
    if (st)
        st = m_cursor.query(Query::MemByPage, {o.page});
    if (st) {
        for (m_cursor.moveFirst(); !m_cursor.eof(); m_cursor.moveNext())
            records.append(readRecord(m_cursor));
    }
    result.defaultLineWidth = o.pageWidth * 0.8;
    double widest = -1;

    for (qsizetype index = 0; index < records.size(); ++index) {
        // Laying out a note record may empty the caches of the lyric records
        // after it in this list; the list itself is never resized.
        const Record& r = records.at(index);
        if (!st)
            break;
        if (r.bak == QLatin1String("BC"))
            continue;
        if (r.t == 1 || r.t == 2)
            widest = std::max(widest, double(r.w - r.x));
        if (r.t < 0 || r.t >= int(o.layerShown.size()) || !o.layerShown[r.t])
            continue;

        prim.setRecordPlacement(r.angle, QPointF((r.x + r.width() / 2.0) / prim.twipsPerPixelX,
                                                 (r.y + r.height() / 2.0) / prim.twipsPerPixelY));
        prim.drawingSwitch = 1;
        prim.drawWidth = 1;
        prim.textStyle = (r.fb ? 1 : 0) | (r.fi ? 2 : 0);

        int firstBar = RenderContext::kNoBar;
        if (r.note) {
            const int bars = m_renderer.barCount(r.datap, r.exp);
            if (bars > 0)
                firstBar = runningBar;
            runningBar += bars;
        }

        // A record left out of a selection's picture still counts its bars.
        if (!o.onlyRecords.isEmpty() && !o.onlyRecords.contains(r.bh))
            continue;
        if (!r.draw.isEmpty()) {
            prim.DrawStrItems(r.draw);
            ++result.replayed;
            continue;
        }

        // The renderer reads the record's row from the cursor.
        st = m_cursor.query(Query::MemByKey, {r.bh});
        if (!st)
            break;
        m_cursor.moveFirst();
        m_piczoom.fontName = r.fn;
        m_piczoom.fontSize = r.fs;
        m_piczoom.fontBold = r.fb;
        m_piczoom.fontItalic = r.fi;
        m_piczoom.foreColour = r.fc;
        m_piczoom.currentX = r.x;
        m_piczoom.currentY = r.y;
        BarNumberFont barNumbers = m_barFont;
        if (barNumbers.font.isEmpty())
            barNumbers.font = m_sysFont;
        if (barNumbers.size <= 0)
            barNumbers.size = 8;
        RenderContext ctx{m_piczoom,  prim,       m_cursor,     r,
                          m_settings, o.page,     firstBar,     barNumbers,
                          o.outputMode, o.showRowNumbers && !toMetafile};
        ctx.pageRecords = &records;
        ctx.recordIndex = index;
        // A turned record turns about its box's centre, and laying it out may
        // move its bottom edge: it is laid out without drawing first and then
        // drawn from its new list about its new centre, exactly as every later
        // replay draws it.
        const bool turned = r.angle != 0;
        DrawBackend* const canvas = prim.backend();
        DrawBackend* const metafile = prim.metafileBackend();
        if (turned) {
            prim.setBackend(nullptr);
            prim.setMetafileBackend(nullptr);
        }
        prim.startRecording();
        auto render = [&] {
            if (r.note)
                m_renderer.renderNote(ctx);
            else
                m_renderer.renderText(ctx);
        };
        render();
        ++result.rendered;
        result.unplacedSyllables += ctx.unplacedSyllables;
        QString list;
        const bool recorded = prim.isRecording();
        if (recorded) {
            list = prim.takeRecording();
            if (!list.isEmpty())
                st = storeCache(r.bh, list);
        }
        if (turned) {
            prim.setBackend(canvas);
            prim.setMetafileBackend(metafile);
            if (st && m_cursor.query(Query::MemByKey, {r.bh}) && !m_cursor.eof()) {
                m_cursor.moveFirst();
                const Record laidOut = readRecord(m_cursor);
                prim.setRecordPlacement(laidOut.angle,
                                        QPointF((laidOut.x + laidOut.width() / 2.0) / prim.twipsPerPixelX,
                                                (laidOut.y + laidOut.height() / 2.0) / prim.twipsPerPixelY));
                if (recorded) {
                    prim.DrawStrItems(list);
                } else {
                    // The renderer keeps no list: draw it again about the new centre.
                    RenderContext again{m_piczoom,   prim,   m_cursor,    laidOut,
                                        m_settings,  o.page, firstBar,    barNumbers,
                                        o.outputMode, o.showRowNumbers && !toMetafile};
                    again.pageRecords = &records;
                    again.recordIndex = index;
                    if (r.note)
                        m_renderer.renderNote(again);
                    else
                        m_renderer.renderText(again);
                    if (prim.isRecording())
                        prim.takeRecording();
                }
            }
        }
    }
    if (prim.isRecording())
        prim.takeRecording();

    if (widest >= 0)
        result.defaultLineWidth = widest;
    result.barCount = runningBar - result.firstBar;
    if (st) {
        const int stored = storedPageBars(m_cursor, o.page);
        st = UpdatePageBar(m_cursor, o.page, result.barCount, m_barFont, m_sysFont);
        // The later pages' bar numbers move with this page's count.
        if (st && stored != result.barCount)
            st = clearNoteCachesAfter(m_cursor, o.page);
    }
    if (batch) {
        const Status committed = m_cursor.database().commit();
        if (st && !committed)
            st = committed;
    }
    prim.setRecordPlacement(0, QPointF());
    prim.metafileOutput = false;
    result.status = st;
    return result;
}

Status PageDrawing::keepBarCountsCurrent(int lastPage)
{
    RecordRenderer& renderer = m_renderer;
    return kantorel::keepBarCountsCurrent(
        m_cursor, lastPage,
        [&renderer](const QString& text, const QString& exp) { return renderer.barCount(text, exp); }, m_barFont,
        m_sysFont);
}

Status PageDrawing::countBars(int pageCount)
{
    RecordRenderer& renderer = m_renderer;
    return CountBar(
        m_cursor, pageCount, [&renderer](const QString& text, const QString& exp) { return renderer.barCount(text, exp); },
        m_barFont, m_sysFont);
}

} // namespace kantorel
