// The main window's properties panel, the font controls acting on the
// selected records, and the go-to keys.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/window/GoToPanel.h"
#include "app/window/PropertiesPanel.h"
#include "commands/RecordProperties.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QWheelEvent>

namespace kantorel {

// Docks the panel at the right and routes its Change button to changeProperties. It installs this
// window as a filter on the whole application, so eventFilter sees every key and wheel event
// before the widget it is aimed at.
void MainWindow::buildPropertiesPanel()
{
    m_props = new PropertiesPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, m_props);
    connect(m_props, &PropertiesPanel::changeRequested, this, &MainWindow::changeProperties);
    m_goto = new GoToPanel(m_pageView);
    qApp->installEventFilter(this);
}

void MainWindow::refreshProperties()
{
    // The panel follows the first selected record; it is read again when that
    // record changed, not while the user types into the panel.
    if (!m_props)
        return;
    const std::optional<commands::SelectedRecord> first = m_sel.first();
    if (!first) {
        // With nothing selected the remembered record is dropped, so a later selection of the same
        // record loads its values again.
        m_propsShown.reset();
        return;
    }
    // Same key, box and angle as last shown means nothing the panel displays has moved, so the
    // user's typing in the boxes is left alone.
    if (m_propsShown && m_propsShown->id == first->id && m_propsShown->box() == first->box()
        && m_propsShown->angle == first->angle)
        return;
    m_propsShown = first;
    // The ratio lock scales the other side from this box, which is the record's size when it was
    // selected, not from what is typed later.
    m_props->setReferenceBox(first->box().width(), first->box().height());
    TableCursor& c = m_session->cursor();
    // If the key is no longer found, the boxes keep their old values even though m_propsShown
    // already names the new record.
    if (c.query(Query::MemByKey, {first->id}) && c.hasCurrent())
        m_props->showValues(commands::readrecord(readRecord(c), twipsPerPixelX()));
}

void MainWindow::changeProperties()
{
    // Nothing is read unless a selection exists and the pending edit settles.
    if (m_sel.isEmpty() || !settleEdit())
        return;
    commands::PropertyPanelValues values;
    // Unreadable boxes are reported before any snapshot is taken, so the undo history stays as it
    // was.
    if (!commands::readPanelBoxes(m_props->boxes(), values)) {
        m_notify.box(QStringLiteral("Err_InputInvalid"));
        return;
    }
    m_props->readChecks(values);
    // One snapshot covers every selected record, so a single Undo takes back the whole change; if
    // the snapshot fails, nothing is written.
    if (!snapshot())
        return;
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    TableCursor& c = m_session->cursor();
    {
        // All the keys change inside one transaction, which is committed only after the loop has
        // finished.
        commands::Transaction transaction(c.database());
        for (const qint64 key : m_sel.keys()) {
            commands::chgRecPro(c, key, values, twipsPerPixelX());
            // The selection's copy of each record is read again, so its marks follow the new box.
            if (c.query(Query::MemByKey, {key}) && c.hasCurrent())
                m_sel.refresh(readRecord(c));
        }
        transaction.commit();
    }
    // Clearing this makes the next refreshProperties reload the panel, even when the box stayed
    // the same.
    m_propsShown.reset();
    afterRecordsChanged();
}

void MainWindow::fontsToSelection(const QString& item)
{
    if (m_sel.isEmpty() || !m_session->cursor().isBound())
        return;
    if (!snapshot())
        return;
    TableCursor& c = m_session->cursor();
    {
        commands::Transaction transaction(c.database());
        for (const qint64 key : m_sel.keys())
            commands::RecItemChg(c, key, item, m_editor->noteMode());
        transaction.commit();
    }
    m_propsShown.reset();
    afterRecordsChanged();
}

void MainWindow::toggleFontStyle(bool bold)
{
    // While the editor is open, only its own font flips; no record is touched and no snapshot is
    // taken.
    if (m_editor->isVisible()) {
        RecordEditor::Font f = m_editor->font();
        (bold ? f.bold : f.italic) = !(bold ? f.bold : f.italic);
        m_editor->setFont(f);
        showEditor();
        return;
    }
    fontsToSelection(bold ? QStringLiteral("fb=not") : QStringLiteral("fi=not"));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only key presses, key releases and wheel turns can be go-to input; everything else goes
    // straight through.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets inside this window count, and only while the window itself is enabled.
    if (!widget || widget->window() != this || !isEnabled())
        return QMainWindow::eventFilter(watched, event);
    // Inside the editor Shift and Ctrl with the arrows select and move: by
    // characters in text, by whole notes in note records (note entry takes them).
    if (m_editor->isVisible() && m_pageView->editor()->hasFocus())
        return QMainWindow::eventFilter(watched, event);
    // A key or wheel turn the control did not take travels on to its parents;
    // it counts once.
    if (event == m_lastGoToEvent && m_lastGoToReceiver && m_lastGoToReceiver != watched
        && widget->isAncestorOf(qobject_cast<QWidget*>(m_lastGoToReceiver.data())))
        return QMainWindow::eventFilter(watched, event);
    // The event and its receiver are remembered. When the same event pointer comes back for a
    // parent of that receiver, the check above lets it through, so it is handled only once.
    m_lastGoToEvent = event;
    m_lastGoToReceiver = watched;

    m_gotoKeys.setCounts(m_pages->count(), m_layers->count());
    view::GoToKeys::Action action;
    if (type == QEvent::Wheel) {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Each notch is 120 units. For example, dy 240 gives 2 notches, a fine-grained dy of 60
        // gives 1 by its sign, and dy -30 gives -1.
        const int notches = dy / 120 != 0 ? dy / 120 : (dy > 0) - (dy < 0);
        action = m_gotoKeys.wheel(notches);
    } else {
        auto* key = static_cast<QKeyEvent*>(event);
        // Presses count auto-repeats too, but releases do not, so a held key yields many presses
        // and one release.
        if (type == QEvent::KeyPress)
            action = m_gotoKeys.keyPressed(key->key(), key->modifiers());
        else if (!key->isAutoRepeat())
            action = m_gotoKeys.keyReleased(key->key(), key->modifiers());
    }
    if (action.kind != view::GoToKeys::Action::Nothing)
        applyGoTo(action);
    // A consumed event stops here; any other event continues to its widget.
    if (action.consumed)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::applyGoTo(const view::GoToKeys::Action& action)
{
    using Action = view::GoToKeys::Action;
    switch (action.kind) {
    case Action::Nothing:
        break;
    case Action::ShowPanel: {
        // The entry text comes from the list that matches the current mode; an index outside the
        // list shows an empty text.
        QListWidget* list = m_gotoKeys.mode() == view::GoToKeys::Mode::Layers ? m_layers : m_pages;
        const QListWidgetItem* item = list->item(action.index);
        m_goto->showEntry(text(QStringLiteral("Msg_Goto")), item ? item->text() : QString());
        break;
    }
    case Action::HidePanel:
        m_goto->hide();
        break;
    case Action::GoToPage:
        m_goto->hide();
        // Through the page list, as a click on the entry: a pending edit is settled first.
        if (action.index >= 0 && action.index < m_pages->count())
            m_pages->setCurrentRow(action.index);
        break;
    case Action::SelectLayer:
        m_goto->hide();
        if (action.index >= 0 && action.index < m_layers->count())
            m_layers->setCurrentRow(action.index);
        break;
    case Action::NextLayer:
        if (m_layers->count() > 0)
            m_layers->setCurrentRow((m_layers->currentRow() + 1) % m_layers->count());
        break;
    }
}

} // namespace kantorel
