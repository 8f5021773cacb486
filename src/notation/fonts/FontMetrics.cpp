/*
 * Builds the notation metric tables from their text forms exactly once, guarded by
 * `std::call_once`; every lookup calls `KRFontInit` first. The H, B and W texts are split at "|"
 * into 1-based arrays. The two staff corrections are generated as "\"-separated texts and read
 * into 0-based arrays. Sizes are rounded and clamped before indexing, so any input reads a defined
 * entry.
 */
#include "notation/fonts/FontMetrics.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kantorel::notation {

const char* const HeightTableText =
    "|4|6|8|10|14|11|12.6|15.4|17|19|20.8|22.2|24|25.9|27.8|30.4|32.3|33.8|35.8|37.2|39.7|41.6|43.3|45|46.8|48.5|"
    "50.3|52.2|54.8|56.5|58|60|61.5|63.6|66|67.8|69.5|71|73|76.5|78|80|82|83.5|86|87.7|89.4|91.2|93|94.5|96.6|98.4|"
    "100.7|102.3|104.3|106|108|110.3|112.6|114|";
const char* const FootTableText =
    "|4|6|8|10|14|18|20|23|25|28|30|32|35|38|40|43|45|48|50|53|55|58|60|63|65|68|70|73|75|78|80|83|86|88|90|93|96|"
    "98|101|104|107|109|112|114|117|119|122|125|127|129|132|134|137|139|142|144|147|150|152|155|";
const char* const WidthTableText =
    "|1|1|1|1|1|3|4|5|5|5|6|6.5|7|8|8.5|9|9.5|10|10|11|12|12|13|13|14|14|15|15|16|16|17|18|18|18|19|20|20|21|21|22|"
    "23|23|23|24|25|25|26|26|27|28|28|28|29|30|30|31|31|32|32|33|";

namespace {

// Corrections that line the staff font's note heads up with the staff at the
// three sizes it is normally used at; every other size needs none.
QString correctionText(std::initializer_list<std::pair<int, int>> entries)
{
    // Produces 60 values, zero except for the sizes listed; if a size is listed twice, the later
    // value wins. Entries {{15, 6}} put 6 at position 15, which the reader stores at index 14.
    QStringList values;
    for (int fs = 1; fs <= MaxMetricSize; ++fs) {
        int v = 0;
        for (const auto& [size, value] : entries) {
            if (size == fs)
                v = value;
        }
        values << QString::number(v);
    }
    return values.join(u'\\');
}

template <size_t N>
void readBarTable(const char* text, std::array<double, N>& out)
{
    // Item 0 is the empty text before the first "|" and is skipped, so index i reads item i.
    // Entries the text lacks keep their zero.
    const QStringList items = QString::fromLatin1(text).split(u'|');
    for (size_t i = 1; i < N && qsizetype(i) < items.size(); ++i)
        out[i] = items[qsizetype(i)].toDouble();
}

template <size_t N>
void readBackslashTable(const QString& text, std::array<int, N>& out)
{
    // Index 0 holds size 1.
    const QStringList items = text.split(u'\\');
    for (size_t i = 0; i < N && qsizetype(i) < items.size(); ++i)
        out[i] = items[qsizetype(i)].toInt();
}

FontMetricTables g_tables;
std::once_flag g_once;

void build()
{
    readBarTable(HeightTableText, g_tables.height);
    readBarTable(FootTableText, g_tables.foot);
    readBarTable(WidthTableText, g_tables.width);
    readBackslashTable(staffGlyphXTableText(), g_tables.staffGlyphX);
    readBackslashTable(staffGlyphYTableText(), g_tables.staffGlyphY);
}

} // namespace

QString staffGlyphXTableText() { return correctionText({{15, 6}, {16, 8}, {17, 15}}); }
QString staffGlyphYTableText() { return correctionText({{15, -15}, {16, 8}}); }

void KRFontInit() { std::call_once(g_once, build); }

const FontMetricTables& fontMetricTables()
{
    KRFontInit();
    return g_tables;
}

// `lround` rounds halves away from zero: 12.5 gives 13, and -2.5 gives -3. NaN and infinities give
// 0, and 1e9 becomes 1000000.
int wholeFontSize(double size)
{
    if (!std::isfinite(size))
        return 0;
    // Keep absurd sizes representable; they read the clamped table entries.
    return int(std::lround(std::clamp(size, -1.0e6, 1.0e6)));
}

bool hasFontMetrics(int size) { return size >= MinMetricSize && size <= MaxMetricSize; }

int clampMetricSize(int size) { return std::clamp(size, MinMetricSize, MaxMetricSize); }

// Out-of-range sizes read the nearest end of the table: `fontH(0)` reads size 1 and `fontH(200)`
// reads size 60.
double fontH(int size) { return fontMetricTables().height[size_t(clampMetricSize(size))]; }
double fontB(int size) { return fontMetricTables().foot[size_t(clampMetricSize(size))]; }
double fontW(int size) { return fontMetricTables().width[size_t(clampMetricSize(size))]; }

// Equals 1 at size 16, and scales pixel settings relative to that size.
double sizeRatio(int size) { return fontH(size) / fontH(16); }

// Outside 1 … 60 the result is 0 rather than a clamped entry. For fs = 15, the X table built above
// gives 6 twips.
int staffGlyphOffsetX(int fs) { return hasFontMetrics(fs) ? fontMetricTables().staffGlyphX[size_t(fs - 1)] : 0; }
int staffGlyphOffsetY(int fs) { return hasFontMetrics(fs) ? fontMetricTables().staffGlyphY[size_t(fs - 1)] : 0; }

} // namespace kantorel::notation
