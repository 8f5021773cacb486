#pragma once

#include <QString>

#include <optional>

namespace kantorel {

// A number typed into a dialog box: the program's own notation ("12.5") or the
// user's locale ("12,5"); nothing for text that is no finite number.
std::optional<double> numberFromText(const QString& text);

// A value quoted in a one-line message: at most `limit` characters, cut ones
// marked by a trailing "…", line breaks and other control characters shown as
// spaces so that the message stays on its line.
QString quotedExcerpt(const QString& text, int limit = 40);

} // namespace kantorel
