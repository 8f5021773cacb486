/*
 * Converts between table rows and Record values, and sorts records into kinds by their codes.
 * readRecord copies every column of the cursor's current row. writeRecordFields writes them back
 * but never writes bh, and it writes the draw cache only when asked. recordKind tests its rules in
 * a fixed order, and the first match wins.
 */
#include "store/Record.h"

#include "store/TableCursor.h"

namespace kantorel {

const char* const kLayerKeys[kLayerCount] = {"TitlePart", "NotePart", "WordPart", "MorePart"};

Record readRecord(const TableCursor& c)
{
    Record r;
    r.bh = c.integer(u"bh");
    r.t = c.integer(u"t");
    r.x = float(c.number(u"x"));
    r.y = float(c.number(u"y"));
    r.w = float(c.number(u"w"));
    r.h = float(c.number(u"h"));
    r.fn = c.text(u"fn");
    r.fs = c.number(u"fs");
    r.fc = c.integer(u"fc");
    r.fb = c.boolean(u"fb");
    r.fi = c.boolean(u"fi");
    r.datap = c.text(u"datap");
    r.p = c.integer(u"p");
    r.bak = c.text(u"bak");
    // The default covers only a missing value, so a stored empty text is also turned into "0,".
    // After this, exp is never empty.
    r.exp = c.text(u"exp", QStringLiteral("0,"));
    if (r.exp.isEmpty())
        r.exp = QStringLiteral("0,");
    r.note = c.boolean(u"note");
    r.angle = c.integer(u"angle");
    r.draw = c.text(u"draw");
    return r;
}

void writeRecordFields(TableCursor& c, const Record& r, bool withDrawCache)
{
    // bh is not written here, so the row keeps its own bh value.
    c.setField(u"t", r.t);
    c.setField(u"x", r.x);
    c.setField(u"y", r.y);
    c.setField(u"w", r.w);
    c.setField(u"h", r.h);
    c.setField(u"fn", r.fn);
    c.setField(u"fs", r.fs);
    c.setField(u"fc", r.fc);
    c.setField(u"fb", r.fb);
    c.setField(u"fi", r.fi);
    c.setField(u"datap", r.datap);
    c.setField(u"p", r.p);
    c.setField(u"bak", r.bak);
    c.setField(u"exp", r.exp);
    c.setField(u"note", r.note);
    c.setField(u"angle", r.angle);
    if (withDrawCache)
        c.setField(u"draw", r.draw);
}

bool isBraceCode(const QString& bak)
{
    // A brace code is "J" followed by a letter from J to O. "JK…" matches; "J" and "JP…" do not.
    if (bak.size() < 2 || bak[0] != QLatin1Char('J'))
        return false;
    const QChar second = bak[1];
    return second >= QLatin1Char('J') && second <= QLatin1Char('O');
}

RecordKind recordKind(const Record& r)
{
    // The order matters. A note record whose bak is "BC" counts as a bar count, and a note record
    // carrying a title code still counts as a note.
    if (r.bak == QLatin1String("BC"))
        return RecordKind::BarCount;
    if (r.note)
        return RecordKind::Note;
    if (r.bak.startsWith(QLatin1String("JJ0,BT,")))
        return RecordKind::Title;
    if (r.bak == QLatin1String("YM"))
        return RecordKind::PageNumber;
    if (r.bak.startsWith(QLatin1String("LINK"), Qt::CaseInsensitive))
        return RecordKind::Link;
    if (r.bak.startsWith(QLatin1String("DLY")))
        return RecordKind::Tuplet;
    // A datap starting with ">" marks a drawn item. When "img1" or "img3" follows the ">", the
    // record is a picture, so ">img1…" is Picture and ">img2…" is DrawnItem.
    if (r.datap.startsWith(QLatin1Char('>'))) {
        const QString code = r.datap.mid(1);
        if (code.startsWith(QLatin1String("img1")) || code.startsWith(QLatin1String("img3")))
            return RecordKind::Picture;
        return RecordKind::DrawnItem;
    }
    return RecordKind::Text;
}

QString recordKindName(RecordKind k)
{
    switch (k) {
    case RecordKind::Note: return QStringLiteral("note");
    case RecordKind::Title: return QStringLiteral("title");
    case RecordKind::BarCount: return QStringLiteral("bar-count");
    case RecordKind::PageNumber: return QStringLiteral("page-number");
    case RecordKind::Picture: return QStringLiteral("picture");
    case RecordKind::Tuplet: return QStringLiteral("tuplet");
    case RecordKind::Link: return QStringLiteral("link");
    case RecordKind::DrawnItem: return QStringLiteral("drawn-item");
    case RecordKind::Text: return QStringLiteral("text");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty name.
    return {};
}

} // namespace kantorel
