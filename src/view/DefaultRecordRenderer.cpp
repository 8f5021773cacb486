/*
 * Draws page records. Note records go through txttopic with slur and lyric hooks, and every other
 * record goes through TxtToPic2. A note record with t == 1 leaves its lyric anchors in m_anchors,
 * and the text records below read them through anchorsAbove. When those anchors belong to another
 * record, the note record is laid out again on scratch primitives. Both paths write back the edges
 * that drawing decided, but only when they changed and the cursor stands on that record's key.
 */
#include "view/DefaultRecordRenderer.h"

#include "notation/layout/BarCounting.h"
#include "notation/layout/NoteRenderer.h"
#include "notation/draw/Primitives.h"
#include "notation/layout/SpanHooks.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/text/TextRecord.h"
#include "staff/WuXianPuShow.h"
#include "store/ProgramFolder.h"
#include "store/TableCursor.h"
#include "view/DrawingSurface.h"

#include <QCoreApplication>

namespace kantorel {

namespace {

// Whether two note records lay out the same: the anchors of one serve the other.
bool sameLayout(const Record& a, const Record& b)
{
    // The height h is not compared, so a record whose only change is the bottom edge written by
    // writeEdges still matches its stored copy.
    return a.bh == b.bh && a.datap == b.datap && a.x == b.x && a.y == b.y && a.w == b.w && a.fs == b.fs
           && a.fn == b.fn && a.fb == b.fb && a.fi == b.fi && a.exp == b.exp && a.bak == b.bak && a.t == b.t
           && a.p == b.p;
}

// Writes the edges drawing decided into the record's row (the cursor stands on it).
void writeEdges(TableCursor& c, const Record& r, std::optional<double> x, std::optional<double> w,
                std::optional<double> h)
{
    // Compared as float: a new value that rounds to the stored float counts as unchanged. Nothing
    // is written when the cursor has no row, stands on another key, or edit() fails.
    const bool changed = (x && float(*x) != r.x) || (w && float(*w) != r.w) || (h && float(*h) != r.h);
    if (!changed || !c.hasCurrent() || c.key() != r.bh || !c.edit())
        return;
    if (x)
        c.setField(u"x", *x);
    if (w)
        c.setField(u"w", *w);
    if (h)
        c.setField(u"h", *h);
    // One update commits every field set above together.
    c.update();
}

} // namespace

// The measurer starts with an empty font name, not bold and not italic. Both program-folder roots
// are the executable's folder.
DefaultRecordRenderer::DefaultRecordRenderer() : m_measurer(notation::makeFontMeasurer(QString(), false, false))
{
    const ProgramFolder folder(QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath());
    m_wmfFolder = folder.wmfFolder();
    m_picFolder = folder.picFolder();
}

DefaultRecordRenderer::~DefaultRecordRenderer() = default;

void DefaultRecordRenderer::setPictureFolders(const QString& wmfFolder, const QString& picFolder)
{
    m_wmfFolder = wmfFolder;
    m_picFolder = picFolder;
}

// Copies the context into NoteRenderOptions, leaving firstBarNumber at its default when the
// context carries kNoBar. The staff painter lives only for this call.
notation::NoteRenderResult DefaultRecordRenderer::layOutNotes(const Record& record, const RenderContext& context,
                                                              Primitives& primitives, notation::SpanHooks& hooks) const
{
    notation::NoteRenderOptions options;
    if (context.firstBar != RenderContext::kNoBar)
        options.firstBarNumber = context.firstBar;
    options.barNumbers.font = context.barNumbers.font;
    options.barNumbers.size = context.barNumbers.size;
    options.barNumbers.border = context.barNumbers.border;
    options.showRowNumbers = context.showRowNumbers;
    options.hooks = &hooks;
    staff::WuXianPuPainter staffPainter;
    options.staffPainter = &staffPainter;
    return notation::txttopic(primitives, record, context.settings, options);
}

void DefaultRecordRenderer::renderNote(RenderContext& context)
{
    // Slurs, and the lyric records below whose words may widen the notes; their
    // caches are emptied, since their words follow the notes.
    notation::DrawingSpanHooks hooks(context.settings, *m_measurer);
    TableCursor& c = context.cursor;
    hooks.setLyricSource(context.pageRecords, context.recordIndex,
                         [&c](qint64 key) { c.execute(Statement::ClearRecordCache, {key}); });
    notation::NoteRenderResult result = layOutNotes(context.record, context, context.primitives, hooks);
    // Only t == 1 records feed the anchors. The record is copied so that sameLayout can later tell
    // whether m_anchors still belongs to the note record above a text.
    if (context.record.t == 1) {
        m_anchors = std::move(result.anchors);
        m_anchorSource = context.record;
    }
    // The layout decides the record's height: its bottom edge is written back.
    writeEdges(c, context.record, std::nullopt, std::nullopt, result.bottom);
}

const notation::LyricAnchors& DefaultRecordRenderer::anchorsAbove(const RenderContext& context)
{
    // Without the page's record list, the anchors of the last note record drawn are used,
    // whichever record that was.
    if (!context.pageRecords || context.recordIndex < 0)
        return m_anchors;
    qsizetype above = -1;
    // Searches back from just above the text record for the nearest note record with t == 1. For
    // records [notes, lyric, text] at index 2, it finds index 0.
    for (qsizetype i = std::min(context.recordIndex, context.pageRecords->size()) - 1; i >= 0 && above < 0; --i) {
        const Record& r = context.pageRecords->at(i);
        if (r.note && r.t == 1)
            above = i;
    }
    // A static empty set, so the returned reference stays valid when no note record stands above.
    static const notation::LyricAnchors none;
    if (above < 0)
        return none;
    const Record& notes = context.pageRecords->at(above);
    if (m_anchorSource && sameLayout(*m_anchorSource, notes))
        return m_anchors;
    // Laid out and painted nowhere: only the positions of its notes are kept.
    Primitives scratch;
    scratch.twipsPerPixelX = context.primitives.twipsPerPixelX;
    scratch.twipsPerPixelY = context.primitives.twipsPerPixelY;
    scratch.thickSlurs = context.primitives.thickSlurs;
    scratch.metafileOutput = context.primitives.metafileOutput;
    notation::DrawingSpanHooks hooks(context.settings, *m_measurer);
    // No cache callback here: this hidden layout leaves the lyric records' caches alone.
    hooks.setLyricSource(context.pageRecords, above, nullptr);
    m_anchors = std::move(layOutNotes(notes, context, scratch, hooks).anchors);
    m_anchorSource = notes;
    return m_anchors;
}

void DefaultRecordRenderer::renderText(RenderContext& context)
{
    const Record& r = context.record;
    const notation::LyricAnchors& anchors = anchorsAbove(context);
    const notation::TextRecordInput input{r, context.settings, anchors, m_wmfFolder, m_picFolder, m_measurer.get()};
    const notation::TextRecordResult result = notation::TxtToPic2(context.primitives, input);
    context.unplacedSyllables = result.unplacedSyllables;
    // A page number, or a picture still missing, is drawn anew every time.
    if (!result.cacheable && context.primitives.isRecording())
        context.primitives.takeRecording();
    // Each of x, w and h that the result leaves empty keeps its stored field.
    writeEdges(context.cursor, r, result.x, result.w, result.h);
}

int DefaultRecordRenderer::barCount(const QString& text, const QString& properties) const
{
    return notation::GetStrBar(text, properties);
}

} // namespace kantorel
