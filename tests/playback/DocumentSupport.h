#pragma once

// Filling a test document with records through the store's cursor.

#include "store/Record.h"
#include "store/TableCursor.h"

namespace kantorel::test {

// A record with the given text on a page, its top edge at y, 500 twips high.
inline qint64 addRecord(TableCursor& c, const QString& text, int page = 0, float y = 1000, int layer = 1,
                        bool note = true, const QString& kind = {})
{
    Record r;
    r.t = layer;
    r.x = 1000;
    r.w = 9000;
    r.y = y;
    r.h = y + 500;
    r.fn = QStringLiteral("musicsignvtd");
    r.fs = 16;
    r.datap = text;
    r.p = page;
    r.bak = kind;
    r.note = note;
    c.query(Query::MemTop1);
    c.addNew();
    writeRecordFields(c, r);
    c.update();
    return c.database().lastInsertRowId();
}

} // namespace kantorel::test
