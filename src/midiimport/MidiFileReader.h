#pragma once

// Reading a Standard MIDI File of format 1 into notation code, one line per track
// (per voice of a track whose notes overlap).
// The reader walks each track's events and hands every element that completes (a
// note, a rest, or a note with the notes struck together with it) to the notation
// writer, so reading with given import settings directly yields the notation text
// of every track. Tempo, time-signature and key-signature events are not used: the
// metre and transposition come from the import settings.

#include "midiimport/ImportSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kantorel::midiimport {

// The most tracks a file may have: the track table's 21 entries.
inline constexpr int MaxMidiTracks = 21;

struct MidiTrack {
    QString name; // the last track-name event, else the unnamed-track text
    QString text; // the track's notation code
    bool selected = false;
};

struct MidiReadResult {
    bool ok = false;
    QString error;       // why the file was refused (the user sees "Err_MIDILoad")
    QStringList warnings; // what was read in a damaged file, and how
    std::vector<MidiTrack> tracks;
    int division = 0;    // ticks per quarter note as read
};

// ReadMidiFile. `unnamedTrack` is the name of a track without a name event (the
// text of "Msg_TrackName").
MidiReadResult ReadMidiFile(const QByteArray& file, const ImportSettings& settings,
                            const QString& unnamedTrack = QStringLiteral("Msg_TrackName"));
MidiReadResult ReadMidiFile(const QString& path, const ImportSettings& settings,
                            const QString& unnamedTrack = QStringLiteral("Msg_TrackName"));

// The text of a track-name event: UTF-8 when it is valid UTF-8, else the Chinese
// Windows code page (GB 18030, which includes GBK), else Latin-1.
QString decodeTrackName(const QByteArray& bytes);

} // namespace kantorel::midiimport
