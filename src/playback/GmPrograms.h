#pragma once

// The General MIDI programs as the instrument dialog lists them: the program
// number, a space and the instrument's Chinese name. A `tract` row keeps the entry
// chosen, for display only.

#include <QStringList>

namespace kantorel::playback {

// The 128 entries in program order.
const QStringList& gmProgramEntries();
// The entry of program `program` (0 … 127); empty outside that range.
QString gmProgramEntry(int program);

} // namespace kantorel::playback
