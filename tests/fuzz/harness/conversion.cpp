// Conversion of older documents: a blank document is filled with the header,
// records, tracks and template rows of the input, as an older program or a
// damaged file may have left them (any value in any column, Null for an empty
// field), and converted in place. A converted document keeps every record.
//
// Input: an option byte (unused), then rows separated by U+001E, fields by
// U+001F. The first row is the header: ver, sign, name, picw, pich, diao,
// jiepai, speed. A row starting with "tract" adds a track (t, n, q, v), one
// starting with "template" a template row (page, templatename, templatedata);
// every other row is a record: t, x, y, w, h, fn, fs, datap, p, bak, exp,
// note, angle, draw.

#include "fuzz/FuzzSupport.h"

#include "store/Conversion.h"
#include "store/Database.h"
#include "store/TableCursor.h"

using namespace kantorel;

namespace {

// The fields from `from` on, one per column; empty ones are Null.
QVariantList values(const QStringList& fields, int from, int count)
{
    QVariantList out;
    for (int i = from; i < from + count; ++i) {
        const QString f = fields.value(i);
        out << (f.isEmpty() ? QVariant() : QVariant(f));
    }
    return out;
}

} // namespace

KANTOREL_FUZZ_TARGET(conversion)
{
    const fuzz::Input in(data, size);
    const QString path = fuzz::Workspace::get().freshDocument(QStringLiteral("old.krm"));
    int records = 0;
    {
        Database db;
        fuzz::require(bool(db.open(path)), "the blank document does not open");
        db.begin();
        const QStringList rows = in.text.split(QChar(0x1E));
        db.exec("update header set ver = ?, sign = ?, name = ?, picw = ?, pich = ?, diao = ?, jiepai = ?, speed = ?",
                values(rows.value(0).split(QChar(0x1F)), 0, 8));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QStringList f = rows[i].split(QChar(0x1F));
            if (f.value(0) == u"tract")
                db.exec("insert into tract (t, n, q, v) values (?, ?, ?, ?)", values(f, 1, 4));
            else if (f.value(0) == u"template")
                db.exec("insert into template (page, templatename, templatedata) values (?, ?, ?)", values(f, 1, 3));
            else if (db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle, draw)"
                             " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             values(f, 0, 14)))
                ++records;
        }
        db.commit();
    }

    const ConversionReport report = ChangDB(path, fuzz::Workspace::get().folder());
    if (!report.converted())
        return;
    fuzz::require(report.records == records, "a converted document lost records");
    TableCursor c;
    fuzz::require(bool(c.bind(path)), "a converted document does not open");
    c.query(Query::MemAll);
    int kept = 0;
    for (; !c.eof(); c.moveNext())
        ++kept;
    fuzz::require(kept == records, "a converted document holds another count of records");
}
