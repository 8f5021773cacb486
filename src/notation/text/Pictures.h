#pragma once

// Picture records: ">img" with a kind digit and a file name. Kind 3 names a file
// in the program folder's "wmf" folder, kind 2 one in its "pic" folder, any other
// digit a full path. Pictures are drawn scaled into their record's box; PNG,
// JPEG, BMP and GIF through Qt's image readers, SVG as vectors, Windows
// metafiles (".wmf", ".emf") through their SVG conversion. A file that cannot
// be read, or is beyond the bounds below, draws nothing.

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace kantorel::notation {

struct PictureRef {
    int kind = 1;     // the digit after ">img"
    QString name;     // the file name as stored
};

// The picture a record text names, or none when it is not ">img" + digit + name.
std::optional<PictureRef> parsePictureText(const QString& text);

// The file a picture names. Names of kinds 2 and 3 stay inside their folder:
// an absolute name, or one that climbs out with "..", resolves to nothing.
// Backslashes of names written on Windows read as folder separators.
QString resolvePicturePath(const PictureRef& ref, const QString& wmfFolder, const QString& picFolder);

// The largest picture file read (a larger one is no picture of a page) and
// the most pixels a bitmap picture may have: 64 million, 256 MB decoded.
inline constexpr qint64 kLargestPictureBytes = 256ll * 1024 * 1024;
inline constexpr qint64 kLargestPicturePixels = 64ll * 1000 * 1000;

// Whether a file is a Windows metafile (".wmf", ".emf").
bool isMetafilePicture(const QString& file);

// Draws a picture file scaled into a box of the painter. False (and nothing
// drawn) when the file is missing or cannot be read as a picture.
bool drawPictureFile(QPainter& painter, const QRectF& target, const QString& file);

// The picture rendered into an image of the given size (for devices that take
// images): empty when it cannot be read.
QImage renderPictureFile(const QString& file, const QSize& size);

} // namespace kantorel::notation
