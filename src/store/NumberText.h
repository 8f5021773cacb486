#pragma once

#include <QString>

#include <optional>

namespace kantorel {

// A number typed into a dialog box: the program's own notation ("12.5") or the
// user's locale ("12,5"); nothing for text that is no finite number.
std::optional<double> numberFromText(const QString& text);

} // namespace kantorel
