#pragma once

// Metric tables of the notation faces, indexed by whole font size 1 … 60, in
// pixels: H the offset of a glyph's top below the drawing position, B the offset
// of its foot, W the width unit. Every pixel setting of the renderers is scaled by
// them, usually through r = H(s) / H(16). Two more tables hold the x and y
// corrections in twips that the staff renderer adds to note glyphs.

#include <QString>

#include <array>

namespace kantorel::notation {

inline constexpr int MinMetricSize = 1;
inline constexpr int MaxMetricSize = 60;

struct FontMetricTables {
    // Index 0 is unused (the stored texts start with an empty entry), 1 … 60 the sizes.
    std::array<double, MaxMetricSize + 1> height{};
    std::array<double, MaxMetricSize + 1> foot{};
    std::array<double, MaxMetricSize + 1> width{};
    // Index fs − 1, twips.
    std::array<int, MaxMetricSize> staffGlyphX{};
    std::array<int, MaxMetricSize> staffGlyphY{};
};

// The tables as the program keeps them: texts split at "|" (H, B, W, entry 0 empty)
// and at "\" (the staff corrections, 60 entries each).
extern const char* const HeightTableText;
extern const char* const FootTableText;
extern const char* const WidthTableText;
QString staffGlyphXTableText();
QString staffGlyphYTableText();

// Builds the tables from their texts. Called once at start; the lookups below call
// it themselves on first use, so a caller that forgets cannot read empty tables.
void KRFontInit();
const FontMetricTables& fontMetricTables();

// The whole font size of a size as records store it (rounded to the nearest whole number).
int wholeFontSize(double size);
// True when the tables have an entry for this whole size.
bool hasFontMetrics(int size);
// The size clamped into 1 … 60, so that a size of 0 or 200 still reads a value.
int clampMetricSize(int size);

// H(s), B(s), W(s) in pixels, for the clamped size.
double fontH(int size);
double fontB(int size);
double fontW(int size);
// r = H(s) / H(16): the factor applied to every pixel setting.
double sizeRatio(int size);

// Staff glyph corrections in twips for font size fs (0 outside 1 … 60).
int staffGlyphOffsetX(int fs);
int staffGlyphOffsetY(int fs);

} // namespace kantorel::notation
