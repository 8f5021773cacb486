/*
 * An in-place text editor placed over a canvas, with OK and Cancel tool buttons that are children
 * of the canvas rather than of the editor. place() positions and shows the three widgets together,
 * and hideAll() hides them. showText() loads text without emitting signals. Key events first pass
 * through an optional filter, and Ctrl+Enter, middle clicks, clicks and focus changes are reported
 * as signals. Drag and drop of text works only when textDragAllowed() permits it.
 */
#include "app/editor/EditorWidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <QToolButton>

namespace kantorel {

EditorWidget::EditorWidget(QWidget* canvas) : QPlainTextEdit(canvas)
{
    setObjectName(QStringLiteral("TxtTemp"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    // The text stands where the record will be drawn: no inner margin.
    document()->setDocumentMargin(0);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(255, 255, 224, 235); color: black; "
                                 "border: 1px dashed rgb(0, 0, 192); }"));
    // The buttons are parented to the canvas so they can sit outside the editor's own rectangle.
    m_ok = new QToolButton(canvas);
    m_ok->setObjectName(QStringLiteral("btnEditorOk"));
    m_ok->setText(QStringLiteral("✔"));
    m_cancel = new QToolButton(canvas);
    m_cancel->setObjectName(QStringLiteral("btnEditorCancel"));
    m_cancel->setText(QStringLiteral("✖"));
    connect(m_ok, &QToolButton::clicked, this, &EditorWidget::storeRequested);
    connect(m_cancel, &QToolButton::clicked, this, &EditorWidget::cancelRequested);
    hideAll();
}

void EditorWidget::place(const QRect& box)
{
    setGeometry(box);
    // The buttons sit just below the editor, at its right edge.
    const QSize b = m_ok->sizeHint();
    const int top = box.bottom() + 6;
    // Both buttons use the OK button's size hint. With box.right() at 300 and a width of 24,
    // Cancel starts at 276 and OK at 248, leaving a 4-pixel gap.
    m_cancel->setGeometry(box.right() - b.width(), top, b.width(), b.height());
    m_ok->setGeometry(box.right() - 2 * b.width() - 4, top, b.width(), b.height());
    show();
    m_ok->show();
    m_cancel->show();
    // Raising all three keeps them above other children of the canvas.
    raise();
    m_ok->raise();
    m_cancel->raise();
}

void EditorWidget::hideAll()
{
    hide();
    m_ok->hide();
    m_cancel->hide();
}

void EditorWidget::showText(const QString& text, int cursor)
{
    // Signals are blocked so loading text or moving the cursor is not reported as an edit.
    QSignalBlocker block(this);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text is replaced only when it differs, because setPlainText also clears the undo
    // history.
    if (shown != toPlainText())
        setPlainText(shown);
    setCursorPosition(cursor);
}

void EditorWidget::setCursorPosition(int pos)
{
    QTextCursor c = textCursor();
    // characterCount() counts the closing paragraph separator, so "abc" gives 4 and the last
    // position allowed is 3. Negative positions become 0.
    c.setPosition(std::clamp(pos, 0, int(document()->characterCount()) - 1));
    setTextCursor(c);
}

void EditorWidget::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Enter is handled before the filter, so the filter never sees it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        Q_EMIT storeRequested();
        return;
    }
    // The filter gets the event and whether it is a release. Returning true consumes the event.
    if (m_filter && m_filter(e, false))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void EditorWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (m_filter && m_filter(e, true))
        return;
    QPlainTextEdit::keyReleaseEvent(e);
}

void EditorWidget::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    Q_EMIT focusChanged(true);
}

void EditorWidget::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    Q_EMIT focusChanged(false);
}

void EditorWidget::mousePressEvent(QMouseEvent* e)
{
    // Middle clicks are consumed here and never reach the text box.
    if (e->button() == Qt::MiddleButton) {
        Q_EMIT middleClicked();
        return;
    }
    if (e->button() == Qt::LeftButton && !textDragAllowed() && textCursor().hasSelection()) {
        // The text box starts a drag when a press lands inside the selection;
        // with the selection gone the press places the cursor, and a move
        // selects as anywhere else.
        QTextCursor c = textCursor();
        const int at = cursorForPosition(e->position().toPoint()).position();
        if (at >= c.selectionStart() && at <= c.selectionEnd()) {
            c.clearSelection();
            setTextCursor(c);
        }
    }
    QPlainTextEdit::mousePressEvent(e);
}

void EditorWidget::dragEnterEvent(QDragEnterEvent* e)
{
    // Ignoring the event refuses the drag, so no drop can follow.
    if (!textDragAllowed()) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);
}

void EditorWidget::dragMoveEvent(QDragMoveEvent* e)
{
    if (!textDragAllowed()) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(e);
}

void EditorWidget::dropEvent(QDropEvent* e)
{
    if (!textDragAllowed()) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(e);
}

void EditorWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // The signal is sent after the base handler moves the cursor, so it carries the position of
    // the click.
    QPlainTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        Q_EMIT clickedAt(textCursor().position());
}

} // namespace kantorel
