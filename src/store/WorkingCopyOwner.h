#pragma once

// Each open document's working copy has a small owner note beside it ("N.tmp.owner"):
// which run holds it, the user's file it belongs to, and whether it holds changes
// that are not saved. A run that ends without closing its documents (a crash, a
// kill, a power cut) leaves notes whose run is gone; the next start finds them and
// offers the unsaved changes back instead of reusing the copies' names.

#include "store/Database.h"

#include <QString>

#include <optional>
#include <vector>

namespace kantorel {

struct CopyOwner {
    qint64 pid = 0;
    QString boot;     // the machine's boot id: a process id means nothing after a restart
    QString userPath; // empty for an untitled document
    bool modified = false;
    bool unreadable = false; // the note could not be read
};

QString ownerNotePath(const QString& workingCopy);
// Written atomically, so a run killed while writing, or a full work folder,
// leaves the previous note whole.
Status writeCopyOwner(const QString& workingCopy, const QString& userPath, bool modified);
std::optional<CopyOwner> readCopyOwner(const QString& workingCopy);
// The run that wrote the note is still running (here or in another instance).
bool ownerIsRunning(const CopyOwner& owner);
// A working copy's SQLite journals ("N.tmp-journal", "-wal", "-shm") belong to
// it alone: they go wherever the copy goes, and a copy made under a used name
// never meets the journal of the copy that had it before.
QStringList journalsOf(const QString& workingCopy);
// Removes a working copy and its journals (before a new copy takes the name).
void removeCopyAndJournals(const QString& workingCopy);
// Removes a closed document's working copy, its journals and its note.
void releaseWorkingCopy(const QString& workingCopy);
// A copy whose run was killed in the middle of an edit is brought back to its
// last complete step with its own journal (SQLite rolls the edit back when the
// copy is opened for writing); false when that failed.
bool recoverJournal(const QString& workingCopy);

struct LeftCopy {
    QString workingCopy;
    CopyOwner owner;
};
// Working copies whose run ended without closing them, oldest number first.
// A copy that is a document under a note that cannot be read (cut by an older
// version on a full disk) is counted as left, changed and untitled, so it is
// offered back, never lost.
std::vector<LeftCopy> leftWorkingCopies(const QString& workFolder);
// A left copy the user did not take back is kept as a document in "kept/" of the
// work folder (never deleted); returns its new path, empty when it could not be moved.
QString keepAside(const LeftCopy& left, const QString& workFolder);

} // namespace kantorel
