#pragma once

#include "store/Record.h"

#include <QList>

namespace kantorel {

class TableCursor;

// A document has no page table: the number of pages is one more than the
// highest page index any record carries (one page when there is no record).
int pageCount(TableCursor& c);

// The records of a page in drawing order (ascending top edge).
QList<Record> pageRecords(TableCursor& c, int page);

// The paper of the header in twips; a side that is missing, not a number,
// infinite or not above 0 is the blank document's (A4).
struct PaperSize {
    double width;
    double height;
};
PaperSize paperSize(TableCursor& c);

} // namespace kantorel
