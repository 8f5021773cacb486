/*
 * Turns a picture record's text into a file and paints that file clipped into a box.
 * parsePictureText reads the kind digit and name, and resolvePicturePath maps kinds 2 and 3 into
 * their folders through insideFolder. drawPictureFile clips the painter to the box before
 * drawPictureInBox picks a reader by suffix: metafiles go through their SVG text, SVG files
 * through QSvgRenderer, and anything else through QImageReader. renderPictureFile runs the same
 * path onto a fresh transparent image.
 */
#include "notation/text/Pictures.h"

#include "notation/text/MetafilePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace kantorel::notation {

namespace {

QString normalisedName(QString name)
{
#ifndef Q_OS_WIN
    // Off Windows a backslash is an ordinary file-name character, so names stored with Windows
    // separators are turned into "/" here.
    name.replace(u'\\', u'/');
#endif
    return name;
}

// The path inside the folder, or nothing when the name leads out of it.
QString insideFolder(const QString& folder, const QString& rawName)
{
    const QString name = normalisedName(rawName);
    if (folder.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'/'))
        return {};
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + u'/' + name);
    // Comparing against base + "/" stops a sibling such as "pic2" from passing as inside "pic".
    // For example, base "/a/pic" with name "../x.png" cleans to "/a/x.png", which fails.
    if (!path.startsWith(base + u'/'))
        return {};
    // A link inside the folder must not lead out of it either.
    const QFileInfo info(path);
    // A path that does not exist is returned as cleaned; only existing paths are checked in their
    // link-resolved form. An empty realBase means the folder itself could not be resolved, so
    // nothing passes.
    if (info.exists()) {
        const QString realBase = QFileInfo(base).canonicalFilePath();
        const QString real = info.canonicalFilePath();
        if (realBase.isEmpty() || !real.startsWith(realBase + u'/'))
            return {};
    }
    return path;
}

bool isSvg(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == u"svg" || suffix == u"svgz";
}

} // namespace

std::optional<PictureRef> parsePictureText(const QString& text)
{
    // Needs ">img", a digit and at least one more character. For example, ">img3 a.wmf" gives kind
    // 3 and name "a.wmf"; a name of only spaces trims to empty and is refused.
    if (!text.startsWith(QLatin1String(">img")) || text.size() < 6 || !text.at(4).isDigit())
        return std::nullopt;
    PictureRef ref;
    ref.kind = text.at(4).digitValue();
    ref.name = text.mid(5).trimmed();
    if (ref.name.isEmpty())
        return std::nullopt;
    return ref;
}

QString resolvePicturePath(const PictureRef& ref, const QString& wmfFolder, const QString& picFolder)
{
    switch (ref.kind) {
    case 3:
        return insideFolder(wmfFolder, ref.name);
    case 2:
        return insideFolder(picFolder, ref.name);
    default:
        // Any other digit, 0 and 1 included, takes the name as a path exactly as stored, checked
        // against no folder.
        return normalisedName(ref.name);
    }
}

bool isMetafilePicture(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == u"wmf" || suffix == u"emf";
}

namespace {

bool drawPictureInBox(QPainter& painter, const QRectF& target, const QString& file);

} // namespace

bool drawPictureFile(QPainter& painter, const QRectF& target, const QString& file)
{
    if (file.isEmpty() || !target.isValid())
        return false;
    // A picture never paints outside its record's box, whatever bounds its
    // file claims (a metafile's frame can reach far beyond the page).
    painter.save();
    // IntersectClip keeps any clip the caller had already set, and the save and restore around it
    // give the painter its old clip back.
    painter.setClipRect(target, Qt::IntersectClip);
    const bool drawn = drawPictureInBox(painter, target, file);
    painter.restore();
    return drawn;
}

namespace {

bool drawPictureInBox(QPainter& painter, const QRectF& target, const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    // Metafiles are handled before the byte bound below because metafileToSvg applies its own
    // smaller bound.
    if (isMetafilePicture(file)) {
        const QByteArray svgText = metafileToSvg(file);
        if (svgText.isEmpty())
            return false;
        QSvgRenderer svg(svgText);
        if (!svg.isValid())
            return false;
        svg.render(&painter, target);
        return true;
    }
    if (info.size() > kLargestPictureBytes)
        return false;
    if (isSvg(file)) {
        QSvgRenderer svg(file);
        if (!svg.isValid())
            return false;
        svg.render(&painter, target);
        return true;
    }
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // The size is read from the header before any pixel is decoded: a picture
    // beyond the bound is left out rather than decoded into memory.
    const QSize size = reader.size();
    // The width is widened to 64 bits before multiplying, so the product cannot overflow. For
    // example, 8000 × 8000 is exactly 64,000,000 and passes, while 8001 × 8000 is refused.
    if (!size.isValid() || qint64(size.width()) * size.height() > kLargestPicturePixels)
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    painter.drawImage(target, image);
    return true;
}

} // namespace

QImage renderPictureFile(const QString& file, const QSize& size)
{
    if (size.isEmpty())
        return {};
    // The transparent fill keeps whatever the picture leaves unpainted see-through. The painter is
    // ended before the image is returned, so all drawing is finished.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool drawn = drawPictureFile(painter, QRectF(QPointF(0, 0), QSizeF(size)), file);
    painter.end();
    return drawn ? image : QImage();
}

} // namespace kantorel::notation
