#pragma once

#include <QString>

#include <functional>

class QDialog;
class QDialogButtonBox;

namespace kantorel {

// Every caption of the dialogs is a language key resolved by this function.
using DialogTranslate = std::function<QString(const QString& key)>;

// The lookup, or the key itself when there is no function.
inline QString dialogText(const DialogTranslate& tr, const QString& key) { return tr ? tr(key) : key; }

// OK and Cancel with the language's captions; the buttons are named "ok" and
// "cancel". OK runs accept() of the dialog, Cancel reject().
QDialogButtonBox* okCancelButtons(QDialog* dialog, const DialogTranslate& tr);

} // namespace kantorel
