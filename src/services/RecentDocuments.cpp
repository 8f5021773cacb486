/*
 * Keeps up to ten existing recent paths read from a delimited file. save reads the old entries,
 * savedList puts the open documents in front of them, and write replaces the file atomically with
 * at most twenty paths in a fixed 21 lines.
 */
#include "services/RecentDocuments.h"

#include "services/DelimitedFieldReader.h"

#include <QFileInfo>
#include "store/AtomicFile.h"


namespace kantorel {

namespace {

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// Adds entries in order until the first empty or untitled one; true when the
// list is full.
bool addUntilStop(QStringList& list, const QStringList& entries, const QString& untitledName,
                  bool dropMissingFiles)
{
    for (const QString& entry : entries) {
        // This is checked first, so a full list stops before another entry is looked at.
        if (list.size() >= RecentDocuments::kSavedPaths)
            return true;
        // An empty or untitled entry ends this list only; savedList may still scan the other one.
        if (entry.isEmpty() || entry == untitledName)
            break;
        if (dropMissingFiles && !fileExists(entry))
            continue;
        if (!list.contains(entry))
            list.append(entry);
    }
    return list.size() >= RecentDocuments::kSavedPaths;
}

} // namespace

void RecentDocuments::read(const QString& listFile)
{
    m_paths.clear();
    for (const QString& path : readEntries(listFile)) {
        // Missing files use no slot, so the ten paths can come from further down the file.
        if (m_paths.size() >= kSlots)
            break;
        if (fileExists(path))
            m_paths.append(path);
    }
}

QString RecentDocuments::slot(int index) const
{
    return index >= 0 && index < m_paths.size() ? m_paths.at(index) : QString();
}

QStringList RecentDocuments::savedList(const QStringList& openDocuments, const QStringList& oldEntries,
                                       const QString& untitledName)
{
    QStringList lastOpenedFirst;
    lastOpenedFirst.reserve(openDocuments.size());
    for (auto it = openDocuments.crbegin(); it != openDocuments.crend(); ++it)
        lastOpenedFirst.append(*it);

    QStringList list;
    // Old entries are scanned only when the open documents left room. Example: open a, b and old
    // b, c give b, a, then c if its file still exists.
    if (!addUntilStop(list, lastOpenedFirst, untitledName, false))
        addUntilStop(list, oldEntries, untitledName, true);
    return list;
}

QStringList RecentDocuments::readEntries(const QString& listFile)
{
    return DelimitedFieldReader::readFile(listFile).value_or(QStringList());
}

bool RecentDocuments::write(const QString& listFile, const QStringList& paths, QString* error)
{
    QStringList lines;
    for (const QString& path : paths) {
        if (lines.size() >= kSavedPaths)
            break;
        if (DelimitedFieldReader::canWrite(path))
            lines.append(DelimitedFieldReader::formatField(path));
    }
    // Example: three paths give three lines and eighteen empty ones, each ended by CR LF.
    while (lines.size() < kFileLines)
        lines.append(QString());

    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }

    if (const Status st = writeBytesAtomically(listFile, bytes); !st) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

bool RecentDocuments::save(const QString& listFile, const QStringList& openDocuments,
                           const QString& untitledName, QString* error)
{
    return write(listFile, savedList(openDocuments, readEntries(listFile), untitledName), error);
}

QString RecentDocuments::linkCaption(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Example: "song.abc" gives "song"; a name of four characters or fewer gives an empty caption.
    return name.left(qMax<qsizetype>(0, name.size() - 4));
}

} // namespace kantorel
