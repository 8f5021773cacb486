#pragma once

// The selection list: the records that the editing commands act on, with the
// boxes the mouse tools move, resize and turn until they are committed.

#include "commands/RecordEdits.h"
#include "store/Record.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace kantorel::commands {

struct SelectedRecord {
    qint64 id = 0;                 // the record's key; 0 marks a free slot
    float x = 0, y = 0, w = 0, h = 0; // left, top, right, bottom as stored (page twips)
    int angle = 0;
    int page = 0;
    QString info;                  // see selectionInfo()

    QRectF box() const { return QRectF(QPointF(x, y), QPointF(w, h)); }
    QPointF centre() const { return QPointF(x + (w - x) / 2.0, y + (h - y) / 2.0); }
    static SelectedRecord of(const Record& r);
};

// A selected record's short description: its note flag ("True"/"False"),
// "<p>", its layer, "<p>", the first four characters of its text, "<p>".
QString selectionInfo(const Record& r);

// An angle in whole degrees from 0 to 359, whatever turns it holds (3600 is 0,
// -90 is 270).
int normaliseAngle(double degrees);

// The angle (degrees, clockwise on the page as records are turned) by which a
// drag from `pressed` to `now` turns about `centre`.
double dragAngle(QPointF centre, QPointF pressed, QPointF now);

// The layer dialog's answer for box selection with Shift and for select all.
struct LayerChoice {
    std::array<bool, kLayerCount> layers{true, true, true, true};
    bool allPages = false;    // "SelEffOnAllpages": the same area of every page
    bool toClipboard = false; // "Sel2Clipboard": a picture to the system clipboard
    // 10 × toClipboard + allPages
    int mode() const { return (toClipboard ? 10 : 0) + (allPages ? 1 : 0); }
    bool anyLayer() const { return layers[0] || layers[1] || layers[2] || layers[3]; }
};

class Selection {
public:
    void clear();
    // Toggles a record: a selected one leaves the list, another one takes the
    // first free slot or a new one. Returns whether it is selected afterwards.
    bool toggle(const SelectedRecord& r);
    bool toggle(const Record& r) { return toggle(SelectedRecord::of(r)); }

    bool contains(qint64 id) const { return m_index.contains(id); }
    int count() const { return int(m_index.size()); }
    bool isEmpty() const { return m_index.isEmpty(); }
    // The selected records in slot order; the first is the one the commands call first.
    QList<SelectedRecord> entries() const;
    QList<qint64> keys() const;
    std::optional<SelectedRecord> first() const;
    std::optional<SelectedRecord> find(qint64 id) const;

    // The page loop read the record again: its box, angle and page as stored.
    // During a drag only the stored copy changes, so the drag is not undone.
    void refresh(const Record& r);

    // The entry (index into entries()) whose box, turned by its angle, holds
    // the page point; -1 for none.
    int indexAt(QPointF pagePoint) const;

    // Dragging. Offsets and angles count from the boxes at beginDrag(); moving
    // or turning without beginDrag() begins there.
    void beginDrag();
    bool dragging() const { return m_dragging; }
    // Moves every box by the offset (page twips): with shift only up and down,
    // with ctrl only across.
    void moveBy(QPointF offset, bool shift = false, bool ctrl = false);
    // Moves the side or corner of handle 0-7 (clockwise from the top-left
    // corner) of the only selected record by the offset (page twips), taken
    // along the record's own sides when it is turned. An edge never passes the
    // opposite one. False when not exactly one record is selected or the handle is not 0-7.
    bool resize(int handle, QPointF offset);
    // Turns every record about its own centre by the angle, from its angle at beginDrag().
    void rotateBy(double degrees);
    // The arrow keys: every box moves by (dx, dy) page twips at once.
    void nudge(float dx, float dy);
    // Back to the stored boxes.
    void cancelDrag();

    // Entries whose box or angle differs from what is stored.
    QList<SelectedRecord> changedEntries() const;
    // The boxes were written: they are now what is stored.
    void markStored();

private:
    struct Slot {
        SelectedRecord now;    // as shown
        SelectedRecord stored; // as in the document
        SelectedRecord start;  // at the start of the drag
    };
    int slotOf(qint64 id) const { return m_index.value(id, -1); }

    QList<Slot> m_slots;
    QHash<qint64, int> m_index; // key -> slot
    int m_freeSlots = 0;
    bool m_dragging = false;
};

struct CommitResult {
    Status status;
    int changed = 0;
    bool cancelled = false; // the snapshot failed; nothing was written
};

// Writes the moved, resized and turned boxes of the selection to their records
// (after a drag, a resize, a turn or the arrow keys), emptying the caches
// around each record before and after. Nothing changed: no snapshot, no write.
// One store transaction for the whole selection.
CommitResult commitBoxes(TableCursor& c, Selection& selection, const Snapshot& snapshot);

// After the page was drawn again: each selected record's box as the drawing
// wrote it back (a note record's bottom follows its lines), so the marks and
// handles stand where the record now is.
void refreshFromStore(TableCursor& c, Selection& selection);

// `getselect`: box selection. The band is in canvas twips (any two opposite
// corners); dividing by the zoom gives page twips. The selection is replaced by
// the records whose centre lies in the band (edges included), never bar-count
// records, in ascending y: those of `page`, every layer; with a layer choice
// only its layers, and with its allPages the same area of every page.
// Returns how many records were selected. A store error keeps what was read.
int getselect(TableCursor& c, Selection& selection, QRectF bandCanvasTwips, double zoom, int page,
              const LayerChoice* choice = nullptr);

// `mnueditselall`: a fresh selection of the records of `page` (every page with
// allPages) in ascending y whose layer is in the choice and shown in the
// layer list, never bar-count records. Returns how many.
int selectAll(TableCursor& c, Selection& selection, int page, const LayerChoice& choice,
              const std::array<bool, kLayerCount>& layersShown);

// A click with the arrow or the input tool (`readcurrecord`'s selection step),
// at a point in page twips. shiftState is the mouse event's: 1 Shift, 2 Ctrl.
// With Ctrl every layer of the page is searched, otherwise `layer` only. On a
// hit the selection is cleared unless a shift state is given, and the record
// is toggled in; returns it (the window then selects its layer, shows its
// properties and closes the editor). No hit clears the selection.
std::optional<Record> clickSelect(TableCursor& c, Selection& selection, int page, int layer, QPointF pagePoint,
                                  int shiftState);

} // namespace kantorel::commands
