#include "commands/RecordClipboard.h"

#include "commands/Selection.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/TextScore.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kantorel::commands {

namespace {

// Boxes far outside any page are damage, not positions.
constexpr double kFarthestTwips = 1.0e6;
constexpr double kLargestFontSize = 1000;

double number(const QString& text, double lowest, double highest)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return std::clamp(v, lowest, highest);
}

bool flag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return number(t, -1e9, 1e9) != 0;
}

float coordinate(const QString& text) { return float(number(text, -kFarthestTwips, kFarthestTwips)); }

// The record being assembled; every field not in the text is empty or 0.
Record blankRecord()
{
    Record r;
    r.exp.clear();
    return r;
}

} // namespace

int RecordClipboard::copy(TableCursor& c, const Selection& selection)
{
    QString text;
    int copied = 0;
    for (const qint64 key : selection.keys()) {
        if (!c.query(Query::MemByKey, {key}) || c.eof())
            continue;
        text += recordItems(c, true);
        ++copied;
    }
    m_text = text;
    return copied;
}

namespace {

// How far pasted records move so that none stands exactly on a record of the
// page with the same text: 0 when none would, else a step of 200 twips (a
// little over a tenth of an inch) for every copy already there.
float pasteOffset(TableCursor& c, int page, const std::vector<Record>& pending)
{
    constexpr float kStep = 200;
    constexpr int kMostSteps = 50;
    if (pending.empty() || !c.query(Query::MemByPage, {page}))
        return 0;
    QSet<QString> placed;
    auto place = [](float x, float y, const QString& text) {
        return QStringLiteral("%1,%2,").arg(std::lround(x)).arg(std::lround(y)) + text;
    };
    for (c.moveFirst(); !c.eof(); c.moveNext())
        placed.insert(place(float(c.number(u"x")), float(c.number(u"y")), c.text(u"datap")));
    float offset = 0;
    for (int step = 0; step < kMostSteps; ++step, offset += kStep) {
        bool covers = false;
        for (const Record& r : pending)
            covers = covers || placed.contains(place(r.x + offset, r.y + offset, r.datap));
        if (!covers)
            return offset;
    }
    return offset;
}

} // namespace

PasteResult RecordClipboard::paste(TableCursor& c, Selection& selection, int page, const Snapshot& snapshot,
                                   const Notifier& notify) const
{
    PasteResult result;
    if (m_text.isEmpty())
        return result;
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    selection.clear();
    Transaction transaction(c.database());

    Record r = blankRecord();
    bool failed = false;
    std::vector<Record> pending;
    forEachItem(m_text, [&](const QString& tag, const QString& value) {
        if (tag == QLatin1String("X"))
            r.x = coordinate(value);
        else if (tag == QLatin1String("Y"))
            r.y = coordinate(value);
        else if (tag == QLatin1String("W"))
            r.w = coordinate(value);
        else if (tag == QLatin1String("H"))
            r.h = coordinate(value);
        else if (tag == QLatin1String("T"))
            r.t = int(number(value, 0, kLayerCount - 1));
        else if (tag == QLatin1String("FN"))
            r.fn = value;
        else if (tag == QLatin1String("FS"))
            r.fs = std::trunc(number(value, 0, kLargestFontSize)); // sizes lose their fraction, as in a text score
        else if (tag == QLatin1String("FC"))
            r.fc = int(number(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
        else if (tag == QLatin1String("FB"))
            r.fb = flag(value);
        else if (tag == QLatin1String("FI"))
            r.fi = flag(value);
        else if (tag == QLatin1String("BAK"))
            r.bak = value;
        else if (tag == QLatin1String("EXP"))
            r.exp = value;
        else if (tag == QLatin1String("NOTE"))
            r.note = flag(value);
        else if (tag == QLatin1String("ANGLE"))
            r.angle = normaliseAngle(number(value, -1e9, 1e9));
        if (tag != QLatin1String("DATAP"))
            return true; // "P", the document's own tags and unknown tags are passed over

        r.datap = value;
        r.p = page;
        r.w = std::max(r.w, r.x);
        r.h = std::max(r.h, r.y);
        r.draw.clear();
        const bool barCount = r.bak == QLatin1String("BC");
        const Record assembled = r;
        r = blankRecord();
        if (barCount)
            return true; // a page has one bar-count record, kept by the drawing loop
        if (int(pending.size()) >= kMaxRecordsPerPaste) {
            failed = true;
            return false;
        }
        pending.push_back(assembled);
        return true;
    });

    // A copy pasted onto its original would hide it: while the page holds a
    // record with the same place and text, the copies step down and right.
    const float offset = pasteOffset(c, page, pending);
    for (Record& assembled : pending) {
        assembled.x += offset;
        assembled.w += offset;
        assembled.y += offset;
        assembled.h += offset;
        // Not MemTop1: its row may be a record with a long text, read again for every paste.
        Status st = c.query(Query::MemForAppend);
        if (st)
            st = c.addNew();
        if (st) {
            writeRecordFields(c, assembled);
            st = c.update();
        }
        if (!st) {
            c.cancelUpdate();
            result.status = st;
            failed = true;
            break;
        }
        const qint64 key = c.database().lastInsertRowId();
        Record added = assembled;
        added.bh = key;
        selection.toggle(added);
        EditNeedChg(c, added.t, added.y, key);
        ++result.added;
    }

    const Status committed = transaction.commit();
    if (result.status && !committed) {
        result.status = committed;
        failed = true;
    }
    if (failed) {
        result.tooMuch = true;
        notify.box(QStringLiteral("Err_PasteTooMuch"));
    }
    return result;
}

} // namespace kantorel::commands
