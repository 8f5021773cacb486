/*
 * Carries out the align and distribute commands on the selected records. Each command reads the
 * stored boxes in selection order and computes new boxes in a copy of that list. writeBoxes then
 * writes, inside one transaction, only the boxes that differ, and refreshes the selection from the
 * stored records. A box keeps its right and bottom edges in w and h, so a move shifts x and w
 * together. The snapshot callback runs before anything is written, and its failure cancels the
 * command.
 */
#include "commands/AlignCommands.h"

#include "commands/Selection.h"
#include "store/BlankDocument.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::commands {

const std::array<AlignCommandInfo, 8>& alignCommands()
{
    // Built once on the first call and shared by every caller.
    static const std::array<AlignCommandInfo, 8> commands{{
        {AlignCommand::Left, "LeftAlign", "F5"},
        {AlignCommand::Center, "CenterAlign", "F6"},
        {AlignCommand::Right, "RightAlign", "F7"},
        {AlignCommand::Top, "TopAlign", "F8"},
        {AlignCommand::Bottom, "BottomAlign", "F9"},
        {AlignCommand::WidthSame, "WidthSame", "Shift+F5"},
        {AlignCommand::HeightSame, "HeightSame", "Shift+F6"},
        {AlignCommand::DistanceSame, "DistanceSame...", "Shift+F7"},
    }};
    return commands;
}

namespace {

struct Box {
    qint64 key = 0;
    double x = 0, y = 0, w = 0, h = 0;
    // w and h are edges, not sizes: a box from x 100 to w 600 is 500 wide.
    double width() const { return w - x; }
    double height() const { return h - y; }
};

// The selected records' boxes as stored, in selection order; vanished records are left out.
QList<Box> storedBoxes(TableCursor& c, const Selection& selection)
{
    QList<Box> boxes;
    for (const qint64 key : selection.keys()) {
        // A key whose record is no longer found is skipped, so the list can be shorter than the
        // selection. Its first entry is then the first selected record still present.
        if (!c.query(Query::MemPlaceByKey, {key}) || c.eof())
            continue;
        boxes.append({key, c.number(u"x"), c.number(u"y"), c.number(u"w"), c.number(u"h")});
    }
    return boxes;
}

double pageWidth(TableCursor& c)
{
    if (!c.query(Query::HeaderAll) || c.eof())
        return kDefaultPageWidth;
    // A missing header, a missing field and a width of 0 or less all fall back to
    // kDefaultPageWidth.
    const double w = c.number(u"picw", kDefaultPageWidth);
    return w > 0 ? w : kDefaultPageWidth;
}

Status writeBox(TableCursor& c, const Box& b)
{
    // A record emptyCachesAround no longer finds returns success, so writeBoxes goes on and counts
    // it.
    if (!emptyCachesAround(c, b.key))
        return Status::success(); // gone meanwhile
    if (Status st = writeRecordBox(c, b.x, b.y, b.w, b.h); !st)
        return st;
    return emptyCachesAround(c, b.key);
}

AlignResult writeBoxes(TableCursor& c, Selection& selection, const QList<Box>& from, const QList<Box>& to)
{
    AlignResult result;
    Transaction transaction(c.database());
    for (qsizetype i = 0; i < to.size(); ++i) {
        const Box& b = to[i];
        const Box& old = from[i];
        // The comparison is exact. A box already in place costs no write and is not counted in
        // changed.
        if (b.x == old.x && b.y == old.y && b.w == old.w && b.h == old.h)
            continue;
        result.status = writeBox(c, b);
        if (!result.status)
            break; // what was written stays; the snapshot restores it
        ++result.changed;
    }
    // The commit runs even after a failed write, so the boxes written before the failure are kept.
    // A write failure takes precedence over a commit failure in status.
    const Status committed = transaction.commit();
    if (result.status && !committed)
        result.status = committed;
    // Every target record is reread, changed or not, so the selection reflects what is stored.
    for (const Box& b : to)
        if (c.query(Query::MemByKey, {b.key}) && !c.eof())
            selection.refresh(readRecord(c));
    return result;
}

} // namespace

AlignResult alignSelection(TableCursor& c, Selection& selection, AlignCommand command, const Snapshot& snapshot,
                           const Notifier& notify)
{
    AlignResult result;
    if (selection.isEmpty()) {
        result.noSelection = true;
        notify.box(QStringLiteral("Err_SelectFirst"));
        return result;
    }
    // No snapshot is taken here; the window calls distanceSame once it has the distance.
    if (command == AlignCommand::DistanceSame)
        return result; // asks a distance first: distanceSame()
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    const QList<Box> from = storedBoxes(c, selection);
    if (from.isEmpty())
        return result;
    QList<Box> to = from;
    const Box first = from.first();
    // The extremes start from the first record, not from the canvas's size,
    // which a record may lie beyond.
    double lowest = 0, highest = 0;
    switch (command) {
    case AlignCommand::Left:
        lowest = first.x;
        for (const Box& b : from)
            lowest = std::min(lowest, b.x);
        for (Box& b : to) {
            // w is computed from the old width before x moves: a box at x 300, w 800 aligned to
            // lowest 100 becomes x 100, w 600.
            b.w = lowest + b.width();
            b.x = lowest;
        }
        break;
    case AlignCommand::Center: {
        const double page = pageWidth(c);
        for (Box& b : to) {
            const double width = b.width();
            // Each box is centred on the page width alone, not on the selection: a 2000-wide box
            // on a 12000 page gets x 5000, w 7000.
            b.x = (page - width) / 2;
            b.w = b.x + width;
        }
        break;
    }
    case AlignCommand::Right:
        highest = first.w;
        for (const Box& b : from)
            highest = std::max(highest, b.w);
        for (Box& b : to) {
            // Each box shifts by its distance to the rightmost edge: with highest 900, a box
            // spanning 200..500 moves to 600..900.
            b.x += highest - b.w;
            b.w = highest;
        }
        break;
    case AlignCommand::Top:
        lowest = first.y;
        for (const Box& b : from)
            lowest = std::min(lowest, b.y);
        for (Box& b : to) {
            b.h = lowest + b.height();
            b.y = lowest;
        }
        break;
    case AlignCommand::Bottom:
        highest = first.h;
        for (const Box& b : from)
            highest = std::max(highest, b.h);
        for (Box& b : to) {
            b.y += highest - b.h;
            b.h = highest;
        }
        break;
    case AlignCommand::WidthSame:
        for (Box& b : to)
            b.w = b.x + first.width();
        break;
    case AlignCommand::HeightSame:
        for (Box& b : to)
            b.h = b.y + first.height();
        break;
    case AlignCommand::DistanceSame:
        break;
    }
    return writeBoxes(c, selection, from, to);
}

AlignResult distanceSame(TableCursor& c, Selection& selection, int distance, const Snapshot& snapshot)
{
    AlignResult result;
    if (selection.isEmpty())
        return result;
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    const QList<Box> from = storedBoxes(c, selection);
    if (from.isEmpty())
        return result;
    QList<Box> to = from;
    for (qsizetype i = 1; i < to.size(); ++i) {
        const double height = to[i].height();
        // Tops are measured from the first box, not chained. With first y 1000 and distance 500,
        // the second box gets 1500 and the third 2000, whatever their heights. A negative distance
        // stacks them upward.
        to[i].y = from.first().y + double(i) * distance;
        to[i].h = to[i].y + height;
    }
    return writeBoxes(c, selection, from, to);
}

std::optional<int> parseDistance(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Exactly ±1.0e6 is accepted. trunc drops the fraction toward zero, so "-2.7" gives -2 and "
    // 3.9 " gives 3.
    if (!ok || !std::isfinite(v) || std::abs(v) > 1.0e6)
        return std::nullopt;
    return int(std::trunc(v));
}

} // namespace kantorel::commands
