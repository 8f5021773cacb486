#pragma once

#include "app/dialogs/DialogText.h"
#include "services/ShortcutKeyEditor.h"

#include <QDialog>

class QLabel;

namespace kantorel {

// "ShortcutKeys" for one palette symbol: the label "keyText" shows the key of
// the symbol; a letter pressed becomes its key, any other key is refused.
// Buttons "ResetCurSkey" and "ResetAllSkeys"; Escape or "ok" closes.
class ShortcutKeyDialog : public QDialog {
public:
    ShortcutKeyDialog(ShortcutKeys& keys, int symbol, DialogTranslate tr, QWidget* parent = nullptr);
    bool changed() const { return m_editor.changed(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    ShortcutKeyEditor m_editor;
    DialogTranslate m_tr;
    QLabel* m_text = nullptr;
};

} // namespace kantorel
