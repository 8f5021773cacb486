/*
 * A tool window that shows one character in a large label above three buttons. Each button's
 * click, and a double click on the label, is passed on unchanged as one of the window's signals.
 * Released digit keys and the left parenthesis are reported through replaceKey with their
 * modifiers. The window holds no text of its own: the label changes only through showCharacter.
 */
#include "app/editor/NoteOperationWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kantorel {

// Qt::Tool makes this a tool window over its parent, and strong focus lets it take the keyboard so
// it receives key releases.
NoteOperationWindow::NoteOperationWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("picwt"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("labcur"));
    m_current->setAlignment(Qt::AlignCenter);
    m_current->setMinimumSize(64, 64);
    m_current->setFrameShape(QFrame::StyledPanel);
    // The program's own texts for these controls.
    m_current->setToolTip(QStringLiteral("双击此处删除当前字符"));
    // The window filters its own label, so a double click there can be turned into a delete.
    m_current->installEventFilter(this);
    column->addWidget(m_current);
    auto* row = new QHBoxLayout;
    // Each entry holds the object name, the button face, the text used for both tooltip and
    // accessible name, and the signal a click emits; connecting clicked straight to that signal
    // forwards the click without a slot.
    const struct {
        const char* name;
        const char* face;
        const char* tip;
        void (NoteOperationWindow::*signal)();
    } buttons[] = {{"btnPrevSign", "◀", "上一个符号", &NoteOperationWindow::stepBack},
                   {"btnNextSign", "▶", "下一个符号", &NoteOperationWindow::stepForward},
                   {"btnDeleteSign", "✖", "删除当前字符", &NoteOperationWindow::deleteCharacter}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.face));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAccessibleName(QString::fromUtf8(b.tip));
        connect(button, &QToolButton::clicked, this, b.signal);
        row->addWidget(button);
    }
    column->addLayout(row);
}

void NoteOperationWindow::showCharacter(const QString& character, const QFont& font)
{
    QFont f = font;
    // The size never drops below 20 points: a 12-point font is shown at 20, a 28-point font at 28.
    f.setPointSizeF(std::max(20.0, font.pointSizeF()));
    m_current->setFont(f);
    m_current->setText(character);
}

void NoteOperationWindow::keyReleaseEvent(QKeyEvent* e)
{
    // Keys 0 to 9 and the left parenthesis are taken on release and not passed on; every other key
    // gets the default handling.
    if ((e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) || e->key() == Qt::Key_ParenLeft) {
        Q_EMIT replaceKey(e->key(), e->modifiers());
        return;
    }
    QWidget::keyReleaseEvent(e);
}

bool NoteOperationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_current && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT deleteCharacter();
        // Returning true consumes the double click, so the label never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kantorel
