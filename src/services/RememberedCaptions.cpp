/*
 * Translates the captions again from the remembered keys. A key missing from the language comes
 * back from lookup as the key itself, and that key is shown.
 */
#include "services/RememberedCaptions.h"

#include "services/Language.h"

namespace kantorel {

QStringList RememberedCaptions::retranslate(const Language& language, const QStringList& shown) const
{
    QStringList result = shown;
    const qsizetype count = qMin(shown.size(), m_captions.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString text = language.lookup(m_captions.at(i));
        if (!text.isEmpty() && text != QLatin1String(kTabPlaceholder))
            result[i] = text;
    }
    return result;
}

} // namespace kantorel
