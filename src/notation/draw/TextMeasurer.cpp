#include "notation/draw/TextMeasurer.h"

#include "notation/draw/PrimitiveText.h"
#include "measure/FaceFiles.h"
#include "measure/TextMeasure.h"

#include <QHash>

#include <bit>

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
        // A layout asks for the same few glyphs at the same sizes over and over:
        // those answers are looked up by the exact size first, without formatting
        // the size into a text key.
        const ExactKey exact{std::bit_cast<quint64>(size), text};
        if (auto hit = m_exactWidths.constFind(exact); hit != m_exactWidths.constEnd())
            return *hit;
        const QString key = QString::number(size) + u'|' + text;
        auto it = m_widths.constFind(key);
        if (it == m_widths.constEnd())
            it = m_widths.insert(key, extent(m_face, size, m_style, text).width() * m_tppx);
        m_exactWidths.insert(exact, *it);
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
            it = m_faces.insert(face, faces::hasFamily(face));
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
    struct ExactKey {
        quint64 size; // the bits of the size: every size, NaN too, finds its own entry
        QString text;
        bool operator==(const ExactKey&) const = default;
    };
    friend size_t qHash(const ExactKey& k, size_t seed = 0) noexcept { return qHashMulti(seed, k.size, k.text); }

    mutable QHash<QString, double> m_widths; // by the size as text, as it was first measured
    mutable QHash<ExactKey, double> m_exactWidths;
    mutable QHash<double, double> m_heights;
    mutable QHash<QString, bool> m_faces;
};

} // namespace

std::unique_ptr<TextMeasurer> makeFontMeasurer(const QString& face, bool bold, bool italic)
{
    return std::make_unique<FontMeasurer>(face, bold, italic);
}

} // namespace kantorel::notation
