/*
 * A dialog that edits the shortcut key of one palette symbol through a ShortcutKeyEditor, which
 * holds the keys and the symbol. Each key press and each reset button changes the editor, and
 * refresh() then redraws the label from the editor's text. The buttons never take focus, so every
 * key press reaches keyPressEvent.
 */
#include "app/dialogs/ShortcutKeyDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

ShortcutKeyDialog::ShortcutKeyDialog(ShortcutKeys& keys, int symbol, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_editor(keys, symbol), m_tr(tr)
{
    setObjectName(QStringLiteral("ShortcutKeys"));
    setWindowTitle(dialogText(tr, QStringLiteral("ShortcutKeys")));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("keyText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(260);
    layout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    // The buttons take no keyboard focus, so every key reaches the dialog.
    auto addButton = [&](const char* key, auto action) {
        auto* b = new QPushButton(dialogText(tr, QString::fromLatin1(key)), this);
        b->setObjectName(QString::fromLatin1(key));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    };
    // Each action changes the editor first and then refreshes, so the label always shows the state
    // after the change.
    addButton("ResetCurSkey", [this] {
        m_editor.resetCurrent();
        refresh();
    });
    addButton("ResetAllSkeys", [this] {
        m_editor.resetAll();
        refresh();
    });
    layout->addLayout(buttons);
    auto* ok = new QPushButton(dialogText(tr, QStringLiteral("OK")), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFocusPolicy(Qt::NoFocus);
    ok->setAutoDefault(false);
    // OK only accepts. Any changes were already applied to the editor as keys were pressed, and
    // changed() reports them.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

void ShortcutKeyDialog::refresh()
{
    m_text->setText(m_editor.text(m_tr));
}

void ShortcutKeyDialog::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    if (k == Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Modifier keys alone are not a choice yet.
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta)
        return;
    // Qt gives the same key code for a letter with or without Shift, so both a and A give 'A', and
    // Qt::Key_C gives 'A' + 2 = 'C'. Digits and other keys pass a null character to the editor.
    const QChar key = k >= Qt::Key_A && k <= Qt::Key_Z ? QChar(u'A' + (k - Qt::Key_A)) : QChar(u'\0');
    m_editor.pressKey(key);
    refresh();
}

} // namespace kantorel
