/*
 * Builds key-signature text from a fixed list of 17 key names. keySignatureText writes the name's
 * accidental as a symbol-font mark, and keyChangeText wraps that text with the two pivot notes.
 */
#include "commands/KeySignature.h"

namespace kantorel::commands {

namespace {

QString pivotText(const PivotNote& n)
{
    QString s;
    if (n.up)
        s += QLatin1Char('-');
    if (n.down)
        s += QLatin1Char('.');
    if (n.octaveUp)
        s += QLatin1Char('8');
    if (n.octaveDown)
        s += QLatin1Char(':');
    return s + n.degree;
}

} // namespace

const QStringList& keyNames()
{
    static const QStringList names = {
        QStringLiteral("C"),  QStringLiteral("#C"), QStringLiteral("bD"), QStringLiteral("D"),  QStringLiteral("#D"),
        QStringLiteral("bE"), QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("#F"), QStringLiteral("bG"),
        QStringLiteral("G"),  QStringLiteral("#G"), QStringLiteral("bA"), QStringLiteral("A"),  QStringLiteral("#A"),
        QStringLiteral("bB"), QStringLiteral("B")};
    return names;
}

int keySemitones(const QString& name)
{
    // This list runs parallel to keyNames(), and enharmonic pairs share a value, so "#C" and "bD"
    // both give 1.
    static constexpr int Semitones[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    const qsizetype i = keyNames().indexOf(name);
    return i < 0 ? -1 : Semitones[i];
}

QString keySignatureText(int keyIndex)
{
    // An index out of range falls back to C, so 99 gives "1=C"; index 14, "#A", gives "1=-A".
    if (keyIndex < 0 || keyIndex >= keyNames().size())
        keyIndex = 0;
    QString key = keyNames().at(keyIndex);
    key.replace(QLatin1Char('#'), QLatin1Char('-'));
    key.replace(QLatin1Char('b'), QLatin1Char('.'));
    return QStringLiteral("1=") + key;
}

QString keyChangeText(int keyIndex, const PivotNote& front, const PivotNote& back)
{
    return QLatin1Char(';') + keySignatureText(keyIndex) + QStringLiteral("K?") + pivotText(front)
        + QStringLiteral("=@") + pivotText(back) + QLatin1Char('L');
}

} // namespace kantorel::commands
