/*
 * Records the notation primitives into an enhanced metafile through libEMF's GDI calls. OpenMeta
 * creates a temporary file beside the target and starts a metafile DC on it, then hands that DC to
 * a Device. The Device maps each primitive through the world transform, rounds it to whole pixels
 * and issues GDI calls, keeping one brush, pen and font that are replaced only when the colour,
 * width or face changes. CloseMeta releases those objects and lets libEMF write the file. It then
 * patches the header's reference device fields, flushes, syncs and renames the file into place.
 * Until OpenMeta succeeds, and after CloseMeta, device() returns a backend that draws nothing.
 */
#include "output/EnhMeta.h"

#include "notation/text/Pictures.h"
#include "notation/draw/PrimitiveText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cerrno>
#include <exception>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <unistd.h>

// libEMF's Windows declarations come last: they define names that Qt's
// headers must not see.
#include <libEMF/emf.h>
#undef min
#undef max

namespace kantorel::output {

ReferenceMetrics ReferenceMetrics::fromTwipsPerPixel(double tppx, double tppy)
{
    // 1440 twips to the inch, 2540 hundredths of a millimetre to the inch.
    ReferenceMetrics r;
    // A non-positive value keeps the default. For example, 15 twips per pixel gives 15 × 2540 /
    // 1440 ≈ 26.46, which is the same as the 96-per-inch default.
    if (tppx > 0)
        r.hundredthsMmPerPixelX = tppx * 2540.0 / 1440.0;
    if (tppy > 0)
        r.hundredthsMmPerPixelY = tppy * 2540.0 / 1440.0;
    return r;
}

QRect metafileFrame(const QRect& px, const ReferenceMetrics& ref)
{
    const int left = int(std::lround(px.left() * ref.hundredthsMmPerPixelX));
    const int top = int(std::lround(px.top() * ref.hundredthsMmPerPixelY));
    // QRect's right and bottom are inclusive, so 1 is added to reach the outer edge, and 1 is
    // taken off again when building the result. For example, a box of 0..99 pixels at 26.46 gives
    // right = lround(2645.8) − 1 = 2645.
    const int right = int(std::lround((px.right() + 1) * ref.hundredthsMmPerPixelX));
    const int bottom = int(std::lround((px.bottom() + 1) * ref.hundredthsMmPerPixelY));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

namespace {

// The alpha channel is dropped; GDI colours have none.
COLORREF colorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The largest bitmap side a picture is written with: a picture box larger
// than this is stretched from a smaller bitmap rather than filling memory.
constexpr int kLargestBitmapSide = 4096;

} // namespace

// The metafile's drawing device. Coordinates arrive in pixels with the
// primitives' world transform (rotation about the record's centre); they are
// transformed here and written as whole logical units, as GDI takes them.
class EnhMeta::Device : public DrawBackend {
public:
    HDC dc = 0;
    FILE* fp = nullptr;

    ~Device() override { release(); }

    void release()
    {
        if (!dc)
            return;
        // Stock objects are selected first, because GDI cannot delete an object that is still
        // selected into a DC.
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        for (HGDIOBJ* h : {&m_brush, &m_pen, &m_font})
            if (*h) {
                DeleteObject(*h);
                *h = 0;
            }
    }

    void setWorldTransform(const QTransform& world) override { m_world = world; }
    void setAntialiasing(bool) override {}

    void fillPath(const QPainterPath& path, const QColor& colour) override
    {
        if (!dc || path.isEmpty())
            return;
        useBrush(colour);
        useNullPen();
        // Qt's winding rule maps to WINDING, and its odd-even rule maps to ALTERNATE.
        SetPolyFillMode(dc, path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
        writePath(m_world.map(path));
        FillPath(dc);
    }

    void strokePath(const QPainterPath& path, const QColor& colour, double width) override
    {
        if (!dc || path.isEmpty())
            return;
        useGeometricPen(colour, width);
        // A null brush keeps the stroked path unfilled. Clearing the flag makes the next useBrush
        // select the kept brush again.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        m_brushSelected = false;
        // Figures are left open so that an open curve is not stroked back to its start.
        writePath(m_world.map(path), false);
        StrokePath(dc);
    }

    void fillRect(const QRectF& rect, const QColor& colour) override
    {
        if (!dc)
            return;
        useBrush(colour);
        useNullPen();
        // QPolygonF of a rectangle repeats its first corner, so only four corners are taken. A
        // rotated transform gives a rotated quadrilateral.
        const QPolygonF poly = m_world.map(QPolygonF(rect));
        POINT pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = point(poly.at(i));
        Polygon(dc, pts, 4);
    }

    void fillEllipse(const QRectF& rect, const QColor& colour) override
    {
        if (!dc)
            return;
        // GDI's Ellipse has only an axis-aligned box, so under rotation or shear the ellipse is
        // drawn as a filled path instead.
        if (m_world.type() > QTransform::TxScale) {
            QPainterPath p;
            p.addEllipse(rect);
            fillPath(p, colour);
            return;
        }
        useBrush(colour);
        useNullPen();
        const QRectF r = m_world.mapRect(rect);
        Ellipse(dc, int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.right())),
                int(std::lround(r.bottom())));
    }

    void outlineRect(const QRectF& rect, const QColor& colour) override
    {
        if (!dc)
            return;
        useGeometricPen(colour, 1);
        const QPolygonF poly = m_world.map(QPolygonF(rect));
        POINT pts[5];
        for (int i = 0; i < 4; ++i)
            pts[i] = point(poly.at(i));
        pts[4] = pts[0];
        Polyline(dc, pts, 5);
    }

    void drawText(const QPointF& topLeft, const TextRun& run, const QColor& colour) override
    {
        if (!dc || run.text.isEmpty())
            return;
        // The rotation in degrees comes from the transform. GDI escapement is in tenths of a
        // degree in the opposite sense, so a 90° rotation (m11 0, m12 1) gives −900.
        const double angle = std::atan2(m_world.m12(), m_world.m11()) * 180.0 / M_PI;
        useFont(run, int(std::lround(-angle * 10)));
        SetTextColor(dc, colorRef(colour));
        // Placed by the baseline, which every reader agrees on.
        const QPointF base = m_world.map(topLeft + QPointF(0, primitivetext::ascent(run)));
        const POINT p = point(base);
        const std::u16string text = run.text.toStdU16String();
        ExtTextOutW(dc, p.x, p.y, 0, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()), UINT(text.size()), nullptr);
    }

    bool drawImageFile(const QRectF& target, const QString& file) override
    {
        if (!dc)
            return false;
        const QRectF box = m_world.mapRect(target);
        // mapRect returns the bounding box, so a rotated picture is drawn upright in the box that
        // encloses it.
        const QRect whole = box.toAlignedRect();
        if (whole.isEmpty())
            return false;
        // Each side is capped on its own: 8000 × 2000 asks for 4096 × 2000, and StretchDIBits
        // stretches it back over the whole box.
        QSize size = whole.size().boundedTo(QSize(kLargestBitmapSide, kLargestBitmapSide));
        const QImage picture = notation::renderPictureFile(file, size);
        if (picture.isNull())
            return false;
        // GDI bitmaps have no transparency: the picture stands on the white page.
        QImage dib(picture.size(), QImage::Format_RGB32);
        dib.fill(Qt::white);
        {
            QPainter p(&dib);
            p.drawImage(0, 0, picture);
        }
        // A positive biHeight marks the bitmap as bottom-up, so the rows are flipped to match.
        dib = dib.mirrored(false, true); // bottom-up rows, as a DIB stores them
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = dib.width();
        bmi.bmiHeader.biHeight = dib.height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, whole.x(), whole.y(), whole.width(), whole.height(), 0, 0, dib.width(), dib.height(),
                      dib.constBits(), &bmi, DIB_RGB_COLORS, SRCCOPY);
        return true;
    }

private:
    static POINT point(const QPointF& p)
    {
        POINT r;
        r.x = LONG(std::lround(p.x()));
        r.y = LONG(std::lround(p.y()));
        return r;
    }

    // Points are mapped by the caller and rounded here, so the metafile holds whole logical units.
    void writePath(const QPainterPath& path, bool closeFigures = true)
    {
        BeginPath(dc);
        bool open = false;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                // Before each new subpath starts, the previous figure is closed when filling.
                if (open && closeFigures)
                    CloseFigure(dc);
                const POINT p = point(e);
                MoveToEx(dc, p.x, p.y, nullptr);
                open = true;
            } else if (e.isLineTo()) {
                const POINT p = point(e);
                LineTo(dc, p.x, p.y);
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                POINT pts[3] = {point(e), point(path.elementAt(i + 1)), point(path.elementAt(i + 2))};
                PolyBezierTo(dc, pts, 3);
                i += 2;
            }
        }
        if (open && closeFigures)
            CloseFigure(dc);
        EndPath(dc);
    }

    void replace(HGDIOBJ& slot, HGDIOBJ made)
    {
        // The new object is selected before the old one is deleted, so the deleted object is never
        // selected.
        SelectObject(dc, made);
        if (slot)
            DeleteObject(slot);
        slot = made;
    }

    void useBrush(const QColor& colour)
    {
        // There are three cases: the same brush is already selected, so nothing happens; it is
        // kept but deselected, so it is reselected; or the colour changed, so a new brush replaces
        // the old one.
        if (m_brush && m_brushSelected && m_brushColour == colour)
            return;
        if (m_brush && m_brushColour == colour) {
            SelectObject(dc, m_brush);
        } else {
            replace(m_brush, CreateSolidBrush(colorRef(colour)));
            m_brushColour = colour;
        }
        m_brushSelected = true;
    }

    void useNullPen()
    {
        // The stock null pen is selected only when a created pen is in, and the flag tracks which
        // one is current.
        if (m_penSelected)
            SelectObject(dc, GetStockObject(NULL_PEN));
        m_penSelected = false;
    }

    void useGeometricPen(const QColor& colour, double width)
    {
        // The width is rounded with a floor of 1: 0.4 gives 1 and 2.6 gives 3. A geometric pen
        // keeps that width in logical units, with flat ends and mitred corners.
        const int w = std::max(1, int(std::lround(width)));
        if (m_pen && m_penSelected && m_penColour == colour && m_penWidth == w)
            return;
        if (m_pen && m_penColour == colour && m_penWidth == w) {
            SelectObject(dc, m_pen);
        } else {
            LOGBRUSH lb{};
            lb.lbStyle = BS_SOLID;
            lb.lbColor = colorRef(colour);
            replace(m_pen, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, DWORD(w), &lb, 0,
                                        nullptr));
            m_penColour = colour;
            m_penWidth = w;
        }
        m_penSelected = true;
    }

    void useFont(const TextRun& run, int escapement)
    {
        // A negative height asks GDI for the em height rather than the cell height.
        const int height = -std::max(1, int(std::lround(run.emPixels)));
        if (m_font && m_fontFamily == run.family && m_fontHeight == height && m_fontBold == run.bold
            && m_fontItalic == run.italic && m_fontEscapement == escapement)
            return;
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfEscapement = escapement;
        lf.lfOrientation = escapement;
        lf.lfWeight = run.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = run.italic ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // The face is cut to LF_FACESIZE − 1 units, so the zeroed LOGFONTW keeps its terminator.
        const std::u16string face = run.family.left(LF_FACESIZE - 1).toStdU16String();
        for (size_t i = 0; i < face.size(); ++i)
            lf.lfFaceName[i] = WCHAR(face[i]);
        // A new font is made only when face, height, weight, slant or escapement differ from the
        // kept one.
        replace(m_font, CreateFontIndirectW(&lf));
        m_fontFamily = run.family;
        m_fontHeight = height;
        m_fontBold = run.bold;
        m_fontItalic = run.italic;
        m_fontEscapement = escapement;
    }

    QTransform m_world;
    HGDIOBJ m_brush = 0, m_pen = 0, m_font = 0;
    QColor m_brushColour, m_penColour;
    bool m_brushSelected = false, m_penSelected = false;
    int m_penWidth = 0;
    QString m_fontFamily;
    int m_fontHeight = 0, m_fontEscapement = 0;
    bool m_fontBold = false, m_fontItalic = false;
};

namespace {

// Draws nothing: the device of a closed metafile.
class NoDevice : public DrawBackend {
public:
    void setWorldTransform(const QTransform&) override {}
    void setAntialiasing(bool) override {}
    void fillPath(const QPainterPath&, const QColor&) override {}
    void strokePath(const QPainterPath&, const QColor&, double) override {}
    void fillRect(const QRectF&, const QColor&) override {}
    void fillEllipse(const QRectF&, const QColor&) override {}
    void outlineRect(const QRectF&, const QColor&) override {}
    void drawText(const QPointF&, const TextRun&, const QColor&) override {}
    bool drawImageFile(const QRectF&, const QString&) override { return false; }
};

} // namespace

namespace {

bool putLongs(FILE* fp, long offset, std::initializer_list<qint32> values)
{
    if (std::fseek(fp, offset, SEEK_SET) != 0)
        return false;
    for (qint32 v : values) {
        const quint32 u = quint32(v);
        // Each value is written as four little-endian bytes at the given file offset.
        const unsigned char b[4] = {uchar(u), uchar(u >> 8), uchar(u >> 16), uchar(u >> 24)};
        if (std::fwrite(b, 1, 4, fp) != 4)
            return false;
    }
    return true;
}

} // namespace

bool EnhMeta::writeReference(FILE* fp, const QRect& bounds, const ReferenceMetrics& ref)
{
    // A reference of 127 mm (5 inches) a side and the pixels it holds.
    const qint32 mm = 127;
    // For example, 12700 hundredths of a millimetre at 26.46 per pixel gives 480 pixels across.
    const qint32 pxX = qint32(std::lround(mm * 100.0 / ref.hundredthsMmPerPixelX));
    const qint32 pxY = qint32(std::lround(mm * 100.0 / ref.hundredthsMmPerPixelY));
    return putLongs(fp, 8, {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) // rclBounds
           && putLongs(fp, 72, {pxX, pxY, mm, mm})                                          // szlDevice, szlMillimeters
           && putLongs(fp, 100, {mm * 1000, mm * 1000})                                      // szlMicrometers
           && std::fseek(fp, 0, SEEK_END) == 0;
}

EnhMeta::EnhMeta() = default;

EnhMeta::~EnhMeta()
{
    if (m_dev)
        CloseMeta();
}

DrawBackend& EnhMeta::device()
{
    // One shared backend that draws nothing serves every closed EnhMeta.
    static NoDevice none;
    if (m_dev)
        return *m_dev;
    return none;
}

bool EnhMeta::OpenMeta(const QString& file, int left, int top, int right, int bottom, const ReferenceMetrics& ref)
{
    // Opening again first closes and keeps the metafile already being recorded.
    if (m_dev)
        CloseMeta();
    m_error.clear();
    m_file = file;
    // right and bottom are exclusive edges: left 0 and right 100 give a QRect whose right() is 99.
    m_bounds = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    m_reference = ref;
    m_frame = metafileFrame(m_bounds, ref);
    // Written beside the final name and moved there when complete, so that a
    // failed export never leaves a partial file under the name.
    const QFileInfo info(file);
    // A hidden name in the same folder keeps the final rename on one file system.
    QByteArray pattern = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_temp = QFile::decodeName(pattern);
    FILE* fp = fdopen(fd, "wb");
    if (!fp) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        QFile::remove(m_temp);
        return false;
    }
    RECT frame;
    frame.left = m_frame.left();
    frame.top = m_frame.top();
    // GDI's RECT takes exclusive edges, so the inclusive QRect edges get 1 added.
    frame.right = m_frame.right() + 1;
    frame.bottom = m_frame.bottom() + 1;
    HDC dc = CreateEnhMetaFileWithFILEW(0, fp, &frame, nullptr);
    if (!dc) {
        m_error = QStringLiteral("the metafile could not be started");
        std::fclose(fp);
        QFile::remove(m_temp);
        return false;
    }
    // With MM_TEXT, one logical unit is one pixel, matching the pixel coordinates the Device
    // writes.
    SetMapMode(dc, MM_TEXT);
    SetBkMode(dc, TRANSPARENT);
    // Text is placed by its baseline, which every reader agrees on.
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    m_dev = std::make_unique<Device>();
    m_dev->dc = dc;
    m_dev->fp = fp;
    return true;
}

bool EnhMeta::CloseMeta()
{
    if (!m_dev)
        return false;
    // The device is taken out first, so the metafile counts as closed even when a later step
    // fails, and the destructor does not close it again.
    std::unique_ptr<Device> dev = std::move(m_dev);
    dev->release();
    // libEMF writes the whole picture here and throws when the stream fails
    // (a full disk): that is this export's error, not the program's end.
    HENHMETAFILE meta = 0;
    int closeError = 0;
    try {
        errno = 0;
        meta = CloseEnhMetaFileWithFILE(dev->dc);
    } catch (const std::exception&) {
        closeError = errno ? errno : EIO;
    }
    dev->dc = 0;
    bool ok = meta != 0;
    if (meta)
        DeleteEnhMetaFile(meta);
    // libEMF records its own reference device (1024 x 768 pixels on 320 x 240
    // mm); the header is made to name the screen the page was drawn for, and
    // the picture's bounds in its pixels, so that readers size it as drawn.
    int error = closeError; // the first system error, for the message
    // Only the first failing step sets ok and error, while every later step still runs, so the
    // file is always flushed and closed.
    auto check = [&](bool step) {
        if (!step && ok) {
            ok = false;
            error = errno;
        }
    };
    // The header is patched only when libEMF finished the picture.
    if (ok)
        check(writeReference(dev->fp, m_bounds, m_reference));
    check(std::fflush(dev->fp) == 0);
    // The data is synced before the rename, so the name never points at a file whose contents are
    // still unwritten.
    check(::fsync(fileno(dev->fp)) == 0);
    check(!std::ferror(dev->fp));
    check(std::fclose(dev->fp) == 0);
    dev->fp = nullptr;
    if (ok) {
        // rename() replaces an old file of that name in one step.
        check(std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_file).constData()) == 0);
        if (ok)
            QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (!ok) {
        // An error message set earlier is kept; otherwise the first system error is used, or a
        // general message when there is none.
        if (m_error.isEmpty())
            m_error = error ? QString::fromLocal8Bit(strerror(error))
                            : QStringLiteral("the metafile could not be written completely");
        QFile::remove(m_temp);
    }
    return ok;
}

} // namespace kantorel::output
