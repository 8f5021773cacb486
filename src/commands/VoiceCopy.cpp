#include "commands/VoiceCopy.h"

#include "commands/RecordClipboard.h"
#include "commands/Selection.h"
#include "store/TableCursor.h"
#include "store/TextScore.h"

#include <QStringList>

namespace kantorel::commands {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The line numbers of the list that name a line with text, in list order.
QList<int> chosenLines(const QStringList& lines, const QList<int>& voices)
{
    QList<int> chosen;
    for (const int n : voices)
        if (n >= 1 && n <= lines.size() && !lines.at(n - 1).isEmpty())
            chosen.append(n);
    return chosen;
}

} // namespace

QList<int> parseVoiceList(const QString& voiceList)
{
    QList<int> voices;
    qsizetype i = 0;
    const qsizetype n = voiceList.size();
    while (i < n) {
        if (voiceList.at(i) < u'0' || voiceList.at(i) > u'9') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && voiceList.at(end) >= u'0' && voiceList.at(end) <= u'9')
            ++end;
        // A long run of digits is no line number; it must not overflow either.
        const QStringView digits = QStringView(voiceList).mid(i, end - i);
        bool ok = false;
        const int number = digits.size() <= 4 ? digits.toInt(&ok) : 0;
        if (ok && number >= 1 && number <= kMaxVoiceNumber)
            voices.append(number);
        i = end;
    }
    return voices;
}

QString GetSHengBu(const QString& text, const QList<int>& voices)
{
    const QStringList lines = text.split(kLineBreak);
    QStringList out;
    for (const int n : chosenLines(lines, voices))
        out.append(lines.at(n - 1));
    return out.join(kLineBreak);
}

QString voiceCopyKind(const QString& kind, const QList<int>& voices, const QString& text)
{
    if (!kind.startsWith(u'J'))
        return kind;
    QString out = kind.left(2);
    for (const int n : chosenLines(text.split(kLineBreak), voices))
        out += kind.mid(n + 1, 1); // the character of line n; nothing where the kind is short
    return out;
}

VoiceCopyResult voiceCopy(TableCursor& c, const Selection& selection, const QString& voiceList,
                          RecordClipboard& clipboard)
{
    VoiceCopyResult result;
    const QList<int> voices = parseVoiceList(voiceList);
    if (voices.isEmpty()) {
        result.noVoice = true;
        return result;
    }
    QString out;
    for (const qint64 key : selection.keys()) {
        if (!c.query(Query::MemByKey, {key}) || c.eof())
            continue;
        const QString text = c.text(u"datap");
        const QString lines = GetSHengBu(text, voices);
        if (lines.isEmpty())
            continue;
        const QString kind = voiceCopyKind(c.text(u"bak"), voices, text);
        // The record's own items in clipboard form, less its angle, kind and text,
        // which the copy writes anew: the kind last but one, the chosen lines last.
        QString items;
        forEachItem(recordItems(c, true), [&items](const QString& tag, const QString& value) {
            if (tag != QLatin1String("ANGLE") && tag != QLatin1String("BAK") && tag != QLatin1String("DATAP"))
                appendItem(items, tag, value);
            return true;
        });
        if (!kind.isEmpty())
            appendItem(items, QStringLiteral("BAK"), kind);
        appendItem(items, QStringLiteral("DATAP"), lines);
        out += items;
        ++result.copied;
    }
    clipboard.setText(out);
    return result;
}

} // namespace kantorel::commands
