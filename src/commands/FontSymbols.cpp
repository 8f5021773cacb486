/*
 * Pure helpers for the font symbol dialog; each result depends only on the arguments, so the
 * functions share no state and need no call order.
 */
#include "commands/FontSymbols.h"

#include "notation/fonts/FontList.h"

namespace kantorel::commands {

QString fontSymbolCharacters()
{
    QString out;
    for (char16_t c = 33; c <= 126; ++c)
        out += QChar(c);
    return out;
}

QStringList fontSymbolFaces(const QStringList& installed)
{
    QStringList out;
    for (const QString& face : installed)
        if (notation::canDrawFont(face))
            out << face;
    return out;
}

QStringList fontSymbolOwnFaces()
{
    return {QStringLiteral("KRss2"), QStringLiteral("KRss_A")};
}

double glyphCellScale(QSizeF cell, QSizeF text)
{
    if (text.height() <= 0)
        return 1;
    // A 20 × 40 text in a 615 × 735 cell scales by min(735/40, 615/20) = min(18.375, 30.75) =
    // 18.375.
    double scale = cell.height() / text.height();
    if (text.width() > 0)
        scale = std::min(scale, cell.width() / text.width());
    return scale;
}

QString fontSymbolText(const QString& composed, bool vertical)
{
    if (!vertical)
        return composed;
    QStringList lines;
    for (QChar c : composed)
        if (c != u'\r' && c != u'\n')
            lines << QString(c);
    return lines.join(QStringLiteral("\r\n"));
}

int fontSymbolLayer(int currentLayer, const QString& face, const QString& noteFont)
{
    // Only layer 1 is redirected, and the face comparison ignores case; any other current layer is
    // kept even for a foreign face.
    if (currentLayer == 1 && face.compare(noteFont, Qt::CaseInsensitive) != 0)
        return 3;
    return currentLayer;
}

} // namespace kantorel::commands
