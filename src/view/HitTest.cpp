/*
 * Finds the stored record under a point on the page. recordContains tests one record's turned box,
 * hitRecord scans a list in order, and readcurrecord runs a page query on a cursor, reads every
 * row and hands the rows to hitRecord.
 */
#include "view/HitTest.h"

#include "store/TableCursor.h"

#include <QTransform>

namespace kantorel {

bool recordContains(const Record& r, QPointF point)
{
    QPointF p = point;
    // Unturned records skip the transform. Here w and h act as the right and bottom edges, not
    // sizes, as the midpoint and the final comparison show.
    if (r.angle != 0) {
        // Turn the point back by the record's angle about the box centre.
        const QPointF c((r.x + r.w) / 2.0, (r.y + r.h) / 2.0);
        QTransform back = QTransform::fromTranslate(-c.x(), -c.y());
        QTransform turn;
        turn.rotate(-r.angle);
        back *= turn;
        back *= QTransform::fromTranslate(c.x(), c.y());
        p = back.map(point);
    }
    constexpr double eps = 1e-6; // a point on the edge of a turned box stays inside
    return p.x() >= r.x - eps && p.x() <= r.w + eps && p.y() >= r.y - eps && p.y() <= r.h + eps;
}

int hitRecord(const QList<Record>& records, QPointF point)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].bak == QLatin1String("BC"))
            continue;
        if (recordContains(records[i], point))
            return i;
    }
    return -1;
}

std::optional<Record> readcurrecord(TableCursor& c, int page, int layer, QPointF point, int shift, Status* status)
{
    const Status st = shift == 2 ? c.query(Query::MemByPage, {page}) : c.query(Query::MemByLayerAndPage, {layer, page});
    if (status)
        *status = st;
    // A failed query gives nullopt with its status reported; a page with no record under the point
    // also gives nullopt, with a successful status.
    if (!st)
        return std::nullopt;
    QList<Record> records;
    for (c.moveFirst(); !c.eof(); c.moveNext())
        records.append(readRecord(c));
    const int i = hitRecord(records, point);
    if (i < 0)
        return std::nullopt;
    return records[i];
}

} // namespace kantorel
