/*
 * Checks that linkAddress gives an address only for a record whose kind is "LINK" followed by an
 * http or https address. Other schemes, spaces, an empty address and records that are not links
 * give nothing.
 */
#include "commands/LinkRecords.h"
#include "store/Record.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(LinkRecords, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* bak;
        const char* opened; // nullptr: nothing is opened
    } cases[] = {
        {"LINKhttps://example.org/scores", "https://example.org/scores"},
        {"LINKhttp://example.org", "http://example.org"},
        {"link HTTPS://Example.org/a b", nullptr}, // a space is no address
        {"LINKfile:///etc/passwd", nullptr},
        {"LINKjavascript:alert(1)", nullptr},
        {"LINKcalc.exe", nullptr},
        {"LINK", nullptr},
        {"BT", nullptr}, // not a link record at all
    };
    for (const Case& c : cases) {
        Record r;
        r.bak = QString::fromLatin1(c.bak);
        // The text is "a link" in every case, so the address can only come from the kind field.
        r.datap = QStringLiteral("a link");
        const auto url = commands::linkAddress(r);
        if (c.opened) {
            ASSERT_TRUE(url.has_value()) << c.bak;
            EXPECT_EQ(url->toString(), QString::fromLatin1(c.opened)) << c.bak;
        } else {
            EXPECT_FALSE(url.has_value()) << c.bak;
        }
    }
}
