/*
 * Mounts a tmpfs of a fixed size over a temporary folder, with helpers to measure and fill its
 * free space. When the folder or the mount fails, the constructor puts the reason in m_why and
 * leaves m_mounted false. The destructor unmounts only what was mounted. leave() writes numbered
 * ".fill" files and empty() deletes all of them.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace kantorel::test {

SmallDisk::SmallDisk(int kilobytes)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    // For 64 kilobytes the options read "size=64k,mode=0700", so the mount is open to its owner
    // only.
    const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("cannot mount a small file system here (%1): the full-disk cases are not run")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount go through even while files are open, and it runs before m_dir
    // removes the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::path(const QString& name) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

long long SmallDisk::room() const
{
    struct statvfs st{};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &st) != 0)
        return -1;
    // The blocks free to unprivileged users × the fragment size.
    return (long long)st.f_bavail * (long long)st.f_frsize;
}

void SmallDisk::leave(long long bytes)
{
    // When room() fails (-1) or is already at or below bytes, nothing is written. Each call writes
    // a new file name.
    const long long fill = room() - bytes;
    if (fill <= 0)
        return;
    QFile f(m_dir.filePath(QStringLiteral(".fill%1").arg(m_fills++)));
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(qsizetype(fill), 'f'));
}

void SmallDisk::empty()
{
    for (const QString& fill : QDir(m_dir.path()).entryList({QStringLiteral(".fill*")}, QDir::Files | QDir::Hidden))
        QFile::remove(m_dir.filePath(fill));
}

} // namespace kantorel::test
