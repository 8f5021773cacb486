#pragma once

// "DisBracesSettings" of the record pop-up menu: the system bracket of one
// note record (whether it is shown, and for which kind of system) and the
// bracket's style, or the style of a score bracket drawn as its own item.

#include "commands/RecordEdits.h"
#include "store/Record.h"

#include <QStringList>

#include <optional>

namespace kantorel::commands {

struct BraceSettings {
    // Index into braceCodeKeys() ("JJ" … "JO"); -1 for a score bracket item,
    // which has no code.
    int code = 0;
    // 1 straight, 2 flowery.
    int style = 1;

    bool operator==(const BraceSettings&) const = default;
};

// The language keys of the six codes, "JJ" to "JO" in order.
QStringList braceCodeKeys();
// The language keys of the two styles, 1 and 2 in order.
QStringList braceStyleKeys();

// What the record holds now; nothing for a record that carries no bracket.
std::optional<BraceSettings> braceSettingsOf(const Record& r);

// A note record's kind with its brace code replaced; the characters after the
// code stay as they were, and a kind without a code gains one in front.
QString withBraceCode(const QString& bak, int code);

// Writes the settings into the record `key` after the snapshot, with the
// caches around it emptied. Nothing changed: no snapshot, no write.
Status setBraceSettings(TableCursor& c, qint64 key, const BraceSettings& settings, const Snapshot& snapshot);

// The command: asks for the code (note records) and the style, each opened on
// what the record holds, then writes them. True when the record changed.
bool runBraceSettings(TableCursor& c, UiPort& ui, const Notifier::Translate& tr, qint64 key,
                      const Snapshot& snapshot);

} // namespace kantorel::commands
