#include "view/DefaultRecordRenderer.h"

#include "notation/BarCounting.h"
#include "notation/NoteRenderer.h"
#include "notation/Primitives.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DrawingSurface.h"

namespace kantorel {

void DefaultRecordRenderer::renderNote(RenderContext& context)
{
    notation::NoteRenderOptions options;
    if (context.firstBar != RenderContext::kNoBar)
        options.firstBarNumber = context.firstBar;
    options.barNumbers.font = context.barNumbers.font;
    options.barNumbers.size = context.barNumbers.size;
    options.barNumbers.border = context.barNumbers.border;
    options.showRowNumbers = context.showRowNumbers;
    notation::NoteRenderResult result =
        notation::txttopic(context.primitives, context.record, context.settings, options);
    if (context.record.t == 1)
        m_anchors = std::move(result.anchors);
    // The layout decides the record's height: its bottom edge is written back.
    TableCursor& c = context.cursor;
    if (result.bottom != context.record.h && c.hasCurrent() && c.key() == context.record.bh && c.edit()) {
        c.setField(u"h", result.bottom);
        c.update();
    }
}

void DefaultRecordRenderer::renderText(RenderContext& context)
{
    drawPlainText(context);
}

int DefaultRecordRenderer::barCount(const QString& text, const QString& properties) const
{
    return notation::GetStrBar(text, properties);
}

void drawPlainText(RenderContext& context)
{
    const Record& r = context.record;
    Primitives& prim = context.primitives;
    prim.takeRecording();
    const RecordKind kind = recordKind(r);
    if (kind == RecordKind::Picture || kind == RecordKind::DrawnItem || r.datap.isEmpty())
        return;
    QString text = r.datap;
    text.replace(QLatin1String("%page%"), QString::number(context.page + 1));
    const double lineHeight = context.canvas.textHeight();
    double y = r.y;
    for (const QString& line : text.split(QLatin1String("\r\n"))) {
        prim.text(line, r.x, y, 1, 1, r.fn, r.fs, r.fc);
        y += lineHeight;
    }
}

} // namespace kantorel
