/*
 * Turns a track's event bytes into timed notes, parts overlapping notes into voices, and writes
 * each voice back as track event bytes. trackNotes walks delta times and events with running
 * status, pairing each strike with a release through a queue per pitch. splitVoices then places
 * the notes, in time order, into at most MaxTrackVoices lists. voiceTrackBytes turns one list back
 * into sorted note-on and note-off events whose delta times appendVarLen encodes, so that the
 * voice can be read again like any track.
 */
#include "midiimport/TrackVoices.h"
#include "midiimport/MidiVarLen.h"

#include <algorithm>
#include <deque>
#include <map>

namespace kantorel::midiimport {

namespace {

// Fills the buffer from its back. The lowest seven bits go last, without the continuation bit, and
// each higher group goes before them with 0x80 set. For example, 200 is written as 0x81 0x48. At
// most four bytes are written, so bits above the 28th are lost.
void appendVarLen(QByteArray& out, quint32 value)
{
    char bytes[4];
    int first = 3;
    bytes[first] = char(value & 0x7F);
    while ((value >>= 7) != 0 && first > 0)
        bytes[--first] = char((value & 0x7F) | 0x80);
    out.append(bytes + first, 4 - first);
}

} // namespace

std::vector<TimedNote> trackNotes(const QByteArray& file, qsizetype start, qsizetype end)
{
    std::vector<TimedNote> notes;
    // A release goes to the oldest strike of its pitch that is still waiting: two strikes of one
    // pitch are ended in the order they began.
    std::map<int, std::deque<size_t>> sounding; // pitch: the notes waiting for their release
    qint64 tick = 0;
    int running = 0;
    qsizetype at = start;
    end = std::min<qsizetype>(end, file.size());
    // Past the end the lambda gives 0 but still moves `at` on, so the loop's next check ends the
    // walk.
    auto byte = [&]() -> int { return at < end ? quint8(file.at(at++)) : (at++, 0); };
    while (at < end) {
        quint32 delta = 0;
        if (!readVarLen(file, at, end, delta))
            break;
        tick += delta;
        int status = byte();
        int first = -1;
        // A data byte where a status byte should stand: the running status applies, and this byte
        // is the first data byte.
        if (status < 0x80) {
            first = status;
            status = running;
        }
        // Meta events (with their type byte) and system exclusive events are skipped by their
        // length. A length past the end leaves `at` beyond `end`, and the loop stops.
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            if (status == 0xFF)
                byte();
            quint32 length = 0;
            if (!readVarLen(file, at, end, length))
                break;
            at += qsizetype(length);
            running = 0;
            continue;
        }
        running = status;
        const int kind = status & 0xF0;
        const int data1 = first >= 0 ? first : byte();
        // Program change and channel pressure carry only one data byte, already read.
        if (kind == 0xC0 || kind == 0xD0)
            continue;
        if (kind < 0x80)
            continue; // running status with nothing to run: the byte was skipped
        const int data2 = byte();
        // A note-on of velocity 0 counts as a release.
        if (kind == 0x90 && data2 > 0) {
            sounding[data1].push_back(notes.size());
            notes.push_back({tick, -1, data1, data2});
        } else if (kind == 0x80 || kind == 0x90) {
            auto& waiting = sounding[data1];
            if (!waiting.empty()) {
                notes[waiting.front()].off = tick;
                waiting.pop_front();
            }
        }
    }
    // Every note still waiting ends at the last tick that was read.
    for (TimedNote& n : notes)
        if (n.off < 0)
            n.off = tick;
    return notes;
}

std::vector<std::vector<TimedNote>> splitVoices(std::vector<TimedNote> notes, qint64 legato)
{
    // In time, the highest note of a chord first: upper voices take the upper notes.
    std::stable_sort(notes.begin(), notes.end(), [](const TimedNote& a, const TimedNote& b) {
        // For example, a chord C–E–G struck at tick 0 is taken as G, E, C, so G opens the first
        // voice.
        return a.on != b.on ? a.on < b.on : a.pitch > b.pitch;
    });
    std::vector<std::vector<TimedNote>> voices;
    for (const TimedNote& n : notes) {
        std::vector<TimedNote>* home = nullptr;
        // Struck and released with a voice's last note: a note of its chord.
        for (auto& v : voices)
            if (v.back().on == n.on && v.back().off == n.off) {
                home = &v;
                break;
            }
        // Free when its last note has ended, or ends so soon after this one starts
        // (played legato) that it reads as cut there.
        if (!home)
            for (auto& v : voices)
                if (v.back().off <= n.on + legato && v.back().on < n.on) {
                    home = &v;
                    break;
                }
        if (!home && int(voices.size()) < MaxTrackVoices) {
            voices.emplace_back();
            home = &voices.back();
        }
        // When all voices are taken and none is free, the note goes to the last voice.
        if (!home)
            home = &voices.back();
        home->push_back(n);
    }
    return voices;
}

QByteArray voiceTrackBytes(const std::vector<TimedNote>& voice)
{
    struct Event {
        qint64 tick;
        bool on;
        int pitch, velocity;
    };
    std::vector<Event> events;
    events.reserve(voice.size() * 2);
    for (const TimedNote& n : voice) {
        events.push_back({n.on, true, n.pitch, n.velocity});
        events.push_back({n.off, false, n.pitch, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // At equal ticks a release sorts before a strike. A pitch struck again right where it ends
        // is then not cut by its own earlier note-off.
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });
    QByteArray out;
    qint64 last = 0;
    for (const Event& e : events) {
        // The clamp keeps each delta within the 28 bits that appendVarLen's four bytes can hold.
        appendVarLen(out, quint32(std::clamp<qint64>(e.tick - last, 0, 0x0FFFFFFF)));
        last = e.tick;
        out.append(char(e.on ? 0x90 : 0x80)).append(char(e.pitch & 0x7F)).append(char(e.velocity & 0x7F));
    }
    // An end-of-track meta event, with a delta of 0.
    out.append('\0').append(char(0xFF)).append(char(0x2F)).append('\0');
    return out;
}

} // namespace kantorel::midiimport
