#pragma once

// A document session over a temporary program folder, answered by a scripted UI,
// with the small helpers the session tests share.

#include "FakeUi.h"
#include "TestSupport.h"

#include "store/Database.h"
#include "store/DocumentSession.h"
#include "store/Record.h"

namespace kantorel::test {

struct SessionFixture {
    TempProgramFolder folder;
    FakeUi ui;
    DocumentSession session{folder.folder(), ui, keyAsText};

    // Makes a change in the current document the way an edit does.
    void edit(const QString& text = QStringLiteral("1 2 3"))
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemTop1);
        c.addNew();
        c.setField(u"t", 1);
        c.setField(u"note", true);
        c.setField(u"datap", text);
        c.update();
        session.setModified(true);
    }
    int records(const QString& path)
    {
        Database db;
        db.open(path);
        std::vector<QVariantList> rows;
        db.select("select count(*) from mem", {}, rows);
        return rows.empty() ? -1 : rows[0][0].toInt();
    }
};

} // namespace kantorel::test
