/*
 * Encodes a QImage as an 8-bit RGB or RGBA PNG through libpng and writes it to a QIODevice.
 * writePng brings the image to one of three 32-bit layouts, decides whether an alpha channel is
 * needed, sets up libpng with onError as its error handler, and calls encode. encode sets the
 * longjmp target, then writes the header, an optional resolution chunk, the rows and the end.
 * Errors from libpng or from the device arrive as a longjmp back into encode, with their message
 * stored in writePng's string.
 */
#include "output/PngWriter.h"

#include <QIODevice>

#include <png.h>

#include <csetjmp>
#include <vector>

namespace kantorel::output {

namespace {

struct Sink {
    QIODevice* device = nullptr;
    // Set by the first short write; once set, later writes are skipped.
    bool failed = false;
};

void writeToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->failed)
        return;
    // A count of -1 or a short count calls png_error, which goes through onError and does not
    // return.
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        png_error(png, "the device refused the bytes");
    }
}

// libpng's flush requests are ignored; the device's own buffering is left to the caller.
void flushNothing(png_structp) {}

// libpng reports through longjmp; the message is kept for the caller.
void onError(png_structp png, png_const_charp message)
{
    // The error pointer is the string passed to png_create_write_struct in writePng.
    auto* why = static_cast<QString*>(png_get_error_ptr(png));
    if (why)
        *why = QString::fromUtf8(message);
    std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) {}

// Stops at the first pixel with alpha below 255; an empty image counts as opaque.
bool isOpaque(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// The libpng calls, apart so that nothing living across setjmp changes after
// it: libpng leaves through longjmp on an error. `row` holds one output row.
bool encode(png_structp png, png_infop info, Sink* sink, const QImage& source, bool opaque, std::vector<png_byte>* row)
{
    // setjmp returns nonzero when onError jumps back; encode then returns false, and writePng
    // still destroys the structures.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const bool premultiplied = source.format() == QImage::Format_ARGB32_Premultiplied;
    const int w = source.width(), h = source.height();
    png_set_write_fn(png, sink, writeToDevice, flushNothing);
    // The "up" filter alone and compression level 3 favour speed over the smallest file.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // The resolution travels with the picture, as other writers keep it.
    if (source.dotsPerMeterX() > 0 && source.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(source.dotsPerMeterX()), png_uint_32(source.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        png_byte* o = row->data();
        for (int x = 0; x < w; ++x) {
            // PNG stores straight alpha, so premultiplied pixels are unpremultiplied first. Opaque
            // pixels have alpha 255 and are the same either way.
            const QRgb c = premultiplied && !opaque ? qUnpremultiply(line[x]) : line[x];
            *o++ = png_byte(qRed(c));
            *o++ = png_byte(qGreen(c));
            *o++ = png_byte(qBlue(c));
            if (!opaque)
                *o++ = png_byte(qAlpha(c));
        }
        // `row` was sized in writePng at 3 or 4 bytes a pixel, to match the colour type chosen
        // here.
        png_write_row(png, row->data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool writePng(const QImage& image, QIODevice& out, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("there is no picture to write"));

    // 32-bit pixels in one of the layouts read by encode(), converted only when needed.
    QImage source = image;
    const QImage::Format f = source.format();
    // Any other layout, for example indexed or 16-bit, is converted, keeping alpha only when the
    // image has an alpha channel.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // An ARGB image whose pixels all have alpha 255 is written as RGB, without an alpha channel.
    const bool opaque = source.format() == QImage::Format_RGB32 || isOpaque(source);

    QString why;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
    if (!png)
        return fail(QStringLiteral("out of memory"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail(QStringLiteral("out of memory"));
    }
    Sink sink{&out};
    std::vector<png_byte> row(size_t(source.width()) * (opaque ? 3 : 4));
    const bool written = encode(png, info, &sink, source, opaque, &row);
    // Runs whatever encode returned, freeing both structures.
    png_destroy_write_struct(&png, &info);
    if (!written)
        return fail(why.isEmpty() ? QStringLiteral("the picture could not be encoded") : why);
    return true;
}

} // namespace kantorel::output
