/*
 * Makes the program's shipped faces drawable and looks them up. `FontList` reads "face=file"
 * lines, creating the list file from built-in defaults when it is absent. Each font file is
 * registered through `registerFontFile`, both with the face files the layout measures from and
 * with Qt's font database. The results are cached per canonical path, so a face installed at
 * start-up and again by a document's font check is added only once. `installFace` and
 * `isFontInstalled` support the font check, and `canDrawFont` checks a face by actually drawing
 * with it.
 */
#include "notation/fonts/FontList.h"

#include "measure/FaceFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include "store/AtomicFile.h"


namespace kantorel::notation {

namespace {

// Font files registered in this run, by canonical path, with their families:
// the font database would otherwise hold a second copy of a face that is
// installed twice (at start-up and again by a document's font check).
QHash<QString, QStringList>& registeredFiles()
{
    static QHash<QString, QStringList> files;
    return files;
}

// Returns the file's families; an empty canonical path means the file does not exist, so nothing
// is registered. Only a successful `addApplicationFont` is cached, so a file the database rejects
// is tried again on the next call.
QStringList registerFontFile(const QString& path)
{
    const QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty())
        return {};
    auto& files = registeredFiles();
    const auto it = files.constFind(key);
    if (it != files.constEnd())
        return *it;
    // The layout measures with the file itself; drawing goes through the font database.
    faces::registerFaceFile(key);
    const int id = QFontDatabase::addApplicationFont(key);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (id >= 0)
        files.insert(key, families);
    return families;
}

// Creates the folder if needed and writes the defaults with CR LF endings. Its result is ignored
// by `load`, which falls back to the defaults in memory if the file still cannot be opened.
bool writeDefaultList(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    for (const QString& line : FontList::defaultLines())
        bytes += line.toUtf8() + "\r\n";
    return bool(writeBytesAtomically(path, bytes));
}

} // namespace

const QStringList& FontList::defaultLines()
{
    static const QStringList lines = {
        QStringLiteral("musicsignvtd=musicsign.ttf"), QStringLiteral("KRNF_Arial=KRNF_Arial.ttf"),
        QStringLiteral("KRss=KRss.ttf"),              QStringLiteral("KRSS2=KRSS_2.ttf"),
        QStringLiteral("KRSS3=KRSS_3.ttf"),           QStringLiteral("KRss_A=KRss_A.ttf"),
    };
    return lines;
}

// For example, "KRss.ttf" passes, while "sub/a.ttf", "C:a.ttf" and even "a..ttf" (".." anywhere in
// the name) are refused.
bool FontList::isPlainFileName(const QString& file)
{
    return !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))
        && !file.contains(QLatin1String("..")) && !file.contains(QLatin1Char(':'));
}

FontList FontList::parse(const QString& text)
{
    FontList list;
    // Trimming also drops the '\r' of CR LF lines. An `eq` of -1 (no "=") or 0 (the line starts
    // with "=") skips the line. "KRSS2 = KRSS_2.ttf" gives face "KRSS2" and file "KRSS_2.ttf".
    // Duplicate faces are kept, and `fileFor` returns the first.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        Entry e{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
        // The list only ever names files of the program's own folder; anything
        // else would let an edited list load a file from elsewhere.
        if (e.face.isEmpty() || !isPlainFileName(e.file))
            continue;
        list.m_entries.append(e);
    }
    return list;
}

FontList FontList::load(const ProgramFolder& folder)
{
    const QString path = folder.fontList();
    if (!QFileInfo::exists(path))
        writeDefaultList(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return parse(defaultLines().join(QLatin1Char('\n')));
    return parse(QString::fromUtf8(file.readAll()));
}

// Returns the first entry whose face matches without regard to case; an unlisted face gives an
// empty string.
QString FontList::fileFor(const QString& face) const
{
    for (const Entry& e : m_entries) {
        if (e.face.compare(face, Qt::CaseInsensitive) == 0)
            return e.file;
    }
    return {};
}

// Lower-cased so that callers can hold them in a set and look up a lower-cased key.
QStringList installedFontNamesLower()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        names << family.toLower();
    return names;
}

bool isFontInstalled(const QString& face)
{
    if (face.isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (family.compare(face, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool installFace(const QString& face, const FontList& list, const ProgramFolder& folder)
{
    // An unlisted face yields an empty file name, which fails `isPlainFileName`.
    const QString file = list.fileFor(face);
    if (!FontList::isPlainFileName(file))
        return false;
    const QString path = QDir(folder.fontsFolder()).filePath(file);
    if (!QFileInfo(path).isFile())
        return false;
    // Success is judged by the face name appearing among the families afterwards, not by the
    // registration. A file whose family is named differently from the list's face counts as not
    // installed.
    registerFontFile(path);
    return isFontInstalled(face);
}

QStringList registerFontFolder(const QString& folder)
{
    QStringList families;
    const QDir dir(folder);
    // Only *.ttf and *.otf files, in name order; files registered earlier come back from the
    // cache.
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& name : files)
        families << registerFontFile(dir.filePath(name));
    families.removeDuplicates();
    return families;
}

QStringList registerShippedFaces(const ProgramFolder& folder)
{
    QStringList families;
    const QDir dir(folder.fontsFolder());
    const FontList list = FontList::load(folder);
    // Listed files are registered first, skipping entries whose file is absent; the folder pass
    // then adds unlisted files. Listed files met again there return their cached families, and
    // `removeDuplicates` merges the repeats.
    for (const FontList::Entry& e : list.entries()) {
        if (QFileInfo(dir.filePath(e.file)).isFile())
            families << registerFontFile(dir.filePath(e.file));
    }
    families << registerFontFolder(dir.path());
    families.removeDuplicates();
    return families;
}

bool canDrawFont(const QString& face)
{
    if (face.trimmed().isEmpty())
        return false;
    // An off-screen 16×16 image needs no window. After `setFont`, `fontInfo` reports the family
    // actually resolved, which is compared with the face asked for.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!painter.isActive())
        return false;
    QFont font(face);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QPointF(0, 12), QStringLiteral(" "));
    // The font database answers an unknown family with a substitute; drawing
    // "works" then, but not with this face.
    return painter.fontInfo().family().compare(face, Qt::CaseInsensitive) == 0;
}

} // namespace kantorel::notation
