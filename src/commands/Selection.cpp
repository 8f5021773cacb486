/*
 * Holds the selected records and their boxes while the mouse tools and arrow keys move, resize and
 * turn them, and fills the selection from the store by band, by page or by click. Each selected
 * record has a slot with three copies of its box: `now` as shown, `start` as at the start of a
 * drag, and `stored` as last written. Drags compute `now` from `start`, and cancelDrag restores
 * `stored`. commitBoxes writes the entries whose `now` differs from `stored`, then markStored
 * makes them equal. m_index maps keys to slots; emptied slots keep id 0 until they are reused.
 */
#include "commands/Selection.h"

#include "store/TableCursor.h"
#include "view/HitTest.h"

#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kantorel::commands {

SelectedRecord SelectedRecord::of(const Record& r)
{
    SelectedRecord s;
    s.id = r.bh;
    s.x = r.x;
    s.y = r.y;
    s.w = r.w;
    s.h = r.h;
    s.angle = r.angle;
    s.page = r.p;
    s.info = selectionInfo(r);
    return s;
}

QString selectionInfo(const Record& r)
{
    const QString p = QStringLiteral("<p>");
    return (r.note ? QStringLiteral("True") : QStringLiteral("False")) + p + QString::number(r.t) + p
           + r.datap.left(4) + p;
}

int normaliseAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // Rounding comes before folding, and fmod keeps the sign, so negative results are moved up by
    // 360: -90 gives 270, and 725.6 rounds to 726 and folds to 6.
    double a = std::fmod(std::round(degrees), 360.0);
    if (a < 0)
        a += 360.0;
    return int(a) % 360;
}

double dragAngle(QPointF centre, QPointF pressed, QPointF now)
{
    const QPointF a = pressed - centre;
    const QPointF b = now - centre;
    // A point exactly on the centre has no direction, so the turn is 0. With the centre at (0,0),
    // a press at (10,0) and the pointer now at (0,10), the result is 90. The difference of two
    // atan2 values can lie beyond ±180; rotateBy folds it later.
    if (a.isNull() || b.isNull())
        return 0;
    // y grows downwards on the page, so a positive angle turns clockwise, as
    // the records' angle does.
    return qRadiansToDegrees(std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x()));
}

void Selection::clear()
{
    m_slots.clear();
    m_index.clear();
    m_freeSlots = 0;
    // Clearing also ends any drag in progress.
    m_dragging = false;
}

bool Selection::toggle(const SelectedRecord& r)
{
    // Key 0 marks a free slot, so a record with that key cannot be selected.
    if (r.id == 0)
        return false;
    const int at = slotOf(r.id);
    if (at >= 0) {
        // The slot is emptied in place, not removed, so the other entries keep the slot numbers
        // stored in m_index.
        m_slots[at] = Slot{};
        m_index.remove(r.id);
        ++m_freeSlots;
        // One record left: it becomes the only entry, in the first slot.
        if (m_index.size() == 1) {
            const Slot only = m_slots[m_index.cbegin().value()];
            clear();
            m_slots.append(only);
            m_index.insert(only.now.id, 0);
        } else if (m_index.isEmpty()) {
            clear();
        }
        return false;
    }
    const Slot slot{r, r, r};
    int free = -1;
    // The scan runs only when a freed slot is known to exist. With A, B and C in slots 0-2 and B
    // removed, the next record takes slot 1 and comes before C in entries().
    if (m_freeSlots > 0) {
        for (int i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].now.id == 0) {
                free = i;
                break;
            }
    }
    if (free >= 0) {
        m_slots[free] = slot;
        --m_freeSlots;
    } else {
        free = int(m_slots.size());
        m_slots.append(slot);
    }
    m_index.insert(r.id, free);
    return true;
}

QList<SelectedRecord> Selection::entries() const
{
    QList<SelectedRecord> out;
    out.reserve(count());
    for (const Slot& s : m_slots)
        if (s.now.id != 0)
            out.append(s.now);
    return out;
}

QList<qint64> Selection::keys() const
{
    QList<qint64> out;
    out.reserve(count());
    for (const Slot& s : m_slots)
        if (s.now.id != 0)
            out.append(s.now.id);
    return out;
}

std::optional<SelectedRecord> Selection::first() const
{
    for (const Slot& s : m_slots)
        if (s.now.id != 0)
            return s.now;
    return std::nullopt;
}

std::optional<SelectedRecord> Selection::find(qint64 id) const
{
    const int at = slotOf(id);
    if (at < 0)
        return std::nullopt;
    return m_slots[at].now;
}

void Selection::refresh(const Record& r)
{
    // A record that is not selected is ignored.
    const int at = slotOf(r.bh);
    if (at < 0)
        return;
    SelectedRecord fresh = SelectedRecord::of(r);
    Slot& s = m_slots[at];
    s.stored = fresh;
    if (!m_dragging)
        s.now = s.start = fresh;
}

int Selection::indexAt(QPointF pagePoint) const
{
    // The index counts only occupied slots, so it matches a position in entries() rather than a
    // slot number.
    int index = 0;
    for (const Slot& s : m_slots) {
        if (s.now.id == 0)
            continue;
        // Only the shown box and angle are copied into a blank Record for the hit test.
        Record r;
        r.x = s.now.x;
        r.y = s.now.y;
        r.w = s.now.w;
        r.h = s.now.h;
        r.angle = s.now.angle;
        if (recordContains(r, pagePoint))
            return index;
        ++index;
    }
    return -1;
}

void Selection::beginDrag()
{
    for (Slot& s : m_slots)
        s.start = s.now;
    m_dragging = true;
}

void Selection::moveBy(QPointF offset, bool shift, bool ctrl)
{
    if (!m_dragging)
        beginDrag();
    // Shift drops the horizontal part of the offset and Ctrl drops the vertical part. Because w
    // and h are the right and bottom edges, they move with x and y, so the size stays the same.
    const float dx = shift ? 0.0f : float(offset.x());
    const float dy = ctrl ? 0.0f : float(offset.y());
    for (Slot& s : m_slots) {
        if (s.now.id == 0)
            continue;
        // Positions are `start` plus the whole offset since the drag began, not `now` plus it, so
        // repeated calls with growing offsets don't add up.
        s.now.x = s.start.x + dx;
        s.now.w = s.start.w + dx;
        s.now.y = s.start.y + dy;
        s.now.h = s.start.h + dy;
    }
}

bool Selection::resize(int handle, QPointF offset)
{
    if (count() != 1 || handle < 0 || handle > 7)
        return false;
    if (!m_dragging)
        beginDrag();
    // With exactly one entry, the index's only value is that entry's slot, wherever any free slots
    // lie.
    Slot& s = m_slots[m_index.cbegin().value()];
    const SelectedRecord& from = s.start;
    SelectedRecord& to = s.now;
    // `now` restarts from `start` on every call, so only the sides moved by the handle differ from
    // it.
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    // A turned record is resized along its own sides: the offset is turned back.
    QPointF local = offset;
    // With the record turned 90 degrees, a drag straight down, (0,10), maps to (10,0) along the
    // record's own x axis.
    if (from.angle % 360 != 0) {
        QTransform back;
        back.rotate(-from.angle);
        local = back.map(offset);
    }
    const float dx = float(local.x()), dy = float(local.y());
    // Handles run clockwise from the top-left corner: 0 ↖, 1 top, 2 ↗, 3 right,
    // 4 ↘, 5 bottom, 6 ↙, 7 left.
    const bool left = handle == 0 || handle == 6 || handle == 7;
    const bool right = handle == 2 || handle == 3 || handle == 4;
    const bool top = handle == 0 || handle == 1 || handle == 2;
    const bool bottom = handle == 4 || handle == 5 || handle == 6;
    // Each edge is clamped at the opposite one. From x 100 and a right edge of 500, a left-handle
    // drag of +600 stops the left edge at 500, which gives zero width instead of a flipped box.
    if (left)
        to.x = std::min(from.x + dx, from.w);
    if (right)
        to.w = std::max(from.w + dx, from.x);
    if (top)
        to.y = std::min(from.y + dy, from.h);
    if (bottom)
        to.h = std::max(from.h + dy, from.y);
    return true;
}

void Selection::rotateBy(double degrees)
{
    if (!m_dragging)
        beginDrag();
    // The new angle is the start angle plus the whole drag angle, folded into 0-359.
    for (Slot& s : m_slots)
        if (s.now.id != 0)
            s.now.angle = normaliseAngle(double(s.start.angle) + degrees);
}

void Selection::nudge(float dx, float dy)
{
    for (Slot& s : m_slots) {
        if (s.now.id == 0)
            continue;
        // Unlike moveBy, this shifts `now` from where it is and does not start a drag.
        s.now.x += dx;
        s.now.w += dx;
        s.now.y += dy;
        s.now.h += dy;
    }
}

void Selection::cancelDrag()
{
    for (Slot& s : m_slots)
        s.now = s.start = s.stored;
    m_dragging = false;
}

static bool sameBox(const SelectedRecord& a, const SelectedRecord& b)
{
    // Coordinates are compared exactly, and angles only after folding, so 360 and 0 count as the
    // same.
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && normaliseAngle(a.angle) == normaliseAngle(b.angle);
}

QList<SelectedRecord> Selection::changedEntries() const
{
    QList<SelectedRecord> out;
    for (const Slot& s : m_slots)
        if (s.now.id != 0 && !sameBox(s.now, s.stored))
            out.append(s.now);
    return out;
}

void Selection::markStored()
{
    for (Slot& s : m_slots)
        s.stored = s.start = s.now;
    m_dragging = false;
}

CommitResult commitBoxes(TableCursor& c, Selection& selection, const Snapshot& snapshot)
{
    CommitResult result;
    const QList<SelectedRecord> changed = selection.changedEntries();
    if (changed.isEmpty()) {
        selection.markStored();
        return result;
    }
    // A given snapshot hook is called once, before any write. If it fails, the shown boxes go back
    // to the stored ones.
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        selection.cancelDrag();
        return result;
    }
    Transaction transaction(c.database());
    for (const SelectedRecord& s : changed) {
        if (!emptyCachesAround(c, s.id))
            continue; // the record is gone
        // The first failing write stops the loop, but the transaction is still committed.
        if (Status st = writeRecordBox(c, s.x, s.y, s.w, s.h, normaliseAngle(s.angle)); !st) {
            result.status = st;
            break;
        }
        emptyCachesAround(c, s.id);
        ++result.changed;
    }
    const Status committed = transaction.commit();
    // An earlier write error is kept; a failed commit is reported only when every write went
    // through.
    if (result.status && !committed)
        result.status = committed;
    // In every case the shown boxes are then taken as stored, which also ends the drag.
    selection.markStored();
    return result;
}

void refreshFromStore(TableCursor& c, Selection& selection)
{
    // Boxes moved but not yet written stay as the user placed them.
    if (selection.dragging() || !selection.changedEntries().isEmpty())
        return;
    // A key that is no longer found keeps its old box.
    for (const qint64 key : selection.keys())
        if (c.query(Query::MemByKey, {key}) && c.hasCurrent())
            selection.refresh(readRecord(c));
}

namespace {

// Records whose bak field is exactly "BC" are never taken by box selection or by select all.
bool takenByBox(const Record& r) { return r.bak != QLatin1String("BC"); }

} // namespace

int getselect(TableCursor& c, Selection& selection, QRectF band, double zoom, int page, const LayerChoice* choice)
{
    selection.clear();
    // Zero, a negative zoom or NaN counts as 1, since !(zoom > 0) is also true for NaN.
    if (!(zoom > 0))
        zoom = 1;
    band = band.normalized();
    // Canvas twips become page twips. A band from (3000, 1500) to (0, 0) at zoom 1.5 becomes x
    // 0-2000 and y 0-1000.
    const double x1 = band.left() / zoom, x2 = band.right() / zoom;
    const double y1 = band.top() / zoom, y2 = band.bottom() / zoom;
    const bool allPages = choice && choice->allPages;
    // The selection was already cleared, so a choice with no layer ticked, or a failed query,
    // leaves it empty and returns 0.
    if (choice && !choice->anyLayer())
        return 0;
    const Status st = allPages ? c.query(Query::MemCentreInBoxAnyPage, {x1, x2, y1, y2})
                               : c.query(Query::MemCentreInBoxByY, {x1, x2, y1, y2, page});
    if (!st)
        return 0;
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        const Record r = readRecord(c);
        if (!takenByBox(r))
            continue;
        // The layer is range-checked before it indexes the choice's array.
        if (choice && (r.t < 0 || r.t >= kLayerCount || !choice->layers[size_t(r.t)]))
            continue;
        selection.toggle(r);
    }
    return selection.count();
}

int selectAll(TableCursor& c, Selection& selection, int page, const LayerChoice& choice,
              const std::array<bool, kLayerCount>& layersShown)
{
    selection.clear();
    const Status st = choice.allPages ? c.query(Query::MemOrderByY) : c.query(Query::MemByPage, {page});
    if (!st)
        return 0;
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        const Record r = readRecord(c);
        if (!takenByBox(r) || r.t < 0 || r.t >= kLayerCount)
            continue;
        // A record is taken only when its layer is both in the choice and shown in the layer list.
        if (!choice.layers[size_t(r.t)] || !layersShown[size_t(r.t)])
            continue;
        selection.toggle(r);
    }
    return selection.count();
}

std::optional<Record> clickSelect(TableCursor& c, Selection& selection, int page, int layer, QPointF pagePoint,
                                  int shiftState)
{
    // Only the Ctrl bit is passed on, as 2; Shift alone still searches `layer` only.
    const std::optional<Record> hit = readcurrecord(c, page, layer, pagePoint, shiftState & 2 ? 2 : 0);
    if (!hit) {
        selection.clear();
        return std::nullopt;
    }
    // Any shift state, including Ctrl alone, keeps the selection. Clicking a selected record then
    // removes it, but the record is still returned.
    if (shiftState == 0)
        selection.clear();
    selection.toggle(*hit);
    return hit;
}

} // namespace kantorel::commands
