/*
 * Keeps a 401-entry table from character code to 1-based palette symbol, starting from the default
 * shortcuts. load and save move the table to and from an 802-byte little-endian file through
 * fromBytes and toBytes.
 */
#include "services/ShortcutKeys.h"

#include <QFile>
#include "store/AtomicFile.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace kantorel {

ShortcutKeys::ShortcutKeys()
{
    resetAll();
}

int ShortcutKeys::codeOf(QChar letter)
{
    return letter.toUpper().unicode();
}

bool ShortcutKeys::isAllowed(QChar letter)
{
    const char16_t code = letter.toUpper().unicode();
    // The code != 0 test is needed because strchr also finds the terminating null. Codes of 128
    // and above are refused before the cast to char.
    return code < 128 && code != 0 && std::strchr(kAllowedLetters, static_cast<char>(code)) != nullptr;
}

bool ShortcutKeys::assign(QChar letter, int symbol)
{
    if (!isAllowed(letter) || symbol < 1 || symbol > std::numeric_limits<std::int16_t>::max())
        return false;
    // Allowed letters are upper-case ASCII with codes below 401, so the index is in range.
    m_entries[codeOf(letter)] = static_cast<std::int16_t>(symbol);
    return true;
}

void ShortcutKeys::clearKey(QChar letter)
{
    const int code = codeOf(letter);
    // codeOf of a non-ASCII character can exceed 400, hence the bound check.
    if (code < kEntries)
        m_entries[code] = 0;
}

void ShortcutKeys::resetCurrent(int symbol)
{
    for (std::int16_t& value : m_entries) {
        if (value == symbol) {
            // -1, like 0, reads as no shortcut; only the first matching code changes.
            value = -1;
            return;
        }
    }
}

void ShortcutKeys::resetAll()
{
    m_entries.fill(0);
    m_entries['A'] = 80;
    m_entries['S'] = 79;
    m_entries['X'] = 78;
    m_entries['D'] = 81;
}

QChar ShortcutKeys::keyFor(int symbol) const
{
    // 0 and -1 mark empty entries, so they are never searched for.
    if (symbol < 1)
        return QChar();
    for (int code = 0; code < kEntries; ++code) {
        if (m_entries[code] == symbol)
            return QChar(static_cast<char16_t>(code));
    }
    return QChar();
}

int ShortcutKeys::symbolFor(QChar letter) const
{
    const int value = entry(codeOf(letter));
    // Example: the default A = 80 gives palette symbol 79.
    return value > 0 ? value - 1 : -1;
}

int ShortcutKeys::entry(int code) const
{
    return code >= 0 && code < kEntries ? m_entries[code] : 0;
}

bool ShortcutKeys::load(const QString& path)
{
    QFile file(path);
    // At most 802 bytes are read. fromBytes refuses a short read, and the default table is then
    // restored.
    if (file.open(QIODevice::ReadOnly) && fromBytes(file.read(kFileSize)))
        return true;
    resetAll();
    return false;
}

bool ShortcutKeys::save(const QString& path, QString* error) const
{
    const QByteArray bytes = toBytes();
    if (const Status st = writeBytesAtomically(path, bytes); !st) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

QByteArray ShortcutKeys::toBytes() const
{
    QByteArray bytes(kFileSize, '\0');
    for (int code = 0; code < kEntries; ++code)
        qToLittleEndian<std::int16_t>(m_entries[code], bytes.data() + 2 * code);
    return bytes;
}

bool ShortcutKeys::fromBytes(const QByteArray& bytes)
{
    if (bytes.size() < kFileSize)
        return false;
    for (int code = 0; code < kEntries; ++code)
        m_entries[code] = qFromLittleEndian<std::int16_t>(bytes.constData() + 2 * code);
    return true;
}

} // namespace kantorel
