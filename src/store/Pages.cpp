#include "store/Pages.h"

#include "store/TableCursor.h"

namespace kantorel {

int pageCount(TableCursor& c)
{
    if (!c.query(Query::MemOrderByPageDesc) || c.eof())
        return 1;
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

} // namespace kantorel
