// The main window's selection, record clipboard, pages and undo commands.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QListWidget>
#include <QTreeWidget>

namespace kantorel {

bool MainWindow::snapshot()
{
    m_session->setModified(true);
    return true;
}

void MainWindow::undo() {}
void MainWindow::redo() {}

void MainWindow::goToPage(int page)
{
    if (page == m_session->currentPage())
        return;
    if (!settleEdit()) {
        QSignalBlocker b(m_pages);
        m_pages->setCurrentRow(m_session->currentPage());
        return;
    }
    m_session->setCurrentPage(page);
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
void MainWindow::pageCommand(PageCommand) {}
void MainWindow::selectInBand(const QRectF&, Qt::KeyboardModifiers) {}
void MainWindow::moveSelection(QPointF) {}

} // namespace kantorel
