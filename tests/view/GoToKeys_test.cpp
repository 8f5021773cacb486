/*
 * Tests GoToKeys, a key-state machine. Holding Shift (pages) or Ctrl (layers) and pressing arrows
 * or turning the wheel steps counters and shows a panel; releasing the modifier returns GoToPage
 * or SelectLayer. Counters keep their values between uses and are clamped to the counts from
 * setCounts when they next step. Any other key, or Alt, ends the mode and hides the panel. Presses
 * that are not part of such a sequence are returned unconsumed, so they reach the rest of the
 * program.
 */
#include "view/GoToKeys.h"

#include <QList>

#include <gtest/gtest.h>

using namespace kantorel::view;
using Action = GoToKeys::Action;

namespace {

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;

// The index is compared only for kinds that carry one; for Nothing, HidePanel and NextLayer the
// index argument is not checked.
void expectAction(const Action& a, Action::Kind kind, int index, const char* what)
{
    EXPECT_EQ(a.kind, kind) << what;
    if (kind != Action::Nothing && kind != Action::HidePanel && kind != Action::NextLayer)
        EXPECT_EQ(a.index, index) << what;
}

TEST(GoToKeys, ShiftAndArrowsGoToAPage)
{
    // Right and Down step forward, Left and Up step back. With 5 pages, two Rights from 0 give 2;
    // with 2 pages the same presses stop at 1; a Left from 0 stays at 0.
    const struct {
        int pages;
        QList<int> arrows;
        int page;
    } cases[] = {
        {5, {Qt::Key_Right, Qt::Key_Right}, 2},
        {2, {Qt::Key_Right, Qt::Key_Right}, 1},   // the last page when there are fewer
        {5, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 1},
        {5, {Qt::Key_Left}, 0},                   // never below the first page
    };
    for (const auto& c : cases) {
        GoToKeys keys;
        keys.setCounts(c.pages, 4);
        // Shift alone enters Pages mode but returns Nothing; the panel appears only with the first
        // arrow.
        expectAction(keys.keyPressed(Qt::Key_Shift, kShift), Action::Nothing, 0, "Shift alone shows nothing");
        EXPECT_EQ(keys.mode(), GoToKeys::Mode::Pages);
        Action a;
        for (int arrow : c.arrows)
            a = keys.keyPressed(arrow, kShift);
        expectAction(a, Action::ShowPanel, c.page, "the panel shows the page's entry");
        EXPECT_TRUE(a.consumed);
        expectAction(keys.keyReleased(Qt::Key_Shift, {}), Action::GoToPage, c.page, "letting go goes there");
        EXPECT_FALSE(keys.panelShown());
        EXPECT_EQ(keys.mode(), GoToKeys::Mode::None);
    }
}

TEST(GoToKeys, CountersKeepTheirValuesAndMoveTogether)
{
    // With 10 pages and 4 layers, six Ctrl+Right presses stop the layer counter at 3, the last of
    // layers 0 to 3, while the page counter reaches 6.
    GoToKeys keys;
    keys.setCounts(10, 4);
    keys.keyPressed(Qt::Key_Control, kCtrl);
    for (int i = 0; i < 6; ++i)
        keys.keyPressed(Qt::Key_Right, kCtrl);
    EXPECT_EQ(keys.layerCounter(), 3) << "kept within the four layers";
    EXPECT_EQ(keys.pageCounter(), 6);
    expectAction(keys.keyReleased(Qt::Key_Control, {}), Action::SelectLayer, 3, "Ctrl selects the layer");

    // The next use starts where the last one ended.
    keys.keyPressed(Qt::Key_Shift, kShift);
    // The Shift+Left that follows moves the page counter from 6 to 5 and the layer counter from 3
    // to 2, so each arrow steps both counters whatever the mode.
    expectAction(keys.keyPressed(Qt::Key_Left, kShift), Action::ShowPanel, 5, "page counter steps back from 6");
    EXPECT_EQ(keys.layerCounter(), 2);
    expectAction(keys.keyReleased(Qt::Key_Shift, {}), Action::GoToPage, 5, "");

    // A list that became shorter clamps the counter at the next step.
    keys.setCounts(3, 4);
    keys.keyPressed(Qt::Key_Shift, kShift);
    expectAction(keys.keyPressed(Qt::Key_Right, kShift), Action::ShowPanel, 2, "clamped to the last page");
}

TEST(GoToKeys, OrdinaryKeysAreLeftAlone)
{
    // Each case presses keys that must pass through: no press is consumed or shows the panel, and
    // the release returns Nothing, so Shift-click, Ctrl+C and Ctrl+Enter keep their usual meaning.
    const struct {
        const char* what;
        QList<std::pair<int, Qt::KeyboardModifiers>> presses;
        int released;
        Action::Kind onRelease;
    } cases[] = {
        {"Shift alone, as for Shift-click", {{Qt::Key_Shift, kShift}}, Qt::Key_Shift, Action::Nothing},
        {"Shift and a letter", {{Qt::Key_Shift, kShift}, {Qt::Key_A, kShift}}, Qt::Key_Shift, Action::Nothing},
        {"Ctrl+C", {{Qt::Key_Control, kCtrl}, {Qt::Key_C, kCtrl}}, Qt::Key_Control, Action::Nothing},
        {"Ctrl+Enter", {{Qt::Key_Control, kCtrl}, {Qt::Key_Return, kCtrl}}, Qt::Key_Control, Action::Nothing},
        {"an arrow without Shift or Ctrl", {{Qt::Key_Right, {}}}, Qt::Key_Right, Action::Nothing},
        {"an arrow after Shift was let go", {{Qt::Key_Shift, kShift}, {Qt::Key_Right, {}}}, Qt::Key_Shift,
         Action::Nothing},
    };
    for (const auto& c : cases) {
        GoToKeys keys;
        keys.setCounts(5, 4);
        for (const auto& [key, mods] : c.presses) {
            const Action a = keys.keyPressed(key, mods);
            EXPECT_FALSE(a.consumed) << c.what;
            EXPECT_NE(a.kind, Action::ShowPanel) << c.what;
        }
        expectAction(keys.keyReleased(c.released, {}), c.onRelease, 0, c.what);
    }
}

TEST(GoToKeys, AnotherKeyOrAltEndsTheModeAndHidesThePanel)
{
    // A non-arrow key pressed mid-way in Ctrl mode returns HidePanel, and the Ctrl release that
    // follows has no target.
    for (const int ending : {int(Qt::Key_A), int(Qt::Key_Escape)}) {
        GoToKeys keys;
        keys.setCounts(5, 4);
        keys.keyPressed(Qt::Key_Control, kCtrl);
        keys.keyPressed(Qt::Key_Down, kCtrl);
        expectAction(keys.keyPressed(ending, kCtrl), Action::HidePanel, 0, "another key");
        expectAction(keys.keyReleased(Qt::Key_Control, {}), Action::Nothing, 0, "nothing left to go to");
    }
    GoToKeys keys;
    keys.keyPressed(Qt::Key_Shift, kShift);
    keys.keyPressed(Qt::Key_Down, kShift);
    // Releasing Alt during Shift mode also hides the panel and returns the mode to None.
    expectAction(keys.keyReleased(Qt::Key_Alt, kShift), Action::HidePanel, 0, "Alt");
    EXPECT_EQ(keys.mode(), GoToKeys::Mode::None);
}

TEST(GoToKeys, CtrlBackquoteSelectsTheNextLayer)
{
    GoToKeys keys;
    keys.keyPressed(Qt::Key_Control, kCtrl);
    // NextLayer comes from releasing the backquote while Ctrl is still held; the same release
    // without a modifier gives Nothing.
    keys.keyPressed(Qt::Key_QuoteLeft, kCtrl);
    expectAction(keys.keyReleased(Qt::Key_QuoteLeft, kCtrl), Action::NextLayer, 0, "Ctrl+`");
    expectAction(keys.keyReleased(Qt::Key_QuoteLeft, {}), Action::Nothing, 0, "` alone");
}

TEST(GoToKeys, TheWheelStepsOnlyWhileThePanelIsShown)
{
    // Before any arrow, the wheel returns Nothing so Shift+wheel still scrolls. After Right sets
    // page 1, wheel(-2) gives 3, since a negative delta steps forward one page per notch, and
    // wheel(1) steps back to 2.
    GoToKeys keys;
    keys.setCounts(8, 4);
    keys.keyPressed(Qt::Key_Shift, kShift);
    expectAction(keys.wheel(-1), Action::Nothing, 0, "Shift+wheel still scrolls before an arrow");
    keys.keyPressed(Qt::Key_Right, kShift);
    const Action a = keys.wheel(-2);
    expectAction(a, Action::ShowPanel, 3, "two notches towards the user are two steps forward");
    EXPECT_TRUE(a.consumed);
    expectAction(keys.wheel(1), Action::ShowPanel, 2, "a notch away is a step back");
    expectAction(keys.keyReleased(Qt::Key_Shift, {}), Action::GoToPage, 2, "");
    expectAction(keys.wheel(1), Action::Nothing, 0, "out of go-to mode the wheel scrolls");
}

} // namespace
