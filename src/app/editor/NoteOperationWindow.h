#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kantorel {

// The small note operation window beside the editor: the character before the
// editor's cursor in the editor's font, buttons to step back and forth over the
// text and to delete that character, and digit keys that replace it.
class NoteOperationWindow : public QWidget {
    Q_OBJECT
public:
    explicit NoteOperationWindow(QWidget* parent);
    void showCharacter(const QString& character, const QFont& font);

Q_SIGNALS:
    void stepBack();
    void stepForward();
    void deleteCharacter();
    // A digit key released while the window has the focus.
    void replaceKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_current = nullptr;
};

} // namespace kantorel
