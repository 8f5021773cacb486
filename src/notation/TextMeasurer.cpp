/*
 * Measures text with Qt font metrics on a one-pixel image whose resolution matches the screen, and
 * returns widths and heights in twips. A size becomes a pixel em of size × 1.3 (size clamped to 1
 * … 10000), then a point size at that resolution. The measurer holds a default face and style for
 * width and height; widthIn and heightIn take any face. hasFace caches each font-database lookup.
 */
#include "notation/TextMeasurer.h"

#include "view/TextMeasure.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <cmath>

namespace kantorel::notation {

namespace {

constexpr double EmPixelsPerSize = 1.3;

// A device at the screen's resolution, so that a font given in points has the em
// in pixels that the text primitive draws with.
const QImage& measureDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 1440 twips per inch divided by twips per pixel gives dots per inch, and dividing by
        // 0.0254 gives dots per metre; 15 twips per pixel gives 96 dpi, or 3780 per metre.
        const int dotsPerMeter = int(std::lround(1440.0 / twipsPerPixelX() / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image;
}

QFont fontFor(const QString& face, double size, bool bold, bool italic)
{
    QFont f = face.isEmpty() ? QFont() : QFont(face);
    const double dpi = 1440.0 / twipsPerPixelX();
    const double pixels = std::max(1.0, std::min(size, 10000.0)) * EmPixelsPerSize;
    // Points = pixels × 72 / dpi, so at 96 dpi size 10 (13 px) becomes 9.75 pt.
    f.setPointSizeF(pixels * 72.0 / dpi);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

class FontMeasurer final : public TextMeasurer {
public:
    FontMeasurer(const QString& face, bool bold, bool italic) : m_face(face), m_bold(bold), m_italic(italic) {}

    double width(const QString& text, double size) const override
    {
        return widthIn(m_face, size, m_bold, m_italic, text);
    }
    double height(double size) const override { return heightIn(m_face, size, m_bold, m_italic); }

    double widthIn(const QString& face, double size, bool bold, bool italic, const QString& text) const override
    {
        if (text.isEmpty())
            return 0;
        QFontMetricsF fm(fontFor(face, size, bold, italic), &measureDevice());
        // horizontalAdvance is in device pixels; multiplying by twips per pixel turns it into
        // twips.
        return fm.horizontalAdvance(text) * twipsPerPixelX();
    }
    double heightIn(const QString& face, double size, bool bold, bool italic) const override
    {
        QFontMetricsF fm(fontFor(face, size, bold, italic), &measureDevice());
        return fm.height() * twipsPerPixelY();
    }
    bool hasFace(const QString& face) const override
    {
        if (face.isEmpty())
            return false;
        // The cache is mutable so this const lookup can fill it, and each face is asked of the
        // font database once.
        auto it = m_faces.constFind(face);
        if (it == m_faces.constEnd())
            it = m_faces.insert(face, QFontDatabase::hasFamily(face));
        return *it;
    }

private:
    QString m_face;
    bool m_bold;
    bool m_italic;
    mutable QHash<QString, bool> m_faces;
};

} // namespace

std::unique_ptr<TextMeasurer> makeFontMeasurer(const QString& face, bool bold, bool italic)
{
    return std::make_unique<FontMeasurer>(face, bold, italic);
}

} // namespace kantorel::notation
