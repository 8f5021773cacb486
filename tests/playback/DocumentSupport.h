#pragma once

// Filling a test document with records through the store's cursor.

#include "store/Record.h"
#include "store/TableCursor.h"

namespace kantorel::test {

struct RecordSpec {
    QString text;
    int page = 0;
    float y = 1000;
    int layer = 1;
    bool note = true;
    QString kind;
};

inline qint64 addRecord(TableCursor& c, const RecordSpec& spec)
{
    Record r;
    r.t = spec.layer;
    r.x = 1000;
    r.w = 9000;
    r.y = spec.y;
    r.h = spec.y + 500;
    r.fn = QStringLiteral("musicsignvtd");
    r.fs = 16;
    r.datap = spec.text;
    r.p = spec.page;
    r.bak = spec.kind;
    r.note = spec.note;
    c.query(Query::MemTop1);
    c.addNew();
    writeRecordFields(c, r);
    c.update();
    return c.database().lastInsertRowId();
}

} // namespace kantorel::test
