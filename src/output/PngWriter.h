#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace kantorel::output {

// Writes an image as an 8-bit PNG (libpng). An opaque image is written as RGB,
// one with any transparent pixel as RGBA. Rows are filtered against the row
// above only, at a fast compression level: pages of music are mostly white rows
// and repeated staff lines, where that costs a quarter more bytes than the
// adaptive filters at the default level and a fifth of the time. False with
// `error` set when the image cannot be encoded or the device refuses the bytes.
bool writePng(const QImage& image, QIODevice& out, QString* error = nullptr);

} // namespace kantorel::output
