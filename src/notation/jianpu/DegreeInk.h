#pragma once

// Where the ink of a degree starts, for what must keep clear of it: the grace
// curve before it, the bar line before it.

namespace kantorel::notation {

// The ink of a degree of the notation faces ("0" to "7" of `musicsignvtd` and
// `KRNF_Arial`) starts at least this far right of the glyph's origin, in em
// ("4" of `KRNF_Arial` is the nearest).
inline constexpr double DegreeInkLeftPerEm = 0.2363;

// How far right of its drawing position, in twips, the ink of a degree drawn at
// this size starts at least: the text primitive sets the glyph's origin its
// origin offset left of the position.
double degreeInkLeft(double size, double twipsPerPixelX);

} // namespace kantorel::notation
