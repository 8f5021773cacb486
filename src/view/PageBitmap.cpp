#include "view/PageBitmap.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace kantorel {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    ::munmap(m->start, m->length);
    delete m;
}

} // namespace

QImage makePageBitmap(int width, int height)
{
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    if (qsizetype(height) > std::numeric_limits<qsizetype>::max() / bytesPerLine)
        return {};
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
#ifdef MADV_HUGEPAGE
    if (bytes >= kHugePage) {
        // Whole huge pages, and one more of slack so that the bitmap can start on a boundary.
        const size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        const size_t length = whole + kHugePage;
        void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start != MAP_FAILED) {
            const auto aligned = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
            auto* data = reinterpret_cast<uchar*>(aligned);
            // Advice only: without huge pages the memory is simply mapped page by page.
            ::madvise(data, whole, MADV_HUGEPAGE);
            auto* mapping = new Mapping{start, length};
            QImage image(data, width, height, bytesPerLine, format, unmap, mapping);
            if (!image.isNull())
                return image;
            unmap(mapping);
        }
    }
#endif
    return QImage(width, height, format);
}

} // namespace kantorel
