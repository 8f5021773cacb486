#include "TestSupport.h"

#include "notation/draw/Primitives.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/BarCount.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/fonts/FontList.h"
#include "view/RecordRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kantorel;

namespace {

// A renderer that marks each record plainly: a line along its top and the
// first character of its text; its bars are the "/" of its text.
class MarkingRenderer : public RecordRenderer {
public:
    QList<QPair<qint64, int>> notes; // key, first bar
    QList<qint64> texts;
    bool wanderOff = true;           // moves the cursor like a renderer that reads other rows

    void renderNote(RenderContext& c) override
    {
        notes.append({c.record.bh, c.firstBar});
        mark(c);
    }
    void renderText(RenderContext& c) override
    {
        texts.append(c.record.bh);
        mark(c);
    }
    int barCount(const QString& text, const QString&) const override { return int(text.count(QLatin1Char('/'))); }

private:
    void mark(RenderContext& c)
    {
        EXPECT_EQ(c.cursor.key(), c.record.bh); // the renderer's row is current
        c.primitives.drawWidth = 2;
        c.primitives.line(c.record.x, c.record.y, c.record.w, c.record.y, 255);
        c.primitives.text(c.record.datap.left(1), c.record.x, c.record.y, 1, 1, QStringLiteral("DejaVu Sans"), 16,
                          0);
        if (wanderOff)
            c.cursor.query(Query::MemAll);
    }
};

struct Page {
    test::TempProgramFolder folder;
    TableCursor cursor;
    DocumentSettings settings;
    DrawingSurface piczoom;
    Primitives primitives;
    MarkingRenderer renderer;
    PageDrawing drawing{cursor, piczoom, primitives, renderer, settings};

    Page()
    {
        notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
        EXPECT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("p.krm"))));
        drawing.setSystemFont(QStringLiteral("DejaVu Sans"));
    }

    qint64 add(int page, int layer, float x, float y, float w, const QString& text, bool note = false, int angle = 0)
    {
        Record r;
        r.t = layer;
        r.p = page;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = y + 400;
        r.fn = QStringLiteral("DejaVu Sans");
        r.fs = 12;
        r.datap = text;
        r.note = note;
        r.angle = angle;
        r.bak = note ? QStringLiteral("JJ") : QString();
        r.exp = QStringLiteral("0,");
        cursor.query(Query::MemTop1);
        cursor.addNew();
        writeRecordFields(cursor, r);
        EXPECT_TRUE(cursor.update());
        return cursor.database().lastInsertRowId();
    }

    Record record(qint64 key)
    {
        cursor.query(Query::MemByKey, {key});
        cursor.moveFirst();
        return readRecord(cursor);
    }

    QString barCountText(int page)
    {
        cursor.query(Query::MemBarCountOnPage, {page});
        return cursor.eof() ? QString() : cursor.text(u"datap");
    }

    PageDrawOptions options(int page)
    {
        PageDrawOptions o;
        o.page = page;
        o.pageWidth = 6000;
        o.pageHeight = 4500;
        o.marginLeft = 600;
        o.marginTop = 300;
        o.marginRight = 5400;
        o.marginBottom = 4200;
        return o;
    }
};

} // namespace

TEST(PageDrawing, CachesWhatItLaysOutAndReplaysTheSamePixels)
{
    Page pg;
    const qint64 a = pg.add(0, 1, 600, 900, 5000, QStringLiteral("1/2/"), true, 0);
    const qint64 b = pg.add(0, 2, 600, 1500, 3000, QStringLiteral("word"), false, 30);
    const qint64 c = pg.add(0, 0, 900, 300, 2000, QStringLiteral("Title"));
    PageDrawOptions o = pg.options(0);
    o.zoom = 1.25;

    const PageDrawResult first = pg.drawing.printdata(o);
    ASSERT_TRUE(first.status.ok) << first.status.message.toStdString();
    EXPECT_EQ(first.rendered, 3);
    EXPECT_EQ(first.replayed, 0);
    const QImage drawn = pg.piczoom.image().copy();
    // Each cache holds its own record's marks, although the renderer moved the cursor.
    EXPECT_TRUE(pg.record(a).draw.contains(QStringLiteral("DT<p>1<p>")));
    EXPECT_TRUE(pg.record(b).draw.contains(QStringLiteral("DT<p>w<p>")));
    EXPECT_TRUE(pg.record(c).draw.contains(QStringLiteral("DT<p>T<p>")));

    const PageDrawResult again = pg.drawing.printdata(o);
    EXPECT_EQ(again.rendered, 0);
    EXPECT_EQ(again.replayed, 3);
    EXPECT_EQ(pg.piczoom.image(), drawn);
    EXPECT_EQ(pg.renderer.notes.size(), 1);
    // The records are drawn in ascending y: the title first.
    EXPECT_EQ(pg.renderer.texts, (QList<qint64>{c, b}));
}

TEST(PageDrawing, HiddenLayersAreSkippedButStillWidenTheDefaultLine)
{
    Page pg;
    const qint64 lyric = pg.add(0, 2, 300, 900, 5700, QStringLiteral("la"));
    const qint64 note = pg.add(0, 1, 600, 300, 3600, QStringLiteral("1"), true);
    pg.add(0, 3, 0, 1200, 6000, QStringLiteral("sym")); // layer 3 never widens it
    PageDrawOptions o = pg.options(0);
    o.layerShown = {true, true, false, true};
    const PageDrawResult r = pg.drawing.printdata(o);
    EXPECT_DOUBLE_EQ(r.defaultLineWidth, 5400);
    EXPECT_TRUE(pg.record(lyric).draw.isEmpty());
    EXPECT_FALSE(pg.record(note).draw.isEmpty());

    Page empty;
    const PageDrawResult none = empty.drawing.printdata(empty.options(0));
    EXPECT_DOUBLE_EQ(none.defaultLineWidth, 6000 * 0.8);
}

TEST(PageDrawing, PageOfBarCountRecordsDrawsOnlyGridAndFrame)
{
    Page pg;
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 1, 4, {}, QStringLiteral("DejaVu Sans")));
    PageDrawOptions o = pg.options(1);
    o.showGrid = true;
    o.gridX = 300;
    o.gridY = 450;
    pg.drawing.printdata(o);
    EXPECT_TRUE(pg.renderer.notes.isEmpty());
    EXPECT_TRUE(pg.renderer.texts.isEmpty());
    const QImage withCount = pg.piczoom.image().copy();
    EXPECT_EQ(pg.piczoom.pixel(300, 100), kGridColour);          // vertical grid line at 20 px
    EXPECT_EQ(pg.piczoom.pixel(100, 450), kGridColour);          // horizontal grid line at 30 px
    EXPECT_EQ(pg.piczoom.pixel(600 - 15, 1000), kMarginFrameColour); // one pixel outside the margin
    EXPECT_EQ(pg.piczoom.pixel(1000, 1000), 0xffffff);

    o.page = 5; // a page without any record
    pg.drawing.printdata(o);
    EXPECT_EQ(pg.piczoom.image(), withCount);
}

TEST(PageDrawing, BarNumbersRunAcrossPages)
{
    Page pg;
    // Pages of 8, 6 and 10 bars; a record without bars has no first bar.
    pg.add(0, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/1/"), true);
    pg.add(0, 1, 0, 900, 5000, QStringLiteral("1/1/1/"), true);
    pg.add(1, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/1/1/"), true);
    const qint64 first = pg.add(2, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/"), true);
    const qint64 barless = pg.add(2, 1, 0, 900, 5000, QStringLiteral("123"), true);
    const qint64 last = pg.add(2, 1, 0, 1500, 5000, QStringLiteral("1/1/1/1/1/1/"), true);
    pg.add(2, 2, 0, 2100, 5000, QStringLiteral("a/b/"), false); // not a note record: no bars
    ASSERT_TRUE(pg.drawing.countBars(3));
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("8,-1,0,"));
    EXPECT_EQ(pg.barCountText(1), QStringLiteral("6,-1,0,"));

    const PageDrawResult r = pg.drawing.printdata(pg.options(2));
    EXPECT_EQ(r.firstBar, 15);
    EXPECT_EQ(r.barCount, 10);
    const QList<QPair<qint64, int>> expected{{first, 15}, {barless, RenderContext::kNoBar}, {last, 19}};
    EXPECT_EQ(pg.renderer.notes, expected);

    // Drawing a page stores what it counted; later pages follow.
    pg.add(1, 1, 0, 900, 5000, QStringLiteral("1/1/"), true);
    pg.drawing.printdata(pg.options(1));
    EXPECT_EQ(pg.barCountText(1), QStringLiteral("8,-1,0,"));
    pg.renderer.notes.clear();
    EXPECT_EQ(pg.drawing.printdata(pg.options(2)).firstBar, 17);
}

// A page reached directly (the page list, one page printed or exported) starts
// after the bars the earlier pages hold now, counted or not, and its records
// are laid out again once an earlier page's bars changed since their caches.
TEST(PageDrawing, APageReachedDirectlyFollowsTheBarsTheEarlierPagesHoldNow)
{
    Page pg;
    pg.add(0, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/1/"), true);
    const qint64 growing = pg.add(0, 1, 0, 900, 5000, QStringLiteral("1/1/1/"), true);
    pg.add(1, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/1/1/"), true);
    const qint64 third = pg.add(2, 1, 0, 300, 5000, QStringLiteral("1/1/1/1/1/1/1/1/1/1/"), true);
    using Notes = QList<QPair<qint64, int>>;

    // Nothing was counted before: the earlier pages are counted on the way.
    PageDrawResult r = pg.drawing.printdata(pg.options(2));
    EXPECT_EQ(r.firstBar, 15);
    EXPECT_EQ(r.barCount, 10);
    EXPECT_EQ(pg.renderer.notes, (Notes{{third, 15}}));
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("8,-1,0,"));
    EXPECT_EQ(pg.barCountText(1), QStringLiteral("6,-1,0,"));
    pg.renderer.notes.clear();
    EXPECT_EQ(pg.drawing.printdata(pg.options(2)).replayed, 1); // unchanged: from its cache

    // The first page gains two bars while page 3 is shown (a command over many
    // pages, or a file whose counts are out of date).
    auto setText = [&](qint64 key, const QString& text) {
        pg.cursor.query(Query::MemByKey, {key});
        pg.cursor.edit();
        pg.cursor.setField(u"datap", text);
        pg.cursor.setField(u"draw", QString());
        ASSERT_TRUE(pg.cursor.update());
    };
    setText(growing, QStringLiteral("1/1/1/1/1/"));
    r = pg.drawing.printdata(pg.options(2));
    EXPECT_EQ(r.firstBar, 17);
    EXPECT_EQ(r.replayed, 0);
    EXPECT_EQ(pg.renderer.notes, (Notes{{third, 17}}));

    // Edited on the page shown: storing that page's new count empties the
    // caches of the later pages' note records.
    setText(growing, QStringLiteral("1/1/1/"));
    pg.drawing.printdata(pg.options(0));
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("8,-1,0,"));
    EXPECT_TRUE(pg.record(third).draw.isEmpty());
    pg.renderer.notes.clear();
    EXPECT_EQ(pg.drawing.printdata(pg.options(2)).firstBar, 15);
    EXPECT_EQ(pg.renderer.notes, (Notes{{third, 15}}));
}

// Counting a loaded document's pages keeps each page's bar-number font, border
// and kept field: only the counts follow the records.
TEST(BarCount, KeepingCountsCurrentChangesOnlyTheCounts)
{
    Page pg;
    pg.add(0, 1, 0, 300, 5000, QStringLiteral("1/2/"), true);
    const qint64 later = pg.add(1, 1, 0, 300, 5000, QStringLiteral("3/"), true);
    const qint64 lyric = pg.add(1, 2, 0, 900, 5000, QStringLiteral("a"));
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 0, 99, {QStringLiteral("Serif"), 11, true}, QStringLiteral("Sys")));
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 1, 1, {}, QStringLiteral("Sys")));
    for (const qint64 key : {later, lyric}) {
        pg.cursor.query(Query::MemByKey, {key});
        pg.cursor.edit();
        pg.cursor.setField(u"draw", QStringLiteral("cached"));
        pg.cursor.update();
    }
    int changed = -2;
    ASSERT_TRUE(keepBarCountsCurrent(pg.cursor, 1, [](const QString& t, const QString&) { return int(t.count(u'/')); },
                                     {}, QStringLiteral("Sys"), &changed));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("2,-1,1,"));
    pg.cursor.query(Query::MemBarCountOnPage, {0});
    EXPECT_EQ(pg.cursor.text(u"fn"), QStringLiteral("Serif"));
    EXPECT_EQ(pg.cursor.number(u"fs"), 11);
    EXPECT_EQ(pg.barCountText(1), QStringLiteral("1,-1,0,"));
    // The later page's bar numbers moved; its lyrics did not.
    EXPECT_TRUE(pg.record(later).draw.isEmpty());
    EXPECT_EQ(pg.record(lyric).draw, QStringLiteral("cached"));

    // Counts that agree change nothing.
    ASSERT_TRUE(keepBarCountsCurrent(pg.cursor, 1, [](const QString& t, const QString&) { return int(t.count(u'/')); },
                                     {}, QStringLiteral("Sys"), &changed));
    EXPECT_EQ(changed, -1);
}

TEST(PageDrawing, NoteRecordsInHiddenLayersCountNoBarsWhileDrawn)
{
    Page pg;
    pg.add(0, 1, 0, 300, 5000, QStringLiteral("1/1/1/"), true);
    PageDrawOptions o = pg.options(0);
    o.layerShown = {true, false, true, true};
    EXPECT_EQ(pg.drawing.printdata(o).barCount, 0);
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("0,-1,0,"));
}

TEST(BarCount, UpdatePageBarCreatesThenKeepsItsFields)
{
    Page pg;
    BarNumberFont font; // no face: the system font; size 0: 8
    font.size = 0;
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 0, 7, font, QStringLiteral("Sys Face")));
    pg.cursor.query(Query::MemBarCountOnPage, {0});
    ASSERT_EQ(pg.cursor.recordCount(), 1);
    EXPECT_EQ(pg.cursor.text(u"fn"), QStringLiteral("Sys Face"));
    EXPECT_EQ(pg.cursor.number(u"fs"), 8);
    EXPECT_EQ(pg.cursor.integer(u"t"), 1);
    EXPECT_EQ(pg.cursor.text(u"datap"), QStringLiteral("7,-1,0,"));

    // A stored second field stays; -1 keeps the count; font and border are rewritten.
    pg.cursor.edit();
    pg.cursor.setField(u"datap", QStringLiteral("7,42,0,"));
    pg.cursor.update();
    font.font = QStringLiteral("Serif");
    font.size = 10;
    font.border = true;
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 0, -1, font, QStringLiteral("Sys Face")));
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("7,42,1,"));
    pg.cursor.query(Query::MemBarCountOnPage, {0});
    EXPECT_EQ(pg.cursor.recordCount(), 1);
    EXPECT_EQ(pg.cursor.text(u"fn"), QStringLiteral("Serif"));

    // The page's own record gives the font back.
    BarNumberFont loaded;
    EXPECT_EQ(GetCurBars(pg.cursor, 0, loaded), 0);
    EXPECT_EQ(loaded.font, QStringLiteral("Serif"));
    EXPECT_EQ(loaded.size, 10);
    EXPECT_TRUE(loaded.border);
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 1, 3, font, QString()));
    EXPECT_EQ(GetCurBars(pg.cursor, 2, loaded), 10);
}

TEST(BarCount, CountBarRecreatesTheRecordsOfEveryPage)
{
    Page pg;
    pg.add(0, 1, 0, 300, 5000, QStringLiteral("1/2/"), true);
    ASSERT_TRUE(UpdatePageBar(pg.cursor, 0, 99, {}, QStringLiteral("Sys")));
    pg.cursor.query(Query::MemBarCountOnPage, {0});
    pg.cursor.edit();
    pg.cursor.setField(u"datap", QStringLiteral("99,5,1,"));
    pg.cursor.update();
    ASSERT_TRUE(pg.drawing.countBars(2));
    EXPECT_EQ(pg.barCountText(0), QStringLiteral("2,-1,0,"));
    EXPECT_EQ(pg.barCountText(1), QStringLiteral("0,-1,0,"));
}

TEST(PageDrawing, PlainTextRecordsAreDrawnButNotCached)
{
    Page pg;
    DefaultRecordRenderer renderer;
    PageDrawing drawing(pg.cursor, pg.piczoom, pg.primitives, renderer, pg.settings);
    const qint64 key = pg.add(0, 0, 600, 600, 3000, QStringLiteral("Page %page%"));
    const PageDrawResult r = drawing.printdata(pg.options(0));
    EXPECT_EQ(r.rendered, 1);
    EXPECT_TRUE(pg.record(key).draw.isEmpty());
    const QImage img = pg.piczoom.image();
    bool inked = false;
    for (int y = 40; y < 70 && !inked; ++y)
        for (int x = 30; x < 200 && !inked; ++x)
            inked = qGray(img.pixel(x, y)) < 100;
    EXPECT_TRUE(inked);
}

TEST(PageDrawing, NoteRecordsThroughTheLayoutReplayTheSamePixels)
{
    Page pg;
    DefaultRecordRenderer renderer;
    PageDrawing drawing(pg.cursor, pg.piczoom, pg.primitives, renderer, pg.settings);
    pg.settings.showBarNumbers = true;
    const qint64 key = pg.add(0, 1, 600, 600, 5400, QStringLiteral("3z3z5z68z18z1z6/5z5z65:/\r\n1z1z33z5z1/2:3:/"),
                              true, 0);
    const qint64 turned = pg.add(0, 1, 600, 2400, 5400, QStringLiteral("1231/3455/"), true, 20);
    // Both in the notation face; the second turned by 20 degrees.
    for (qint64 k : {key, turned}) {
        pg.cursor.query(Query::MemByKey, {k});
        pg.cursor.edit();
        pg.cursor.setField(u"fn", QStringLiteral("musicsignvtd"));
        pg.cursor.setField(u"fs", 16);
        pg.cursor.update();
    }
    PageDrawOptions o = pg.options(0);
    o.zoom = 1.5;
    const PageDrawResult first = drawing.printdata(o);
    ASSERT_TRUE(first.status.ok);
    EXPECT_EQ(first.rendered, 2);
    EXPECT_EQ(first.barCount, 4);
    const QImage drawn = pg.piczoom.image().copy();
    const Record r = pg.record(key);
    EXPECT_TRUE(r.draw.contains(QStringLiteral("DT<p>3<p>")));
    EXPECT_TRUE(r.draw.contains(QStringLiteral("DBN<p>"))); // its first bar's number
    EXPECT_NE(r.h, 1000);                                    // the layout's bottom edge, written back
    EXPECT_GT(r.h, r.y);

    const PageDrawResult again = drawing.printdata(o);
    EXPECT_EQ(again.replayed, 2);
    // Also the turned record, whose bottom edge (and so its centre) the layout moved.
    EXPECT_NE(pg.record(turned).h, 2800);
    EXPECT_EQ(pg.piczoom.image(), drawn);
}

// A page size beyond the largest page drawn (2 m a side, and a canvas of at most
// 32,000 pixels a side and 150 million in all at the zoom) is refused with one
// line before any bitmap is made, or drawn cut to that size when asked; ordinary
// pages are drawn as they are at every zoom.
TEST(PageDrawing, PagesBeyondTheLargestAreRefusedOrCut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width, height, zoom;
        bool tooLarge;
    } cases[] = {
        {11907, 16839, 1, false},
        {11907, 16839, 4, false},
        {PageBound::kLargestSide, 16839, 1, false},
        {11907, 2147483648.0, 1, true},
        {11907, 5000000, 1, true},
        {1e300, 16839, 1, true},
        {nan, 16839, 1, true},
        {60000, 60000, 8, true},  // each side fits, the canvas at zoom 8 does not
        {60000, 60000, 1, false},
    };
    for (const Case& c : cases) {
        const std::string name = QStringLiteral("%1 x %2 at %3").arg(c.width).arg(c.height).arg(c.zoom).toStdString();
        Page m;
        m.add(0, 1, 600, 600, 3000, QStringLiteral("A"));
        PageDrawOptions o = m.options(0);
        o.pageWidth = c.width;
        o.pageHeight = c.height;
        o.zoom = c.zoom;
        const QSize before = m.piczoom.pixelSize();
        const PageDrawResult refused = m.drawing.printdata(o);
        EXPECT_EQ(refused.status.ok, !c.tooLarge) << name;
        if (c.tooLarge) {
            EXPECT_TRUE(refused.status.message.contains(QStringLiteral("larger than pages are drawn"))) << name;
            EXPECT_FALSE(refused.status.message.contains(QLatin1Char('\n'))) << name;
            EXPECT_EQ(m.piczoom.pixelSize(), before) << name; // nothing was allocated or drawn
            EXPECT_EQ(refused.rendered, 0) << name;
        } else {
            EXPECT_FALSE(refused.pageCut) << name;
            EXPECT_EQ(m.piczoom.pixelSize().width(), int(std::ceil(c.width * c.zoom / m.piczoom.twipsPerPixelX() - 1e-9)))
                << name;
        }

        const PageBound bound = PageBound::of(c.width, c.height, c.zoom, m.piczoom.twipsPerPixelX(),
                                              m.piczoom.twipsPerPixelY());
        EXPECT_EQ(bound.cut, c.tooLarge) << name;
        const double scale = c.zoom / m.piczoom.twipsPerPixelX();
        EXPECT_LE(bound.width * scale, PageBound::kLargestCanvasSide) << name;
        EXPECT_LE(bound.width * scale * bound.height * scale, PageBound::kLargestCanvasPixels * 1.000001) << name;
        if (bound.width * scale * bound.height * scale > 50e6)
            continue; // not drawn here: a cut canvas that size is hundreds of megabytes

        o.cutOversizedPage = true;
        const PageDrawResult cut = m.drawing.printdata(o);
        ASSERT_TRUE(cut.status.ok) << name << ": " << cut.status.message.toStdString();
        EXPECT_EQ(cut.pageCut, c.tooLarge) << name;
        EXPECT_EQ(cut.pageCutMessage.isEmpty(), !c.tooLarge) << name;
        EXPECT_EQ(cut.rendered + cut.replayed, 1) << name;
        const QSize pixels = m.piczoom.pixelSize();
        const double largestPixels = PageBound::kLargestSide * c.zoom / m.piczoom.twipsPerPixelX() + 1;
        EXPECT_LE(pixels.width(), std::min(largestPixels, PageBound::kLargestCanvasSide + 1)) << name;
        EXPECT_LE(pixels.height(), std::min(largestPixels, PageBound::kLargestCanvasSide + 1)) << name;
        EXPECT_LE(double(pixels.width()) * pixels.height(), PageBound::kLargestCanvasPixels * 1.001) << name;
        // A cut page is still as large as the bound allows on its oversized side, never 1 pixel.
        EXPECT_GT(pixels.width(), 500) << name;
        EXPECT_GT(pixels.height(), 500) << name;
    }
}
