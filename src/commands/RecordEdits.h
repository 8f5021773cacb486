#pragma once

// Changing and deleting records: the steps every editing command shares.
// A command settles a pending edit, takes an undo snapshot, changes rows,
// empties the drawing caches of the changed records and of the records whose
// drawing depends on them, and lets the window redraw.

#include "store/Database.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kantorel {
class TableCursor;
class UiPort;
} // namespace kantorel

namespace kantorel::commands {

class Selection;

// Takes the undo snapshot before a command changes the working copy. A command
// whose snapshot returns false changes nothing.
using Snapshot = std::function<bool()>;

// Shows the program's messages by language key.
class Notifier {
public:
    using Translate = std::function<QString(const QString& key)>;
    Notifier(UiPort& ui, Translate tr) : m_ui(&ui), m_tr(std::move(tr)) {}
    // A notifier that shows nothing (batch work, tests that only look at results).
    Notifier() = default;

    // The program's message window: a caption key and a text key.
    void window(const QString& captionKey, const QString& textKey) const;
    // A plain message box with the text key and title key.
    void box(const QString& textKey, const QString& titleKey = QStringLiteral("Msg_Tips")) const;

private:
    UiPort* m_ui = nullptr;
    Translate m_tr;
};

// Runs a group of row changes as one store transaction, so that a command on
// a thousand records writes the file once. When a transaction is already open
// (an outer command started it) the group simply joins it.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Status commit();

private:
    Database& m_db;
    bool m_own = false;
};

// `EditNeedChg`: empties the drawing cache of the record `key`, then the caches
// that depend on it, by `layer` and the record's top `y` on the record's page:
//  - layer 1: every record whose top lies strictly between this record's top
//    and bottom and whose cache is a picture item ("DI…");
//  - layer 2, or layer 3 for a record whose own layer is 3: the nearest note
//    record (layer 1) above y;
//  - layer 3 for a note record: every lyric record (layer 2) below y down to
//    the next note record.
// The cursor ends on the record `key` (at end of file when there is none).
// Writes a record's box (and, when given, its angle) into the row the cursor
// stands on, with its drawing cache emptied. The caller empties the caches
// around it.
Status writeRecordBox(TableCursor& c, float x, float y, float w, float h, std::optional<int> angle = std::nullopt);

Status EditNeedChg(TableCursor& c, int layer, double y, qint64 key);

// The caches a record's move or resize touches: those of EditNeedChg for its
// own layer and top, and for a note record also the lyrics hanging under it,
// whose words were placed under its notes. Call before and after the change.
Status emptyCachesAround(TableCursor& c, qint64 key);

struct DeleteResult {
    Status status;
    int deleted = 0;
    qint64 refusedLink = 0; // the link record that stopped the deletion, 0 for none
    bool cancelled = false; // the snapshot failed; nothing was deleted
};

// `delrecord`: takes the snapshot, then deletes the selected records in
// selection order. A note record first empties the caches of the lyrics under
// it. A link record stops the deletion with the message window
// "Err_OprNotAllowed" / "Err_CannotDel"; records deleted before it stay
// deleted. The selection is cleared in every case but a failed snapshot.
// The window then empties the editor and redraws the page.
DeleteResult delrecord(TableCursor& c, Selection& selection, const Snapshot& snapshot, const Notifier& notify);

} // namespace kantorel::commands
