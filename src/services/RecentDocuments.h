#pragma once

#include <QString>
#include <QStringList>

namespace kantorel {

// The recently used documents: read from the recent-document file at start-up
// (most recent first), offered by the File menu and the start dialog, and
// written back when the main window closes.
class RecentDocuments
{
public:
    static constexpr int kSlots = 10;     // paths kept in memory
    static constexpr int kMenuEntries = 5; // shown in the File menu
    static constexpr int kSavedPaths = 20; // paths written at most
    static constexpr int kFileLines = 21; // lines written, empty ones included

    // Fills the slots from the file: empty fields and paths of files that no
    // longer exist are skipped, at most ten are kept. A missing file leaves
    // the list empty. The file itself is not touched.
    void read(const QString& listFile);

    const QStringList& paths() const { return m_paths; }
    // The path of slot `index`, empty when the slot is empty.
    QString slot(int index) const;

    // The list to save: the open documents from the last opened back to the
    // first, then the entries of the old file in order. Each scan stops at the
    // first entry that is empty or untitled (its name equals `untitledName`);
    // old entries whose file no longer exists are dropped; a path already in
    // the list is not added again; at most twenty paths.
    static QStringList savedList(const QStringList& openDocuments, const QStringList& oldEntries,
                                 const QString& untitledName);

    // The fields of the file as written, blank fields skipped; empty when the
    // file is missing.
    static QStringList readEntries(const QString& listFile);

    // Writes the paths one per line, 21 lines in all (missing ones empty),
    // quoting paths that contain commas. A path that the file format cannot
    // hold (one containing a double quote or a line break) is left out. The
    // file is replaced atomically.
    static bool write(const QString& listFile, const QStringList& paths, QString* error = nullptr);

    // savedList() from the open documents and the current file, then write().
    static bool save(const QString& listFile, const QStringList& openDocuments,
                     const QString& untitledName, QString* error = nullptr);

    // The start dialog's link caption: the file name without its last four
    // characters (the extension).
    static QString linkCaption(const QString& path);

private:
    QStringList m_paths;
};

} // namespace kantorel
