/*
 * Connects three Help actions, looked up by id, to slots that build a help page as an HTML
 * HelpDialog, with texts translated through the given function. At most one page is tracked at a
 * time, in a guarded pointer. Opening any page closes the one before it. The shortcut list is
 * built from the window's live actions, walked in action-table order.
 */
#include "app/window/HelpCommands.h"

#include "app/dialogs/HelpDialog.h"
#include "app/window/ActionTable.h"
#include "services/HelpTexts.h"

#include <QAction>
#include <QWidget>

namespace kantorel {

HelpCommands::HelpCommands(const QHash<QString, QAction*>& actions, Translate tr, QWidget* window)
    : QObject(window), m_actions(actions), m_tr(std::move(tr)), m_window(window)
{
    // An id that is missing from the hash connects nothing and raises no error.
    auto on = [this](const char* id, void (HelpCommands::*f)()) {
        if (QAction* a = m_actions.value(QString::fromLatin1(id)))
            connect(a, &QAction::triggered, this, f);
    };
    on("actQuickStart", &HelpCommands::quickStart);
    on("actShortcutList", &HelpCommands::shortcuts);
    on("actAbout", &HelpCommands::about);
}

HelpDialog* HelpCommands::openPage() const
{
    return m_page.data();
}

void HelpCommands::show(const QString& name, const QString& titleKey, const QString& html)
{
    // Closing first leaves at most one help page open, whichever command asked for it.
    if (m_page)
        m_page->close();
    // The '&' marks a mnemonic in menu captions and would show up in the title bar.
    m_page = new HelpDialog(name, m_tr(titleKey).remove(u'&'), html, m_tr(QStringLiteral("Tip_Close")), m_window);
    // The dialog frees itself when closed; the guarded pointer then reads null, so openPage()
    // returns null.
    m_page->setAttribute(Qt::WA_DeleteOnClose);
    m_page->show();
    m_page->raise();
}

void HelpCommands::quickStart()
{
    show(QStringLiteral("frmQuickStart"), QStringLiteral("Help_QuickStart"), help::quickStartHtml(m_tr));
}

void HelpCommands::shortcuts()
{
    QList<help::ShortcutEntry> entries;
    // In menu order, with the keys the actions have now.
    for (const ActionDef& d : actionTable()) {
        // An empty captionKey marks a separator, which is skipped. Actions missing from the hash
        // and actions without a key are left out too, and the text and key are read from the
        // action itself.
        const QAction* a = *d.captionKey ? m_actions.value(QString::fromLatin1(d.id)) : nullptr;
        if (!a || a->shortcut().isEmpty())
            continue;
        // NativeText gives the key names as the platform spells them.
        entries.append({QString(a->text()).remove(u'&'), a->shortcut().toString(QKeySequence::NativeText)});
    }
    show(QStringLiteral("frmShortcuts"), QStringLiteral("Help_Shortcuts"), help::shortcutListHtml(entries, m_tr));
}

void HelpCommands::about()
{
    show(QStringLiteral("frmAbout"), QStringLiteral("Help_About"),
         help::aboutHtml(help::programVersion(), m_tr));
}

} // namespace kantorel
