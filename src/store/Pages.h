#pragma once

namespace kantorel {

class TableCursor;

// A document has no page table: the number of pages is one more than the
// highest page index any record carries (one page when there is no record).
int pageCount(TableCursor& c);

} // namespace kantorel
