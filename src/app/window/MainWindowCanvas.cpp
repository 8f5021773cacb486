// The main window's canvas: the mouse tools, the keys on the canvas, and the
// in-place editor over the page.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "commands/LinkRecords.h"
#include "view/HitTest.h"
#include "view/SelectionHandles.h"
#include "measure/TextMeasure.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>

namespace kantorel {

// Stores the press in page twips and in zoomed canvas units; later move and release events measure
// from both of these.
void MainWindow::canvasPressed(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    m_pressed = twips;
    m_pressedCanvas = twips * m_pageView->zoom();
    m_pressedOnSelection = false;
    // -1 means no handle was hit.
    m_handle = -1;
    if (button != Qt::LeftButton || m_sel.isEmpty())
        return;
    // A handle of the one selected record sizes or turns it; a press inside a
    // selected record moves the selection.
    if (m_tool == Tool::Select) {
        if (const auto first = m_sel.first()) {
            const SelectionHandles handles(m_pageView->zoom(), twipsPerPixelX(), twipsPerPixelY());
            m_handle = handles.handleAt(first->box(), first->angle, m_pressedCanvas);
            // With several records selected, the sizing handles of the first record are ignored,
            // but its rotation handle still counts.
            if (m_handle >= 0 && m_handle < SelectionHandles::kRotation && m_sel.count() != 1)
                m_handle = -1;
        }
    }
    // Computed for every tool; a press on a handle or on a selected record starts a drag whose
    // changes can later be committed or cancelled.
    m_pressedOnSelection = m_sel.indexAt(twips) >= 0;
    if (m_handle >= 0 || m_pressedOnSelection)
        m_sel.beginDrag();
}

void MainWindow::canvasMoved(QPointF twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // With neither the left nor the middle button down, the move is only a hover.
    if (!(buttons & (Qt::LeftButton | Qt::MiddleButton))) {
        // Hovering over a handle shows what dragging it would do.
        if (m_tool == Tool::Select && !m_sel.isEmpty()) {
            const auto first = m_sel.first();
            const SelectionHandles handles(m_pageView->zoom(), twipsPerPixelX(), twipsPerPixelY());
            const int h = handles.handleAt(first->box(), first->angle, twips * m_pageView->zoom());
            // Indexed by handle number: handles 0 and 4, 1 and 5, 2 and 6, and 3 and 7 share a
            // pointer shape.
            static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                     Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeHorCursor};
            if (h >= 0 && h < 8)
                m_pageView->canvas()->setCursor(shapes[h]);
            else if (h == SelectionHandles::kRotation)
                m_pageView->canvas()->setCursor(Qt::CrossCursor);
            else
                m_pageView->canvas()->setCursor(Qt::ArrowCursor);
        }
        return;
    }
    // Measured from the press rather than the last move, so resize and move always apply the whole
    // offset since the press.
    const QPointF delta = twips - m_pressed;
    if ((buttons & Qt::MiddleButton) || m_tool == Tool::Hand) {
        // Dragging the work area moves the page under the pointer.
        const double px = m_pageView->zoom() / twipsPerPixelX();
        QScrollBar* h = m_pageView->horizontalScrollBar();
        QScrollBar* v = m_pageView->verticalScrollBar();
        h->setValue(h->value() - int(delta.x() * px));
        v->setValue(v->value() - int(delta.y() * px));
        return;
    }
    if (m_tool == Tool::Select && m_sel.dragging()) {
        if (m_handle == SelectionHandles::kRotation) {
            const auto first = m_sel.first();
            const double z = m_pageView->zoom();
            // The angle is taken between the press and the current point as seen from the first
            // record's centre, all in zoomed units.
            m_sel.rotateBy(commands::dragAngle(first->centre() * z, m_pressedCanvas, twips * z));
        } else if (m_handle >= 0) {
            m_sel.resize(m_handle, delta);
        } else {
            // Shift moves only up and down, Ctrl only across.
            m_sel.moveBy(delta, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
        }
        refreshMarks();
    } else if (m_tool == Tool::Band) {
        // Normalised, so a drag up or to the left still gives a positive size.
        m_pageView->setBand(QRectF(m_pressed, twips).normalized());
    }
}

void MainWindow::canvasReleased(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global)
{
    // A right release opens a pop-up instead of acting: the zoom menu at the page point with the
    // zoom tool, the record menu otherwise. Any other button except left is ignored.
    if (button == Qt::RightButton) {
        if (m_tool == Tool::Zoom)
            showZoomMenu(global, twips);
        else
            showRecordMenu(global);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    switch (m_tool) {
    case Tool::Band: {
        const QRectF band = QRectF(m_pressed, twips).normalized();
        // The band drawing is cleared before acting on it; afterwards the tool falls back to
        // Select.
        m_pageView->setBand({});
        // A box dragged with Ctrl held goes to the clipboard as a picture.
        if (modifiers & Qt::ControlModifier)
            copyAreaPicture(band);
        else
            selectInBand(band, modifiers);
        setTool(Tool::Select);
        break;
    }
    case Tool::Input: {
        // A click on the one selected record opens it for editing; otherwise a pending edit must
        // settle before a new hit test can open an empty editor.
        if (m_sel.count() == 1 && m_sel.indexAt(twips) >= 0) {
            openEditorOn(m_sel.keys().first());
            break;
        }
        if (!settleEdit())
            break;
        readcurrecord(twips, modifiers, true);
        break;
    }
    case Tool::Select:
        if (m_sel.dragging()) {
            // A drag that changed nothing is cancelled and treated as a click, so it can still
            // select what lies under the pointer.
            const bool moved = !m_sel.changedEntries().isEmpty();
            if (moved) {
                commitSelection();
                break;
            }
            m_sel.cancelDrag();
        }
        // A click on the selection keeps it. With Ctrl held the hit test still runs, so Ctrl can
        // add the record under the pointer.
        if (!m_pressedOnSelection || (modifiers & Qt::ControlModifier)) {
            if (!settleEdit())
                break;
            readcurrecord(twips, modifiers, false);
        }
        break;
    case Tool::Hand:
        break;
    case Tool::Zoom: {
        // The zoom tool zooms in at the click; with Ctrl held it zooms out.
        m_pageView->zoomAt(twips, !(modifiers & Qt::ControlModifier));
        break;
    }
    }
}

void MainWindow::readcurrecord(QPointF twips, Qt::KeyboardModifiers modifiers, bool openEmptyEditor)
{
    // 2 for Ctrl and 1 for Shift, with Ctrl winning when both are held; anything other than 0
    // keeps the current selection.
    const int shift = (modifiers & Qt::ControlModifier) ? 2 : ((modifiers & Qt::ShiftModifier) ? 1 : 0);
    // The hit test runs against the current page and layer; both the editor and its widget are
    // dropped before acting on the result.
    const std::optional<Record> hit = kantorel::readcurrecord(m_session->cursor(), m_session->currentPage(), m_layer, twips, shift);
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    if (hit) {
        // A record hit on another layer switches the tool box to that layer first.
        if (hit->t != m_layer)
            selectLayer(hit->t);
        if (shift == 0)
            m_sel.clear();
        // The record is only added here, never removed, when it is already selected.
        if (!m_sel.contains(hit->bh))
            m_sel.toggle(*hit);
        selectRecordInList(hit->bh);
        refreshMarks();
        refreshActions();
        // A link record opens its web address in the browser.
        if (const auto url = commands::linkAddress(*hit))
            QDesktopServices::openUrl(*url);
        return;
    }
    m_sel.clear();
    refreshMarks();
    if (openEmptyEditor && m_tool == Tool::Input) {
        // Note and lyric lines take the page's line width, centred on the page;
        // other text starts at the point.
        const double pageWidth = m_pageView->options().pageWidth;
        // E.g. with no default line width and an 11000-twip page, the width is 8800 and the line
        // starts 1100 twips from the left.
        double width = m_pageView->lastDrawing().defaultLineWidth;
        if (width <= 0)
            width = pageWidth * 0.8;
        QPointF topLeft = twips;
        if (m_layer == 1 || m_layer == 2)
            topLeft.setX((pageWidth - width) / 2);
        else
            width = RecordEditor::kMinimumWidth;
        m_editor->setFont(m_editor->font());
        m_editor->openNew(topLeft, width);
        showEditor();
    }
    refreshActions();
}

// Settles any pending edit and then opens the record; if the edit does not settle or the open
// fails, the window is left as it was.
void MainWindow::openEditorOn(qint64 key)
{
    if (!settleEdit())
        return;
    if (m_editor->openRecord(key) != RecordEditor::OpenResult::Opened)
        return;
    selectLayer(m_editor->layer());
    // The layer change filled the tool box with the layer's defaults; the record's own font wins.
    RecordEditor::Font f = m_editor->font();
    TableCursor& c = m_session->cursor();
    // If the record cannot be read back, the editor keeps the layer's default font.
    if (c.query(Query::MemByKey, {key}) && c.hasCurrent()) {
        const Record r = readRecord(c);
        f = RecordEditor::Font{r.fn, r.fs, r.fc, r.fb, r.fi};
        m_editor->setNoteMode(r.note);
    }
    m_editor->setFont(f);
    showEditor();
}

void MainWindow::showEditor()
{
    EditorWidget* w = m_pageView->editor();
    const RecordEditor::Font& f = m_editor->font();
    // The point size is scaled by the zoom; e.g. 12 points at zoom 2 gives 24.
    QFont font = recordFont(f.face, f.size * m_pageView->zoom(), f.bold, f.italic);
    // The canvas draws at the measuring resolution; the editor's text must match it.
    w->setFont(font);
    w->showText(m_editor->text(), m_editor->cursor());
    m_editor->fitToText(m_pageView->options().pageHeight);
    w->place(m_pageView->toCanvas(m_editor->box()));
    w->setFocus(Qt::OtherFocusReason);
    // The remembered text lets refreshActions() enable Undo once the typed text differs from it.
    m_editor->rememberText();
    refreshActions();
}

void MainWindow::followZoomWithEditor()
{
    EditorWidget* w = m_pageView->editor();
    // The selection is saved before showText() rebuilds the text, then restored and clamped to the
    // text's length; e.g. an anchor at 12 in a 10-character text goes to 10.
    const int anchor = w->textCursor().anchor();
    const int position = w->textCursor().position();
    const RecordEditor::Font& f = m_editor->font();
    w->setFont(recordFont(f.face, f.size * m_pageView->zoom(), f.bold, f.italic));
    w->showText(m_editor->text(), m_editor->cursor());
    const int end = int(m_editor->text().size());
    QTextCursor c = w->textCursor();
    c.setPosition(std::min(anchor, end));
    c.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    w->setTextCursor(c);
    m_editor->fitToText(m_pageView->options().pageHeight);
    w->place(m_pageView->toCanvas(m_editor->box()));
    // The text typed stays in sight at the new zoom.
    m_pageView->ensureWidgetVisible(w, 20, 20);
    w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::editorTextChanged()
{
    EditorWidget* w = m_pageView->editor();
    // Changes that come while the editor is closed are ignored.
    if (!m_editor->isVisible())
        return;
    if (!m_editor->setText(w->toPlainText(), w->cursorPosition())) {
        // Too long: the text before the change stays.
        w->showText(m_editor->text(), m_editor->cursor());
        return;
    }
    // The box is refitted, with the page height as its limit, and placed again on every accepted
    // change.
    m_editor->fitToText(m_pageView->options().pageHeight);
    w->place(m_pageView->toCanvas(m_editor->box()));
    refreshActions();
}

void MainWindow::storeEditor()
{
    // Does nothing when no editor is open; otherwise it writes the record and then redraws the
    // page, the record list and the actions.
    if (!m_editor->isVisible())
        return;
    EditorWidget* w = m_pageView->editor();
    m_editor->store();
    w->hideAll();
    m_sel.clear();
    refreshPage();
    refreshRecords();
    refreshActions();
    m_pageView->canvas()->setFocus();
}

void MainWindow::cancelEditor()
{
    // Discards the typed text and hands the keyboard back to the canvas.
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    refreshActions();
    m_pageView->canvas()->setFocus();
}

void MainWindow::canvasKey(int key, Qt::KeyboardModifiers modifiers, bool release)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Holding Ctrl with the input tool gives the arrow for as long as it is held.
    if (key == Qt::Key_Control) {
        // Releasing Ctrl returns to Input only if the tool is still Select, so a tool picked while
        // Ctrl was held stays.
        if (!release && m_tool == Tool::Input) {
            m_inputUnderCtrl = true;
            setTool(Tool::Select);
        } else if (release && m_inputUnderCtrl) {
            m_inputUnderCtrl = false;
            if (m_tool == Tool::Select)
                setTool(Tool::Input);
        }
        return;
    }
    if (!release) {
        // Presses nudge the selection live, but the change is committed only when the arrow is
        // released, so a held arrow that repeats is committed once.
        if (arrow && !m_sel.isEmpty()) {
            // Each press moves the selection by ten page twips, whatever the zoom.
            m_sel.nudge(key == Qt::Key_Left ? -10 : key == Qt::Key_Right ? 10 : 0,
                        key == Qt::Key_Up ? -10 : key == Qt::Key_Down ? 10 : 0);
            refreshMarks();
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        // Esc offers the zoom commands where the pointer is.
        const QPoint at = m_pageView->canvas()->mapFromGlobal(QCursor::pos());
        // If the pointer is outside the canvas, the menu opens at the canvas centre instead.
        const QPoint inside = m_pageView->canvas()->rect().contains(at) ? at : m_pageView->canvas()->rect().center();
        showZoomMenu(m_pageView->canvas()->mapToGlobal(inside), m_pageView->toTwips(inside));
    } else if (key == Qt::Key_Delete && !m_editor->isVisible()) {
        deleteSelection();
    } else if (arrow && !m_sel.changedEntries().isEmpty()) {
        commitSelection();
    }
}

void MainWindow::showZoomMenu(QPoint global, QPointF twips)
{
    // The menu is modal and local; its zoom entries act on the page point captured when it opened.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuZoom"));
    QAction* in = menu.addAction(text(QStringLiteral("Tip_ZoomIn")));
    in->setObjectName(QStringLiteral("actZoomInHere"));
    connect(in, &QAction::triggered, this, [this, twips] { m_pageView->zoomAt(twips, true); });
    QAction* out = menu.addAction(text(QStringLiteral("Tip_ZoomOut")));
    out->setObjectName(QStringLiteral("actZoomOutHere"));
    connect(out, &QAction::triggered, this, [this, twips] { m_pageView->zoomAt(twips, false); });
    menu.addSeparator();
    // The shared view actions are added as they are, so they keep their keys and enabled state.
    menu.addAction(m_actions.value(QStringLiteral("actActualSize")));
    menu.addAction(m_actions.value(QStringLiteral("actZoomFit")));
    menu.exec(global);
}

void MainWindow::showRecordMenu(QPoint global)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnupop2"));
    for (const char* id : {"actCopy", "actCopyPicture", "actVoiceCopy", "actPaste", "actDelete", "actLineSettings"})
        menu.addAction(m_actions.value(QString::fromLatin1(id)));
    QAction* edit = menu.addAction(text(QStringLiteral("Edit")));
    edit->setObjectName(QStringLiteral("actEdit"));
    // Enabled only with exactly one record selected; the slot checks this again, since the
    // selection may have changed when it fires.
    edit->setEnabled(m_sel.count() == 1);
    connect(edit, &QAction::triggered, this, [this] {
        if (m_sel.count() == 1)
            openEditorOn(m_sel.keys().first());
    });
    menu.addAction(m_actions.value(QStringLiteral("actBraceSettings")));
    menu.exec(global);
}

} // namespace kantorel
