#pragma once

#include "services/ShortcutKeys.h"

#include <QString>

#include <functional>

namespace kantorel {

class UiPort;

// What the shortcut-key dialog does for one palette symbol: it shows the key
// that inserts the symbol, takes a new key from the keyboard and resets one or
// all shortcuts. The dialog only forwards keys and shows text().
class ShortcutKeyEditor {
public:
    using Translate = std::function<QString(const QString&)>;

    // `symbol` counts from 1, as the palette's shortcut entries do.
    ShortcutKeyEditor(ShortcutKeys& keys, int symbol);

    int symbol() const { return m_symbol; }
    // The key shown as the symbol's shortcut, or a null character.
    QChar shownKey() const { return m_shown; }
    // The text the dialog shows: "X:" and the text of "SCKeyIs", "NoShortCutKey",
    // "Err_KeyInvalid" or "SCKResetOK".
    QString text(const Translate& tr) const;

    // A key pressed in the dialog: a letter (either case) that may carry a
    // shortcut becomes the symbol's key; any other key is refused, and the key
    // shown until then loses its shortcut. True when the letter was taken.
    bool pressKey(QChar key);
    // "ResetCurSkey": the symbol's first key loses its shortcut.
    void resetCurrent();
    // "ResetAllSkeys": the default table.
    void resetAll();

    bool changed() const { return m_changed; }

private:
    ShortcutKeys& m_keys;
    int m_symbol;
    QChar m_shown;
    QString m_textKey;
    bool m_changed = false;
};

// Reading the shortcut-key file at start-up.
enum class ShortcutFileState {
    Loaded,  // the file's table
    Missing, // no file yet: the default table, nothing to tell
    Damaged, // unreadable or too short: the default table; tell the user
};
ShortcutFileState loadShortcutKeys(ShortcutKeys& keys, const QString& path);

// The same at start-up: a damaged file is named to the user with the text of
// "Err_KeysFileDamaged" (the file itself is left for the next save to replace).
ShortcutFileState loadShortcutKeys(ShortcutKeys& keys, const QString& path, UiPort& ui,
                                   const std::function<QString(const QString&)>& tr);

// The message key for a damaged shortcut-key file.
inline constexpr char kShortcutFileDamagedKey[] = "Err_KeysFileDamaged";

} // namespace kantorel
