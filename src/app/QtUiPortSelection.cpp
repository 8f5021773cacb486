// The selection and view dialogs of the Qt UI port.
#include "app/QtUiPort.h"

#include "app/dialogs/LayerChoiceDialog.h"
#include "app/dialogs/StepsDialog.h"

#include <QInputDialog>

namespace kantorel {

std::optional<LayerDialogChoice> QtUiPort::chooseLayers(const QStringList& layerNames, int current)
{
    LayerChoiceDialog dlg(layerNames, current, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

std::optional<StepsValues> QtUiPort::editSteps(StepsKind kind, const StepsValues& values)
{
    StepsDialog dlg(kind, values, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.values();
}

// Unlike askChoice, the list is not editable and the result is an index into items, not the text.
std::optional<int> QtUiPort::chooseItem(const QString& prompt, const QString& title, const QStringList& items,
                                        int current)
{
    bool ok = false;
    // A negative current is clamped to 0, so the first item is preselected.
    const QString chosen = QInputDialog::getItem(m_parent, title, prompt, items, std::max(0, current), false, &ok);
    if (!ok)
        return std::nullopt;
    // indexOf finds the first equal entry, so with duplicate items the earlier index is returned;
    // -1 becomes nullopt.
    const int index = int(items.indexOf(chosen));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

} // namespace kantorel
