#pragma once

#include "notation/layout/NoteLayout.h"

namespace kantorel::notation {

class TextMeasurer;

// Stretches the measured columns of a laid-out record to its box and computes the
// x of every column. Equal bars (the document option or the record's own flag)
// give every bar of the line with the most bars the same width; otherwise the
// spare width is spread evenly over the columns, so that the closing cells end at
// the right edge. A record of one line end's length or less keeps its widths.
void fitColumns(NoteLayout& layout, const LayoutInput& input, const TextMeasurer& measurer);

} // namespace kantorel::notation
