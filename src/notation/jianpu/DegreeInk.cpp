/*
 * Turns the em-based ink offset of a degree into twips from its drawing position.
 */
#include "notation/jianpu/DegreeInk.h"

#include "notation/draw/PrimitiveText.h"

namespace kantorel::notation {

double degreeInkLeft(double size, double twipsPerPixelX)
{
    return (DegreeInkLeftPerEm * primitivetext::emPixels(size) - primitivetext::originOffset(size)) * twipsPerPixelX;
}

} // namespace kantorel::notation
