#pragma once

#include <QUrl>

#include <optional>

namespace kantorel {

struct Record;

namespace commands {

// The address a link record opens when it is clicked: its kind text from the
// fifth character on. Only web addresses (http, https) are opened; anything
// else (a local file, a program, a script) gives nothing.
std::optional<QUrl> linkAddress(const Record& r);

} // namespace commands
} // namespace kantorel
