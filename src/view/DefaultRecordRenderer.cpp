#include "view/DefaultRecordRenderer.h"

#include "notation/Primitives.h"
#include "store/Record.h"
#include "view/DrawingSurface.h"

namespace kantorel {

void DefaultRecordRenderer::renderNote(RenderContext& context)
{
    // Note records are laid out by the note layout; without it nothing is
    // drawn and nothing is cached.
    context.primitives.takeRecording();
}

void DefaultRecordRenderer::renderText(RenderContext& context)
{
    drawPlainText(context);
}

int DefaultRecordRenderer::barCount(const QString&, const QString&) const
{
    return 0;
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
