#pragma once

#include "store/UiPort.h"

#include <QString>

#include <functional>
#include <optional>

namespace kantorel {

// The file a PDF is written to, asked each time: the file dialog proposes
// `proposed`, ".pdf" is appended when missing, and an existing file is
// replaced only when the user says so. Nothing when the user gave up.
std::optional<QString> choosePdfTarget(UiPort& ui, const std::function<QString(const QString&)>& tr,
                                       const QString& title, const QString& proposed);

} // namespace kantorel
