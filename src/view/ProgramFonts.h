#pragma once

#include <QString>

namespace kantorel {

// Makes every TrueType face in a folder (the program's "Fonts") drawable by
// this process. Returns how many files were registered; a file already
// registered counts again without loading twice.
int registerFontFolder(const QString& folder);

} // namespace kantorel
