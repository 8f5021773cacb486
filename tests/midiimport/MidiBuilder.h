/*
 * Builds standard MIDI files in memory for the tests. bigEndian and varLen encode the numbers, and
 * TrackBuilder collects one track's delta-timed events. midiHeader and midiFile then wrap the
 * tracks in an MThd header followed by MTrk chunks. No value is checked, so a test can also build
 * damaged or refused files.
 */
#pragma once

// Small MIDI files built byte by byte for the reader's tests.

#include <QByteArray>
#include <QList>

namespace kantorel::test {

// Writes the low `width` bytes of v, most significant first, so bigEndian(480, 2) gives 0x01 0xE0;
// any bits above the width are dropped.
inline QByteArray bigEndian(quint32 v, int width)
{
    QByteArray out;
    for (int i = width - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// Writes seven bits per byte, high group first, with the top bit set on every byte but the last.
// For 480 the first byte is 0x60, then 480 >> 7 = 3 is prepended as 0x83, giving 0x83 0x60.
inline QByteArray varLen(quint32 v)
{
    QByteArray out(1, char(v & 0x7F));
    while ((v >>= 7) != 0)
        out.prepend(char((v & 0x7F) | 0x80));
    return out;
}

// One track's events: each call appends a delta time and the event's bytes.
class TrackBuilder {
public:
    TrackBuilder& event(quint32 delta, std::initializer_list<int> bytes)
    {
        m_data += varLen(delta);
        // Each int is cut to a char, so a value above 255 loses its high bits.
        for (int b : bytes)
            m_data.append(char(b));
        return *this;
    }
    TrackBuilder& raw(const QByteArray& bytes)
    {
        m_data += bytes;
        return *this;
    }
    TrackBuilder& name(quint32 delta, const QByteArray& text)
    {
        // A meta event of type 3 whose text length is itself a variable-length number.
        m_data += varLen(delta) + QByteArray("\xFF\x03", 2) + varLen(quint32(text.size())) + text;
        return *this;
    }
    TrackBuilder& on(quint32 delta, int note, int velocity = 100) { return event(delta, {0x90, note, velocity}); }
    TrackBuilder& off(quint32 delta, int note) { return event(delta, {0x80, note, 0}); }
    // A note of `ticks` after a gap of `gap` ticks.
    TrackBuilder& note(int note, quint32 ticks, quint32 gap = 0) { return on(gap, note).off(ticks, note); }
    TrackBuilder& end(quint32 delta = 0) { return event(delta, {0xFF, 0x2F, 0x00}); }
    // The length is counted from the bytes gathered so far, so events appended after this call are
    // not in the chunk.
    QByteArray chunk() const { return QByteArray("MTrk") + bigEndian(quint32(m_data.size()), 4) + m_data; }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

inline QByteArray midiHeader(int format, int tracks, int division)
{
    // The header length is always 6: format, track count and division, two bytes each.
    return QByteArray("MThd") + bigEndian(6, 4) + bigEndian(quint32(format), 2) + bigEndian(quint32(tracks), 2)
        + bigEndian(quint32(division), 2);
}

inline QByteArray midiFile(const QList<TrackBuilder>& tracks, int division = 480, int format = 1)
{
    // The track count comes from the list, so the header matches the chunks unless a test alters
    // its bytes afterwards.
    QByteArray out = midiHeader(format, int(tracks.size()), division);
    for (const TrackBuilder& t : tracks)
        out += t.chunk();
    return out;
}

} // namespace kantorel::test
