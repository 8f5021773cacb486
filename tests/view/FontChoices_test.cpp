/*
 * Tests FontChoices, which builds the font list for note mode or text mode, reports what choosing
 * a face does, and keeps a list of recent faces that it writes to and reads back from
 * '|'-separated text. Each test starts from a fresh FontChoices, except where a chosen face must
 * first change the state that a later list depends on.
 */
#include "view/FontChoices.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(FontChoices, TheListsOfTheTwoModes)
{
    // For these installed faces, note mode lists musicsignvtd and then only KRNF Round. In text
    // mode, after choosing DejaVu Serif, that face comes first, then kSeparator, then every
    // installed face in the given order.
    FontChoices f;
    const QStringList installed = {QStringLiteral("DejaVu Sans"), QStringLiteral("KRNF Round"), QStringLiteral("KRss")};
    EXPECT_EQ(f.list(true, installed), (QStringList{QStringLiteral("musicsignvtd"), QStringLiteral("KRNF Round")}));
    f.choose(QStringLiteral("DejaVu Serif"), false);
    EXPECT_EQ(f.list(false, installed),
              (QStringList{QStringLiteral("DejaVu Serif"), FontChoices::kSeparator, QStringLiteral("DejaVu Sans"),
                           QStringLiteral("KRNF Round"), QStringLiteral("KRss")}));
}

TEST(FontChoices, ChoosingAFont)
{
    // Each case chooses one face on a fresh FontChoices. The separator-like text is ignored. KRss
    // and KRSS2 go to the recent list but are not remembered for the layer. The two faces chosen
    // in note mode become the note font and stay out of the recent list.
    struct Case {
        const char* face;
        bool noteMode;
        bool ignored, rememberForLayer, recent, noteFont;
    } cases[] = {
        {"----------------------", false, true, false, false, false},
        {"DejaVu Sans", false, false, true, true, false},
        {"KRss", false, false, false, true, false},
        {"KRSS2", false, false, false, true, false},
        {"KRNF Round", true, false, true, false, true},
        {"musicsignvtd", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        FontChoices f;
        const QString face = QString::fromLatin1(c.face);
        const FontChoices::Effect e = f.choose(face, c.noteMode);
        EXPECT_EQ(e.ignored, c.ignored) << c.face;
        EXPECT_EQ(e.rememberForLayer, c.rememberForLayer) << c.face;
        EXPECT_EQ(f.recent().contains(face), c.recent) << c.face;
        EXPECT_EQ(e.becomesNoteFont, c.noteFont) << c.face;
        if (c.noteFont)
            EXPECT_EQ(f.noteFont(), face);
    }
}

TEST(FontChoices, TheRecentListKeepsElevenFontsOnceEach)
{
    FontChoices f;
    // Fourteen distinct faces and then Face 13 again: the list is capped at kRecentFonts, and the
    // repeat moves Face 13 to the front instead of adding a second entry.
    for (int i = 0; i < 14; ++i)
        f.choose(QStringLiteral("Face %1").arg(i), false);
    f.choose(QStringLiteral("Face 13"), false);
    ASSERT_EQ(f.recent().size(), FontChoices::kRecentFonts);
    EXPECT_EQ(f.recent().first(), QStringLiteral("Face 13"));
    // The saved text carries one '|' for each kept entry, so its bar count equals kRecentFonts.
    EXPECT_EQ(f.recentText().count(QLatin1Char('|')), FontChoices::kRecentFonts);
    FontChoices g;
    // Reading the saved text with a repeat and empty entries appended yields the same list, so
    // those extra entries add nothing.
    g.setRecentText(f.recentText() + QStringLiteral("Face 13|||"));
    EXPECT_EQ(g.recent(), f.recent());
}
