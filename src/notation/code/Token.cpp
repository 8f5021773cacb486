/*
 * Gives a token's text on either side of its sign position, and groups a whole record by splitting
 * it into lines and grouping each line on its own, in order.
 */
#include "notation/code/Token.h"

#include "notation/code/NotationCode.h"

namespace kantorel::notation {

QString Token::cellBeforeSign() const
{
    return signCellIndex < 0 ? cellText : cellText.left(signCellIndex);
}

QString Token::cellFromSign() const
{
    return signCellIndex < 0 ? QString() : cellText.mid(signCellIndex);
}

std::vector<NotationLine> groupRecord(const QString& text)
{
    std::vector<NotationLine> lines;
    const QStringList texts = splitNoteLines(text);
    lines.reserve(size_t(texts.size()));
    for (const QString& line : texts)
        lines.push_back(groupLine(line));
    return lines;
}

} // namespace kantorel::notation
