/*
 * Checks the print layout helpers. printPlacement puts a page rectangle on the paper, and
 * previewOutline and previewPicture scale that placement into a fixed preview box.
 * PrintRequest::pages names the sheets to print, and parsePageList turns typed page text into
 * zero-based indices. Each test feeds table cases or fixed sizes and compares exact or near
 * results.
 */
#include "output/PageOutput.h"
#include "output/PrintLayout.h"

#include <gtest/gtest.h>

using namespace kantorel::output;

namespace {

const QSizeF kA4(11907, 16839);
const QSizeF kA4Landscape(16839, 11907);

} // namespace

TEST(PrintLayout, ThePageStandsOnThePaperAsTheOptionsSay)
{
    struct Case {
        const char* what;
        QSizeF page, paper;
        bool suit, centre;
        QRectF expected;
    };
    // Without the fit option, a side larger than the paper is clamped to the paper's side and a
    // smaller one is kept. Centring splits the leftover evenly, e.g. (11907 - 5907) / 2 = 3000
    // across and (16839 - 8839) / 2 = 4000 down.
    const Case cases[] = {
        {"A4 on A4, no options: top-left at its own size", kA4, kA4, false, false, QRectF(0, 0, 11907, 16839)},
        {"larger than the paper: squeezed where larger, not cropped", QSizeF(20000, 10000), kA4, false, false,
         QRectF(0, 0, 11907, 10000)},
        {"fit to landscape paper: a portrait page is stretched", kA4, kA4Landscape, true, false,
         QRectF(0, 0, 16839, 11907)},
        {"smaller page centred", QSizeF(5907, 8839), kA4, false, true, QRectF(3000, 4000, 5907, 8839)},
        {"stretched and centred fills the paper", kA4, kA4, true, true, QRectF(0, 0, 11907, 16839)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printPlacement(c.page, c.paper, c.suit, c.centre), c.expected) << c.what;
}

TEST(PrintLayout, ThePreviewOutlineKeepsThePapersShape)
{
    // Portrait paper: 3255 high; landscape: 2500 wide; both centred in 2895 x 3495.
    const QRectF portrait = previewOutline(kA4);
    EXPECT_DOUBLE_EQ(portrait.height(), 3255);
    // The width follows the paper's own ratio, about 2301.6 here, so the outline is not squared
    // off.
    EXPECT_NEAR(portrait.width(), 3255 * 11907.0 / 16839, 1e-9);
    EXPECT_NEAR(portrait.center().x(), 2895 / 2.0, 1e-9);
    EXPECT_NEAR(portrait.center().y(), 3495 / 2.0, 1e-9);
    const QRectF landscape = previewOutline(kA4Landscape);
    EXPECT_DOUBLE_EQ(landscape.width(), 2500);
    EXPECT_NEAR(landscape.height(), 2500 * 11907.0 / 16839, 1e-9);

    // A half-size page without options takes half the outline, at its corner;
    // fitted, the whole outline.
    const QRectF half = previewPicture(portrait, kA4 / 2, kA4, false, false);
    EXPECT_EQ(half.topLeft(), portrait.topLeft());
    // kA4 / 2 halves both sides of the page, so the picture is half the outline's width as well as
    // its height.
    EXPECT_NEAR(half.width(), portrait.width() / 2, 1e-9);
    EXPECT_EQ(previewPicture(portrait, kA4 / 2, kA4, true, false), portrait);
    const QRectF centred = previewPicture(portrait, kA4 / 2, kA4, false, true);
    EXPECT_NEAR(centred.center().x(), portrait.center().x(), 1e-9);
}

TEST(PrintLayout, APrintRequestNamesItsSheets)
{
    // The default kind yields only the current page and ignores the checked list.
    PrintRequest r;
    r.page = 3;
    r.checked = {1, 3};
    EXPECT_EQ(r.pages(), QList<int>{3});
    r.kind = PrintRequest::Kind::CheckedPages;
    EXPECT_EQ(r.pages(), (QList<int>{1, 3})); // pages 2 and 4, in list order
}

TEST(PageLists, PagesAndRangesAreCountedFromOne)
{
    struct Case {
        const char* text;
        std::optional<QList<int>> expected;
    };
    // An empty text means every page. Otherwise numbers count from one and come back less one,
    // duplicates stay, and spaces around items are allowed. Anything outside 1..count, a reversed
    // or open range, or a non-number fails the whole text, with a reason in why.
    const Case cases[] = {
        {"", QList<int>{0, 1, 2, 3, 4}},
        {"1,3-5", QList<int>{0, 2, 3, 4}},
        {" 2 , 2", QList<int>{1, 1}},
        {"0", std::nullopt},
        {"6", std::nullopt},
        {"4-2", std::nullopt},
        {"1-2-3", std::nullopt},
        {"a", std::nullopt},
        {"3-", std::nullopt},
    };
    for (const Case& c : cases) {
        QString why;
        const auto pages = parsePageList(QString::fromLatin1(c.text), 5, &why);
        EXPECT_EQ(pages, c.expected) << c.text;
        EXPECT_EQ(why.isEmpty(), c.expected.has_value()) << c.text;
    }
}
