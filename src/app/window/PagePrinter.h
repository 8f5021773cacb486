#pragma once

#include "output/PageOutput.h"
#include "output/PrintLayout.h"

class QPrinter;

namespace kantorel {

// The printer as the print settings show it: its name (or, for a PDF
// printer, its file), the paper in twips and the orientation.
output::PrinterInfo printerInfo(const QPrinter& printer);

// Prints the pages a request names, one sheet each: every page is drawn in
// the metafile output mode of the page loop and that recording painted on the
// sheet, at its own size (squeezed to the paper where larger) or stretched to
// the paper, at the corner or centred. Stops at the first page that fails;
// the sheets printed so far stay.
Status printPages(QPrinter& printer, output::PageOutput& pages, const output::PrintRequest& request,
                  const output::OutputOptions& options);

} // namespace kantorel
