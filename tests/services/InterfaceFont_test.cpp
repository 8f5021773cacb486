/*
 * Checks InterfaceFont::check. It keeps a requested font name when the name is a case-sensitive
 * substring of the joined installed families. Otherwise it falls back to the message font, and to
 * Times New Roman when that is empty too. checkInstalled is also run against the fonts of the
 * running system.
 */
#include "services/InterfaceFont.h"

#include <gtest/gtest.h>

namespace kantorel {
namespace {

struct FontCase
{
    const char* name;
    const char* messageFont;
    const char* expected;
};

class InterfaceFontCheck : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(InterfaceFontCheck, KeepsInstalledNamesOnly)
{
    // joinFamilies separates names with '|', which is why "Sans|WenQuanYi" is found across two
    // names. An empty name is not taken as found, though it is a substring of any text.
    const QString installed = InterfaceFont::joinFamilies({"DejaVu Sans", "WenQuanYi Micro Hei", "KRss"});
    EXPECT_EQ(InterfaceFont::check(QString::fromUtf8(GetParam().name), installed,
                                   QString::fromUtf8(GetParam().messageFont)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceFontCheck,
    ::testing::Values(FontCase{"DejaVu Sans", "Msg", "DejaVu Sans"},
                      FontCase{"WenQuanYi Micro Hei", "Msg", "WenQuanYi Micro Hei"},
                      FontCase{"Micro", "Msg", "Micro"},          // a plain substring search
                      FontCase{"Sans|WenQuanYi", "Msg", "Sans|WenQuanYi"}, // ... across the joins too
                      FontCase{"dejavu sans", "Msg", "Msg"},      // case-sensitive
                      FontCase{"Noto Sans CJK SC", "Msg", "Msg"},
                      FontCase{"", "Msg", "Msg"},
                      FontCase{"Missing", "", "Times New Roman"},
                      FontCase{"", "", "Times New Roman"}));

// On the running system a face that is not installed is replaced, and the replacement is not
// empty.
TEST(InterfaceFont, CheckInstalledNeverGivesAnEmptyName)
{
    EXPECT_FALSE(InterfaceFont::checkInstalled("No Such Face 1234").isEmpty());
    EXPECT_NE(InterfaceFont::checkInstalled("No Such Face 1234"), "No Such Face 1234");
}

} // namespace
} // namespace kantorel
