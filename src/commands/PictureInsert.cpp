/*
 * Finds, measures and places picture records. readPictureLibrary walks the picture folder's top
 * level and its subfolders into named categories. insertPicture checks the file, measures it with
 * pictureSizeTwips, shrinks it with fitToPage, takes the snapshot, then adds an ">img1" or ">img3"
 * record through addSomething. Each failure is reported by message key.
 */
#include "commands/PictureInsert.h"

#include "notation/text/Pictures.h"
#include "measure/TextMeasure.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

namespace kantorel::commands {

namespace {

bool isPictureName(const QString& file)
{
    static const QStringList suffixes = {QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("bmp"),
                                         QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("png"), QStringLiteral("svg")};
    // The lowercased suffix is matched, so "Photo.PNG" counts; "svgz" is not in this list, though
    // pictureSizeTwips measures it.
    return suffixes.contains(QFileInfo(file).suffix().toLower());
}

QStringList picturesIn(const QDir& dir, const QString& prefix)
{
    QStringList out;
    // Only readable files are listed, sorted by name ignoring case; each name gets the prefix, so
    // a subfolder's picture reads "sub/name.png".
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (isPictureName(f.fileName()))
            out << prefix + f.fileName();
    return out;
}

} // namespace

QList<PictureCategory> readPictureLibrary(const QString& wmfFolder)
{
    QList<PictureCategory> out;
    const QDir dir(wmfFolder);
    if (wmfFolder.isEmpty() || !dir.exists())
        return out;
    const QStringList top = picturesIn(dir, QString());
    // The top-level category has an empty name, and a folder without pictures gives no category at
    // all.
    if (!top.isEmpty())
        out.append({QString(), top});
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QStringList pictures = picturesIn(QDir(dir.filePath(sub)), sub + u'/');
        if (!pictures.isEmpty())
            out.append({sub, pictures});
    }
    return out;
}

std::optional<QSizeF> pictureSizeTwips(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    if (notation::isMetafilePicture(file))
        return QSizeF(1500, 1500);
    QSizeF pixels;
    const QString suffix = info.suffix().toLower();
    if (suffix == u"svg" || suffix == u"svgz") {
        QSvgRenderer svg(file);
        if (!svg.isValid())
            return std::nullopt;
        pixels = svg.defaultSize();
    } else {
        QImageReader reader(file);
        const QSize s = reader.size();
        if (!reader.canRead() || !s.isValid())
            return std::nullopt;
        pixels = s;
    }
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return std::nullopt;
    // Pixels become twips through the screen's twips per pixel, taken separately for each axis.
    return QSizeF(pixels.width() * twipsPerPixelX(), pixels.height() * twipsPerPixelY());
}

QSizeF fitToPage(QSizeF size, double pageWidth, double pageHeight)
{
    double scale = 1;
    // Each axis beyond 90% of the page gives its own scale, and the smaller one wins. For example,
    // 6000×3000 on a 5000×8000 page gives 4500/6000 = 0.75, so the result is 4500×2250.
    if (pageWidth > 0 && size.width() > pageWidth * 0.9)
        scale = std::min(scale, pageWidth * 0.9 / size.width());
    if (pageHeight > 0 && size.height() > pageHeight * 0.9)
        scale = std::min(scale, pageHeight * 0.9 / size.height());
    return size * scale;
}

AddResult insertPicture(TableCursor& c, PictureSource source, const QString& name, const QString& file,
                        const PlaceContext& place, const Snapshot& snapshot, const Notifier& notify)
{
    AddResult result;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        notify.box(QStringLiteral("Err_FileNotExist"));
        return result;
    }
    const std::optional<QSizeF> natural = pictureSizeTwips(file);
    if (!natural) {
        notify.box(QStringLiteral("Err_PictureUnreadable"));
        return result;
    }
    const QSizeF size = fitToPage(*natural, place.pageWidth, place.pageHeight);
    // A declined snapshot returns the empty result without a message, after the file checks have
    // passed.
    if (snapshot && !snapshot())
        return result;
    InsertSpec spec;
    spec.text = (source == PictureSource::File ? QStringLiteral(">img1") : QStringLiteral(">img3")) + name;
    // Each side is kept at least 1 twip.
    spec.width = std::max(1.0, size.width());
    spec.height = std::max(1.0, size.height());
    PlaceContext at = place;
    at.kind = source == PictureSource::File ? QStringLiteral("DQN") : QStringLiteral("DQY");
    result = addSomething(c, spec, at);
    // Lack of room on the page gets its own message, apart from other failures.
    if (result.noRoom)
        notify.box(QStringLiteral("Err_NoPageRoom"));
    else if (!result.status)
        notify.box(QStringLiteral("Err_RecordCreatFail"));
    return result;
}

} // namespace kantorel::commands
