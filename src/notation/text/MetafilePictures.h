#pragma once

// Windows metafiles placed on a page as pictures: an enhanced metafile
// (".emf") is turned into SVG by libemf2svg, a Windows metafile (".wmf") by
// libwmf (both in the metafile module, loaded on first use); Qt SVG then
// draws the SVG scaled into the picture's box.

#include <QByteArray>
#include <QString>

namespace kantorel::notation {

// The largest metafile read as a picture; a larger file is not a picture a
// page shows (and reading it would only fill memory).
inline constexpr qint64 kLargestMetafileBytes = 32ll * 1024 * 1024;

// The metafile's drawing as SVG text, or empty when the file is missing,
// larger than the bound, not a metafile of its kind, or damaged (truncated),
// or when the metafile module cannot be loaded.
QByteArray emfToSvg(const QByteArray& emf);
QByteArray wmfToSvg(const QByteArray& wmf);
QByteArray metafileToSvg(const QString& file);

} // namespace kantorel::notation
