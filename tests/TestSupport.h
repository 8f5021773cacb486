#pragma once

#include "store/ProgramFolder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kantorel::test {

// A private, writable program folder with a blank document made by our code.
class TempProgramFolder {
public:
    TempProgramFolder();
    const ProgramFolder& folder() const { return m_folder; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A new document file (a copy of the blank document) at name.
    QString newDocument(const QString& name) const;

private:
    QTemporaryDir m_dir;
    ProgramFolder m_folder;
};

// What kantorel-cli printed and returned for a command line (run offscreen).
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};
CliResult runCli(const QStringList& args);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& data);

// While it lives, no file of this process can grow past `bytes`: a write beyond
// fails with EFBIG, as on a full disk (root included, which read-only folders
// do not stop).
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_soft = 0;
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace kantorel::test
