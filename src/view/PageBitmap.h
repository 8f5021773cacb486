#pragma once

#include <QImage>

namespace kantorel {

// A 32-bit premultiplied bitmap for a whole page. A page at zoom 1 is a few
// megabytes that are all written at once (the background fill); a bitmap that
// large is placed on huge memory pages where the system offers them, so that
// it is mapped in a few steps instead of one per 4 KB. Elsewhere, and for small
// bitmaps, it is an ordinary image. Null when the memory cannot be had.
QImage makePageBitmap(int width, int height);

} // namespace kantorel
