#pragma once

#include "store/AtomicFile.h"
#include "store/Database.h"

namespace kantorel {

// Checks that a file is one of our documents before anything copies or
// converts it: an SQLite file with the five tables, their columns and a header
// row, and nothing that would run as code (no trigger, view or virtual table).
// The file is opened read-only and immutable: it is never changed and nothing
// is made beside it.
Status checkDocumentFile(const QString& path);
// Only the cheap part of that check: the file exists and is a database file.
Status looksLikeDocumentFile(const QString& path);

// Copies a file to a target, replacing it atomically: a temporary file beside
// the target is written, every write checked, flushed and renamed over it, so
// that a failure leaves the old target byte for byte.
Status copyFileAtomically(const QString& source, const QString& target, Durability durability = Durability::Synced);
// The same without waiting for the disk: for the work folder's own files (undo
// snapshots, the working copy), where a crash costs at most the last step.
Status copyFileQuickly(const QString& source, const QString& target);

} // namespace kantorel
