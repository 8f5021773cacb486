/*
 * Lists the language subfolders that hold a language file, and copies a chosen one's file over the
 * program's language file. choose checks the folder name, reads the whole source, then hands the
 * bytes to writeBytesAtomically.
 */
#include "services/LanguageFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "store/AtomicFile.h"


namespace kantorel {

namespace LanguageFolders {

namespace {

constexpr char kLanguageFile[] = "language.ini";
constexpr char kPictureFile[] = "name.gif";

// A null error pointer means the caller wants no message, so the text is dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QList<Choice> list(const QString& langDir)
{
    QList<Choice> choices;
    const QDir dir(langDir);
    // Dot entries are excluded and folders come sorted by name, which fixes the order of the
    // returned choices.
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QDir sub(dir.filePath(folder));
        const QString languageFile = sub.filePath(QLatin1String(kLanguageFile));
        if (!QFileInfo(languageFile).isFile())
            continue;
        const QString picture = sub.filePath(QLatin1String(kPictureFile));
        choices.append({folder, languageFile, QFileInfo(picture).isFile() ? picture : QString()});
    }
    return choices;
}

bool choose(const QString& langDir, const QString& folderName, const QString& targetFile, QString* error)
{
    // The name is cut before it is checked, so the checks apply to the exact name used in the
    // path.
    const QString name = folderName.left(kMaxFolderNameLength);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')) {
        setError(error, QStringLiteral("invalid language folder name"));
        return false;
    }
    QFile source(QDir(langDir).filePath(name + u'/' + QLatin1String(kLanguageFile)));
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, source.errorString());
        return false;
    }
    const QByteArray bytes = source.readAll();

    if (const Status st = writeBytesAtomically(targetFile, bytes); !st) {
        setError(error, st.message);
        return false;
    }
    return true;
}

} // namespace LanguageFolders

} // namespace kantorel
