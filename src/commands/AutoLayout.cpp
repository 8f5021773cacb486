/*
 * Stacks note and lyric records one under another, and converts between the dialog's
 * hundreds-of-twips text and settings in twips. autoLayout reads every record to place before
 * writing any. It then walks them in order, carrying the previous bottom, the previous layer and
 * the target page. Each record's new box, page and emptied drawing cache are written inside one
 * transaction. The field helpers turn settings into dialog text and back, refusing values that
 * cannot be read.
 */
#include "commands/AutoLayout.h"

#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::commands {

namespace {

// A hundred pages of the largest paper: anything beyond is a typing slip.
constexpr double kFarthestTwips = 100.0 * 56.7 * 1189;

bool laidOut(const Record& r)
{
    // Only layers 1 and 2 are laid out, and a bar-count record stays where it is even on those
    // layers.
    return (r.t == 1 || r.t == 2) && recordKind(r) != RecordKind::BarCount;
}

// The gap from a record of layer `before` to one of layer `after`.
int gapBetween(const AutoLayoutSettings& s, int before, int after)
{
    // Any layer other than 1 counts as lyric. Only records after the first call this, so before is
    // always 1 or 2.
    if (before == 1)
        return s.gaps[after == 2 ? NoteToLyric : NoteToNote];
    return s.gaps[after == 2 ? LyricToLyric : LyricToNote];
}

// Whole twips, halves to even, as positions are rounded everywhere in the store.
double whole(double v) { return std::nearbyint(v); }

QString hundreds(double twips)
{
    // The 'g' format with 10 significant digits drops trailing zeros: 1250 twips gives "12.5" and
    // 300 gives "3".
    return QString::number(twips / 100.0, 'g', 10);
}

} // namespace

AutoLayoutFields autoLayoutFields(const AutoLayoutSettings& s)
{
    AutoLayoutFields f;
    f.width = hundreds(s.width);
    for (size_t i = 0; i < s.gaps.size(); ++i)
        f.gaps[i] = hundreds(s.gaps[i]);
    f.onlyCurrentPage = s.onlyCurrentPage;
    return f;
}

std::optional<int> parseHundreds(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The limit is checked in twips. "12.345" becomes 1234.5, which rounds to 1234 (halves to
    // even). 0 is accepted here.
    if (!ok || !std::isfinite(v) || v < 0 || v * 100 > kFarthestTwips)
        return std::nullopt;
    return int(whole(v * 100));
}

std::optional<AutoLayoutSettings> readAutoLayoutFields(const AutoLayoutFields& f)
{
    AutoLayoutSettings s;
    const std::optional<int> width = parseHundreds(f.width);
    // The width must be positive, while a gap may be 0.
    if (!width || *width <= 0)
        return std::nullopt;
    s.width = *width;
    for (size_t i = 0; i < f.gaps.size(); ++i) {
        const std::optional<int> gap = parseHundreds(f.gaps[i]);
        if (!gap)
            return std::nullopt;
        s.gaps[i] = *gap;
    }
    s.onlyCurrentPage = f.onlyCurrentPage;
    return s;
}

double initialRecordWidth(TableCursor& c, int page, double pageWidth)
{
    double widest = 0;
    bool any = false;
    for (const Record& r : pageRecords(c, page)) {
        if (!laidOut(r))
            continue;
        any = true;
        widest = std::max(widest, double(r.width()));
    }
    // With no laid-out record, or only ones of width 0 or less, the result is 0.8 of the page:
    // 12000 gives 9600.
    return any && widest > 0 ? widest : 0.8 * pageWidth;
}

AutoLayoutResult autoLayout(TableCursor& c, const AutoLayoutSettings& settings, int currentPage,
                            const Snapshot& snapshot)
{
    AutoLayoutResult result;
    const PaperSize page = paperSize(c);
    const int firstPage = settings.onlyCurrentPage ? currentPage : 0;
    // Pages are numbered from 0, so the last one is pageCount - 1.
    const int lastPage = settings.onlyCurrentPage ? currentPage : pageCount(c) - 1;

    // Every record is read before any is written, so a record flowed onto a
    // later page is not met again when that page's turn comes.
    QList<Record> flow;
    for (int p = firstPage; p <= lastPage; ++p)
        for (const Record& r : pageRecords(c, p))
            if (laidOut(r))
                flow.append(r);
    // An empty run reports its first page, and no snapshot is taken when there is nothing to
    // place.
    result.lastPage = firstPage;
    if (flow.isEmpty())
        return result;
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }

    // Every record gets the same left and right edges: a width of 9600 on a 12000 page gives x
    // 1200 and w 10800.
    const double x = (page.width - settings.width) / 2;
    const double w = x + settings.width;
    // Each new page starts at this top: a 16800-twip page gives 840.
    const double pageTop = whole(page.height / 20);
    int target = firstPage;
    bool firstOnPage = true;
    double top = flow.first().y;
    double previousBottom = 0;
    int previousLayer = 0;

    Transaction transaction(c.database());
    for (qsizetype i = 0; i < flow.size(); ++i) {
        const Record& r = flow.at(i);
        // A record whose bottom lies above its top is placed as zero height.
        const double height = std::max(0.0, double(r.height()));
        if (i > 0)
            top = whole(previousBottom + gapBetween(settings, previousLayer, r.t));
        double bottom = top + height;
        const bool tallerThanPage = pageTop + height > page.height;
        if (tallerThanPage)
            result.tooTall.append(r.bh);
        // In a one-page run, records may end below the page; they are never given another page.
        if (!settings.onlyCurrentPage && bottom > page.height && !(firstOnPage && tallerThanPage)) {
            ++target;
            top = pageTop;
            bottom = top + height;
        }

        // A vanished record stops the run. Records already written stay, because the transaction
        // is still committed below.
        if (!emptyCachesAround(c, r.bh)) {
            result.status = Status::failure(QStringLiteral("record %1 vanished").arg(r.bh));
            break;
        }
        Status st = c.edit();
        if (st)
            st = c.setField(u"x", float(x));
        if (st)
            st = c.setField(u"y", float(top));
        if (st)
            st = c.setField(u"w", float(w));
        if (st)
            st = c.setField(u"h", float(bottom));
        if (st)
            st = c.setField(u"p", target);
        if (st)
            st = c.setField(u"draw", QString());
        if (st)
            st = c.update();
        if (!st) {
            c.cancelUpdate();
            result.status = st; // what was written stays; the snapshot restores it
            break;
        }
        emptyCachesAround(c, r.bh);
        ++result.placed;
        firstOnPage = false;
        result.lastPage = target;
        // The next record's gap starts from this rounded bottom.
        previousBottom = whole(bottom);
        previousLayer = r.t;
    }
    const Status committed = transaction.commit();
    if (result.status && !committed)
        result.status = committed;
    return result;
}

} // namespace kantorel::commands
