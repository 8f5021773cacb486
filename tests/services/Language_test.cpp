/*
 * Tests Language, which files each "key=text" entry of a language file under a table chosen by the
 * key's prefix (Err_, Msg_, Tip_, Cfg_, or general). Each table is stored as entries ended by '#'.
 * lookup searches only the table of the key's prefix and gives the key itself when nothing is
 * found. Reload, caption translation, placeholder filling in one pass, and text() are also
 * covered; text() combines lookup with filling.
 */
#include "services/Language.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

Language languageFrom(const char* text)
{
    // The temporary folder is deleted when this helper returns, so load must keep the texts in
    // memory for the returned Language to work.
    QTemporaryDir dir;
    const QString path = dir.filePath("language.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    Language language;
    EXPECT_TRUE(language.load(path));
    return language;
}

// Msg_Cut has an unquoted comma, while the Msg_Whole line is quoted whole, key included.
const char* const kFile =
    "Msg_Tips=\n"
    "Err_SelectFirst=Select something first\n"
    "Msg_OprTips=Operation\n"
    "Tip_New=New document\n"
    "Cfg_Papers=A4:210:297|A3:297:420\n"
    "Cap_Width=Width:\n"
    "New(&N)...=&New...\n"
    "Msg_Cut=first part, second part\n"
    "\"Msg_Whole=first part, second part\"\n"
    "UnTitle=Untitled\n"
    "Page=Page\n";

struct LookupCase
{
    const char* key;
    const char* text;
};

class LanguageLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(LanguageLookup, FindsTheTextOfTheKey)
{
    // Static, so the file is parsed once for all cases of the suite.
    static const Language language = languageFrom(kFile);
    EXPECT_EQ(language.lookup(QString::fromUtf8(GetParam().key)), QString::fromUtf8(GetParam().text));
}

// "Pag" and "age" show that a key matches only as a whole, from an entry's start up to its '='.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLookup,
    ::testing::Values(LookupCase{"Err_SelectFirst", "Select something first"},
                      LookupCase{"Msg_Tips", ""},            // nothing after "=": empty title
                      LookupCase{"Err_FileOpened", "Err_FileOpened"}, // missing: the key itself
                      LookupCase{"", ""},
                      LookupCase{"Tip_New", "New document"},
                      LookupCase{"Cfg_Papers", "A4:210:297|A3:297:420"},
                      LookupCase{"Cap_Width", "Width:"},     // "Cap_" keys live in the general table
                      LookupCase{"New(&N)...", "&New..."},
                      LookupCase{"Msg_Cut", "first part"},   // an unquoted comma cuts the text
                      LookupCase{"Msg_Whole", "first part, second part"},
                      LookupCase{"Page", "Page"},
                      LookupCase{"Pag", "Pag"},              // a key must match up to its "="
                      LookupCase{"age", "age"},              // ... and from an entry start
                      LookupCase{"Msg_Tip", "Msg_Tip"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and '_', so other characters become '_', and
        // the index keeps names unique. Worked: "New(&N)..." at index 7 gives k7_New__N____, and
        // the empty key at index 3 gives k3_.
        std::string name;
        for (char c : std::string(info.param.key))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return "k" + std::to_string(info.index) + "_" + name;
    });

TEST(Language, PrefixChoosesTheTable)
{
    const Language language = languageFrom(kFile);
    // The prefix is compared case-sensitively and needs its underscore, so "Err" alone goes to the
    // general table.
    EXPECT_EQ(Language::tableFor(u"Err_X"), Language::ErrorTable);
    EXPECT_EQ(Language::tableFor(u"Msg_X"), Language::MessageTable);
    EXPECT_EQ(Language::tableFor(u"Tip_X"), Language::TipTable);
    EXPECT_EQ(Language::tableFor(u"Cfg_X"), Language::ConfigTable);
    EXPECT_EQ(Language::tableFor(u"err_X"), Language::GeneralTable); // compared case-sensitively
    EXPECT_EQ(Language::tableFor(u"Err"), Language::GeneralTable);
    // A table lists its entries in file order, each followed by '#'; the tip table holds the
    // single Tip_ entry.
    EXPECT_EQ(language.table(Language::TipTable), "Tip_New=New document#");
    EXPECT_TRUE(language.table(Language::GeneralTable).startsWith("Cap_Width=Width:#New(&N)...=&New...#"));
}

TEST(Language, ErrorEntryAmongOtherEntriesIsFiledAndFoundByPrefix)
{
    // The rest of a cut caption that starts with "Err_" and a line between
    // captions both belong to the error table; the general table never holds
    // them, and lookup searches only the table of the key's prefix.
    const Language language = languageFrom("OK=Fine, Err_Cut=rest\nCancel=Stop\nErr_Mid=middle\nExit=Leave\n");
    // "Err_Cut=rest" is the field after the unquoted comma in the OK line, and it is filed by its
    // own prefix.
    EXPECT_EQ(language.table(Language::GeneralTable), "OK=Fine#Cancel=Stop#Exit=Leave#");
    EXPECT_EQ(language.table(Language::ErrorTable), "Err_Cut=rest#Err_Mid=middle#");
    EXPECT_EQ(language.lookup("Err_Mid"), "middle");
    EXPECT_EQ(language.lookup("Err_Cut"), "rest");

    // A "#" smuggled into a caption puts an "Err_" entry inside the general
    // table; it is still not found there.
    const Language smuggled = languageFrom("OK=Fine#Err_Smuggled=general\n");
    EXPECT_EQ(smuggled.lookup("OK"), "Fine");
    EXPECT_EQ(smuggled.lookup("Err_Smuggled"), "Err_Smuggled");
}

TEST(Language, MissingFileLeavesEveryTableEmpty)
{
    Language language = languageFrom("Msg_Tips=Tips\n");
    // A failed load clears the tables left by the earlier load, so lookup falls back to the key.
    EXPECT_FALSE(language.load("/nonexistent/language.ini"));
    for (int t = 0; t < Language::TableCount; ++t)
        EXPECT_TRUE(language.table(static_cast<Language::Table>(t)).isEmpty());
    EXPECT_EQ(language.lookup("Msg_Tips"), "Msg_Tips");
}

TEST(Language, ReloadReplacesTheOldTexts)
{
    Language language = languageFrom("Msg_Tips=Tips\nOld=1\n");
    // loadFields replaces every table, so "Old" is no longer found.
    language.loadFields({"Msg_Tips=提示"});
    EXPECT_EQ(language.lookup("Msg_Tips"), QString::fromUtf8("提示"));
    EXPECT_EQ(language.lookup("Old"), "Old");
}

TEST(Language, DialogCaptionKeepsItsKeyWhenTheTextIsEmpty)
{
    const Language language = languageFrom("OK=Fine\nMsg_Empty=\n");
    EXPECT_EQ(language.translateCaption("OK"), "Fine");
    // Unlike lookup, which gave "" for Msg_Tips, translateCaption keeps the key when the text is
    // empty.
    EXPECT_EQ(language.translateCaption("Msg_Empty"), "Msg_Empty");
    EXPECT_EQ(language.translateCaption(""), "");
    EXPECT_EQ(language.translateCaption("Unknown"), "Unknown");
}

struct FillCase
{
    const char* text;
    const char* filled;
};

class LanguagePlaceholders : public ::testing::TestWithParam<FillCase>
{
};

// Worked: in "[[V]]" only the inner "[V]" is a marker, giving "[x]". "[X] [V" contains no known
// marker and stays as it is. [R] becomes \r\n without being listed in values.
TEST_P(LanguagePlaceholders, AreFilledInOnePass)
{
    // [V3]'s value is itself a marker, to show that filled-in values are not scanned again.
    const Language::Values values = {{"[VAL]", "7"}, {"[V]", "x"},  {"[V1]", "a"},
                                     {"[V2]", "b"},  {"[V3]", "[V1]"}, {"[P]", "/p"}};
    EXPECT_EQ(Language::fillPlaceholders(GetParam().text, values), GetParam().filled);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguagePlaceholders,
                         ::testing::Values(FillCase{"Title[R]Sub[R]", "Title\r\nSub\r\n"},
                                           FillCase{"Page [VAL] of [V]", "Page 7 of x"},
                                           FillCase{"[V1]-[V2]-[V3]", "a-b-[V1]"}, // values are not re-read
                                           FillCase{"File [P]?", "File /p?"},
                                           FillCase{"[X] [V", "[X] [V"},
                                           FillCase{"[[V]]", "[x]"},
                                           FillCase{"", ""}));

TEST(Language, TextLooksUpAndFills)
{
    const Language language = languageFrom("Cap_PageNum=Page [VAL]\nHereCopyRight=Words:[R]Music:\n");
    EXPECT_EQ(language.text("Cap_PageNum", {{"[VAL]", "3"}}), "Page 3");
    EXPECT_EQ(language.text("HereCopyRight"), "Words:\r\nMusic:");
    // For a missing key, the key itself is used as the text and is filled like one, so its [R]
    // becomes a line break.
    EXPECT_EQ(language.text("Missing [R]"), "Missing \r\n");
}

} // namespace
} // namespace kantorel
