#pragma once

#include "store/Database.h"

namespace kantorel {

// Checks that a file is one of our documents before anything copies or
// converts it: an SQLite file with the five tables, their columns and a header
// row. The file is opened read-only and never changed.
Status checkDocumentFile(const QString& path);
// Only the cheap part of that check: the file exists and is a database file.
Status looksLikeDocumentFile(const QString& path);

// Copies a file to a target, replacing it atomically: a temporary file beside
// the target is written, flushed and renamed over it, so that a failure leaves
// the old target intact.
Status copyFileAtomically(const QString& source, const QString& target);
// The same without waiting for the disk: for the work folder's own files (undo
// snapshots, the working copy), where a crash costs at most the last step.
Status copyFileQuickly(const QString& source, const QString& target);

} // namespace kantorel
