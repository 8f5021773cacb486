#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kantorel {

// Punctuation a lyric word carries with it: opening marks go in front of the
// word that follows, trailing marks stay with the syllable before them.
inline constexpr QStringView kOpeningPunctuation = u"(（\"“";
inline constexpr QStringView kTrailingPunctuation = u"，。！？；”）、：,.!?;\") :-";
inline constexpr QStringView kSkipMarks = u"/／";

// Wide characters take the place of a double-byte character of a Chinese code
// page: CJK ideographs and their punctuation, kana, hangul, full-width forms and
// everything outside the BMP. A wide character is a word by itself (with the
// trailing punctuation that follows it); narrow characters group into words.
bool isWideChar(QChar c);

struct TextWord {
    QString prefix; // opening punctuation set aside (lyrics layer only)
    QString text;   // the word itself, bars of "|…|" dropped
    bool isSpace() const { return prefix.isEmpty() && text == QLatin1String(" "); }
    bool isSkip() const { return text.contains(QLatin1Char('/')) || text.contains(QChar(0xFF0F)); }
};

// Cuts one text line into words, left to right: "|…|" is one word; in the
// lyrics layer a run of opening punctuation becomes the prefix of the next word;
// a run of narrow characters up to a space, a skip mark, the line end or a wide
// character is one word; a wide character takes the trailing punctuation that
// follows it; anything else (space, "/", "／") is a word by itself.
std::vector<TextWord> cutWords(const QString& line, bool lyricsLayer);

// The word without its trailing punctuation (what is centred under a note).
QString withoutTrailingPunctuation(const QString& word);

} // namespace kantorel
