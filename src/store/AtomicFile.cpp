#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kantorel {

AtomicFile::AtomicFile(QString target, Durability durability)
    : m_target(std::move(target)), m_durability(durability)
{
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    m_temp.clear();
}

Status AtomicFile::fail(int error)
{
    discard();
    if (m_status)
        m_status = Status::failure(QStringLiteral("cannot write %1: %2")
                                       .arg(m_target, QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    return m_status;
}

Status AtomicFile::open()
{
    discard();
    m_status = Status::success();
    const QByteArray target = QFile::encodeName(m_target);
    // A file the user made read-only stays as it is.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    const QFileInfo info(m_target);
    m_temp = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0) {
        const int error = errno;
        m_temp.clear();
        return fail(error);
    }
    return m_status;
}

Status AtomicFile::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return m_status ? fail(EBADF) : m_status;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing on a regular file means there is no room.
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
    }
    return m_status;
}

Status AtomicFile::commit()
{
    if (m_fd < 0)
        return m_status ? fail(EBADF) : m_status;
    // The file keeps the permissions of the one it replaces; a new one gets
    // those the user's umask gives (mkstemp makes it private).
    struct stat old;
    mode_t mode;
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    // Some file systems report a full disk only when the data is flushed.
    if (m_durability == Durability::Synced && ::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    m_temp.clear();
    return m_status;
}

Status writeBytesAtomically(const QString& path, const QByteArray& bytes, Durability durability)
{
    AtomicFile file(path, durability);
    if (Status st = file.open(); !st)
        return st;
    if (Status st = file.write(bytes); !st)
        return st;
    return file.commit();
}

} // namespace kantorel
