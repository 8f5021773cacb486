#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kantorel::test {

// A small file system of its own (tmpfs) that fills up as a real disk does:
// writes past its room fail with ENOSPC. Mounting needs the right to mount;
// where the test may not, mounted() is false and why() says so, and the test
// is skipped with that message.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path(const QString& name = {}) const;
    // Room left, in bytes.
    long long room() const;
    // Fills the disk with files of its own (".fill…") so that about `bytes`
    // stay free (rounded down to the file system's pages).
    void leave(long long bytes);
    // Removes what leave() wrote.
    void empty();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
    int m_fills = 0;
};

} // namespace kantorel::test
