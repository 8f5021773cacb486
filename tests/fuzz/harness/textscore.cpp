// The text score: read into a blank document, written out again, and that
// text read into another blank document must give the same header and
// records, so a score survives any number of exchanges. Items written with the escape rule
// walk back to the same keys and values.
//
// Input: an option byte (bit 0 reads as a template onto page 2), then the
// text score.

#include "fuzz/FuzzSupport.h"

#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/TextScore.h"

using namespace kantorel;

namespace {

struct Exchanged {
    QString text;                 // the document written out
    QList<QStringList> records;   // its records as read, key and cache left out
};

QStringList fieldsOf(const Record& r)
{
    return {QString::number(r.t), QString::number(r.x), QString::number(r.y), QString::number(r.w),
            QString::number(r.h), r.fn, QString::number(r.fs), QString::number(r.fc), QString::number(r.fb),
            QString::number(r.fi), r.datap, QString::number(r.p), r.bak, r.exp, QString::number(r.note),
            QString::number(r.angle)};
}

Exchanged exchange(const QString& text, bool templateMode, const QString& name)
{
    TableCursor c;
    fuzz::require(bool(c.bind(fuzz::Workspace::get().freshDocument(name))), "the blank document does not open");
    TXTToDB(c, text, templateMode, 2);
    Exchanged out;
    out.text = DBToTXT(c);
    c.query(Query::MemOrderByY);
    for (; !c.eof(); c.moveNext())
        out.records << fieldsOf(readRecord(c));
    return out;
}

// The nine header items at the start of a written score.
QList<std::pair<QString, QString>> headerItems(const QString& text)
{
    QList<std::pair<QString, QString>> out;
    forEachItem(text, [&](const QString& key, const QString& value) {
        out.append({key, value});
        return out.size() < 9;
    });
    return out;
}

} // namespace

KANTOREL_FUZZ_TARGET(textscore)
{
    const fuzz::Input in(data, size);

    // The items walked, written again with ")=" escaped as ")==", walk to the same items.
    QList<std::pair<QString, QString>> items;
    forEachItem(in.text, [&](const QString& key, const QString& value) {
        items.append({key, value});
        return true;
    });
    QString written;
    for (const auto& [key, value] : items) {
        QString escaped = value;
        escaped.replace(QStringLiteral(")="), QStringLiteral(")=="));
        written += key + u'(' + escaped + QStringLiteral(")=");
    }
    QList<std::pair<QString, QString>> again;
    forEachItem(written, [&](const QString& key, const QString& value) {
        again.append({key, value});
        return true;
    });
    fuzz::require(items == again, "escaped items walk differently");

    // A record's Null columns are written empty and read back as their
    // defaults, so the documents are compared as the program reads them.
    const Exchanged once = exchange(in.text, in.flag(0), QStringLiteral("a.krm"));
    const Exchanged twice = exchange(once.text, false, QStringLiteral("b.krm"));
    fuzz::require(headerItems(once.text) == headerItems(twice.text), "a score's header reads back differently");
    fuzz::require(once.records == twice.records, "a score's records read back differently");
}
