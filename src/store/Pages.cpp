/*
 * Reads page facts from the record table through a cursor: the page count, one page's records and
 * the header's paper size, each running a named query first.
 */
#include "store/Pages.h"

#include "store/BlankDocument.h"
#include "store/NamedQuery.h"
#include "store/TableCursor.h"

#include <cmath>

namespace kantorel {

int pageCount(TableCursor& c)
{
    if (!c.query(Query::MemOrderByPageDesc) || c.eof())
        return 1;
    // A negative top index is clamped to 0, so the count is never below 1; a highest p of 2 gives
    // 3 pages.
    return std::max(0, c.integer(u"p")) + 1;
}

QList<Record> pageRecords(TableCursor& c, int page)
{
    QList<Record> out;
    if (!c.query(Query::MemByPage, {page}))
        return out;
    for (; !c.eof(); c.moveNext())
        out.append(readRecord(c));
    return out;
}

PaperSize paperSize(TableCursor& c)
{
    PaperSize size{kDefaultPageWidth, kDefaultPageHeight};
    if (c.query(Query::HeaderAll) && !c.eof()) {
        const double w = c.number(u"picw", kDefaultPageWidth);
        const double h = c.number(u"pich", kDefaultPageHeight);
        if (std::isfinite(w) && w > 0)
            size.width = w;
        if (std::isfinite(h) && h > 0)
            size.height = h;
    }
    return size;
}

} // namespace kantorel
