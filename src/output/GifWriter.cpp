/*
 * Encodes a QImage as a single-frame, 8-bit GIF through giflib and writes it to a QIODevice. The
 * image is first flattened onto opaque white. Its pixels then become palette indices: exactly when
 * no more than 256 distinct colours occur, otherwise through giflib's quantizer. The palette is
 * padded to a power of two, and the screen descriptor, the image descriptor and the rows are
 * written in that order. The file is closed even after a failure.
 */
#include "output/GifWriter.h"

#include <QHash>
#include <QIODevice>
#include <QPainter>

#include <gif_lib.h>

#include <vector>

namespace kantorel::output {

namespace {

// giflib's output callback. UserData is the device given to EGifOpen, and the return value is
// whatever the device reports, so a short write or -1 reaches giflib as it is.
int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return int(device->write(reinterpret_cast<const char*>(data), length));
}

// The image on white, 32-bit.
QImage flattened(const QImage& image)
{
    // RGB32 has no alpha, and drawing over the white fill blends transparent and half-transparent
    // pixels onto white.
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter p(&rgb);
    p.drawImage(0, 0, image);
    return rgb;
}

} // namespace

bool writeGif(const QImage& image, QIODevice& out, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // GIF stores the width and height in 16-bit fields, hence 65535; a null image is refused by
    // the same check.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return fail(QStringLiteral("a GIF picture holds at most 65535 x 65535 pixels"));
    const QImage rgb = flattened(image);
    const int w = rgb.width(), h = rgb.height();
    // Converted to size_t before multiplying, so that even 65535 x 65535 cannot overflow int.
    const size_t n = size_t(w) * size_t(h);

    std::vector<GifByteType> indices(n);
    std::vector<GifColorType> palette;
    // Exact colours when there are few enough, as on most pages of music.
    QHash<QRgb, int> seen;
    bool exact = true;
    for (int y = 0; y < h && exact; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The top byte is forced to 0xff, so that two pixels of the same colour always hash to
            // the same key.
            const QRgb c = line[x] | 0xff000000u;
            auto it = seen.constFind(c);
            if (it == seen.constEnd()) {
                // A 257th distinct colour ends the exact pass; the quantizer then overwrites the
                // indices filled so far.
                if (seen.size() == 256) {
                    exact = false;
                    break;
                }
                // A new colour's index is the insertion count, which is also its position in
                // `palette`, so index and entry agree.
                it = seen.insert(c, int(seen.size()));
                palette.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            }
            indices[size_t(y) * w + x] = GifByteType(*it);
        }
    }
    if (!exact) {
        // GifQuantizeBuffer takes separate red, green and blue planes, one byte per pixel, row
        // after row.
        std::vector<GifByteType> r(n), g(n), b(n);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                r[i] = GifByteType(qRed(line[x]));
                g[i] = GifByteType(qGreen(line[x]));
                b[i] = GifByteType(qBlue(line[x]));
            }
        }
        // `size` goes in and comes back: at most 256 entries are asked for, and it returns how
        // many were filled.
        int size = 256;
        palette.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(), indices.data(),
                              palette.data())
            != GIF_OK)
            return fail(QStringLiteral("the picture's colours could not be reduced for GIF"));
        palette.resize(size_t(size));
    }
    // A colour map holds a power of two entries.
    int mapSize = 2;
    while (mapSize < int(palette.size()))
        mapSize *= 2;
    palette.resize(size_t(mapSize), GifColorType{0, 0, 0});

    int status = 0;
    GifFileType* gif = EGifOpen(&out, writeToDevice, &status);
    if (!gif)
        return fail(QString::fromLatin1(GifErrorString(status)));
    ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
    // Colour resolution 8, background index 0 and the palette as the global map; then one
    // non-interlaced image covering the whole screen with no local map.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * w, w) == GIF_OK;
    // Read before closing, because EGifCloseFile releases `gif`; the first error is reported in
    // preference to the close error.
    const int lastError = gif->Error;
    int closeError = 0;
    if (EGifCloseFile(gif, &closeError) != GIF_OK)
        ok = false;
    // The map is freed only after the file is closed.
    if (map)
        GifFreeMapObject(map);
    if (!ok)
        return fail(QString::fromLatin1(GifErrorString(lastError ? lastError : closeError)));
    return true;
}

} // namespace kantorel::output
