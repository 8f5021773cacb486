/*
 * Exercises the symbol palette and the bar commands. Each palette button index either types text
 * into an EditorText through paletteEdit or maps, through paletteAction, to an action of its own.
 * paletteEdit reads a NoteEntryState whose duration and octaveBase decide any length letter and
 * the digit a note button writes; the two helpers below build the editor and that state. The
 * right-button and quick-button paths must remove exactly the character a button types. Tuplet
 * ratios, time signatures and the equal-bar field are checked as plain text conversions.
 */
#include "commands/BarCommands.h"
#include "commands/SymbolPalette.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

// The text between anchor and cursor is the selection. For example, "1234" with anchor 1 and
// cursor 3 has "23" selected, which the selection test relies on.
view::EditorText editorWith(const QString& text, int anchor, int cursor)
{
    view::EditorText t;
    t.text = text;
    t.anchor = anchor;
    t.cursor = cursor;
    return t;
}

// The octaveBase default of 59 is the base used by most cases. Cases that pass 71 or 47 show
// number-key notes gaining an octave mark.
view::NoteEntryState entry(int duration, int octaveBase = 59)
{
    view::NoteEntryState s;
    s.duration = duration;
    s.octaveBase = octaveBase;
    return s;
}

} // namespace

TEST(SymbolPalette, ButtonsTypeTheirCharactersAsKeyboardEntryWould)
{
    // Expected texts depend on duration wherever a length letter is written. For example, button
    // 64 types ";" at duration 8 but "B;" at duration 4, and buttons 36 to 38 change with their
    // duration.
    const struct {
        int index;
        int duration;
        int octaveBase;
        const char16_t* typed; // over an empty editor
    } cases[] = {
        {0, 8, 59, u"\" "},          // bar characters take a space
        {3, 8, 59, u"/ "},
        {5, 4, 59, u"] "},
        {8, 4, 59, u"d"},            // a mark above: the table's character as it is
        {14, 8, 59, u"\u03BD"},
        {18, 8, 59, u"<"},           // accidentals keep the input length in front
        {19, 4, 59, u"B>"},
        {35, 2, 59, u"N|"},
        {36, 8, 59, u"\u2190"},      // arrows go after the duration letter
        {37, 4, 59, u"z\u2191"},
        {38, 1, 59, u"c\u2192"},
        {49, 8, 59, u"\u2555"},      // characters beyond the table
        {83, 8, 59, u"\u250C"},
        {85, 8, 59, u"\\"},
        {90, 8, 59, u"s"},
        {63, 4, 59, u":"},           // the dash, the dot with its length letter, the bar line
        {64, 4, 59, u"B;"},
        {64, 8, 59, u";"},
        {76, 8, 59, u"/ "},
        {65, 4, 59, u"z0"},          // notes as the number keys enter them
        {66, 8, 59, u"1"},
        {68, 4, 59, u"z3"},
        {72, 8, 71, u"87"},
        {66, 2, 47, u"b1"},
        {73, 8, 59, u"o"},
        {74, 4, 59, u"zl"},
    };
    // Each case starts from a fresh empty editor, so no earlier text shifts the result.
    // ASSERT_TRUE leaves the whole test at the first button that types nothing.
    for (const auto& c : cases) {
        view::EditorText t;
        const auto edit = paletteEdit(t, c.index, entry(c.duration, c.octaveBase));
        ASSERT_TRUE(edit) << c.index;
        EXPECT_EQ(t.text, QString::fromUtf16(c.typed)) << "button " << c.index << " duration " << c.duration;
        // Typing always leaves the cursor after everything typed, selecting nothing.
        EXPECT_EQ(t.cursor, t.text.size());
    }
}

// Button 67 replaces the selected "23", giving "124". Button 75 instead leaves the selection in
// place and puts its character after it, so "1234" becomes "123" plus that character plus "4".
TEST(SymbolPalette, TypingReplacesTheSelectionButTheHiddenMarkFollowsIt)
{
    view::EditorText t = editorWith(QStringLiteral("1234"), 1, 3);
    ASSERT_TRUE(paletteEdit(t, 67, entry(8)));
    EXPECT_EQ(t.text, QStringLiteral("124"));
    t = editorWith(QStringLiteral("1234"), 1, 3);
    ASSERT_TRUE(paletteEdit(t, 75, entry(8)));
    EXPECT_EQ(t.text, QStringLiteral("123\u03A34"));
}

// Duration and Octave buttons carry their number in value (53 gives 1, 56 gives 8, 57 gives 35, 61
// gives 83). Index 91 and a negative index both fall outside the palette and give None.
TEST(SymbolPalette, ButtonsWithTheirOwnAction)
{
    const struct {
        int index;
        bool shift;
        PaletteKind kind;
        int value;
    } cases[] = {
        {22, false, PaletteKind::FontSymbols, 0}, {53, false, PaletteKind::Duration, 1},
        {56, false, PaletteKind::Duration, 8},    {57, false, PaletteKind::Octave, 35},
        {61, false, PaletteKind::Octave, 83},     {62, false, PaletteKind::FlipSpelling, 0},
        {88, false, PaletteKind::TupletRatio, 0}, {1, false, PaletteKind::Character, 0},
        {91, false, PaletteKind::None, 0},        {-1, false, PaletteKind::None, 0},
    };
    for (const auto& c : cases) {
        const PaletteAction a = paletteAction(c.index, c.shift);
        EXPECT_EQ(a.kind, c.kind) << c.index;
        EXPECT_EQ(a.value, c.value) << c.index;
    }
    // Object buttons report AddObject and name what to insert in item, not in value.
    const QList<QPair<int, InsertItem>> objects = {
        {26, InsertItem::EndingFermata}, {30, InsertItem::QuaverLine},  {32, InsertItem::ThirtySecondLines},
        {33, InsertItem::Crescendo},     {34, InsertItem::Diminuendo},  {39, InsertItem::DynamicPPP},
        {43, InsertItem::DynamicMF},     {46, InsertItem::DynamicFFF},  {47, InsertItem::WavyLine},
        {48, InsertItem::WavyLineVertical}, {84, InsertItem::VerticalBar}};
    for (const auto& [index, item] : objects) {
        const PaletteAction a = paletteAction(index);
        EXPECT_EQ(a.kind, PaletteKind::AddObject) << index;
        EXPECT_EQ(a.item, item) << index;
    }
    // Shift switches buttons 77 and 78 between octave and semitone steps. The table pairs 79 only
    // without shift and 80 only with shift.
    const QList<std::tuple<int, bool, NoteChange>> changes = {
        {77, false, NoteChange::OctaveDown}, {77, true, NoteChange::SemitoneDown},
        {78, false, NoteChange::OctaveUp},   {78, true, NoteChange::SemitoneUp},
        {79, false, NoteChange::LengthDown}, {80, true, NoteChange::LengthUp}};
    for (const auto& [index, shift, change] : changes) {
        const PaletteAction a = paletteAction(index, shift);
        EXPECT_EQ(a.kind, PaletteKind::NoteChange) << index;
        EXPECT_EQ(a.change, change) << index << " shift " << shift;
    }
    // Buttons with an action of their own type nothing.
    view::EditorText t;
    // Action buttons return a false result from paletteEdit and leave the editor text untouched.
    EXPECT_FALSE(paletteEdit(t, 22, entry(8)));
    EXPECT_FALSE(paletteEdit(t, 43, entry(8)));
    EXPECT_TRUE(t.text.isEmpty());
}

// Over "9<1<2/ 3" with anchor 1 and cursor 5, the selection is "<1<2". Removing '<' deletes both
// occurrences inside it, giving "912/ 3", and the "<" before index 1 would be kept if it lay
// outside.
TEST(SymbolPalette, RightButtonRemovesTheButtonsCharacterFromTheSelection)
{
    view::EditorText t = editorWith(QStringLiteral("9<1<2/ 3"), 1, 5);
    const auto sharp = paletteRemovalCharacter(18);
    ASSERT_TRUE(sharp);
    ASSERT_TRUE(removeFromSelection(t, *sharp));
    EXPECT_EQ(t.text, QStringLiteral("912/ 3"));
    EXPECT_EQ(t.selectedText(), QStringLiteral("12")); // what is left stays selected

    EXPECT_EQ(paletteRemovalCharacter(87), QChar(u'e'));
    EXPECT_EQ(paletteRemovalCharacter(83), QChar(0x250C));
    // A button with no removal character gives an empty optional, so the caller has nothing to
    // delete.
    EXPECT_FALSE(paletteRemovalCharacter(10)); // not a removable button
    t = editorWith(QStringLiteral("<1"), 2, 2);
    // Anchor equals cursor here, so there is no selection: the call returns false and the text
    // stays "<1".
    EXPECT_FALSE(removeFromSelection(t, u'<')); // no selection, nothing removed
    EXPECT_EQ(t.text, QStringLiteral("<1"));
}

TEST(SymbolPalette, QuickButtonsStandForPaletteButtonsAndRemoveTheSameCharacter)
{
    // Quick buttons map to palette indices that are not in order (14 maps to 27, 25 maps to 29).
    // Index 26 is past the quick buttons and gives -1.
    EXPECT_EQ(quickPaletteIndex(0), 0);
    EXPECT_EQ(quickPaletteIndex(14), 27);
    EXPECT_EQ(quickPaletteIndex(25), 29);
    EXPECT_EQ(quickPaletteIndex(26), -1);
    // The character a quick button removes is the one its palette button types.
    for (int k = 0; k < kQuickButtons; ++k) {
        view::EditorText t;
        ASSERT_TRUE(paletteEdit(t, quickPaletteIndex(k), entry(8))) << k;
        ASSERT_TRUE(quickRemovalCharacter(k)) << k;
        // trimmed() drops the space that bar characters add after themselves, so only the typed
        // character is compared.
        EXPECT_EQ(t.text.trimmed(), QString(*quickRemovalCharacter(k))) << "quick button " << k;
    }
}

TEST(SymbolPalette, TupletRatioDigits)
{
    // Each digit becomes one character after a leading "i". Spaces between digits and trailing
    // non-digits are ignored, so " 1 0x" writes the same first digit as "12", and text with no
    // digits gives an empty string.
    EXPECT_EQ(tupletRatioText(QStringLiteral("12")), QStringLiteral("i\u2524\u252C"));
    EXPECT_EQ(tupletRatioText(QStringLiteral("6")), QStringLiteral("i\u2551"));
    EXPECT_EQ(tupletRatioText(QStringLiteral(" 1 0x")), QStringLiteral("i\u2524\u251C"));
    EXPECT_EQ(tupletRatioText(QStringLiteral("six")), QString());
    EXPECT_EQ(tupletRatioChoices().first(), QStringLiteral("2"));
    EXPECT_EQ(tupletRatioChoices().last(), QStringLiteral("12"));
}

TEST(BarCommands, TimeSignatureCodes)
{
    // Numerators 1 to 12 and denominators 2, 4, 8 and 16 have codes. A zero or 13 numerator, or a
    // denominator of 3, gives an empty string.
    EXPECT_EQ(timeSignatureCode(3, 4), QStringLiteral("\u0399\u0392"));
    EXPECT_EQ(timeSignatureCode(1, 2), QStringLiteral("\u0396\u0391"));
    EXPECT_EQ(timeSignatureCode(12, 16), QStringLiteral("\u03A9\u0395"));
    EXPECT_EQ(timeSignatureCode(13, 4), QString());
    EXPECT_EQ(timeSignatureCode(0, 4), QString());
    EXPECT_EQ(timeSignatureCode(3, 3), QString());
    EXPECT_EQ(timeSignatureNumerators().size(), 12);
    EXPECT_EQ(timeSignatureDenominators(), (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                                                        QStringLiteral("16")}));
}

TEST(BarCommands, EqualBarFieldIsWrittenWithNineFields)
{
    // The first field becomes 1 or 0, and the output always holds nine fields, each followed by a
    // comma. Shorter input is padded with empty fields, and fields past the ninth ("extra" and the
    // empty one after it) are dropped.
    EXPECT_EQ(withEqualBars(QStringLiteral("0,1"), true), QStringLiteral("1,1,,,,,,,,"));
    EXPECT_EQ(withEqualBars(QString(), true), QStringLiteral("1,,,,,,,,,"));
    EXPECT_EQ(withEqualBars(QStringLiteral("1,0,2,a;,5,,6,,WuXianPu,extra,"), false),
              QStringLiteral("0,0,2,a;,5,,6,,WuXianPu,"));
}
