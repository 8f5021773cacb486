#pragma once

#include <QString>

namespace kantorel {

class TableCursor;

// A plain-text description of the bound document: header, settings, pages and
// the number of records per page and layer.
QString describeDocument(TableCursor& c);

} // namespace kantorel
