/*
 * Decides where shipped and writable files live. detect chooses the data folder once. Each path
 * getter then joins a fixed name to the program folder for shipped items or to the data folder for
 * writable ones. prepare must run before writable files are used: it creates the data, work and
 * font-list folders, and on a non-portable start it copies the shipped language file.
 */
#include "store/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kantorel {

ProgramFolder::ProgramFolder(QString programDir, QString dataDir)
    : m_programDir(QDir::cleanPath(programDir)), m_dataDir(QDir::cleanPath(dataDir))
{
}

static bool isWritableFolder(const QString& dir)
{
    // The probe file is removed when it goes out of scope. A successful open shows that files can
    // be created in the folder.
    QTemporaryFile probe(dir + QStringLiteral("/.kantorel-write-test-XXXXXX"));
    return probe.open();
}

ProgramFolder ProgramFolder::detect(const QString& programDir)
{
    if (isWritableFolder(programDir))
        return ProgramFolder(programDir, programDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // When Qt reports no writable application-data location, a folder under the home directory is
    // used instead.
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/Kantorel");
    return ProgramFolder(programDir, data);
}

QString ProgramFolder::blankDocument() const
{
    // The shipped blank document, or one the program made itself where the
    // shipped one is missing.
    const QString shipped = m_programDir + QStringLiteral("/data.dat");
    // A portable install always returns the program folder's path, even when the file is absent
    // there.
    if (QFileInfo::exists(shipped) || isPortable())
        return shipped;
    return m_dataDir + QStringLiteral("/data.dat");
}

QString ProgramFolder::workFolder() const { return m_dataDir + QStringLiteral("/doc"); }
QString ProgramFolder::languageFile() const { return m_dataDir + QStringLiteral("/language.ini"); }
QString ProgramFolder::languagesFolder() const { return m_programDir + QStringLiteral("/lang"); }
QString ProgramFolder::recentFile() const { return m_dataDir + QStringLiteral("/0003.ini"); }
QString ProgramFolder::shortcutFile() const { return m_dataDir + QStringLiteral("/keys.cfg"); }
QString ProgramFolder::midiInputFile() const { return m_dataDir + QStringLiteral("/midiin.ini"); }
QString ProgramFolder::fontsFolder() const { return m_programDir + QStringLiteral("/Fonts"); }
QString ProgramFolder::fontList() const { return m_dataDir + QStringLiteral("/Fonts/info.ini"); }
QString ProgramFolder::wmfFolder() const { return m_programDir + QStringLiteral("/wmf"); }
QString ProgramFolder::picFolder() const { return m_programDir + QStringLiteral("/pic"); }
QString ProgramFolder::conversionSource() const { return m_dataDir + QStringLiteral("/changSrcdb.tmp"); }
QString ProgramFolder::conversionTarget() const { return m_dataDir + QStringLiteral("/changTardb.tmp"); }

bool ProgramFolder::prepare() const
{
    QDir dir;
    if (!dir.mkpath(m_dataDir) || !dir.mkpath(workFolder()) || !dir.mkpath(m_dataDir + QStringLiteral("/Fonts")))
        return false;
    if (!isPortable()) {
        const QString lang = languageFile();
        const QString shippedLang = m_programDir + QStringLiteral("/language.ini");
        // The file is copied only when the user has none yet, so an existing choice is never
        // overwritten. A failed copy is ignored, and prepare still returns true.
        if (!QFileInfo::exists(lang) && QFileInfo::exists(shippedLang))
            QFile::copy(shippedLang, lang);
    }
    return true;
}

} // namespace kantorel
