#pragma once

// Writing a file so that a failure can never cost the file it replaces: the
// bytes go to a temporary file beside the target, every write is checked to
// its last byte (a full disk shows as a failed write here, never as a cut
// file), the file is flushed to the disk when asked, and only then renamed
// over the target. Any failure removes the temporary file, leaves the old
// target byte for byte, and names the system's reason ("No space left on
// device").

#include "store/Database.h"

#include <QByteArray>
#include <QString>

namespace kantorel {

// Whether the bytes must be on the disk before the rename: the user's files
// must; the work folder's own files (notes, snapshots), where a crash costs at
// most the last step, need not.
enum class Durability { Synced, Quick };

class AtomicFile {
public:
    explicit AtomicFile(QString target, Durability durability = Durability::Synced);
    ~AtomicFile(); // an uncommitted file is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    Status open();
    // Each write either lands whole or makes the file fail; after a failure
    // every later write and the commit fail with the first reason.
    Status write(const char* data, qint64 size);
    Status write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, closes and renames over the target.
    Status commit();

private:
    Status fail(int error);
    void discard();

    QString m_target;
    Durability m_durability;
    QByteArray m_temp;
    int m_fd = -1;
    Status m_status;
};

Status writeBytesAtomically(const QString& path, const QByteArray& bytes, Durability durability = Durability::Synced);

} // namespace kantorel
