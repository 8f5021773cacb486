#pragma once

// A document with records placed by box, for the selection and editing commands.

#include "TestSupport.h"

#include "store/Record.h"
#include "store/TableCursor.h"

#include <gtest/gtest.h>

namespace kantorel::test {

class RecordDocument : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("sel.krm")))); }

    // A record with the box (x, y)-(w, h) on a page; w and h are the right and bottom edges.
    qint64 add(float x, float y, float w, float h, int layer = 3, int page = 0, const QString& kind = {},
               const QString& text = QStringLiteral("abc"), const QString& draw = {})
    {
        Record r;
        r.t = layer;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.p = page;
        r.bak = kind;
        r.datap = text;
        r.note = layer == 1;
        r.fn = QStringLiteral("Face");
        r.fs = 12;
        r.exp = QStringLiteral("0,");
        r.draw = draw;
        cursor.query(Query::MemTop1);
        cursor.addNew();
        writeRecordFields(cursor, r);
        EXPECT_TRUE(cursor.update());
        return cursor.database().lastInsertRowId();
    }

    Record record(qint64 key)
    {
        cursor.query(Query::MemByKey, {key});
        if (cursor.eof())
            return {};
        return readRecord(cursor);
    }
    bool exists(qint64 key)
    {
        cursor.query(Query::MemByKey, {key});
        return !cursor.eof();
    }
    int recordCount()
    {
        cursor.query(Query::MemAll);
        return cursor.recordCount();
    }
    // The snapshot callback of the commands, counting its calls.
    std::function<bool()> snapshot()
    {
        return [this] {
            ++snapshots;
            return snapshotSucceeds;
        };
    }

    TempProgramFolder folder;
    TableCursor cursor;
    int snapshots = 0;
    bool snapshotSucceeds = true;
};

} // namespace kantorel::test
