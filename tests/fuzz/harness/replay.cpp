// Display lists replayed onto a small image, as the page loop replays the
// cache of every record it does not lay out again. The list is any text; a
// stored cache can be damaged or come from a document written elsewhere.
//
// Input: an option byte, then the list. Options: bits 0-2 the record's
// rotation (0, 90, 180, 270, 30, -45, 359, 1), bit 3 zoom 4 instead of 1,
// bit 4 the metafile output switch (drawn through the same device here),
// bit 5 bar numbers shown, bit 6 text drawn as curves, bit 7 the drawing
// switch off.
//
// Whatever the list holds, the device is only ever given finite numbers.

#include "fuzz/FuzzSupport.h"

#include "notation/draw/Primitives.h"
#include "view/PainterBackend.h"

#include <QImage>
#include <QPainter>

using namespace kantorel;

namespace {

// The page device, except that picture items name files that are not read.
class NoFilesBackend : public PainterBackend {
public:
    using PainterBackend::PainterBackend;
    bool drawImageFile(const QRectF&, const QString&) override { return false; }
};

} // namespace

KANTOREL_FUZZ_TARGET(replay)
{
    const fuzz::Input in(data, size);
    static constexpr int angles[] = {0, 90, 180, 270, 30, -45, 359, 1};

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    NoFilesBackend backend(&painter);

    Primitives p;
    p.setBackend(&backend);
    p.setMetafileBackend(&backend);
    p.setRecordPlacement(angles[in.options & 7], QPointF(20, 20));
    p.zoomX = p.zoomY = in.flag(3) ? 4 : 1;
    p.metafileOutput = in.flag(4);
    p.showBarNumbers = in.flag(5);
    p.textAsCurves = in.flag(6);
    p.drawingSwitch = in.flag(7) ? 0 : 1;
    p.DrawStrItems(in.text);
    painter.end();

    // The same through a device that writes down what it is given.
    fuzz::DrawingSetup setup{angles[in.options & 7], QPointF(20, 20), in.flag(3) ? 4.0 : 1.0, in.flag(5)};
    fuzz::requireFiniteDrawing(fuzz::replayLog(in.text, setup));
}
