/*
 * Collects timed notes per voice for a play run. One shared slot counter, advanced by tick(),
 * stands for every voice's clock; each voice records only the slot it was last zeroed at. Its
 * clock is the difference between the two. closeEntry turns a voice's clock into an entry, appends
 * any pending chord companions ahead of it, and re-zeroes only that voice. reset empties all lists
 * and zeroes every clock.
 */
#include "playback/VoiceLists.h"

#include <algorithm>
#include <limits>

namespace kantorel::playback {

void VoiceLists::reset()
{
    for (auto& list : m_entries)
        list.clear();
    for (auto& pending : m_pending)
        pending.clear();
    zeroClocks();
}

void VoiceLists::zeroClocks()
{
    // Zeroing stores the current slot, not 0, so every clock reads 0 until the next tick.
    m_zeroedAt.fill(m_now);
}

int VoiceLists::clock(int voice) const
{
    // A voice silent for longer than a 32-bit clock can hold keeps its rest at the limit.
    return int(std::min<qint64>(m_now - m_zeroedAt[size_t(voice)], std::numeric_limits<qint32>::max()));
}

void VoiceLists::closeEntry(int voice, int pitch)
{
    const size_t v = size_t(voice);
    // Example: zeroed at slot 40 and closed at slot 120 gives an entry of length 80.
    const int length = clock(voice);
    // No time passed, or nothing sounding: nothing is appended and the clock keeps running.
    if (pitch < 0 || length <= 0)
        return;
    // Companions go first with length 0. The pending list is not cleared here, so it stays set
    // until setPending or clearPending changes it.
    for (const int companion : m_pending[v])
        m_entries[v].push_back({companion, 0});
    m_entries[v].push_back({pitch, length});
    m_zeroedAt[v] = m_now;
}

void VoiceLists::setPending(int voice, const QList<int>& companions)
{
    m_pending[size_t(voice)] = companions;
}

void VoiceLists::clearPending(int voice)
{
    m_pending[size_t(voice)].clear();
}

QString VoiceLists::text(int voice) const
{
    QString out;
    for (const VoiceEntry& e : m_entries[size_t(voice)])
        out += QString::number(e.pitch) + QLatin1Char(',') + QString::number(e.length) + QLatin1Char(';');
    return out;
}

} // namespace kantorel::playback
