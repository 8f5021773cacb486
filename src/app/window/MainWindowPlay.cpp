// The Play menu: play all, play selection and the instrument dialog; the tool
// bar's play and stop buttons.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/playbar/PlayCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QMenuBar>

#include <utility>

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
    hooks.playing = [this](bool playing) { holdForPlay(playing); };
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
    QAction* stop = action(QStringLiteral("actStopTool"));
    stop->setEnabled(false); // only while the music plays
    connect(stop, &QAction::triggered, this, [this] { m_play->stop(); });
    connect(action(QStringLiteral("actInstruments")), &QAction::triggered, this, [this] { m_play->instruments(); });
}

void MainWindow::holdForPlay(bool playing)
{
    QAction* stop = action(QStringLiteral("actStopTool"));
    if (playing) {
        // Every command the user could reach, shortcuts included, waits.
        m_heldForPlay.clear();
        for (QAction* a : findChildren<QAction*>()) {
            if (a != stop && a->isEnabled()) {
                a->setEnabled(false);
                m_heldForPlay << a;
            }
        }
    } else {
        for (const QPointer<QAction>& a : std::exchange(m_heldForPlay, {}))
            if (a)
                a->setEnabled(true);
    }
    // The pages, the tool box and the palettes take no clicks meanwhile.
    menuBar()->setEnabled(!playing);
    centralWidget()->setEnabled(!playing);
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        dock->setEnabled(!playing);
    stop->setEnabled(playing);
    if (!playing)
        refreshActions();
}

} // namespace kantorel
