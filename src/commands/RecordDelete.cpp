// Deleting the selected records: kept apart from the other record edits, which
// transposition and conversion use without the selection and its hit testing.

#include "commands/RecordEdits.h"

#include "commands/Selection.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"

namespace kantorel::commands {

DeleteResult delrecord(TableCursor& c, Selection& selection, const Snapshot& snapshot, const Notifier& notify)
{
    DeleteResult result;
    // A failed snapshot returns before the transaction opens, and the selection is left untouched.
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    Transaction transaction(c.database());
    // Keys whose record is no longer found are skipped silently.
    for (const qint64 key : selection.keys()) {
        if (!c.query(Query::MemByKey, {key}) || c.eof())
            continue;
        const Record r = readRecord(c);
        if (recordKind(r) == RecordKind::Link) {
            result.refusedLink = key;
            notify.window(QStringLiteral("Err_OprNotAllowed"), QStringLiteral("Err_CannotDel"));
            // A link ends the whole loop, so records later in the selection stay as well.
            break;
        }
        if (r.note || r.t == 1) {
            // Caches are cleared as for a layer-3 change, which empties the lyrics under a note.
            // EditNeedChg leaves the cursor re-queried on the record; if it is no longer there,
            // the delete is skipped.
            EditNeedChg(c, 3, r.y, key);
            if (c.eof())
                continue;
        }
        const Status st = c.deleteCurrent();
        if (!st) {
            result.status = st;
            break;
        }
        ++result.deleted;
    }
    const Status committed = transaction.commit();
    if (result.status && !committed)
        result.status = committed;
    selection.clear();
    return result;
}

} // namespace kantorel::commands
