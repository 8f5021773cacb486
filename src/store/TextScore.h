#pragma once

#include "store/Database.h"

namespace kantorel {

class TableCursor;

// The text score: a document as one flat run of items KEY(value)= — first the
// nine header items, then sixteen items per record in ascending y, "DATAP"
// closing each record. Record keys and drawing caches are not written.
QString DBToTXT(TableCursor& c);

struct TextScoreResult {
    Status status;
    int recordsAdded = 0;
    bool headerWritten = false;
};

// Reads a text score into the bound document. With the template switch on,
// only records whose page is above 0 are added, onto `currentPage`, and the
// header is left alone. Values carry over from one record to the next when a
// key is missing.
TextScoreResult TXTToDB(TableCursor& c, const QString& text, bool templateMode = false, int currentPage = 0);

} // namespace kantorel
