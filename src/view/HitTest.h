#pragma once

#include "store/Database.h"
#include "store/Record.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace kantorel {

class TableCursor;

// True when the point (page twips) lies in the record's box turned by its
// angle about its centre, the way the record is drawn.
bool recordContains(const Record& r, QPointF point);

// The first record, in the order given, that contains the point; -1 for none.
// Bar-count records are never hit.
int hitRecord(const QList<Record>& records, QPointF point);

// `readcurrecord`'s search: the record of the page under the point (page
// twips). With shift 2 (the control key) every record of the page is searched,
// otherwise only those of the given layer.
std::optional<Record> readcurrecord(TableCursor& c, int page, int layer, QPointF point, int shift,
                                    Status* status = nullptr);

} // namespace kantorel
