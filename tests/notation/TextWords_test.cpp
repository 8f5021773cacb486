#include "notation/text/TextWords.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Words joined for comparison: prefix in brackets, words separated by "·".
QString summary(const std::vector<TextWord>& words)
{
    QStringList out;
    for (const TextWord& w : words)
        out << (w.prefix.isEmpty() ? QString() : QLatin1Char('[') + w.prefix + QLatin1Char(']')) + w.text;
    return out.join(QStringLiteral("·"));
}

} // namespace

TEST(TextWords, CutsLinesIntoWords)
{
    struct Case {
        const char16_t* line;
        bool lyrics;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"天 地 人", true, u"天 ·地 ·人"},           // a space after a syllable stays with it
        {u"天地人", true, u"天·地·人"},
        {u"|a b| 地", true, u"a b· ·地"},             // bars keep a syllable with its space
        {u"to the", true, u"to· ·the"},
        {u"花，好", true, u"花，·好"},                 // trailing punctuation stays with its syllable
        {u"“春天”来了", true, u"[“]春·天”·来·了"},   // opening punctuation becomes a prefix
        {u"“春天”来了", false, u"“·春·天”·来·了"},   // outside the lyrics layer it is a word of its own
        {u"1 / 2／3", true, u"1· ·/· ·2·／·3"},
        {u"ab天cd", true, u"ab·天·cd"},               // a wide character ends a narrow run
        {u"|open", true, u"open"},                      // an unclosed bar runs to the line end
        {u"", true, u""},
        {u"//", true, u"/·/"},
        {u"かな한국ＡＢ", true, u"か·な·한·국·Ａ·Ｂ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(cutWords(QString::fromUtf16(c.line), c.lyrics)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.line).toStdString();
}

TEST(TextWords, WideCharactersAndPunctuation)
{
    EXPECT_TRUE(isWideChar(QChar(0x4E00)));
    EXPECT_TRUE(isWideChar(QChar(0xFF0C))); // full-width comma
    EXPECT_TRUE(isWideChar(QChar(0x3042))); // kana
    EXPECT_FALSE(isWideChar(QLatin1Char('a')));
    EXPECT_FALSE(isWideChar(QChar(0x00E9)));
    EXPECT_EQ(withoutTrailingPunctuation(QStringLiteral("花，")), QStringLiteral("花"));
    EXPECT_EQ(withoutTrailingPunctuation(QStringLiteral("end.)")), QStringLiteral("end"));
    EXPECT_EQ(withoutTrailingPunctuation(QStringLiteral("，")), QString());
    EXPECT_TRUE((TextWord{QString(), QStringLiteral("/")}).isSkip());
    EXPECT_TRUE((TextWord{QString(), QStringLiteral(" ")}).isSpace());
}
