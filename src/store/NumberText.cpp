#include "store/NumberText.h"

#include <QLocale>

#include <cmath>

namespace kantorel {

std::optional<double> numberFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace kantorel
