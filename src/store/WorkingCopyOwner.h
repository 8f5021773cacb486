#pragma once

// Each open document's working copy has a small owner note beside it ("N.tmp.owner"):
// which run holds it, the user's file it belongs to, and whether it holds changes
// that are not saved. A run that ends without closing its documents (a crash, a
// kill, a power cut) leaves notes whose run is gone; the next start finds them and
// offers the unsaved changes back instead of reusing the copies' names.

#include <QString>

#include <optional>
#include <vector>

namespace kantorel {

struct CopyOwner {
    qint64 pid = 0;
    QString boot;     // the machine's boot id: a process id means nothing after a restart
    QString userPath; // empty for an untitled document
    bool modified = false;
};

QString ownerNotePath(const QString& workingCopy);
// Written atomically, so a run killed while writing leaves the previous note.
bool writeCopyOwner(const QString& workingCopy, const QString& userPath, bool modified);
std::optional<CopyOwner> readCopyOwner(const QString& workingCopy);
// The run that wrote the note is still running (here or in another instance).
bool ownerIsRunning(const CopyOwner& owner);
// Removes a closed document's working copy and its note.
void releaseWorkingCopy(const QString& workingCopy);

struct LeftCopy {
    QString workingCopy;
    CopyOwner owner;
};
// Working copies whose run ended without closing them, oldest number first.
std::vector<LeftCopy> leftWorkingCopies(const QString& workFolder);
// A left copy the user did not take back is kept as a document in "kept/" of the
// work folder (never deleted); returns its new path, empty when it could not be moved.
QString keepAside(const LeftCopy& left, const QString& workFolder);

} // namespace kantorel
