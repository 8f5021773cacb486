#pragma once

#include "store/Database.h"

#include <functional>

namespace kantorel {

class TableCursor;

// The text score: a document as one flat run of items KEY(value)= — first the
// nine header items, then sixteen items per record in ascending y, "DATAP"
// closing each record. Record keys and drawing caches are not written. A ")="
// inside a value is written ")==", so that reading does not end the value there.
QString DBToTXT(TableCursor& c);

// The sixteen items of the record the cursor stands on, "X" to "DATAP". With
// skipEmpty, columns that are Null or empty are left out, except "DATAP", which
// always closes the record (the record clipboard's form).
QString recordItems(const TableCursor& c, bool skipEmpty = false);

// Appends one item KEY(value)=, a ")=" inside the value written ")==".
void appendItem(QString& out, const QString& key, const QString& value);

// Walks a run of items KEY(value)=: every character that is not "(" joins the
// pending key; at "(" the value runs to the next ")=" (or the end of the text),
// each ")==" on the way standing for a ")=" of the value itself, and `item`
// gets the key and the value; it returns false to stop the walk.
// Linear in the length of the text.
void forEachItem(const QString& text, const std::function<bool(const QString& key, const QString& value)>& item);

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
