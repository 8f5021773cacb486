/*
 * Finds the web address a link record opens: its kind text from the fifth character on, trimmed
 * and parsed strictly, kept only when it has a host and an http or https scheme, compared
 * case-insensitively.
 */
#include "commands/LinkRecords.h"

#include "store/Record.h"

namespace kantorel::commands {

std::optional<QUrl> linkAddress(const Record& r)
{
    if (recordKind(r) != RecordKind::Link)
        return std::nullopt;
    const QUrl url(r.bak.mid(4).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace kantorel::commands
