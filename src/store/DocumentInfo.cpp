/*
 * Builds a plain-text report of the bound document by running three queries in turn on one cursor:
 * the header row, every mem record, and the tracks ordered by t. Each query repositions the
 * cursor, so the header values are all read before the next query replaces them.
 */
#include "store/DocumentInfo.h"

#include "store/DocumentSettings.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QMap>
#include <QTextStream>

namespace kantorel {

namespace {

// Key names indexed by the header's diao value from 0 to 16; any other value prints as ?.
const char* const kKeys[] = {"C", "#C", "bD", "D", "#D", "bE", "E", "F", "#F", "bG", "G", "#G", "bA", "A", "#A", "bB", "B"};
// Note values indexed by the last digit of jiepai.
const int kUnits[] = {2, 4, 8, 16};

QString oneLine(QString s)
{
    // CRLF pairs are replaced before single line feeds, so each CRLF becomes one separator, not
    // two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    s.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return s;
}

} // namespace

QString describeDocument(TableCursor& c)
{
    QString out;
    QTextStream ts(&out);
    if (c.query(Query::HeaderAll) && !c.eof()) {
        // The name field holds up to five CRLF-separated parts; value() gives an empty string for
        // a part that is missing.
        const QStringList name = c.text(u"name").split(QStringLiteral("\r\n"));
        const int diao = c.integer(u"diao");
        const int jiepai = c.integer(u"jiepai");
        ts << "title: " << name.value(0) << '\n';
        ts << "subtitle: " << name.value(1) << '\n';
        ts << "style: " << name.value(2) << '\n';
        ts << "tempo mark: " << name.value(3) << '\n';
        ts << "tempo words: " << name.value(4) << '\n';
        ts << "copyright: " << oneLine(c.text(u"copyright")) << '\n';
        ts << "key: 1=" << (diao >= 0 && diao <= 16 ? kKeys[diao] : "?") << " (" << diao << ")\n";
        // jiepai packs the time signature: beats minus one in the tens and the unit index in the
        // ones. For example, 32 gives 3 + 1 = 4 beats and kUnits[2] = 8, printed as 4/8.
        const int beats = jiepai / 10 + 1;
        const int unit = jiepai % 10;
        ts << "time: " << beats << '/' << (unit >= 0 && unit < 4 ? kUnits[unit] : 0) << " (" << jiepai << ")\n";
        ts << "tempo: " << c.integer(u"speed") << '\n';
        ts << "page size: " << plainNumber(c.number(u"picw")) << " x " << plainNumber(c.number(u"pich")) << " twips\n";
        ts << "format: " << c.text(u"ver").section(QLatin1Char(';'), 0, 0) << '\n';
        DocumentSettings s;
        s.readSign(c.text(u"sign"));
        s.readVer(c.text(u"ver"));
        ts << "settings: sign=" << s.writeSign() << '\n';
        ts << "settings: ver=" << c.text(u"ver") << '\n';
    }
    const int pages = pageCount(c);
    ts << "pages: " << pages << '\n';
    QMap<int, QMap<int, int>> counts; // page -> layer -> records
    int total = 0;
    if (c.query(Query::MemAll)) {
        for (; !c.eof(); c.moveNext()) {
            ++counts[c.integer(u"p")][c.integer(u"t")];
            ++total;
        }
    }
    ts << "records: " << total << '\n';
    // Only pages below pageCount are listed; records on any other page count toward the total
    // only.
    for (int p = 0; p < pages; ++p) {
        ts << "page " << p + 1 << ':';
        for (int layer = 0; layer < kLayerCount; ++layer)
            ts << ' ' << kLayerKeys[layer] << '=' << counts.value(p).value(layer);
        ts << '\n';
    }
    if (c.query(Query::TractOrderByT)) {
        for (; !c.eof(); c.moveNext())
            ts << "track " << c.integer(u"t") << ": program " << c.integer(u"q") << ' ' << c.text(u"n") << '\n';
    }
    return out;
}

} // namespace kantorel
