#pragma once

// The text of the record "InsertNewKey" adds: the key ("1=G") or, for a key
// change, the key with its pivot notes.

#include "store/InsertChoices.h"

#include <QString>

namespace kantorel::commands {

QString keySignatureRecordText(const KeySignatureRequest& request);

// The face and size of key-signature records.
inline constexpr char kKeySignatureFace[] = "KRss_A";
inline constexpr double kKeySignatureSize = 11;

} // namespace kantorel::commands
