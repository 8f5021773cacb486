// The Insert menu's and the symbol palettes' dialogs behind the UI port.
#include "app/QtUiPort.h"

#include "app/dialogs/FontSymbolDialog.h"
#include "app/dialogs/InsertKeyDialog.h"
#include "app/dialogs/PictureLibraryDialog.h"

#include <QInputDialog>

namespace kantorel {

// Returns the text the user picked or typed, or nothing when the dialog is cancelled; the text may
// be one that is not in items.
std::optional<QString> QtUiPort::askChoice(const QString& prompt, const QString& title, const QStringList& items,
                                           const QString& initial)
{
    bool ok = false;
    // indexOf gives -1 when initial is not offered, and the clamp then preselects the first item;
    // e.g. initial "x" with items {"a","b"} opens on "a".
    const int current = std::max(0, int(items.indexOf(initial)));
    // An editable list: a value that is not offered can be typed.
    const QString text = QInputDialog::getItem(m_parent, title, prompt, items, current, true, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Each chooser below runs its dialog modally and reads the result only after OK; Cancel or closing
// the window gives std::nullopt.
std::optional<KeySignatureRequest> QtUiPort::chooseKeySignature()
{
    InsertKeyDialog dlg(m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.request();
}

std::optional<FontSymbolChoice> QtUiPort::chooseFontSymbols(const QStringList& faces, const QStringList& ownFaces)
{
    FontSymbolDialog dlg(faces, ownFaces, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

std::optional<QString> QtUiPort::choosePicture(const QList<PictureCategory>& library, const QString& folder)
{
    PictureLibraryDialog dlg(library, folder, m_tr, m_parent);
    // An accepted dialog with nothing chosen counts as cancelled, so a caller never receives an
    // empty name.
    if (dlg.exec() != QDialog::Accepted || dlg.chosen().isEmpty())
        return std::nullopt;
    return dlg.chosen();
}

} // namespace kantorel
