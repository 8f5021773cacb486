#include "notation/draw/TextMeasurer.h"

#include "notation/draw/PrimitiveText.h"
#include "measure/TextMeasure.h"

#include <QFontDatabase>
#include <QHash>

namespace kantorel::notation {

namespace {

// Measures exactly as the text primitive draws (same em, same face), so that the
// layout's widths are the widths of the glyphs on the page.
class FontMeasurer final : public TextMeasurer {
public:
    FontMeasurer(const QString& face, bool bold, bool italic)
        : m_face(face), m_style((bold ? 1 : 0) + (italic ? 2 : 0)), m_tppx(twipsPerPixelX()), m_tppy(twipsPerPixelY())
    {
    }

    double width(const QString& text, double size) const override
    {
        if (text.isEmpty())
            return 0;
        const QString key = QString::number(size) + u'|' + text;
        auto it = m_widths.constFind(key);
        if (it == m_widths.constEnd())
            it = m_widths.insert(key, extent(m_face, size, m_style, text).width() * m_tppx);
        return *it;
    }
    double height(double size) const override
    {
        auto it = m_heights.constFind(size);
        if (it == m_heights.constEnd())
            it = m_heights.insert(size, extent(m_face, size, m_style, QStringLiteral("1")).height() * m_tppy);
        return *it;
    }
    double widthIn(const QString& face, double size, bool bold, bool italic, const QString& text) const override
    {
        return text.isEmpty() ? 0 : extent(face, size, (bold ? 1 : 0) + (italic ? 2 : 0), text).width() * m_tppx;
    }
    double heightIn(const QString& face, double size, bool bold, bool italic) const override
    {
        return extent(face, size, (bold ? 1 : 0) + (italic ? 2 : 0), QStringLiteral("1")).height() * m_tppy;
    }
    bool hasFace(const QString& face) const override
    {
        if (face.isEmpty())
            return false;
        auto it = m_faces.constFind(face);
        if (it == m_faces.constEnd())
            it = m_faces.insert(face, QFontDatabase::hasFamily(face));
        return *it;
    }

private:
    static QSizeF extent(const QString& face, double size, int style, const QString& text)
    {
        return primitivetext::extent(primitivetext::run(text, face, size, style));
    }

    QString m_face;
    int m_style;
    double m_tppx;
    double m_tppy;
    mutable QHash<QString, double> m_widths;
    mutable QHash<double, double> m_heights;
    mutable QHash<QString, bool> m_faces;
};

} // namespace

std::unique_ptr<TextMeasurer> makeFontMeasurer(const QString& face, bool bold, bool italic)
{
    return std::make_unique<FontMeasurer>(face, bold, italic);
}

} // namespace kantorel::notation
