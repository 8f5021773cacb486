/*
 * Turns an Insert menu item into a record. insertSpec gives the item's text, face, size and box.
 * insertItem checks that the box fits the page before taking the snapshot. addSomething then fills
 * an empty face, size or box from the place context and from text measurement, clamps the box onto
 * the page, appends the record and empties the caches that depend on it. AddResult's noRoom flag
 * separates a page too small from a failed write, and insertItem shows a different message box for
 * each.
 */
#include "commands/InsertCommands.h"

#include "store/Record.h"
#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QRectF>

namespace kantorel::commands {

namespace {

// Drawn objects have a fixed box and an empty face, so addSomething gives them the system font.
InsertSpec drawn(const char* name, double width, double height, double size = 10)
{
    return InsertSpec{QString::fromLatin1(name), QString(), size, width, height};
}

// The dynamics are single glyphs of KRSS2 ("a" ppp … "h" fff), sized to the glyph.
InsertSpec dynamic(char glyph)
{
    // A width and height of 0 make addSomething measure the glyph in KRSS2 at size 14.
    return InsertSpec{QString(QLatin1Char(glyph)), QStringLiteral("KRSS2"), 14, 0, 0};
}

} // namespace

InsertSpec insertSpec(InsertItem item)
{
    switch (item) {
    case InsertItem::DynamicPPP: return dynamic('a');
    case InsertItem::DynamicPP: return dynamic('b');
    case InsertItem::DynamicP: return dynamic('c');
    case InsertItem::DynamicMP: return dynamic('d');
    case InsertItem::DynamicMF: return dynamic('e');
    case InsertItem::DynamicF: return dynamic('f');
    case InsertItem::DynamicFF: return dynamic('g');
    case InsertItem::DynamicFFF: return dynamic('h');
    case InsertItem::Crescendo: return drawn(">jianqiang", 1500, 105);
    case InsertItem::Crescendo2: return drawn(">jianqiang2", 1500, 255);
    case InsertItem::Diminuendo: return drawn(">jianruo", 1500, 105);
    case InsertItem::Diminuendo2: return drawn(">jianruo2", 1500, 255);
    case InsertItem::QuaverLine: return drawn(">zhixian1", 1500, 300);
    case InsertItem::SixteenthLines: return drawn(">zhixian2", 1500, 300);
    case InsertItem::ThirtySecondLines: return drawn(">zhixian3", 1500, 300);
    case InsertItem::ArcSlur: return drawn(">lianyinxian1", 1500, 105);
    case InsertItem::ArcSlurLeft: return drawn(">lianyinxian2", 1500, 105);
    case InsertItem::ArcSlurRight: return drawn(">lianyinxian3", 1500, 105);
    case InsertItem::FlatSlur: return drawn(">pdlyx1", 1500, 105);
    case InsertItem::FlatSlurLeft: return drawn(">pdlyx2", 1500, 105);
    case InsertItem::FlatSlurRight: return drawn(">pdlyx3", 1500, 105);
    // The extended slur takes the editor's font size for its number.
    case InsertItem::ExtendedSlur: return drawn(">lianyinxian1", 1500, 105, 0);
    case InsertItem::Ending: return drawn(">yueduanxian1", 1500, 105);
    case InsertItem::EndingLeft: return drawn(">yueduanxian2", 1500, 105);
    case InsertItem::EndingRight: return drawn(">yueduanxian3", 1500, 105);
    case InsertItem::EndingFermata: return drawn(">yueduanxian4", 1500, 105);
    case InsertItem::ScoreBrace: return drawn(">zpkh", 300, 1500, 16);
    case InsertItem::Brace: return drawn(">dkh", 300, 1500);
    case InsertItem::VerticalBar: return drawn(">shux", 300, 1500);
    case InsertItem::WavyLine: return drawn(">BLX1", 1500, 200);
    case InsertItem::WavyLineVertical: return drawn(">BLX2", 200, 1500);
    }
    // Reached only for a value outside the enum: empty text and face, size 10 and no box.
    return {};
}

QString extendedSlurKind(const QString& number)
{
    // Spaces around the number are dropped: " 3 " gives "DLY3".
    return QStringLiteral("DLY") + number.trimmed();
}

std::optional<QRectF> placeOnPage(QPointF at, double width, double height, double pageWidth, double pageHeight)
{
    // A page width or height of 0 or less leaves that axis unclamped.
    QRectF box(at, QSizeF(width, height));
    if (pageWidth > 0) {
        if (width > pageWidth)
            return std::nullopt;
        // The box is pushed back onto the page: with pageWidth 12000 and width 1500, a left of
        // 11000 becomes 10500 and a left of -200 becomes 0.
        box.moveLeft(std::clamp(box.left(), 0.0, pageWidth - width));
    }
    if (pageHeight > 0) {
        if (height > pageHeight)
            return std::nullopt;
        box.moveTop(std::clamp(box.top(), 0.0, pageHeight - height));
    }
    return box;
}

AddResult addSomething(TableCursor& c, const InsertSpec& spec, const PlaceContext& place)
{
    AddResult result;
    const QString face = spec.face.isEmpty() ? place.systemFont : spec.face;
    const double size = spec.size > 0 ? spec.size : place.editorFontSize;
    double width = spec.width;
    double height = spec.height;
    // Measuring uses the resolved face and size, so an item with an empty face is measured in the
    // system font.
    if (width <= 0 || height <= 0) {
        const TextFace f{face, size, false, false};
        if (width <= 0)
            width = textWidthTwips(f, spec.text);
        if (height <= 0)
            height = lineHeightTwips(f);
    }
    const std::optional<QRectF> box = placeOnPage(place.at, width, height, place.pageWidth, place.pageHeight);
    if (!box) {
        result.noRoom = true;
        return result;
    }
    Record r;
    r.t = 3;
    r.x = float(box->left());
    r.y = float(box->top());
    // w and h hold the right and bottom edges, not the width and height.
    r.w = float(box->right());
    r.h = float(box->bottom());
    r.fn = face;
    r.fs = size;
    r.fc = place.colour;
    r.bak = place.kind;
    r.datap = spec.text;
    r.p = place.page;
    r.note = false;
    Status st = c.query(Query::MemTop1);
    if (st)
        st = c.addNew();
    if (st) {
        writeRecordFields(c, r, true);
        st = c.update();
    }
    // A failure in the query, the add or the update cancels the pending edit and returns that
    // status with key -1.
    if (!st) {
        c.cancelUpdate();
        result.status = st;
        return result;
    }
    // The new record is the cursor's last one; its key, layer and top are passed on to empty the
    // caches that depend on it.
    c.moveLast();
    result.key = c.key();
    result.status = EditNeedChg(c, r.t, r.y, result.key);
    return result;
}

AddResult insertItem(TableCursor& c, InsertItem item, const PlaceContext& place, const Snapshot& snapshot,
                     const Notifier& notify)
{
    InsertSpec spec = insertSpec(item);
    // Refuse before the snapshot, so a refused insert leaves no undo step behind.
    const double width = spec.width > 0 ? spec.width : 0;
    const double height = spec.height > 0 ? spec.height : 0;
    if (!placeOnPage(place.at, width, height, place.pageWidth, place.pageHeight)) {
        notify.box(QStringLiteral("Err_NoPageRoom"));
        AddResult r;
        r.noRoom = true;
        return r;
    }
    // A failed snapshot returns a default result with key -1 and shows no message.
    if (snapshot && !snapshot())
        return {};
    AddResult r = addSomething(c, spec, place);
    if (r.noRoom)
        notify.box(QStringLiteral("Err_NoPageRoom"));
    else if (!r.status)
        notify.box(QStringLiteral("Err_RecordCreatFail"));
    return r;
}

} // namespace kantorel::commands
