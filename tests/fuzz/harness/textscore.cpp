// The text score: read into a blank document, written out again, and that
// text read into another blank document must write out the same text, so a
// score survives any number of exchanges. Items written with the escape rule
// walk back to the same keys and values.
//
// Input: an option byte (bit 0 reads as a template onto page 2), then the
// text score.

#include "fuzz/FuzzSupport.h"

#include "store/TableCursor.h"
#include "store/TextScore.h"

using namespace kantorel;

namespace {

QString exchange(const QString& text, bool templateMode, const QString& name)
{
    TableCursor c;
    fuzz::require(bool(c.bind(fuzz::Workspace::get().freshDocument(name))), "the blank document does not open");
    TXTToDB(c, text, templateMode, 2);
    return DBToTXT(c);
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

    const QString once = exchange(in.text, in.flag(0), QStringLiteral("a.krm"));
    const QString twice = exchange(once, false, QStringLiteral("b.krm"));
    fuzz::require(once == twice, "a text score written out reads back differently");
}
