// The Play menu: play all, play selection and the instrument dialog.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/playbar/PlayCommands.h"

#include <QAction>

namespace kantorel {

void MainWindow::buildPlay()
{
    PlayCommands::Hooks hooks;
    hooks.settleEdit = [this] { return settleEdit(); };
    hooks.snapshot = [this] { return snapshot(); };
    hooks.selection = [this] { return m_sel.keys(); };
    hooks.showPage = [this](int page) {
        if (page == m_session->currentPage())
            refreshPage();
        else
            goToPage(page);
    };
    hooks.changed = [this] {
        refreshTabs();
        refreshActions();
    };
    m_play = std::make_unique<PlayCommands>(*m_session, *m_pageView, std::move(hooks), this);
    m_play->setParent(nullptr); // owned here, so that it goes before the view
    connect(action(QStringLiteral("actPlayAll")), &QAction::triggered, this, [this] { m_play->playAll(); });
    connect(action(QStringLiteral("actPlaySelection")), &QAction::triggered, this, [this] { m_play->playSelection(); });
    connect(action(QStringLiteral("actPlayTool")), &QAction::triggered, this, [this] {
        if (selection().isEmpty())
            m_play->playAll();
        else
            m_play->playSelection();
    });
    connect(action(QStringLiteral("actInstruments")), &QAction::triggered, this, [this] { m_play->instruments(); });
}

} // namespace kantorel
