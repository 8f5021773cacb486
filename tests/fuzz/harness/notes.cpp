// Note records laid out and painted, numbered and staff lines together, with
// slurs and the lyric words of a record below widening the notes.
//
// Input: an option byte, then parts separated by U+001F: the notation code,
// the property string (default: lines alternate staff and numbered), the
// lyric text below, the settings' `sign` and `ver` texts.
// Options: bits 0-2 the font size, bit 3 the equal-bar switch of the default
// property string, bit 4 bar numbers, bit 5 row numbers, bit 6 the lyric
// record's automatic widths, bit 7 a rotated record.

#include "fuzz/FuzzSupport.h"

#include "notation/layout/NoteRenderer.h"
#include "notation/draw/Primitives.h"
#include "notation/layout/SpanHooks.h"
#include "staff/WuXianPuShow.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "view/LoggingBackend.h"

using namespace kantorel;

KANTOREL_FUZZ_TARGET(notes)
{
    const fuzz::Input in(data, size);
    static constexpr double sizes[] = {16, 12, 20, 60, 1, 0, 61, 33.5};

    Record note;
    note.bh = 1;
    note.note = true;
    note.t = 1;
    note.x = 100;
    note.y = 1000;
    note.w = 10000;
    note.h = 2000;
    note.fn = QStringLiteral("musicsignvtd");
    note.fs = sizes[in.options & 7];
    note.datap = in.part(0);
    note.exp = in.parts.size() > 1 ? in.part(1)
                                   : QStringLiteral("%1,1,,,,,,,WuXianPu|JianPu|WuXianPu|JianPu|,")
                                         .arg(in.flag(3) ? 1 : 0);
    note.angle = in.flag(7) ? 30 : 0;

    Record lyric;
    lyric.bh = 2;
    lyric.t = 2;
    lyric.x = 100;
    lyric.y = 2500;
    lyric.w = 10000;
    lyric.h = 3000;
    lyric.fn = QStringLiteral("Serif");
    lyric.fs = 12;
    lyric.datap = in.part(2);

    DocumentSettings settings;
    if (in.parts.size() > 3)
        settings.readSign(in.part(3));
    if (in.parts.size() > 4)
        settings.readVer(in.part(4));
    settings.wordAutoWidth = in.flag(6);

    QList<Record> page{note, lyric};
    notation::DrawingSpanHooks hooks(settings, fuzz::fixedMeasurer());
    hooks.setLyricSource(&page, 0, nullptr);
    staff::WuXianPuPainter staffPainter;
    notation::NoteRenderOptions options;
    options.measurer = &fuzz::fixedMeasurer();
    options.hooks = &hooks;
    options.staffPainter = &staffPainter;
    if (in.flag(4))
        options.firstBarNumber = 1;
    options.showRowNumbers = in.flag(5);

    const fuzz::DrawingSetup setup{note.angle, QPointF(300, 100), 1, in.flag(4)};
    test::LoggingBackend device;
    Primitives p;
    fuzz::prepare(p, setup);
    p.setBackend(&device);
    p.startRecording();
    const notation::NoteRenderResult r = notation::txttopic(p, note, settings, options);
    const QString list = p.takeRecording();

    fuzz::require(!fuzz::isBad(r.bottom), "the record's bottom is not a number");
    const notation::NoteLayout& l = r.layout;
    for (size_t j = 0; j < l.columnX.size(); ++j) {
        fuzz::require(!fuzz::isBad(l.columnX[j]), "a column's x is not a number");
        if (j + 1 < l.columnX.size())
            fuzz::require(l.columnX[j] <= l.columnX[j + 1], "columns run backwards");
    }
    fuzz::requireFiniteItems(list);
    fuzz::requireFiniteDrawing(device.log);
    fuzz::requireReplayDrawsTheSame(list, device.log, setup);
}
