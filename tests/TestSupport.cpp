/*
 * Helpers the tests share: a temporary program folder holding a freshly made blank document, a
 * runner for the command-line program, whole-file reads and writes, and a scoped cap on file size.
 * TempProgramFolder throws from its constructor when the folder or the blank document cannot be
 * made, so a test never gets a half-ready one.
 */
#include "TestSupport.h"

#include "store/BlankDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

namespace kantorel::test {

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_folder = ProgramFolder(m_dir.path(), m_dir.path());
    m_folder.prepare();
    if (!createBlankDocument(m_folder.blankDocument()))
        throw std::runtime_error("cannot make the blank document");
}

QString TempProgramFolder::newDocument(const QString& name) const
{
    const QString p = path(name);
    // The old file is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(p);
    QFile::copy(m_folder.blankDocument(), p);
    // The copy is made readable and writable by its owner, whatever permissions the blank document
    // has.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

CliResult runCli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KANTOREL_CLI), args);
    // When waiting fails, for example because the program could not start, the result keeps code
    // -1 and empty output.
    if (!p.waitForFinished(-1))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, just like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    // Without this the first write past the limit would end the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered and the hard limit is left alone, so the destructor can put
    // the saved soft value back.
    m_soft = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_soft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace kantorel::test
