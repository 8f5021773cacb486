#include "midiimport/MidiFileReader.h"

#include "commands/PitchSpeller.h"
#include "midiimport/NotationWriter.h"
#include "midiimport/TrackVoices.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace kantorel::midiimport {

namespace {

constexpr int HeaderSize = 14;
constexpr int ChunkHeadSize = 8;

quint32 bigEndian(const QByteArray& data, qsizetype pos, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | quint8(data.at(pos + i));
    return v;
}

// Reads one track's bytes; everything past the track's end reads as 0, so a
// damaged length can never take the reading outside the file.
class TrackBytes {
public:
    TrackBytes(const QByteArray& data, qsizetype start, qsizetype end) : m_data(data), m_pos(start), m_end(end) {}

    bool atEnd() const { return m_pos >= m_end; }
    qsizetype position() const { return m_pos; }

    quint8 byte()
    {
        const quint8 b = m_pos < m_end ? quint8(m_data.at(m_pos)) : 0;
        ++m_pos;
        return b;
    }
    void skip(qint64 n) { m_pos = qsizetype(std::min<qint64>(qint64(m_pos) + std::max<qint64>(n, 0), m_end + 1)); }

    // A variable-length quantity of at most four bytes; false when a fourth byte
    // still says that more follow.
    bool varLen(quint32& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const quint8 b = byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

    QByteArray bytes(quint32 n)
    {
        const qsizetype available = std::max<qsizetype>(0, m_end - m_pos);
        const QByteArray out = m_data.mid(m_pos, std::min<qsizetype>(available, qsizetype(n)));
        skip(n);
        return out;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

// The reading state of one track, and what it hands to the notation writer.
class TrackReader {
public:
    TrackReader(const ImportSettings& settings, NotationWriter& writer, int division)
        : m_settings(settings), m_writer(writer), m_division(float(division))
    {
    }

    // Reads the events of one track into notation code; false with a reason when
    // the track is malformed beyond reading.
    bool read(TrackBytes& in, QString& name, QString& error);

private:
    void noteOn(int note, int velocity, float delta);
    void noteOff(int note);
    void applyNote(int note, bool isNoteOff);
    void emit();

    const ImportSettings& m_settings;
    NotationWriter& m_writer;
    float m_division;

    int m_running = -1;
    int m_current = -1;      // the pitch being timed, -1 a rest
    float m_elapsed = 0;     // thirty-seconds since the last element was written
    float m_lastNoteOff = 0; // elapsed at the last note-off
    bool m_lastWasNoteOff = true; // no note sounds at the start of a track
    bool m_sounding = false;      // the current pitch is a note still waiting for its note-off
};

void TrackReader::emit()
{
    m_writer.SplitElement(m_current, m_elapsed);
    m_elapsed = 0;
}

void TrackReader::applyNote(int note, bool isNoteOff)
{
    if (m_settings.ignoreRests) {
        // A note lasts until the next one starts: its rest is absorbed into it.
        if (!isNoteOff) {
            emit();
            m_current = note;
            m_sounding = true;
        }
        return;
    }
    if (!isNoteOff) {
        // The time since the last note ended is a rest; a note still sounding (played
        // legato, its note-off coming after this note-on) ends here instead.
        if (!m_sounding)
            m_current = -1;
        emit();
        m_current = note;
        m_sounding = true;
        return;
    }
    // A note-off of a note already ended (cut off by the next note, or switched off
    // twice) changes nothing.
    if (!m_sounding || note != m_current)
        return;
    emit();
    m_sounding = false;
}

void TrackReader::noteOn(int note, int velocity, float delta)
{
    if (delta <= 0 && !m_settings.ignoreChords && velocity > 0 && !m_lastWasNoteOff) {
        m_writer.addCompanion(note);
    } else {
        if (velocity == 0)
            m_lastNoteOff = m_elapsed;
        applyNote(note, velocity == 0);
    }
    m_lastWasNoteOff = velocity == 0;
}

void TrackReader::noteOff(int note)
{
    m_lastWasNoteOff = true;
    m_lastNoteOff = m_elapsed;
    applyNote(note, true);
}

bool TrackReader::read(TrackBytes& in, QString& name, QString& error)
{
    while (!in.atEnd()) {
        quint32 delta = 0;
        if (!in.varLen(delta)) {
            error = QStringLiteral("a delta time of more than four bytes at byte %1").arg(in.position());
            return false;
        }
        const float m = float(delta) * 8.0f / m_division;
        m_elapsed += m;

        const int status = in.byte();
        if (status == 0xFF) {
            const int type = in.byte();
            quint32 length = 0;
            if (!in.varLen(length)) {
                error = QStringLiteral("a meta event length of more than four bytes at byte %1").arg(in.position());
                return false;
            }
            if (type == 0x03)
                name = decodeTrackName(in.bytes(length));
            else
                in.skip(length);
            m_running = 0xFF;
        } else if (status >= 0x90 && status <= 0x9F) {
            m_running = status;
            const int note = in.byte();
            const int velocity = in.byte();
            noteOn(note, velocity, m);
        } else if (status >= 0x80 && status <= 0x8F) {
            m_running = status;
            const int note = in.byte();
            in.skip(1);
            noteOff(note);
        } else if ((status >= 0xA0 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF)) {
            m_running = status;
            in.skip(2);
        } else if (status >= 0xC0 && status <= 0xDF) {
            m_running = status;
            in.skip(1);
        } else if (status == 0xF0 || status == 0xF7) {
            quint32 length = 0;
            if (!in.varLen(length)) {
                error = QStringLiteral("a system-exclusive length of more than four bytes at byte %1").arg(in.position());
                return false;
            }
            in.skip(length);
        } else if (status < 0x80) {
            // Running status: the byte read is the first data byte.
            if (m_running >= 0x90 && m_running <= 0x9F) {
                const int velocity = in.byte();
                noteOn(status, velocity, m);
            } else if (m_running >= 0x80 && m_running <= 0x8F) {
                in.skip(1);
                noteOff(status);
            } else if ((m_running >= 0xA0 && m_running <= 0xBF) || (m_running >= 0xE0 && m_running <= 0xEF)) {
                in.skip(1);
            }
        }
        // Other system messages carry no data in a file.
    }

    if (m_settings.ignoreRests) {
        m_elapsed = m_lastNoteOff;
        emit();
    } else if (m_sounding) {
        // A note that was never switched off lasts to the end of its track.
        emit();
    }
    return true;
}

} // namespace

QString decodeTrackName(const QByteArray& bytes)
{
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        const QString text = gb.decode(bytes);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

namespace {

// The standard MIDI file inside a RIFF MIDI file, or the file itself when it is
// not one; `error` says why a RIFF file holds none.
QByteArray unwrapRiff(const QByteArray& file, QString& error)
{
    if (!file.startsWith("RIFF"))
        return file;
    if (file.size() < 12 || file.mid(8, 4) != "RMID") {
        error = QStringLiteral("a RIFF file that is not a RIFF MIDI file (RMID)");
        return {};
    }
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const qint64 length = qint64(quint8(file.at(pos + 4))) | qint64(quint8(file.at(pos + 5))) << 8
                              | qint64(quint8(file.at(pos + 6))) << 16 | qint64(quint8(file.at(pos + 7))) << 24;
        if (file.mid(pos, 4) == "data")
            return file.mid(pos + 8, qsizetype(std::min<qint64>(length, file.size() - pos - 8)));
        pos += 8 + qsizetype(length) + (length & 1);
    }
    error = QStringLiteral("a RIFF MIDI file without its MIDI data");
    return {};
}

} // namespace

MidiReadResult ReadMidiFile(const QByteArray& original, const ImportSettings& settings, const QString& unnamedTrack)
{
    // A RIFF MIDI file (.rmi) carries a standard MIDI file in its "data" chunk.
    QString unwrapError;
    const QByteArray file = unwrapRiff(original, unwrapError);
    MidiReadResult result;
    if (!unwrapError.isEmpty()) {
        result.error = unwrapError;
        return result;
    }
    if (file.size() < HeaderSize) {
        result.error = QStringLiteral("the file is too short to be a MIDI file");
        return result;
    }
    if (!file.startsWith("MThd")) {
        result.error = QStringLiteral("not a MIDI file: it does not start with a MIDI header (MThd)");
        return result;
    }
    // Only the low byte of the format word is looked at.
    if (quint8(file.at(9)) != 1) {
        result.error = QStringLiteral("only MIDI files of format 1 can be read (this one has format %1)")
                           .arg(bigEndian(file, 8, 2));
        return result;
    }
    const int trackCount = int(bigEndian(file, 10, 2));
    result.division = int(bigEndian(file, 12, 2));
    // With the top bit set, time is counted in frames of a second (SMPTE), not
    // in beats: there is no beat to write notes against.
    if (result.division & 0x8000) {
        result.error = QStringLiteral("the file counts time in SMPTE frames (%1 frames a second), not in beats, so its notes "
                                      "cannot be written as bars; save it from the sequencer with ticks per quarter note")
                           .arg(-int(qint8(quint8(file.at(12)))));
        return result;
    }
    if (trackCount > MaxMidiTracks) {
        result.error = QStringLiteral("the file has %1 tracks; at most %2 can be read").arg(trackCount).arg(MaxMidiTracks);
        return result;
    }
    if (result.division == 0) {
        result.error = QStringLiteral("the file gives 0 ticks per quarter note");
        return result;
    }

    commands::NoteSpeller speller(settings.spelling);
    NotationWriter writer(settings, speller);
    qsizetype pos = HeaderSize;
    QStringList cutTracks;
    int splitTracks = 0;
    for (int j = 1; j <= trackCount; ++j) {
        if (pos + ChunkHeadSize > file.size()) {
            result.warnings << QStringLiteral("the file ends before track %1").arg(j);
            break;
        }
        const qint64 length = bigEndian(file, pos + 4, 4);
        const qsizetype start = pos + ChunkHeadSize;
        qsizetype end = start + qsizetype(length);
        if (end > file.size()) {
            result.warnings << QStringLiteral("track %1 is cut short").arg(j);
            end = file.size();
        }
        MidiTrack track;
        track.name = unnamedTrack;
        writer.startTrack();
        TrackBytes in(file, start, end);
        TrackReader reader(settings, writer, result.division);
        QString error;
        if (!reader.read(in, track.name, error)) {
            result.tracks.clear();
            result.error = QStringLiteral("track %1: %2").arg(j).arg(error);
            return result;
        }
        if (writer.cutOff())
            cutTracks << QString::number(j);
        track.text = writer.text();
        pos = start + qsizetype(length);

        // Overlapping notes: a line per voice, as long as the lines stay within the
        // track table. Chords read as one note are not parted.
        const auto voices = settings.ignoreChords ? std::vector<std::vector<TimedNote>>()
                                                  : splitVoices(trackNotes(file, start, end), result.division / 8);
        const int room = MaxMidiTracks - int(result.tracks.size()) - (trackCount - j);
        if (voices.size() > 1 && int(voices.size()) <= room) {
            ++splitTracks;
            for (size_t v = 0; v < voices.size(); ++v) {
                const QByteArray bytes = voiceTrackBytes(voices[v]);
                MidiTrack part;
                part.name = QStringLiteral("%1 (%2)").arg(track.name).arg(v + 1);
                writer.startTrack();
                TrackBytes voiceIn(bytes, 0, bytes.size());
                TrackReader voiceReader(settings, writer, result.division);
                QString ignored;
                voiceReader.read(voiceIn, ignored, error);
                if (writer.cutOff() && !cutTracks.contains(QString::number(j)))
                    cutTracks << QString::number(j);
                part.text = writer.text();
                result.tracks.push_back(part);
            }
            continue;
        }
        result.tracks.push_back(track);
    }
    // One message for every track the limits cut.
    if (!cutTracks.isEmpty())
        result.warnings << QStringLiteral("track(s) %1 run past %2 bars (or %3 characters of notation) and were cut off there")
                               .arg(cutTracks.join(QStringLiteral(", ")))
                               .arg(NotationWriter::MaxTrackBars)
                               .arg(NotationWriter::MaxTrackText);
    if (splitTracks > 0)
        result.warnings << QStringLiteral("%1 track(s) with overlapping notes were parted into voices, a line each").arg(splitTracks);
    if (result.tracks.empty() && trackCount > 0) {
        result.error = QStringLiteral("the file holds no track");
        return result;
    }
    result.ok = true;
    return result;
}

MidiReadResult ReadMidiFile(const QString& path, const ImportSettings& settings, const QString& unnamedTrack)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MidiReadResult result;
        result.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return result;
    }
    return ReadMidiFile(f.readAll(), settings, unnamedTrack);
}

} // namespace kantorel::midiimport
