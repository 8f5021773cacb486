#include "measure/GlyphMetrics.h"

#include "measure/FaceFiles.h"

#include <QHash>

#include <hb-ot.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace kantorel::faces {

namespace {

// Widths and heights are kept in 1/64 pixel, summed as whole numbers and only
// then turned into pixels: the drawing side adds its glyph advances the same
// way, so the two agree to the last bit.
using Fixed = std::int64_t;

// A value scaled from font units to a pixel size as the drawing side's line
// metrics are: truncated to 1/64 pixel, then divided by the em with rounding.
Fixed scaleUnits(int units, double pixelSize, int unitsPerEm)
{
    const std::int64_t a = std::int64_t(int(units * pixelSize * 64.0));
    const std::int64_t b = std::int64_t(unitsPerEm) * 64;
    const bool negative = a < 0;
    const std::int64_t magnitude = ((negative ? -a : a) * 64 + b / 2) / b;
    return negative ? -magnitude : magnitude;
}

// Characters that shaping leaves without width: the soft hyphen, joiners,
// direction marks, variation selectors and the other default-ignorable points.
bool isIgnorable(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5)
        || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0
        || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A)
        || (c >= 0xE0000 && c <= 0xE0FFF);
}

struct LineMetrics {
    Fixed ascent = 0;
    Fixed descent = 0;
};

class OpenFace {
public:
    OpenFace(FT_Library lib, const FaceFile& file)
    {
        if (FT_New_Face(lib, file.path.constData(), file.index, &m_face) != 0)
            m_face = nullptr;
        else
            FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
        if (m_face) {
            m_shapes = !table(TTAG_GSUB).isEmpty() || !table(TTAG_GPOS).isEmpty() || !table(TTAG_kern).isEmpty();
            if (m_shapes) {
                hb_blob_t* blob = hb_blob_create_from_file(file.path.constData());
                m_hbFace = hb_face_create(blob, unsigned(file.index));
                hb_blob_destroy(blob);
            }
        }
    }
    ~OpenFace()
    {
        for (hb_font_t* font : std::as_const(m_hbFonts))
            hb_font_destroy(font);
        if (m_hbFace)
            hb_face_destroy(m_hbFace);
        if (m_face)
            FT_Done_Face(m_face);
    }

    // Whether the face substitutes or positions glyphs (ligatures, kerning):
    // then its runs are shaped as the drawing side shapes them.
    bool shapes() const { return m_hbFace; }

    // The width of characters [from, from + count) of a text shaped with this
    // face (the whole text is the context), in 1/64 pixel.
    Fixed shapedAdvance(const std::vector<char32_t>& text, int from, int count, double pixelSize)
    {
        hb_font_t* font = hbFont(pixelSize);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(text.data()), int(text.size()),
                                 unsigned(from), count);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &n);
        Fixed sum = 0;
        for (unsigned i = 0; i < n; ++i)
            sum += positions[i].x_advance;
        hb_buffer_destroy(buffer);
        return sum;
    }
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    bool valid() const { return m_face; }

    unsigned glyph(char32_t c)
    {
        if (!m_face)
            return 0;
        auto it = m_glyphs.constFind(c);
        if (it == m_glyphs.constEnd())
            it = m_glyphs.insert(c, FT_Get_Char_Index(m_face, c));
        return *it;
    }

    // The design advance of a glyph at a pixel size, in 1/64 pixel: the linear
    // advance FreeType scales from the font units, with no hinting.
    Fixed advance(unsigned glyph, double pixelSize)
    {
        if (!m_face)
            return 0;
        const int size = int(pixelSize * 64 + 0.5);
        const std::uint64_t key = (std::uint64_t(unsigned(size)) << 32) | glyph;
        if (const auto it = m_advances.constFind(key); it != m_advances.constEnd())
            return *it;
        if (size != m_size) {
            FT_Set_Char_Size(m_face, size, size, 0, 0);
            m_size = size;
        }
        Fixed a = 0;
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_HINTING
                                              | FT_LOAD_NO_BITMAP)
            == 0)
            a = m_face->glyph->linearHoriAdvance >> 10;
        m_advances.insert(key, a);
        return a;
    }

    // The line metrics at a pixel size: the OS/2 table's typographic or Windows
    // values when it has them, else the horizontal header's.
    LineMetrics lineMetrics(double pixelSize)
    {
        LineMetrics m;
        if (!m_face)
            return m;
        const int em = m_face->units_per_EM;
        bool found = false;
        const QByteArray hhea = table(TTAG_hhea);
        if (hhea.size() >= 10) {
            const int asc = int16(hhea, 4), desc = int16(hhea, 6);
            if (asc != 0 || desc != 0) {
                m = {scaleUnits(asc, pixelSize, em), -scaleUnits(desc, pixelSize, em)};
                found = true;
            }
        }
        const QByteArray os2 = table(TTAG_OS2);
        if (os2.size() >= 78) {
            const bool typo = uint16(os2, 62) & 0x80; // USE_TYPO_METRICS
            if (typo) {
                const int asc = int16(os2, 68), desc = int16(os2, 70);
                if (asc != 0 || desc != 0) {
                    m = {scaleUnits(asc, pixelSize, em), -scaleUnits(desc, pixelSize, em)};
                    found = true;
                }
            } else {
                const int asc = uint16(os2, 74), desc = uint16(os2, 76);
                if (asc != 0 || desc != 0) {
                    m = {scaleUnits(asc, pixelSize, em), scaleUnits(desc, pixelSize, em)};
                    found = true;
                }
            }
        }
        if (!found) {
            const int size = int(pixelSize * 64 + 0.5);
            if (size != m_size) {
                FT_Set_Char_Size(m_face, size, size, 0, 0);
                m_size = size;
            }
            m = {m_face->size->metrics.ascender, -m_face->size->metrics.descender};
        }
        return m;
    }

private:
    struct Shaping {
        OpenFace* face;
        double pixelSize;
    };

    // A shaping font at a pixel size: the face's own layout tables, scaled to
    // 1/64 pixel, with the characters and advances of this face.
    hb_font_t* hbFont(double pixelSize)
    {
        const int size = int(pixelSize * 64);
        if (const auto it = m_hbFonts.constFind(size); it != m_hbFonts.constEnd())
            return *it;
        hb_font_t* parent = hb_font_create(m_hbFace);
        hb_font_set_scale(parent, size, -size);
        hb_font_set_ppem(parent, unsigned(int(pixelSize)), unsigned(int(pixelSize)));
        hb_font_t* font = hb_font_create_sub_font(parent);
        hb_font_destroy(parent);
        auto* data = new Shaping{this, pixelSize};
        hb_font_set_funcs(font, funcs(), data, [](void* d) { delete static_cast<Shaping*>(d); });
        m_hbFonts.insert(size, font);
        return font;
    }

    static hb_font_funcs_t* funcs()
    {
        static hb_font_funcs_t* f = [] {
            hb_font_funcs_t* ff = hb_font_funcs_create();
            hb_font_funcs_set_nominal_glyph_func(
                ff,
                [](hb_font_t*, void* d, hb_codepoint_t c, hb_codepoint_t* glyph, void*) -> hb_bool_t {
                    *glyph = static_cast<Shaping*>(d)->face->glyph(c);
                    return *glyph != 0;
                },
                nullptr, nullptr);
            hb_font_funcs_set_glyph_h_advance_func(
                ff,
                [](hb_font_t*, void* d, hb_codepoint_t glyph, void*) -> hb_position_t {
                    const auto* s = static_cast<Shaping*>(d);
                    return hb_position_t(s->face->advance(glyph, s->pixelSize));
                },
                nullptr, nullptr);
            hb_font_funcs_make_immutable(ff);
            return ff;
        }();
        return f;
    }

    QByteArray table(FT_ULong tag) const
    {
        FT_ULong length = 0;
        if (!FT_IS_SFNT(m_face) || FT_Load_Sfnt_Table(m_face, tag, 0, nullptr, &length) != 0 || length == 0)
            return {};
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (FT_Load_Sfnt_Table(m_face, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
            return {};
        return bytes;
    }
    static int uint16(const QByteArray& b, int at) { return (uchar(b[at]) << 8) | uchar(b[at + 1]); }
    static int int16(const QByteArray& b, int at) { return std::int16_t(std::uint16_t(uint16(b, at))); }

    FT_Face m_face = nullptr;
    bool m_shapes = false;
    hb_face_t* m_hbFace = nullptr;
    QHash<int, hb_font_t*> m_hbFonts;
    int m_size = -1;
    QHash<char32_t, unsigned> m_glyphs;
    QHash<std::uint64_t, Fixed> m_advances;
};

struct Faces {
    std::mutex lock;
    FT_Library lib = nullptr;
    QHash<const FaceFile*, OpenFace*> open;

    Faces() { FT_Init_FreeType(&lib); }
    // Faces live as long as the process: measuring goes on until it exits.

    OpenFace* get(const FaceFile* file)
    {
        if (!file || !lib)
            return nullptr;
        auto it = open.constFind(file);
        if (it == open.constEnd())
            it = open.insert(file, new OpenFace(lib, *file));
        return (*it)->valid() ? *it : nullptr;
    }
};

Faces& faces()
{
    static Faces f;
    return f;
}

MeasureWatcher& watcher()
{
    static MeasureWatcher w;
    return w;
}

} // namespace

void watchMeasurements(MeasureWatcher w) { watcher() = std::move(w); }

double horizontalAdvance(const FontSpec& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (watcher())
        watcher()(font, text);
    const FaceFile* primaryFile = primaryFace(font.family, font.bold, font.italic);
    Faces& f = faces();
    std::lock_guard guard(f.lock);
    OpenFace* primary = f.get(primaryFile);
    if (!primary)
        return 0;
    // Each character goes to the first face that has it: the family's own, or a
    // fallback. Characters without width stay with the family's face.
    std::vector<char32_t> chars;
    std::vector<OpenFace*> owner;
    for (char32_t c : text.toUcs4()) {
        // A no-break space is measured as the space it is drawn as.
        if (c == 0x00A0)
            c = 0x0020;
        OpenFace* face = primary;
        if (!isIgnorable(c) && !primary->glyph(c)) {
            for (const FaceFile* other : fallbackFaces(font.family, font.bold, font.italic)) {
                OpenFace* o = f.get(other);
                if (o && o->glyph(c)) {
                    face = o;
                    break;
                }
            }
        }
        chars.push_back(c);
        owner.push_back(face);
    }
    // Runs of one face are shaped together, as drawn; a face with no layout
    // tables just adds its advances.
    Fixed sum = 0;
    for (std::size_t from = 0; from < chars.size();) {
        OpenFace* face = owner[from];
        std::size_t to = from + 1;
        while (to < chars.size() && owner[to] == face)
            ++to;
        if (face->shapes()) {
            sum += face->shapedAdvance(chars, int(from), int(to - from), font.pixelSize);
        } else {
            for (std::size_t i = from; i < to; ++i) {
                if (!isIgnorable(chars[i]))
                    sum += face->advance(face->glyph(chars[i]), font.pixelSize);
            }
        }
        from = to;
    }
    return double(sum) / 64.0;
}

namespace {

LineMetrics lineMetricsOf(const FontSpec& font)
{
    if (watcher())
        watcher()(font, QString());
    const FaceFile* file = primaryFace(font.family, font.bold, font.italic);
    Faces& f = faces();
    std::lock_guard guard(f.lock);
    OpenFace* face = f.get(file);
    return face ? face->lineMetrics(font.pixelSize) : LineMetrics{};
}

} // namespace

double ascent(const FontSpec& font) { return double(lineMetricsOf(font).ascent) / 64.0; }

double descent(const FontSpec& font) { return double(lineMetricsOf(font).descent) / 64.0; }

double height(const FontSpec& font)
{
    const LineMetrics m = lineMetricsOf(font);
    return double(m.ascent) / 64.0 + double(m.descent) / 64.0;
}

int pixelSizeForPoints(double points, int dpi)
{
    // Points become pixels rounded to a hundredth and then to a whole pixel, as
    // the drawing side sizes a font given in points.
    const double pixels = std::floor(((points * dpi) / 72.0) * 100 + 0.5) / 100;
    return pixels >= 0 ? int(pixels + 0.5) : int(pixels - 0.5);
}

} // namespace kantorel::faces
