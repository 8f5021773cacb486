#pragma once

#include <QPlainTextEdit>

#include <functional>

class QToolButton;

namespace kantorel {

// The in-place editor `TxtTemp` laid over the page canvas, with its OK and
// Cancel buttons below its right edge. It shows the core editor's state; keys
// are first offered to the window (note entry), which consumes what it turns
// into notation code. Input-method events pass straight through, so Chinese
// input works for text records.
class EditorWidget : public QPlainTextEdit {
    Q_OBJECT
public:
    // Returns true when the key was handled and must not be typed.
    using KeyFilter = std::function<bool(QKeyEvent* event, bool release)>;

    explicit EditorWidget(QWidget* canvas);

    void setKeyFilter(KeyFilter f) { m_filter = std::move(f); }
    // Whether selected text may be dragged to another place. In a note record
    // a drag of a few pixels would silently reorder the notes, so there a press
    // inside the selection starts a new selection instead, and nothing dropped
    // is taken; plain text records keep the text box's drag and drop.
    void setTextDragAllowed(std::function<bool()> allowed) { m_dragAllowed = std::move(allowed); }
    // Places the editor and its buttons (canvas pixels).
    void place(const QRect& box);
    void hideAll();
    QToolButton* okButton() const { return m_ok; }
    QToolButton* cancelButton() const { return m_cancel; }
    // Replaces the text without reporting it as typed.
    void showText(const QString& text, int cursor);
    int cursorPosition() const { return textCursor().position(); }
    void setCursorPosition(int pos);

Q_SIGNALS:
    void storeRequested();
    void cancelRequested();
    void focusChanged(bool in);
    // The middle button stores a note record.
    void middleClicked();
    // A click placed the cursor (note records move it back to a note boundary).
    void clickedAt(int position);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool textDragAllowed() const { return !m_dragAllowed || m_dragAllowed(); }

    KeyFilter m_filter;
    std::function<bool()> m_dragAllowed;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
};

} // namespace kantorel
