/*
 * Counts the bars of each page and keeps one bar-count record per page (bak "BC", t 1, datap
 * holding the count, a second field and a border flag), so that later pages can number their bars.
 * A counter supplied by the caller turns a note record's datap and exp into a bar count. The
 * functions that call it first copy the records they need out of the cursor. GetCurBars sums the
 * stored counts of earlier pages. UpdatePageBar writes one page's record. keepBarCountsCurrent
 * rewrites only the pages whose count changed, and CountBar rebuilds them all.
 */
#include "view/BarCount.h"

#include "store/Record.h"
#include "store/TableCursor.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace kantorel {

namespace {

// The fields of a bar-count record's text; missing fields read as empty.
QStringList barCountFields(const QString& datap)
{
    // Three commas pad short text: "5" gives "5", "", "", "", so at(0) to at(2) always exist.
    return (datap + QStringLiteral(",,,")).split(QLatin1Char(','));
}

int storedCount(const QString& datap)
{
    return barCountFields(datap).at(0).trimmed().toInt();
}

} // namespace

int GetPageBar(TableCursor& c, int page, const RecordBarCounter& count)
{
    // Having no counter and a failed query both give 0 bars.
    if (!count || !c.query(Query::MemNotesOnPage, {page}))
        return 0;
    // Read first: the counter may use the cursor.
    QList<QPair<QString, QString>> texts;
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        // The page's own bar-count records are not notes and are not counted.
        if (c.text(u"bak") == QLatin1String("BC"))
            continue;
        texts.append({c.text(u"datap"), c.text(u"exp", QStringLiteral("0,"))});
    }
    int bars = 0;
    for (const auto& [text, exp] : texts)
        bars += count(text, exp.isEmpty() ? QStringLiteral("0,") : exp);
    return bars;
}

std::optional<qint64> firstSystemRecord(TableCursor& c, int pageCount, const RecordBarCounter& count)
{
    BarNumberFont font;
    for (int page = 0; page < pageCount; ++page) {
        // Gives nothing once earlier pages already hold counted bars, or when the page cannot be
        // read.
        if (GetCurBars(c, page, font) > 0 || !c.query(Query::MemByPage, {page}))
            return std::nullopt;
        QList<Record> notes;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            if (c.integer(u"note") != 0 && c.text(u"bak") != QLatin1String("BC"))
                notes.append(readRecord(c));
        for (const Record& r : notes)
            if (count(r.datap, r.exp.isEmpty() ? QStringLiteral("0,") : r.exp) > 0)
                return r.bh;
    }
    return std::nullopt;
}

// Sums the stored counts of pages 0 to page-1 (counts 4 and 3 on pages 0 and 1 give 7 for page 2)
// and fills font from this page's first bar-count record, leaving it untouched when there is none;
// a failed query returns the sum so far.
int GetCurBars(TableCursor& c, int page, BarNumberFont& font)
{
    int bars = 0;
    for (int p = 0; p < page; ++p) {
        if (!c.query(Query::MemBarCountOnPage, {p}))
            return bars;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            bars += storedCount(c.text(u"datap"));
    }
    if (c.query(Query::MemBarCountOnPage, {page}) && !c.eof()) {
        c.moveFirst();
        font.font = c.text(u"fn");
        font.size = c.number(u"fs");
        font.border = barCountFields(c.text(u"datap")).at(2).trimmed() == QLatin1String("1");
    }
    return bars;
}

Status clearNoteCachesAfter(TableCursor& c, int page)
{
    Status st = c.query(Query::MemNotes);
    if (!st)
        return st;
    QList<qint64> keys;
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        // Only notes on pages after `page` that hold a drawing cache are cleared.
        if (c.integer(u"p") > page && !c.text(u"draw").isEmpty())
            keys.append(c.key());
    }
    for (const qint64 key : keys) {
        if (!(st = c.execute(Statement::ClearRecordCache, {key})))
            return st;
    }
    return st;
}

int storedPageBars(TableCursor& c, int page)
{
    int bars = 0;
    if (c.query(Query::MemBarCountOnPage, {page})) {
        for (c.moveFirst(); !c.eof(); c.moveNext())
            bars += storedCount(c.text(u"datap"));
    }
    return bars;
}

Status UpdatePageBar(TableCursor& c, int page, int count, const BarNumberFont& font, const QString& sysFont)
{
    // An empty face falls back to sysFont, and a size of 0 or less falls back to 8.
    const QString face = font.font.isEmpty() ? sysFont : font.font;
    const double size = font.size > 0 ? font.size : 8;
    const QString border = font.border ? QStringLiteral("1") : QStringLiteral("0");
    Status st = c.query(Query::MemBarCountOnPage, {page});
    if (!st)
        return st;
    if (c.eof()) {
        Record r;
        r.t = 1;
        r.p = page;
        r.bak = QStringLiteral("BC");
        r.fn = face;
        r.fs = size;
        r.datap = QStringLiteral("%1,-1,%2,").arg(count).arg(border);
        if (!(st = c.addNew()))
            return st;
        writeRecordFields(c, r);
        return c.update();
    }
    c.moveFirst();
    const QStringList fields = barCountFields(c.text(u"datap"));
    // A count of -1 keeps the stored count: datap "7,-1,0," with the border set becomes "7,-1,1,".
    const QString kept = count == -1 ? fields.at(0) : QString::number(count);
    if (!(st = c.edit()))
        return st;
    c.setField(u"fn", face);
    c.setField(u"fs", size);
    c.setField(u"datap", QStringLiteral("%1,%2,%3,").arg(kept, fields.at(1), border));
    return c.update();
}

Status keepBarCountsCurrent(TableCursor& c, int lastPage, const RecordBarCounter& count, const BarNumberFont& font,
                            const QString& sysFont, int* firstChanged)
{
    // firstChanged reads -1 unless some page's record was written.
    if (firstChanged)
        *firstChanged = -1;
    if (lastPage < 0 || !count)
        return Status::success();
    // Read first: the counter may use the cursor.
    Status st = c.query(Query::MemNotes);
    if (!st)
        return st;
    struct Source {
        qint64 key;
        int page;
        QString text, exp;
        bool cached;
    };
    QList<Source> sources;
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        if (c.text(u"bak") != QLatin1String("BC"))
            sources.append({c.key(), c.integer(u"p"), c.text(u"datap"), c.text(u"exp", QStringLiteral("0,")),
                            !c.text(u"draw").isEmpty()});
    }
    // One slot per page from 0 to lastPage; notes on pages outside that range are not counted.
    std::vector<int> counted(size_t(lastPage) + 1, 0);
    for (const Source& s : sources) {
        if (s.page >= 0 && s.page <= lastPage)
            counted[size_t(s.page)] += count(s.text, s.exp.isEmpty() ? QStringLiteral("0,") : s.exp);
    }

    int first = -1;
    for (int page = 0; page <= lastPage; ++page) {
        const int now = counted[size_t(page)];
        if (!(st = c.query(Query::MemBarCountOnPage, {page})))
            return st;
        if (c.eof()) {
            // A page without a record gets one only when it has bars.
            if (now == 0)
                continue;
            st = UpdatePageBar(c, page, now, font, sysFont);
        } else {
            int was = 0;
            for (c.moveFirst(); !c.eof(); c.moveNext())
                was += storedCount(c.text(u"datap"));
            if (was == now)
                continue;
            // Only the count changes: the page keeps its bar-number font and
            // border. A page holds one bar-count record; further ones would be
            // added into its count, so they go.
            c.moveFirst();
            const QStringList fields = barCountFields(c.text(u"datap"));
            if (!(st = c.edit()))
                return st;
            c.setField(u"datap", QStringLiteral("%1,%2,%3,").arg(now).arg(fields.at(1), fields.at(2)));
            if (!(st = c.update()))
                return st;
            // After the first record is updated, each further one is deleted; the loop stops at
            // the first failure.
            for (c.moveNext(); st && !c.eof(); c.moveNext())
                st = c.deleteCurrent();
        }
        if (!st)
            return st;
        // first is the lowest page whose record was written.
        if (first < 0)
            first = page;
    }
    // Caches are cleared only on pages after the first changed one, since clearNoteCachesAfter
    // takes pages greater than first.
    if (first >= 0)
        st = clearNoteCachesAfter(c, first);
    if (firstChanged)
        *firstChanged = first;
    return st;
}

Status CountBar(TableCursor& c, int pageCount, const RecordBarCounter& count, const BarNumberFont& font,
                const QString& sysFont)
{
    for (int page = 0; page < pageCount; ++page) {
        Status st = c.query(Query::MemBarCountOnPage, {page});
        if (!st)
            return st;
        for (c.moveFirst(); !c.eof();) {
            // Every t 1 record on the page is deleted, so the new record takes the font passed in
            // rather than the page's old one.
            if (c.integer(u"t") == 1) {
                if (!(st = c.deleteCurrent()))
                    return st;
            }
            c.moveNext();
        }
        st = UpdatePageBar(c, page, GetPageBar(c, page, count), font, sysFont);
        if (!st)
            return st;
    }
    return Status::success();
}

} // namespace kantorel
