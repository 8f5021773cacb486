/*
 * Builds the quick-start and shortcut help pages with the shipped English and Simplified Chinese
 * language files. The quick start must mention every key a new user needs and contain no
 * untranslated Help_ key or raw [R] marker. The shortcut list shows only commands that have keys.
 * languageHtml must escape markup and turn [R] into a line break.
 */
#include "services/HelpTexts.h"

#include "services/Language.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// The shipped texts of a language, as the window reads them.
help::Translate shipped(const char* code, Language& l)
{
    EXPECT_TRUE(l.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(code))));
    // The lambda captures l by reference, so the Language must outlive the returned function; the
    // loop keeps both in the same iteration's scope.
    return [&l](const QString& key) { return l.lookup(key); };
}

} // namespace

TEST(HelpTexts, TheQuickStartAndTheNoteKeysAreWrittenInBothLanguages)
{
    for (const char* code : {"en", "zh_CN"}) {
        SCOPED_TRACE(code);
        Language l;
        const help::Translate tr = shipped(code, l);
        const QString quick = help::quickStartHtml(tr);
        // Every topic a new user needs, and no key left untranslated.
        for (const char* must : {"F1", "F2", "Q W E R T", "/", "|a b|", "Ctrl+Q", "1=D"})
            EXPECT_TRUE(quick.contains(QString::fromUtf8(must).toHtmlEscaped())) << must;
        EXPECT_FALSE(quick.contains(QStringLiteral("Help_")));
        EXPECT_FALSE(quick.contains(QStringLiteral("[R]")));

        const QString keys = help::shortcutListHtml({{QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")},
                                                     {QStringLiteral("Paste"), QString()}},
                                                    tr);
        EXPECT_TRUE(keys.contains(QStringLiteral("<td>Ctrl+Z</td><td>Undo</td>")));
        EXPECT_FALSE(keys.contains(QStringLiteral("Paste"))) << "a command without keys is not listed";
        // Only one of the commands passed in has keys, so at least 13 of the rows must come from
        // the note-entry keys that shortcutListHtml adds itself.
        EXPECT_GE(keys.count(QStringLiteral("<tr>")), 14) << "the note-entry keys";
        EXPECT_TRUE(keys.contains(QStringLiteral("<td>F1 F2 F3 F4</td>")));
    }
    // Language texts are text, never markup.
    EXPECT_EQ(help::languageHtml(QStringLiteral("<b>a</b>[R]b")), QStringLiteral("&lt;b&gt;a&lt;/b&gt;<br>b"));
}
