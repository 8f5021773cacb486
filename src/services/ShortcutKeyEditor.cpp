/*
 * Drives the shortcut dialog for one symbol over a shared ShortcutKeys table. Each action changes
 * the table, the shown key and the message key that text() later translates, and sets changed().
 * The free functions load the table at start-up and tell a damaged file from a missing one.
 */
#include "services/ShortcutKeyEditor.h"

#include "store/UiPort.h"

#include <QDir>
#include <QFileInfo>

namespace kantorel {

ShortcutKeyEditor::ShortcutKeyEditor(ShortcutKeys& keys, int symbol) : m_keys(keys), m_symbol(symbol)
{
    m_shown = m_keys.keyFor(m_symbol);
    // A null key means keyFor found no entry holding the symbol.
    m_textKey = m_shown.isNull() ? QStringLiteral("NoShortCutKey") : QStringLiteral("SCKeyIs");
}

QString ShortcutKeyEditor::text(const Translate& tr) const
{
    const QString t = tr ? tr(m_textKey) : m_textKey;
    if (m_textKey == QLatin1String("SCKeyIs"))
        return QString(m_shown) + QLatin1Char(':') + t;
    return t;
}

bool ShortcutKeyEditor::pressKey(QChar key)
{
    const QChar letter = key.toUpper();
    if (ShortcutKeys::isAllowed(letter) && m_keys.assign(letter, m_symbol)) {
        m_shown = letter;
        m_textKey = QStringLiteral("SCKeyIs");
        m_changed = true;
        return true;
    }
    m_textKey = QStringLiteral("Err_KeyInvalid");
    // A refused key also takes the shortcut away from the key shown until then, and changed()
    // records that.
    if (!m_shown.isNull()) {
        m_keys.clearKey(m_shown);
        m_shown = QChar();
        m_changed = true;
    }
    return false;
}

void ShortcutKeyEditor::resetCurrent()
{
    m_keys.resetCurrent(m_symbol);
    m_shown = QChar();
    m_textKey = QStringLiteral("NoShortCutKey");
    m_changed = true;
}

void ShortcutKeyEditor::resetAll()
{
    m_keys.resetAll();
    m_shown = QChar();
    m_textKey = QStringLiteral("SCKResetOK");
    m_changed = true;
}

ShortcutFileState loadShortcutKeys(ShortcutKeys& keys, const QString& path)
{
    // Existence is checked before load, since a failed load only returns false; it decides between
    // Missing and Damaged.
    const bool exists = QFileInfo::exists(path);
    if (keys.load(path))
        return ShortcutFileState::Loaded;
    return exists ? ShortcutFileState::Damaged : ShortcutFileState::Missing;
}

ShortcutFileState loadShortcutKeys(ShortcutKeys& keys, const QString& path, UiPort& ui,
                                   const std::function<QString(const QString&)>& tr)
{
    const ShortcutFileState state = loadShortcutKeys(keys, path);
    if (state == ShortcutFileState::Damaged) {
        const auto text = [&tr](const QString& key) { return tr ? tr(key) : key; };
        ui.message(text(QLatin1String(kShortcutFileDamagedKey)) + QStringLiteral("\n") + QDir::toNativeSeparators(path),
                   text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
    }
    return state;
}

} // namespace kantorel
