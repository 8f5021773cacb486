// The Help menu: the quick start, the shortcut keys in force and About.
#include "WindowFixture.h"

#include "app/dialogs/HelpDialog.h"
#include "app/window/HelpCommands.h"

#include <QMenu>
#include <QMenuBar>

namespace kantorel::test {

class HelpMenu : public WindowTest {
protected:
    QString pageText(const char* action)
    {
        trigger(action);
        HelpDialog* page = window->helpCommands().openPage();
        EXPECT_NE(page, nullptr) << action;
        if (!page)
            return {};
        EXPECT_TRUE(page->isVisible());
        return page->html();
    }
};

TEST_F(HelpMenu, TheMenuOpensTheQuickStartTheKeysAndAbout)
{
    // The last menu of the bar, with the three pages.
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    QMenu* help = bar.last()->menu();
    ASSERT_NE(help, nullptr);
    QStringList names;
    for (QAction* a : help->actions())
        if (!a->isSeparator())
            names << a->objectName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("actQuickStart"), QStringLiteral("actShortcutList"),
                                  QStringLiteral("actAbout")}));

    // The page is made of the right texts (keys themselves when no language is loaded).
    const QString quick = pageText("actQuickStart");
    EXPECT_TRUE(quick.contains(language.lookup(QStringLiteral("Help_QuickStartText")).left(12).toHtmlEscaped()));
    EXPECT_EQ(window->helpCommands().openPage()->objectName(), QStringLiteral("frmQuickStart"));

    // The keys in force: Undo's, as its action has it now.
    const QString keys = pageText("actShortcutList");
    const QString undoKeys = window->action(QStringLiteral("actUndo"))->shortcut().toString(QKeySequence::NativeText);
    ASSERT_FALSE(undoKeys.isEmpty());
    EXPECT_TRUE(keys.contains(undoKeys.toHtmlEscaped()));
    EXPECT_TRUE(keys.contains(language.lookup(QStringLiteral("Help_NoteKeysTitle")).toHtmlEscaped()));
    EXPECT_EQ(window->helpCommands().openPage()->objectName(), QStringLiteral("frmShortcuts"));

    const QString about = pageText("actAbout");
    EXPECT_TRUE(about.contains(QStringLiteral("5.2")));
    for (const char* licence : {"SIL Open Font License 1.1", "LGPL-3.0", "GPL-3.0-or-later", "Apache License 2.0"})
        EXPECT_TRUE(about.contains(QLatin1String(licence))) << licence;
    // For the documentation: the pages as an English-speaking user sees them.
    const QString shots = qEnvironmentVariable("KANTOREL_SHOTS");
    if (!shots.isEmpty()) {
        language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
        window->retranslate();
        for (const char* page : {"actQuickStart", "actAbout"}) {
            trigger(page);
            QTest::qWait(50);
            window->helpCommands().openPage()->grab().save(
                shots + (QLatin1String(page) == QLatin1String("actAbout") ? QStringLiteral("/help-about.png")
                                                                         : QStringLiteral("/help-quick-start.png")));
        }
    }
}

} // namespace kantorel::test
