#pragma once

#include "store/DialogChoices.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QListWidget;
class QRadioButton;

namespace kantorel {

// The layer dialog ("SelLayer") of box selection with Shift and of Select All:
// a check list of the layers, "SelCurLayer" (only the current layer) and
// "SelAllLayer" (every layer, chosen on opening), and the two options
// "SelEffOnAllpages" and "Sel2Clipboard".
class LayerChoiceDialog : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    LayerChoiceDialog(const QStringList& layerNames, int current, Translate tr, QWidget* parent = nullptr);

    LayerDialogChoice choice() const;

private:
    void checkOnly(int layer);
    void checkAll();

    QListWidget* m_layers = nullptr;
    QRadioButton* m_currentOnly = nullptr;
    QRadioButton* m_all = nullptr;
    QCheckBox* m_allPages = nullptr;
    QCheckBox* m_clipboard = nullptr;
    int m_current = 0;
};

} // namespace kantorel
