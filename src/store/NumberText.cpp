/*
 * Reads numbers typed into dialogs and shortens texts quoted in one-line messages.
 */
#include "store/NumberText.h"

#include <QLocale>

#include <cmath>

namespace kantorel {

std::optional<double> numberFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C locale comes first, so "12.5" reads the same in any locale; the user's form, such as
    // "12,5", is tried after it.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString quotedExcerpt(const QString& text, int limit)
{
    // With limit 40, a 45-character text keeps 40 characters, or 39 when the 40th is a high
    // surrogate, plus "…".
    const bool cut = text.size() > limit;
    qsizetype n = cut ? limit : text.size();
    if (cut && n > 0 && text.at(n - 1).isHighSurrogate())
        --n; // never half a character
    QString out = text.left(n);
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (cut)
        out += QChar(0x2026);
    return out;
}

} // namespace kantorel
