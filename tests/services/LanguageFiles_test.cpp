// The language files shipped with the program: both must parse cleanly and
// define the same keys, so that neither can fall behind the other.
#include "services/DelimitedFieldReader.h"
#include "services/InterfaceKeys.h"
#include "services/Language.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

// The two shipped languages; each test below walks both.
const char* const kLanguages[] = {"zh_CN", "en"};

QString languageFile(const char* language)
{
    return QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(language));
}

// key → text, as the program would find them.
QMap<QString, QString> entries(const char* language)
{
    QMap<QString, QString> result;
    // Fields come from the same reader the program uses, so an unquoted comma in a text yields an
    // extra field.
    const auto fields = DelimitedFieldReader::readFile(languageFile(language));
    EXPECT_TRUE(fields.has_value()) << language;
    for (const QString& field : fields.value_or(QStringList())) {
        // The key is the text before the first '='; the text after it may hold more '='.
        const qsizetype eq = field.indexOf(u'=');
        // A field without "=" is the rest of an entry cut at an unquoted comma.
        EXPECT_GT(eq, 0) << language << ": stray field " << field.toStdString();
        // A duplicate is reported before insert, which then replaces it, so the later entry wins
        // in the map.
        EXPECT_FALSE(result.contains(field.left(eq))) << language << ": duplicate " << field.toStdString();
        result.insert(field.left(eq), field.mid(eq + 1));
    }
    return result;
}

QStringList placeholders(const QString& text)
{
    // Bracketed markers, %page%, and the words OLD and NEW count as placeholders. In "[V1]" the
    // [V] alternative fails at the '1', so [V1] is matched whole.
    static const QRegularExpression pattern(QStringLiteral(R"(\[(?:R|VAL|V|V1|V2|V3|P)\]|%page%|OLD|NEW)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    // Sorting lets a translation place values in another order. Counts must still match, so a
    // placeholder used twice in one language must appear twice in the other.
    found.sort();
    return found;
}

TEST(LanguageFiles, ParseIntoKeyTextEntriesWithoutSeparators)
{
    for (const char* language : kLanguages) {
        QFile file(languageFile(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        // Language stores each table as entries ended by '#' (see the table checks in
        // Language_test), so a '#' inside a text would split its entry.
        EXPECT_FALSE(file.readAll().contains('#')) << language;
        const auto map = entries(language);
        EXPECT_FALSE(map.isEmpty()) << language;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << language << ": empty text for " << it.key().toStdString();
    }
}

TEST(LanguageFiles, DefineTheSameKeysWithTheSamePlaceholders)
{
    const auto chinese = entries("zh_CN");
    const auto english = entries("en");
    // Checked in both directions: every Chinese key must exist in English with the same
    // placeholders, then every English key must exist in Chinese.
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        ASSERT_TRUE(english.contains(it.key())) << "en lacks " << it.key().toStdString();
        EXPECT_EQ(placeholders(it.value()), placeholders(english.value(it.key()))) << it.key().toStdString();
    }
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        EXPECT_TRUE(chinese.contains(it.key())) << "zh_CN lacks " << it.key().toStdString();
}

TEST(LanguageFiles, TranslateEveryKeyTheMainWindowUses)
{
    // The keys come from InterfaceKeys' lists and tool-tip tables plus names the window looks up
    // directly. Each must be present and non-empty in both languages.
    QStringList keys = InterfaceKeys::layerKeys() + InterfaceKeys::keyboardModeKeys();
    for (const auto& table : {InterfaceKeys::mainToolBarToolTips(), InterfaceKeys::smallButtonToolTips()}) {
        for (const auto& entry : table)
            keys.append(QString::fromLatin1(entry.key));
    }
    keys << InterfaceKeys::kPageToolTip << InterfaceKeys::kToolBoxHandleToolTip << InterfaceKeys::kUntitledKey
         << "SysFont" << "TitleFont" << "StyleFont" << "HereTitle" << "HereCopyRight" << "Msg_Tips";
    for (const char* language : kLanguages) {
        const auto map = entries(language);
        for (const QString& key : keys) {
            EXPECT_TRUE(map.contains(key)) << language << ": " << key.toStdString();
            EXPECT_FALSE(map.value(key).isEmpty()) << language << ": " << key.toStdString();
        }
    }
}

TEST(LanguageFiles, ListTextsSplitIntoTheirParts)
{
    for (const char* language : kLanguages) {
        Language lang;
        ASSERT_TRUE(lang.load(languageFile(language))) << language;
        // Each of these captions must hold three choices separated by '|'.
        EXPECT_EQ(lang.lookup("Cap_OrdinateType").split(u'|').size(), 3) << language;
        EXPECT_EQ(lang.lookup("Cap_AbscissaType").split(u'|').size(), 3) << language;
        // Each paper is "name:width:height", such as "A4:210:297". toInt gives 0 for text that is
        // not a number, so the > 0 checks catch both bad numbers and zero sizes.
        for (const QString& paper : lang.lookup("Cfg_Papers").split(u'|')) {
            const QStringList parts = paper.split(u':');
            ASSERT_GE(parts.size(), 3) << language << ": " << paper.toStdString();
            EXPECT_GT(parts[1].toInt(), 0) << language << ": " << paper.toStdString();
            EXPECT_GT(parts[2].toInt(), 0) << language << ": " << paper.toStdString();
        }
    }
}

} // namespace
} // namespace kantorel
