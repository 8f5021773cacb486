#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QMainWindow;
class QToolButton;

namespace kantorel {

// "Preview...": the main window shows only the page. The tool windows, the
// tool bar, the document tabs and the bottom bar are hidden (those that were
// shown are remembered), and a small panel floats over the page; dragging it
// moves it, and its close button brings back what was shown.
class FullWindowPreview : public QFrame {
    Q_OBJECT
public:
    explicit FullWindowPreview(QMainWindow* window);

    // Enters the preview, hiding `bars` besides the window's tool windows and
    // tool bars; nothing happens while the preview is already shown.
    void enter(const QList<QWidget*>& bars, const QString& caption, const QString& closeTip);
    // Shows again what enter() hid and hides the panel.
    void leave();
    bool isActive() const { return m_active; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QMainWindow* m_window;
    QLabel* m_caption = nullptr;
    QToolButton* m_close = nullptr;
    QList<QPointer<QWidget>> m_hidden;
    bool m_active = false;
    QPoint m_grab;
};

} // namespace kantorel
