#include "store/WorkingCopyOwner.h"

#include "store/AtomicFile.h"
#include "store/DocumentFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

#include <cerrno>
#include <signal.h>

namespace kantorel {

namespace {

const QString kSuffix = QStringLiteral(".owner");

QString bootId() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }

int copyNumber(const QString& workingCopy)
{
    bool ok = false;
    const int n = QFileInfo(workingCopy).completeBaseName().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

QString ownerNotePath(const QString& workingCopy) { return workingCopy + kSuffix; }

Status writeCopyOwner(const QString& workingCopy, const QString& userPath, bool modified)
{
    const QString text = QStringLiteral("%1\n%2\n%3\n%4\n")
                             .arg(QCoreApplication::applicationPid())
                             .arg(bootId(), modified ? QStringLiteral("1") : QStringLiteral("0"), userPath);
    // A note on a tmpfs or a slow stick must not make every edit wait for the disk.
    return writeBytesAtomically(ownerNotePath(workingCopy), text.toUtf8(), Durability::Quick);
}

std::optional<CopyOwner> readCopyOwner(const QString& workingCopy)
{
    QFile note(ownerNotePath(workingCopy));
    if (note.size() > 64 * 1024 || !note.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 4)
        return std::nullopt;
    CopyOwner o;
    bool ok = false;
    o.pid = lines[0].toLongLong(&ok);
    if (!ok || o.pid <= 0)
        return std::nullopt;
    o.boot = lines[1];
    o.modified = lines[2] == QLatin1String("1");
    o.userPath = lines.mid(3, lines.size() - 4).join(QLatin1Char('\n'));
    return o;
}

bool ownerIsRunning(const CopyOwner& owner)
{
    if (owner.boot != bootId())
        return false;
    if (owner.pid == QCoreApplication::applicationPid())
        return true;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    return ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
}

QStringList journalsOf(const QString& workingCopy)
{
    return {workingCopy + QStringLiteral("-journal"), workingCopy + QStringLiteral("-wal"),
            workingCopy + QStringLiteral("-shm")};
}

void removeCopyAndJournals(const QString& workingCopy)
{
    QFile::remove(workingCopy);
    for (const QString& journal : journalsOf(workingCopy))
        QFile::remove(journal);
}

void releaseWorkingCopy(const QString& workingCopy)
{
    removeCopyAndJournals(workingCopy);
    QFile::remove(ownerNotePath(workingCopy));
}

bool recoverJournal(const QString& workingCopy)
{
    const QStringList journals = journalsOf(workingCopy);
    if (std::none_of(journals.begin(), journals.end(), [](const QString& j) { return QFileInfo::exists(j); }))
        return true;
    {
        Database db;
        // Reading the first page makes SQLite roll the interrupted edit back.
        if (!db.open(workingCopy) || !db.exec("select count(*) from sqlite_schema"))
            return false;
    }
    for (const QString& journal : journals)
        QFile::remove(journal);
    return true;
}

std::vector<LeftCopy> leftWorkingCopies(const QString& workFolder)
{
    std::vector<LeftCopy> left;
    const QStringList notes = QDir(workFolder).entryList({QStringLiteral("*.tmp") + kSuffix}, QDir::Files);
    for (const QString& name : notes) {
        const QString copy = workFolder + QLatin1Char('/') + name.chopped(kSuffix.size());
        if (!QFileInfo::exists(copy))
            continue;
        auto owner = readCopyOwner(copy);
        if (!owner) {
            // Notes are written whole, so no running program leaves one
            // unreadable; a copy that is a document under such a note holds
            // changes nobody can tell apart from the user's. Anything else
            // under a damaged note is left alone rather than guessed at.
            recoverJournal(copy);
            if (!checkDocumentFile(copy))
                continue;
            CopyOwner unknown;
            unknown.modified = true;
            unknown.unreadable = true;
            left.push_back({copy, unknown});
            continue;
        }
        if (ownerIsRunning(*owner))
            continue;
        left.push_back({copy, *owner});
    }
    std::sort(left.begin(), left.end(), [](const LeftCopy& a, const LeftCopy& b) {
        return copyNumber(a.workingCopy) < copyNumber(b.workingCopy);
    });
    return left;
}

QString keepAside(const LeftCopy& left, const QString& workFolder)
{
    const QString kept = workFolder + QStringLiteral("/kept");
    if (!QDir().mkpath(kept))
        return {};
    const QString base = left.owner.userPath.isEmpty() ? QStringLiteral("untitled")
                                                        : QFileInfo(left.owner.userPath).completeBaseName();
    const QString stamp = QFileInfo(left.workingCopy).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = QStringLiteral("%1/%2 %3.krm").arg(kept, base, stamp);
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = QStringLiteral("%1/%2 %3 (%4).krm").arg(kept, base, stamp).arg(i);
    // Its journal goes with it: SQLite finishes an interrupted edit when the kept file is opened.
    recoverJournal(left.workingCopy);
    if (!QFile::rename(left.workingCopy, target))
        return {};
    const QStringList from = journalsOf(left.workingCopy), to = journalsOf(target);
    for (int i = 0; i < from.size(); ++i)
        if (QFileInfo::exists(from[i]) && !QFile::rename(from[i], to[i]))
            QFile::remove(from[i]);
    QFile::remove(ownerNotePath(left.workingCopy));
    return target;
}

} // namespace kantorel
