#pragma once

#include "store/Database.h"

namespace kantorel {

// Writes a new document without records: the five tables, one `header` row
// with the default settings, the default tracks and one `template` row. The
// shipped `data.dat` is made by this function, so it cannot drift from the model.
Status createBlankDocument(const QString& path);

// Default page size (A4 portrait) in twips, as the page setup computes it.
constexpr double kDefaultPageWidth = 56.7 * 210;
constexpr double kDefaultPageHeight = 56.7 * 297;

} // namespace kantorel
