/*
 * readWav walks the RIFF chunks of a WAV held in memory. It takes the channel count, the rate and
 * the sample format from "fmt ", then scans the "data" chunk for the largest absolute sample and
 * counts its frames. Any file it cannot read gives nullopt. That includes unsupported sample
 * formats, and a data chunk that comes before "fmt ", which is skipped because channels is still
 * 0.
 */
#pragma once

// Reads the samples of a 16-bit or 32-bit float PCM WAV file, to check rendered sound.

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <optional>

namespace kantorel::test {

struct WavSummary {
    int channels = 0;
    int sampleRate = 0;
    qint64 frames = 0;
    double peak = 0; // largest absolute sample, 1.0 = full scale
};

inline std::optional<WavSummary> readWav(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(file.constData());
    WavSummary s;
    int format = 0;
    int bits = 0;
    qsizetype pos = 12;
    // Each chunk is a 4-byte id and a little-endian 4-byte size, then the body. The loop ends once
    // a whole header no longer fits.
    while (pos + 8 <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(d + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && body + 16 <= file.size()) {
            format = qFromLittleEndian<quint16>(d + body);
            s.channels = qFromLittleEndian<quint16>(d + body + 2);
            s.sampleRate = int(qFromLittleEndian<quint32>(d + body + 4));
            bits = qFromLittleEndian<quint16>(d + body + 14);
            if (format == 0xFFFE && size >= 26)
                format = qFromLittleEndian<quint16>(d + body + 24); // the extensible form's sub-format
        } else if (id == "data" && s.channels > 0) {
            // A chunk size that runs past the end of the file is clamped to the bytes actually
            // present.
            const qsizetype end = std::min<qsizetype>(body + size, file.size());
            const int bytes = bits / 8;
            if (bytes <= 0)
                return std::nullopt;
            for (qsizetype p = body; p + bytes <= end; p += bytes) {
                double v = 0;
                if (format == 1 && bits == 16)
                    v = qFromLittleEndian<qint16>(d + p) / 32768.0;
                else if (format == 3 && bits == 32)
                    v = double(qFromLittleEndian<float>(d + p));
                else
                    return std::nullopt;
                s.peak = std::max(s.peak, std::abs(v));
            }
            // Integer division drops a trailing partial frame. For example, 352,800 bytes of
            // 16-bit stereo give 352800 / 2 / 2 = 88,200 frames.
            s.frames = (end - body) / bytes / s.channels;
            return s;
        }
        // A chunk body of odd size is followed by one pad byte, which is added so that the next
        // header is found.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace kantorel::test
