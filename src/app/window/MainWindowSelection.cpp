// The main window's selection, record clipboard, pages and undo commands.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/window/PropertiesPanel.h"
#include "store/PageCommands.h"
#include "store/Pages.h"
#include "commands/AlignCommands.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QListWidget>
#include <QTreeWidget>

namespace kantorel {

bool MainWindow::snapshot()
{
    // Saves an undo state, then refreshes the actions so Undo reflects it. Callers treat a false
    // result as a reason to change nothing.
    const bool ok = m_session->undoSave();
    refreshActions();
    return ok;
}

void MainWindow::undo()
{
    // Inside the editor, Undo first gives back the editor's own text.
    if (m_editor->isVisible() && m_editor->differsFromRemembered()) {
        // The remembered text and caret are restored and shown without touching the session's undo
        // history.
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
    // Asking for the page already shown does nothing.
    if (page == m_session->currentPage())
        return;
    if (!settleEdit()) {
        // The pending edit did not settle, so the page list is set back to the current page.
        // Signals are blocked so this does not call goToPage again.
        QSignalBlocker b(m_pages);
        m_pages->setCurrentRow(m_session->currentPage());
        return;
    }
    // The qualified name calls the free page-switching function, not this member. The selection is
    // cleared afterwards because its keys belong to the old page.
    kantorel::goToPage(*m_session, page);
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_sel.clear();
    refreshPage();
    refreshRecords();
    refreshActions();
}

void MainWindow::selectRecordInList(qint64 key)
{
    // A linear search over the top-level items, whose column 0 holds the key as text. If no item
    // matches, the current item stays where it was.
    for (int i = 0; i < m_records->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_records->topLevelItem(i);
        if (item->text(0).toLongLong() == key) {
            m_records->setCurrentItem(item);
            return;
        }
    }
}

void MainWindow::afterRecordsChanged()
{
    // The page is redrawn first, then the record list, then the actions, whose enabled state
    // depends on both.
    refreshPage();
    refreshRecords();
    refreshActions();
}

void MainWindow::deleteSelection()
{
    if (m_sel.isEmpty())
        return;
    // The delete command receives snapshot as a callback and m_notify for its messages.
    commands::delrecord(m_session->cursor(), m_sel, [this] { return snapshot(); }, m_notify);
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    afterRecordsChanged();
}

std::optional<commands::LayerChoice> MainWindow::askLayers()
{
    QStringList names;
    // The names are taken in list order, so the dialog's layer indices match the rows of m_layers.
    for (int i = 0; i < m_layers->count(); ++i)
        names << m_layers->item(i)->text();
    const std::optional<LayerDialogChoice> answer = m_ui->chooseLayers(names, m_layer);
    if (!answer)
        return std::nullopt;
    commands::LayerChoice choice;
    choice.layers = answer->layers;
    choice.allPages = answer->allPages;
    choice.toClipboard = answer->toClipboard;
    return choice;
}

void MainWindow::selectAll()
{
    if (!settleEdit())
        return;
    const std::optional<commands::LayerChoice> choice = askLayers();
    if (!choice)
        return;
    // selected is the number of records taken; more than one clears the boxes, while exactly one
    // leaves them as they were.
    const int selected = commands::selectAll(m_session->cursor(), m_sel, m_session->currentPage(), *choice,
                                             m_pageView->options().layerShown);
    refreshMarks();
    if (selected > 1)
        m_props->clearBoxes();
    refreshActions();
    // "Copy to clipboard": the records just selected, as a picture.
    if (choice->toClipboard && selected > 0)
        copyPicture();
}

void MainWindow::copySelection()
{
    if (m_sel.isEmpty())
        return;
    // Copying writes nothing to the document, so no snapshot is taken; the action refresh lets
    // Paste become enabled.
    m_recordClipboard.copy(m_session->cursor(), m_sel);
    refreshActions();
}

void MainWindow::paste()
{
    if (m_recordClipboard.isEmpty() || !settleEdit())
        return;
    m_recordClipboard.paste(m_session->cursor(), m_sel, m_session->currentPage(), [this] { return snapshot(); }, m_notify);
    afterRecordsChanged();
}

void MainWindow::align(commands::AlignCommand c)
{
    if (!settleEdit())
        return;
    const auto snap = [this] { return snapshot(); };
    if (c == commands::AlignCommand::DistanceSame) {
        // An invalid value is said and asked again, with what was typed.
        QString initial = QStringLiteral("1000");
        std::optional<int> distance;
        // The loop repeats until the text parses. For example, typing "abc" shows the error and
        // reopens the dialog holding "abc"; Cancel leaves without any change.
        while (!distance) {
            const auto text = m_ui->askText(this->text(QStringLiteral("Msg_InputDistance")),
                                            this->text(QStringLiteral("Msg_Tips")), initial);
            if (!text)
                return;
            distance = commands::parseDistance(*text);
            if (!distance) {
                m_notify.box(QStringLiteral("Err_InputInvalid"));
                initial = *text;
            }
        }
        commands::distanceSame(m_session->cursor(), m_sel, *distance, snap);
    } else {
        commands::alignSelection(m_session->cursor(), m_sel, c, snap, m_notify);
    }
    afterRecordsChanged();
}

void MainWindow::selectInBand(const QRectF& band, Qt::KeyboardModifiers modifiers)
{
    const double z = m_pageView->zoom();
    // The band's corner and size are both multiplied by the zoom; at zoom 15 a 10-wide band
    // becomes 150 wide.
    const QRectF canvasTwips(band.topLeft() * z, band.size() * z);
    // With Shift the layer dialog chooses which layers (and pages) the band takes.
    std::optional<commands::LayerChoice> choice;
    if (modifiers & Qt::ShiftModifier) {
        choice = askLayers();
        // A dialog closed without any layer chosen ends the band selection with nothing changed.
        if (!choice || !choice->anyLayer())
            return;
        // Only "Copy to clipboard": the boxed area goes there as a picture, nothing is selected.
        if (choice->toClipboard && !choice->allPages) {
            copyAreaPicture(band);
            return;
        }
    }
    // Without Shift no layer choice is passed, and the band works on the current page alone.
    const int selected = commands::getselect(m_session->cursor(), m_sel, canvasTwips, z, m_session->currentPage(),
                                             choice ? &*choice : nullptr);
    refreshMarks();
    // A box selection shows no one record's place.
    if (selected > 0)
        m_props->clearBoxes();
    refreshActions();
}

void MainWindow::commitSelection()
{
    // Whatever the selection's boxes now hold is written back, with snapshot given as a callback.
    commands::commitBoxes(m_session->cursor(), m_sel, [this] { return snapshot(); });
    afterRecordsChanged();
}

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
    // Each page helper reports whether it changed anything; if not, the editor, the selection and
    // the view are left alone.
    if (!changed)
        return;
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_sel.clear();
    // The page list is refreshed before the records, so it already has the new page count when the
    // page is redrawn.
    refreshPages();
    afterRecordsChanged();
}

} // namespace kantorel
