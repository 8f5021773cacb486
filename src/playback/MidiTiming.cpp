/*
 * Builds the time line of a Standard MIDI File from its raw bytes. read() takes the tick rate from
 * the header, then walks every MTrk chunk event by event, following running status, to gather each
 * tempo change at its absolute tick and the latest tick any track reaches. The tempo list is
 * sorted by tick once, after all tracks are read. tickToMs() and msToTick() then walk that list,
 * one tempo segment at a time, in opposite directions, so each undoes the other up to rounding.
 */
#include "playback/MidiTiming.h"

#include <algorithm>
#include <cmath>

namespace kantorel::playback {

namespace {

constexpr quint32 DefaultTempo = 500000; // 120 quarters per minute

class Bytes {
public:
    Bytes(const QByteArray& d, qsizetype pos, qsizetype end) : m_d(d), m_pos(pos), m_end(end) {}
    bool atEnd() const { return m_pos >= m_end; }
    // Past the end it returns 0 but still moves the position on, so atEnd() turns true and a
    // truncated track yields zeros instead of reading outside the chunk.
    quint8 byte() { return m_pos < m_end ? quint8(m_d.at(m_pos++)) : (++m_pos, 0); }
    // A variable-length number of at most four bytes, 7 bits each, high bit meaning more follows:
    // 0x81 0x00 gives 128.
    quint32 varLen()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            const quint8 b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    }
    // Adds in 64 bits and stops at the end, so a huge declared length cannot overflow or run past
    // the chunk.
    void skip(quint32 n) { m_pos = std::min<qint64>(qint64(m_pos) + n, qint64(m_end)); }

private:
    const QByteArray& m_d;
    qsizetype m_pos;
    qsizetype m_end;
};

// Big-endian; the caller must keep pos + width inside the array, which the size checks in read()
// ensure.
quint32 be(const QByteArray& d, qsizetype pos, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | quint8(d.at(pos + i));
    return v;
}

// Program change and channel pressure carry one data byte; the other channel messages carry two.
int dataBytes(int status)
{
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

} // namespace

std::optional<MidiTiming> MidiTiming::read(const QByteArray& file)
{
    if (file.size() < 14 || !file.startsWith("MThd"))
        return std::nullopt;
    MidiTiming t;
    const quint32 headerLength = be(file, 4, 4);
    const quint16 division = quint16(be(file, 12, 2));
    // A time-code division: the high byte is minus the frames per second, the low byte the ticks
    // per frame. For 0xE728 that is 256 − 231 = 25 fps times 40, so 1000 ticks a second; 29 stands
    // for 29.97.
    if (division & 0x8000) {
        const int fps = 256 - (division >> 8);
        const int perFrame = division & 0xFF;
        t.m_ticksPerSecond = double(fps == 29 ? 29.97 : fps) * perFrame;
        if (t.m_ticksPerSecond <= 0)
            return std::nullopt;
    } else {
        if (division == 0)
            return std::nullopt;
        t.m_division = division;
    }

    // Chunks start after the header's 8-byte id and length plus its declared length, so a longer
    // header is passed over.
    qsizetype pos = 8 + qsizetype(headerLength);
    while (pos + 8 <= file.size()) {
        const bool track = file.mid(pos, 4) == "MTrk";
        const qsizetype start = pos + 8;
        const qsizetype end = std::min<qsizetype>(start + qsizetype(be(file, pos + 4, 4)), file.size());
        // Only the reading end is clamped to the file; the next chunk starts at the declared
        // length, so a truncated last chunk ends the loop.
        pos = start + qsizetype(be(file, pos + 4, 4));
        if (!track)
            continue;
        Bytes in(file, start, end);
        qint64 tick = 0;
        int running = 0;
        while (!in.atEnd()) {
            tick += in.varLen();
            int status = in.byte();
            // A data byte under running status: this byte was the first data byte, so one fewer is
            // skipped.
            if (status < 0x80) {
                if (running < 0x80)
                    break; // data with no status to run on: the track is beyond reading
                in.skip(quint32(dataBytes(running) - 1));
                continue;
            }
            if (status == 0xFF) {
                const int type = in.byte();
                const quint32 length = in.varLen();
                if (type == 0x51 && length == 3) {
                    const quint32 micros = (quint32(in.byte()) << 16) | (quint32(in.byte()) << 8) | in.byte();
                    if (micros > 0)
                        t.m_tempos.emplace_back(tick, micros);
                } else {
                    in.skip(length);
                }
                // End of track stops the reading, even with bytes left in the chunk.
                if (type == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                in.skip(in.varLen());
            } else if (status < 0xF0) {
                running = status;
                in.skip(quint32(dataBytes(status)));
            }
        }
        // The end tick is the last event read in any track, end-of-track included.
        t.m_endTick = std::max(t.m_endTick, tick);
    }
    // A stable sort keeps changes at one tick in track order, so the later track's tempo is the
    // one that applies from there.
    std::stable_sort(t.m_tempos.begin(), t.m_tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return t;
}

double MidiTiming::tickToMicros(qint64 tick) const
{
    if (m_ticksPerSecond > 0)
        return double(tick) / m_ticksPerSecond * 1e6;
    double micros = 0;
    qint64 at = 0;
    quint32 tempo = DefaultTempo;
    // A change at exactly `tick` adds nothing, so it is not applied. At 480 ticks a quarter, with
    // a change to 250000 at tick 960, tick 1440 gives 1,000,000 + 250,000 µs.
    for (const auto& [changeTick, changeTempo] : m_tempos) {
        if (changeTick >= tick)
            break;
        micros += double(changeTick - at) * tempo / m_division;
        at = changeTick;
        tempo = changeTempo;
    }
    return micros + double(tick - at) * tempo / m_division;
}

qint64 MidiTiming::tickToMs(qint64 tick) const
{
    return qint64(std::llround(tickToMicros(std::max<qint64>(tick, 0)) / 1000.0));
}

qint64 MidiTiming::msToTick(qint64 ms) const
{
    const double target = double(std::max<qint64>(ms, 0)) * 1000.0;
    if (m_ticksPerSecond > 0)
        return qint64(std::llround(target / 1e6 * m_ticksPerSecond));
    double micros = 0;
    qint64 at = 0;
    quint32 tempo = DefaultTempo;
    for (const auto& [changeTick, changeTempo] : m_tempos) {
        // Stops in the segment that reaches the target and inverts there: 1250 ms gives 960 +
        // 250,000 × 480 / 250,000 = 1440.
        const double next = micros + double(changeTick - at) * tempo / m_division;
        if (next >= target)
            break;
        micros = next;
        at = changeTick;
        tempo = changeTempo;
    }
    return at + qint64(std::llround((target - micros) * m_division / tempo));
}

} // namespace kantorel::playback
