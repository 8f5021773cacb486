/*
 * Tests that RememberedCaptions keeps the captions given to remember and that retranslate looks up
 * each remembered caption, not the text currently shown, in a Language. Because of this, switching
 * languages several times always starts from the original keys. It also checks the InterfaceKeys
 * tooltip tables, which map button indexes to tooltip keys.
 */
#include "services/InterfaceKeys.h"
#include "services/Language.h"
#include "services/RememberedCaptions.h"

#include <gtest/gtest.h>

namespace kantorel {
namespace {

TEST(RememberedCaptions, SwitchingTwiceTranslatesFromTheInitialCaptions)
{
    RememberedCaptions remembered;
    // Slot 1 remembers "FACAI", whose entry maps to itself; "NoSuchKey" has no entry; "Msg_Empty"
    // maps to an empty text; slot 3 is empty.
    const QStringList initial = {"New(&N)...", "FACAI", "Language", "", "NoSuchKey", "Msg_Empty"};
    remembered.remember(initial);

    Language english;
    english.loadFields({"New(&N)...=&New...", "Language=Language...", "Msg_Empty=", "FACAI=FACAI"});
    Language chinese;
    chinese.loadFields({"New(&N)...=新建(&N)...", "Language=语言", "Msg_Empty=", "FACAI=FACAI"});

    // Document tabs show their document names; they must survive every switch.
    QStringList shown = {"New(&N)...", "song.krm", "Language", "", "NoSuchKey", "Msg_Empty"};
    shown = remembered.retranslate(english, shown);
    // Only slots whose remembered caption has a different, non-empty translation change; the
    // others keep the text shown, such as "song.krm".
    EXPECT_EQ(shown, QStringList({"&New...", "song.krm", "Language...", "", "NoSuchKey", "Msg_Empty"}));

    shown = remembered.retranslate(chinese, shown);
    EXPECT_EQ(shown, QStringList({QString::fromUtf8("新建(&N)..."), "song.krm", QString::fromUtf8("语言"), "",
                                  "NoSuchKey", "Msg_Empty"}));

    // Translating from the shown texts would look up "新建(&N)..." and keep it.
    shown = remembered.retranslate(english, shown);
    EXPECT_EQ(shown[0], "&New...");
    EXPECT_EQ(shown[2], "Language...");
    // retranslate leaves the remembered captions untouched, however many times it is called.
    EXPECT_EQ(remembered.captions(), initial);
}

TEST(RememberedCaptions, ControlsBeyondTheRememberedOnesKeepTheirCaptions)
{
    RememberedCaptions remembered;
    remembered.remember({"OK"});
    Language language;
    language.loadFields({"OK=Fine", "Cancel=Stop"});
    // Only one caption is remembered, so the second control keeps "Cancel" even though the
    // language has an entry for it.
    EXPECT_EQ(remembered.retranslate(language, {"OK", "Cancel"}), QStringList({"Fine", "Cancel"}));
}

TEST(InterfaceKeys, ToolTipTablesFollowTheButtonIndexes)
{
    using InterfaceKeys::toolTipKey;
    // An index with no tooltip gives an empty key, as does one past the end of the table (36);
    // some buttons share a key.
    const auto main = InterfaceKeys::mainToolBarToolTips();
    EXPECT_EQ(toolTipKey(main, 0), "Tip_New");
    EXPECT_EQ(toolTipKey(main, 7), "Tip_Preveiw");
    EXPECT_EQ(toolTipKey(main, 13), "");
    EXPECT_EQ(toolTipKey(main, 23), toolTipKey(main, 28));
    EXPECT_EQ(toolTipKey(main, 24), toolTipKey(main, 27));
    EXPECT_EQ(toolTipKey(main, 25), toolTipKey(main, 30));
    EXPECT_EQ(toolTipKey(main, 35), "Tip_ZoomOrg");
    EXPECT_EQ(toolTipKey(main, 36), "");

    const auto small = InterfaceKeys::smallButtonToolTips();
    // The small-button table gives many close buttons the same key.
    for (int index : {4, 6, 7, 9, 10, 11, 12, 20, 21, 24})
        EXPECT_EQ(toolTipKey(small, index), "Tip_Close") << index;
    EXPECT_EQ(toolTipKey(small, 15), "Tip_CloseCurDoc");
    EXPECT_EQ(toolTipKey(small, 27), "Tip_AddPage1");
    EXPECT_EQ(toolTipKey(small, 3), "");
}

} // namespace
} // namespace kantorel
