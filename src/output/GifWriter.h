#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace kantorel::output {

// Writes an image as a GIF (giflib; Qt has no GIF writer). An image of at most
// 256 colours keeps them exactly; others are reduced to 256 by giflib's
// quantizer. Transparent pixels stand on white. False with `error` set when
// the image cannot be encoded or the device refuses the bytes.
bool writeGif(const QImage& image, QIODevice& out, QString* error = nullptr);

} // namespace kantorel::output
