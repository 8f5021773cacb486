#pragma once

// The record clipboard: a text held inside the program for its whole run (not
// the system clipboard), written by Copy and voice copy, read by Paste. Each
// record is a run of items TAG(value)= in the order X, Y, W, H, T, P, FN, FS,
// FC, FB, FI, BAK, EXP, NOTE, ANGLE, DATAP — the record items of the text
// score — with Null or empty columns left out; DATAP always closes a record.

#include "commands/RecordEdits.h"

#include <QString>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

class Selection;

struct PasteResult {
    Status status;
    int added = 0;
    bool cancelled = false;  // the snapshot failed; nothing was added
    bool tooMuch = false;    // "Err_PasteTooMuch" was shown; the records added before stay
};

class RecordClipboard {
public:
    // A paste adds at most this many records; the rest of the text is left
    // and "Err_PasteTooMuch" is shown.
    static constexpr int kMaxRecordsPerPaste = 10000;

    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    // Voice copy writes the clipboard directly.
    void setText(const QString& text) { m_text = text; }
    void clear() { m_text.clear(); }

    // `CopySelData` (the editor hidden): the clipboard becomes the tagged text
    // of every selected record in selection order. Returns how many records.
    int copy(TableCursor& c, const Selection& selection);

    // `mnupop2ZhanTie` (the editor hidden): takes the snapshot, clears the
    // selection and adds every record of the clipboard as a new record of
    // `page`, at the place it was copied from, with an empty drawing cache;
    // while the page holds a record with the same place and text (the
    // original, or an earlier copy) the copies stand 200 twips down and right
    // of it, so that a paste never hides what it copied.
    // The pasted records become the selection. An empty clipboard adds nothing
    // and takes no snapshot. Values that cannot be read become 0 or empty; a
    // bar-count record is never pasted. The window redraws afterwards.
    PasteResult paste(TableCursor& c, Selection& selection, int page, const Snapshot& snapshot,
                      const Notifier& notify) const;

private:
    QString m_text;
};

} // namespace kantorel::commands
