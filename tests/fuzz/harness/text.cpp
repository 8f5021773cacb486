// Text records and lyrics: a note record of the note layer leaves its lyric
// anchors, then a text record is drawn below it, as lyrics put under the
// notes or as plain lines, objects (pictures, line objects) included; the
// lyric word widths that the note layout asks for are measured too.
//
// Input: an option byte, then parts separated by U+001F: the note record's
// notation code, the text record's text, its property string, its font size.
// Options: bits 0-1 the text record's layer, bit 2 automatic lyric alignment,
// bit 3 bold, bit 4 italic, bit 5 a rotated record, bit 6 a box narrower than
// its text, bit 7 the box's right edge left of its left edge.

#include "fuzz/FuzzSupport.h"

#include "notation/text/Lyrics.h"
#include "notation/layout/NoteRenderer.h"
#include "notation/draw/Primitives.h"
#include "notation/text/TextRecord.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "view/LoggingBackend.h"

#include <cmath>

using namespace kantorel;

KANTOREL_FUZZ_TARGET(text)
{
    const fuzz::Input in(data, size);

    Record note;
    note.bh = 1;
    note.note = true;
    note.t = 1;
    note.x = 100;
    note.y = 1000;
    note.w = 9000;
    note.h = 2000;
    note.fn = QStringLiteral("musicsignvtd");
    note.fs = 16;
    note.datap = in.part(0);

    Record text;
    text.bh = 2;
    text.t = in.options & 3;
    text.x = 200;
    text.y = 2200;
    text.w = in.flag(7) ? 100 : in.flag(6) ? 400 : 9000;
    text.h = 3000;
    text.fn = QStringLiteral("Serif");
    bool sizeOk = false;
    const double fs = in.part(3).toDouble(&sizeOk);
    // A store holds no NaN (SQLite reads it back as Null), but any other double.
    text.fs = sizeOk && !std::isnan(fs) ? fs : 12;
    text.fb = in.flag(3);
    text.fi = in.flag(4);
    text.angle = in.flag(5) ? -45 : 0;
    text.datap = in.part(1);
    text.exp = in.part(2);

    DocumentSettings settings;
    settings.lyricsAutoAlign = in.flag(2);

    notation::NoteRenderOptions noteOptions;
    noteOptions.measurer = &fuzz::fixedMeasurer();
    Primitives p;
    p.startRecording();
    const notation::NoteRenderResult noteResult = notation::txttopic(p, note, settings, noteOptions);
    const QString noteList = p.takeRecording();
    fuzz::requireFiniteItems(noteList);

    // Pictures are looked up in folders of the workspace, which stay empty.
    const QString wmf = fuzz::Workspace::get().path(QStringLiteral("wmf"));
    const QString pic = fuzz::Workspace::get().path(QStringLiteral("pic"));
    const fuzz::DrawingSetup setup{text.angle, QPointF(300, 180)};
    test::LoggingBackend device;
    fuzz::prepare(p, setup);
    p.setBackend(&device);
    p.startRecording();
    const notation::TextRecordResult r =
        notation::TxtToPic2(p, {text, settings, noteResult.anchors, wmf, pic, &fuzz::fixedMeasurer()});
    const QString list = p.takeRecording();
    for (const std::optional<double>& edge : {r.x, r.w, r.h})
        fuzz::require(!edge || !fuzz::isBad(*edge), "a text record's edge is not a number");
    fuzz::requireFiniteItems(list);
    fuzz::requireFiniteDrawing(device.log);
    fuzz::requireReplayDrawsTheSame(list, device.log, setup);

    for (double w : notation::lyricWordWidths({&text}, fuzz::fixedMeasurer()))
        fuzz::require(!fuzz::isBad(w) && w >= 0, "a lyric word's width is not a width");
}
