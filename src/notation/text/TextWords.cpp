/*
 * Cuts a text line into the words that text records and lyrics are laid out by, and trims a word's
 * trailing punctuation for centring. Whether a character is wide is decided one UTF-16 code unit
 * at a time. cutWords walks the line once, and each emitted word carries the opening punctuation
 * collected just before it.
 */
#include "notation/text/TextWords.h"

namespace kantorel {

bool isWideChar(QChar c)
{
    // This tests one code unit only, so each surrogate half counts as wide and a character outside
    // the BMP is caught by its high half.
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F)     // hangul jamo
           || (u >= 0x2E80 && u <= 0xA4CF)  // CJK radicals … Yi, kana, CJK ideographs, punctuation
           || (u >= 0xAC00 && u <= 0xD7A3)  // hangul syllables
           || (u >= 0xD800 && u <= 0xDFFF)  // surrogates: characters outside the BMP
           || (u >= 0xF900 && u <= 0xFAFF)  // CJK compatibility ideographs
           || (u >= 0xFE30 && u <= 0xFE4F)  // CJK compatibility forms
           || (u >= 0xFF00 && u <= 0xFF60)  // full-width forms
           || (u >= 0xFFE0 && u <= 0xFFE6);
}

std::vector<TextWord> cutWords(const QString& line, bool lyricsLayer)
{
    std::vector<TextWord> words;
    QString prefix;
    const qsizetype n = line.size();
    qsizetype i = 0;
    // The pending prefix goes to whichever word is emitted next, even a space or a skip mark, and
    // is then cleared.
    auto emit = [&](QString text) {
        words.push_back({prefix, std::move(text)});
        prefix.clear();
    };
    while (i < n) {
        const QChar c = line[i];
        if (c == QLatin1Char('|')) {
            // An unmatched bar takes the rest of the line: "ab|cd" gives "ab" and "cd".
            qsizetype end = line.indexOf(QLatin1Char('|'), i + 1);
            if (end < 0)
                end = n;
            emit(line.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // Outside the lyrics layer, opening marks are ordinary narrow characters and join the word
        // they touch.
        if (lyricsLayer && kOpeningPunctuation.contains(c)) {
            while (i < n && kOpeningPunctuation.contains(line[i]))
                prefix += line[i++];
            continue;
        }
        const bool separator = c == QLatin1Char(' ') || kSkipMarks.contains(c);
        // For example, "ab/cd" gives "ab", "/" and "cd", and "a  b" gives a separate word for each
        // space.
        if (!separator && !isWideChar(c)) {
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = line[j];
                if (d == QLatin1Char(' ') || kSkipMarks.contains(d) || isWideChar(d) || d == QLatin1Char('|'))
                    break;
                ++j;
            }
            emit(line.mid(i, j - i));
            i = j;
            continue;
        }
        if (isWideChar(c)) {
            qsizetype j = i + 1;
            // A character outside the BMP is two code units.
            if (c.isHighSurrogate() && j < n && line[j].isLowSurrogate())
                ++j;
            // A wide character followed by "。" becomes one word together with that mark.
            while (j < n && kTrailingPunctuation.contains(line[j]))
                ++j;
            emit(line.mid(i, j - i));
            i = j;
            continue;
        }
        emit(QString(c));
        ++i;
    }
    // Opening marks at the end of the line still become a word, with empty text.
    if (!prefix.isEmpty())
        words.push_back({prefix, QString()});
    return words;
}

QString withoutTrailingPunctuation(const QString& word)
{
    qsizetype end = word.size();
    // Only the right end is stripped: "la," gives "la", "ha-" gives "ha", and a word of
    // punctuation alone gives an empty string.
    while (end > 0 && kTrailingPunctuation.contains(word[end - 1]))
        --end;
    return word.left(end);
}

} // namespace kantorel
