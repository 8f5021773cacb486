#include "playback/MidiFileWriter.h"

#include "notation/code/NotationCode.h"

#include "store/AtomicFile.h"

#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>

namespace kantorel::playback {

namespace {

constexpr quint32 MaxVarLen = 0x0FFFFFFF;

void appendBigEndian32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Appends WriteVarLen(value) to out without making a byte array of its own: a
// track writes one before every event.
void appendVarLen(QByteArray& out, quint32 value)
{
    value = std::min(value, MaxVarLen);
    // Filled from the end, least significant group last; 28 bits take at most four bytes.
    char bytes[4];
    int first = 3;
    bytes[first] = char(value & 0x7F);
    while ((value >>= 7) != 0)
        bytes[--first] = char((value & 0x7F) | 0x80);
    out.append(bytes + first, 4 - first);
}

class TrackWriter {
public:
    explicit TrackWriter(int channel) : m_channel(channel) {}

    void event(qint64 tick, std::initializer_list<quint8> bytes)
    {
        const qint64 delta = std::max<qint64>(0, tick - m_last);
        appendVarLen(m_data, quint32(std::min<qint64>(delta, MaxVarLen)));
        m_data.append(reinterpret_cast<const char*>(std::data(bytes)), qsizetype(bytes.size()));
        m_last = tick;
    }
    void noteOn(qint64 tick, int pitch) { event(tick, {quint8(0x90 + m_channel), quint8(pitch), 0x7F}); }
    void noteOff(qint64 tick, int pitch) { event(tick, {quint8(0x80 + m_channel), quint8(pitch), 0x00}); }

    const QByteArray& data() const { return m_data; }

private:
    int m_channel;
    qint64 m_last = 0;
    QByteArray m_data;
};

QByteArray trackData(int channel, const std::vector<VoiceEntry>* entries, quint8 program, quint32 tempoMicros)
{
    TrackWriter w(channel);
    w.event(0, {0xFF, 0x51, 0x03, quint8(tempoMicros >> 16), quint8(tempoMicros >> 8), quint8(tempoMicros)});
    w.event(0, {quint8(0xC0 + channel), quint8(program & 0x7F)});

    qint64 t = 0; // in slots
    std::vector<int> companions;
    std::vector<int> sounding; // the group that sounds: its companions, then its main note
    qint64 soundingEnd = 0;
    auto releaseSounding = [&] {
        for (int pitch : sounding)
            w.noteOff(soundingEnd * TicksPerSlot, pitch);
        sounding.clear();
    };

    if (entries) {
        for (const VoiceEntry& e : *entries) {
            const bool note = e.pitch >= 1 && e.pitch <= 127;
            if (e.length <= 0) {
                if (note)
                    companions.push_back(e.pitch);
                continue;
            }
            if (!note) {
                // A rest only moves the time; companions cannot sound without their note.
                companions.clear();
                t += e.length;
                continue;
            }
            releaseSounding();
            companions.push_back(e.pitch);
            for (int pitch : companions)
                w.noteOn(t * TicksPerSlot, pitch);
            sounding.swap(companions);
            companions.clear();
            soundingEnd = t + e.length;
            t = soundingEnd;
        }
    }
    releaseSounding();
    w.event(t * TicksPerSlot, {0xFF, 0x2F, 0x00});
    return w.data();
}

} // namespace

QByteArray WriteVarLen(quint32 value)
{
    QByteArray out;
    appendVarLen(out, value);
    return out;
}

quint32 microsecondsPerQuarter(int tempo)
{
    if (tempo <= 0)
        tempo = 120;
    const qint64 micros = notation::roundHalfEven(60'000'000, tempo);
    return quint32(std::clamp<qint64>(micros, 1, 0xFFFFFF));
}

QByteArray midiFileBytes(const VoiceTracks& voices, const ProgramTable& programs, int tempo)
{
    const quint32 micros = microsecondsPerQuarter(tempo);
    // The tracks first, so that the file is made in one piece of the size it needs.
    std::array<QByteArray, MidiTrackCount> tracks;
    qsizetype size = 14 + 8 * MidiTrackCount;
    for (int k = 0; k < MidiTrackCount; ++k) {
        tracks[size_t(k)] = trackData(k, voices[size_t(k)], programs[size_t(k)], micros);
        size += tracks[size_t(k)].size();
    }
    QByteArray out;
    out.reserve(size);
    out.append("MThd");
    appendBigEndian32(out, 6);
    out.append('\0').append('\1');                                        // format 1
    out.append(char(MidiTrackCount >> 8)).append(char(MidiTrackCount));   // 16 tracks
    out.append(char(TicksPerQuarter >> 8)).append(char(TicksPerQuarter)); // division
    for (const QByteArray& data : tracks) {
        out.append("MTrk");
        appendBigEndian32(out, quint32(data.size()));
        out.append(data);
    }
    return out;
}

QByteArray midiFileBytes(const VoiceLists& voices, const ProgramTable& programs, int tempo)
{
    VoiceTracks tracks{};
    for (int k = 0; k < MidiTrackCount; ++k)
        tracks[size_t(k)] = &voices.entries(k);
    return midiFileBytes(tracks, programs, tempo);
}

namespace {

// A scratch file goes to its name without waiting for the disk: nothing is lost
// when it is lost, and the wait would be most of the time play takes to start.
MidiWriteResult writeScratch(const QString& path, const QByteArray& bytes)
{
    if (const Status st = writeBytesAtomically(path, bytes, Durability::Quick); !st)
        return {false, st.message};
    return {};
}

} // namespace

MidiWriteResult WriteMidiFile(const QString& path, const VoiceLists& voices, const ProgramTable& programs, int tempo,
                              FileKeeping keeping)
{
    const QByteArray bytes = midiFileBytes(voices, programs, tempo);
    if (keeping == FileKeeping::Scratch)
        return writeScratch(path, bytes);
    if (const Status st = writeBytesAtomically(path, bytes); !st)
        return {false, st.message};
    return {};
}

} // namespace kantorel::playback
