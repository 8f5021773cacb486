// The main window's selection, record clipboard, pages and undo commands.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "store/PageCommands.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QListWidget>
#include <QTreeWidget>

namespace kantorel {

bool MainWindow::snapshot()
{
    const bool ok = m_session->undoSave();
    refreshActions();
    return ok;
}

void MainWindow::undo()
{
    // Inside the editor, Undo first gives back the editor's own text.
    if (m_editor->isVisible() && m_pageView->editor()->toPlainText() != m_editor->text())
        m_editor->setText(m_pageView->editor()->toPlainText(), m_pageView->editor()->cursorPosition());
    if (m_editor->isVisible() && m_editor->differsFromRemembered()) {
        m_editor->restoreRemembered();
        m_pageView->editor()->showText(m_editor->text(), m_editor->cursor());
        refreshActions();
        return;
    }
    m_session->undo();
    refreshActions();
}

void MainWindow::redo()
{
    m_session->redo();
    refreshActions();
}

void MainWindow::goToPage(int page)
{
    if (page == m_session->currentPage())
        return;
    if (!settleEdit()) {
        QSignalBlocker b(m_pages);
        m_pages->setCurrentRow(m_session->currentPage());
        return;
    }
    kantorel::goToPage(*m_session, page);
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_selection.clear();
    refreshPage();
    refreshRecords();
    refreshActions();
}

void MainWindow::selectRecordInList(qint64 key)
{
    for (int i = 0; i < m_records->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_records->topLevelItem(i);
        if (item->text(0).toLongLong() == key) {
            m_records->setCurrentItem(item);
            return;
        }
    }
}

void MainWindow::deleteSelection() {}
void MainWindow::selectAll() {}
void MainWindow::copySelection() {}
void MainWindow::paste() {}
void MainWindow::align(const QString&) {}
void MainWindow::pageCommand(PageCommand command)
{
    if (!settleEdit())
        return;
    bool changed = false;
    switch (command) {
    case PageCommand::After: changed = addPageAfter(*m_session); break;
    case PageCommand::Before: changed = addPageBefore(*m_session); break;
    case PageCommand::Delete: changed = deleteCurrentPage(*m_session); break;
    case PageCommand::ClearLayer: changed = clearLayer(*m_session, m_layer); break;
    }
    if (!changed)
        return;
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_selection.clear();
    refreshPages();
    refreshPage();
    refreshRecords();
    refreshActions();
}
void MainWindow::selectInBand(const QRectF&, Qt::KeyboardModifiers) {}
void MainWindow::moveSelection(QPointF) {}

} // namespace kantorel
