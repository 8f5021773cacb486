#pragma once

#include "notation/draw/DrawBackend.h"

#include <QRect>
#include <QString>

#include <cstdio>
#include <memory>

namespace kantorel::output {

// The reference device a metafile is recorded for: how many 0.01 mm one
// pixel of the screen covers across and down.
struct ReferenceMetrics {
    double hundredthsMmPerPixelX = 2540.0 / 96;
    double hundredthsMmPerPixelY = 2540.0 / 96;
    // From the screen's twips per pixel (1440 twips to the inch).
    static ReferenceMetrics fromTwipsPerPixel(double tppx, double tppy);
};

// The picture frame in 0.01 mm of a box given in screen pixels, each edge rounded.
QRect metafileFrame(const QRect& pixels, const ReferenceMetrics& ref);

// The open enhanced metafile (`EnhMeta`): one is recorded at a time. Its
// device is a drawing backend that writes every primitive as EMF records
// (libEMF): filled paths with their Béziers, rectangles, ellipses, pens for
// thin curves and outlines, text as text (in its face, size and style) and
// pictures as bitmaps. Logical units are pixels of the screen (MM_TEXT) with a
// transparent background. The file is written beside its final name and
// moved there only when it is complete.
class EnhMeta {
public:
    EnhMeta();
    ~EnhMeta(); // a metafile still open is closed the same way as CloseMeta

    // Starts recording into `file`; left, top, right, bottom in screen pixels.
    // False (and the closed state stays) when the file cannot be created.
    bool OpenMeta(const QString& file, int left, int top, int right, int bottom,
                  const ReferenceMetrics& ref = ReferenceMetrics());
    // Ends the recording and puts the file under its name. False when the
    // file could not be completed (nothing is left under the name then).
    bool CloseMeta();
    bool isClosed() const { return !m_dev; }
    QString MetaFile() const { return m_file; }
    QRect frame() const { return m_frame; }
    QString error() const { return m_error; }

    // The metafile's device; drawing on it while closed does nothing.
    DrawBackend& device();

    class Device;

private:
    static bool writeReference(FILE* fp, const QRect& bounds, const ReferenceMetrics& ref);

    std::unique_ptr<Device> m_dev;
    QRect m_bounds;
    ReferenceMetrics m_reference;
    QString m_file;
    QString m_temp;
    QRect m_frame;
    QString m_error;
};

} // namespace kantorel::output
