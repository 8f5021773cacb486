#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace kantorel {

// Single-letter shortcuts that insert palette symbols. Entry k belongs to the
// key whose code (the upper-case letter's character code) is k; 0 or -1 means
// no shortcut, a positive n inserts palette symbol n - 1. The table is kept in
// the shortcut-key file as 401 little-endian 16-bit integers (802 bytes).
class ShortcutKeys
{
public:
    static constexpr int kEntries = 401;
    static constexpr int kFileSize = kEntries * 2;
    // Q, W, E, R and T are note-entry keys and cannot carry a shortcut.
    static constexpr char kAllowedLetters[] = "YUIOPASDFGHJKLZXCVBNM";

    // Starts with the default table.
    ShortcutKeys();

    static bool isAllowed(QChar letter);

    // Makes `letter` insert palette symbol `symbol` (1-based, as the palette's
    // shortcut dialog counts). Each key holds one symbol, so this replaces
    // whatever the letter inserted before. False, with nothing changed, for a
    // letter that may not carry a shortcut or a symbol outside 1..32767.
    bool assign(QChar letter, int symbol);

    // Removes the shortcut of `letter` (entry 0).
    void clearKey(QChar letter);

    // Sets to -1 the first entry, scanning codes 0 to 400, that holds `symbol`.
    void resetCurrent(int symbol);

    // All entries 0 except A = 80, S = 79, X = 78 and D = 81.
    void resetAll();

    // The key currently assigned to `symbol`: the first code holding it, as a
    // character, or a null QChar when none does.
    QChar keyFor(int symbol) const;

    // The 0-based palette symbol that `letter` inserts, or -1 when the key has
    // no shortcut.
    int symbolFor(QChar letter) const;

    int entry(int code) const;

    // Reads the file. A missing, unreadable or short file gives the default
    // table and returns false; a longer file contributes its first 802 bytes.
    bool load(const QString& path);
    // Writes the 802 bytes, replacing the file atomically.
    bool save(const QString& path, QString* error = nullptr) const;

    QByteArray toBytes() const;
    // False, with the table unchanged, when `bytes` is shorter than 802.
    bool fromBytes(const QByteArray& bytes);

    bool operator==(const ShortcutKeys&) const = default;

private:
    static int codeOf(QChar letter);

    std::array<std::int16_t, kEntries> m_entries{};
};

} // namespace kantorel
