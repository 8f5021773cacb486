/*
 * Converts a record's stored box, in twips, to the properties panel's pixel values and box texts
 * and back, and writes panel or font-control changes to the record through a TableCursor.
 * readrecord fills PropertyPanelValues, panelBoxes turns its numbers into texts, readPanelBoxes
 * parses the edited texts back, and chgRecPro stores the result. RecItemChg applies "name=value"
 * items to a record. Both writers look the record up by key themselves and update its row once.
 */
#include "commands/RecordProperties.h"

#include "commands/RecordEdits.h"
#include "commands/Selection.h"
#include "store/PropertyString.h"
#include "store/TableCursor.h"

#include <QStringList>

#include <cmath>

namespace kantorel::commands {

PropertyPanelValues readrecord(const Record& r, int twipsPerPixel)
{
    // Zero or negative twips per pixel falls back to 15, so the divisions below never divide by
    // zero.
    const double tpp = twipsPerPixel > 0 ? twipsPerPixel : 15;
    PropertyPanelValues v;
    v.x = r.x / tpp;
    v.y = r.y / tpp;
    // w and h hold the right and bottom edges, so the size is the edge minus the origin: x 1500
    // and w 4500 at 15 twips per pixel show as x 100 and width 200.
    v.w = (r.w - r.x) / tpp;
    v.h = (r.h - r.y) / tpp;
    v.angle = r.angle;
    v.fontFace = r.fn;
    v.fontSize = r.fs;
    if (recordKind(r) == RecordKind::Note) {
        const PropertyString props(r.exp);
        v.barsEqual = props.equalBars();
        v.countBars = props.countsBars();
    }
    if (recordKind(r) == RecordKind::Picture)
        v.alignWithNote = r.bak != QLatin1String("DQN");
    return v;
}

namespace {

QString number(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', 7) : QString();
}

// A box's number; `ok` false when the text is no finite number.
std::optional<double> parse(const QString& text, bool& ok)
{
    const QString t = text.trimmed();
    // A blank box means no value, not an error, so `ok` is left as it is.
    if (t.isEmpty())
        return std::nullopt;
    bool read = false;
    const double v = t.toDouble(&read);
    if (!read || !std::isfinite(v)) {
        ok = false;
        return std::nullopt;
    }
    return v;
}

} // namespace

PanelBoxes panelBoxes(const PropertyPanelValues& values)
{
    return PanelBoxes{number(values.x), number(values.y), number(values.w), number(values.h),
                      values.angle ? QString::number(*values.angle) : QString()};
}

bool readPanelBoxes(const PanelBoxes& boxes, PropertyPanelValues& values)
{
    // All five boxes share one `ok` and are parsed before any check, so one bad box rejects the
    // whole set; `values` is assigned only after the checks pass.
    bool ok = true;
    const auto x = parse(boxes.x, ok);
    const auto y = parse(boxes.y, ok);
    const auto w = parse(boxes.w, ok);
    const auto h = parse(boxes.h, ok);
    const auto angle = parse(boxes.angle, ok);
    if (!ok || (w && *w < 0) || (h && *h < 0) || (angle && *angle != std::trunc(*angle)))
        return false;
    values.x = x;
    values.y = y;
    values.w = w;
    values.h = h;
    // The whole-number angle is folded into 0-359, so "-90" is stored as 270.
    values.angle = angle ? std::optional<int>(normaliseAngle(*angle)) : std::nullopt;
    return true;
}

std::optional<double> lockedSide(double typed, double typedSide, double otherSide)
{
    // Typed 300 with a reference box 200 by 100 gives 150; typed 5 with a box 2 by 1 gives 2.5,
    // which rounds to 2.
    if (typedSide == 0 || otherSide == 0)
        return std::nullopt;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(typed * otherSide / typedSide);
}

Status chgRecPro(TableCursor& c, qint64 key, const PropertyPanelValues& values, int twipsPerPixel)
{
    const double tpp = twipsPerPixel > 0 ? twipsPerPixel : 15;
    // The record is looked up only after this call, so the cursor stands on it whatever the call
    // did with `c`.
    Status st = emptyCachesAround(c, key);
    if (!st)
        return st;
    if (!c.query(Query::MemByKey, {key}) || !c.hasCurrent())
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    const Record r = readRecord(c);
    const double x = values.x ? *values.x * tpp : r.x;
    const double y = values.y ? *values.y * tpp : r.y;
    // W and H are added to the new left and top: x 100 and w 200 at 15 give left 1500 and right
    // 4500, while an empty W keeps the old width, moved along with the left edge.
    const double w = x + (values.w ? *values.w * tpp : r.w - r.x);
    const double h = y + (values.h ? *values.h * tpp : r.h - r.y);
    if (!(st = c.edit()))
        return st;
    c.setField(u"x", x);
    c.setField(u"y", y);
    c.setField(u"w", w);
    c.setField(u"h", h);
    if (values.angle)
        c.setField(u"angle", *values.angle);
    if (values.alignWithNote && recordKind(r) == RecordKind::Picture)
        c.setField(u"bak", *values.alignWithNote ? QStringLiteral("DQY") : QStringLiteral("DQN"));
    // The property string is parsed and rewritten only when a bar box carries a value.
    if (values.barsEqual || values.countBars) {
        PropertyString props(r.exp);
        if (values.barsEqual)
            props.setField(PropertyString::EqualBars, *values.barsEqual ? QStringLiteral("1") : QStringLiteral("0"));
        if (values.countBars)
            props.setField(PropertyString::CountBars, *values.countBars ? QStringLiteral("1") : QStringLiteral("0"));
        c.setField(u"exp", props.write());
    }
    if (!(st = c.update()))
        return st;
    // The record may now stand over other records, or under other lyrics.
    return emptyCachesAround(c, key);
}

Status RecItemChg(TableCursor& c, qint64 key, const QString& items, bool editorNoteMode)
{
    if (!c.query(Query::MemByKey, {key}) || !c.hasCurrent())
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    const Record r = readRecord(c);
    Status st = EditNeedChg(c, r.t, r.y, key);
    if (!st)
        return st;
    // EditNeedChg works on the same cursor, so the current row is checked again before the edit
    // starts.
    if (!c.hasCurrent())
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    if (!(st = c.edit()))
        return st;
    // Empty items from "||" or a trailing "|" are skipped; an item with no name before "=" cancels
    // the edit, so nothing from the string is written.
    for (const QString& item : items.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            c.cancelUpdate();
            return Status::failure(QStringLiteral("not a field item: %1").arg(item));
        }
        const QString name = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1);
        if (name.compare(QLatin1String("fn"), Qt::CaseInsensitive) == 0 && r.note != editorNoteMode)
            continue;
        const QVariant stored = value.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0
                                    ? QVariant(!c.boolean(name))
                                    : QVariant(value);
        // A failing field likewise cancels the pending edit, which drops the earlier items of the
        // string too.
        if (!(st = c.setField(name, stored))) {
            c.cancelUpdate();
            return st;
        }
    }
    return c.update();
}

} // namespace kantorel::commands
