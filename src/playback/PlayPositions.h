#pragma once

// The play position file: one 14-byte record per time slot of every played note
// record, from which the play bar moves its cursor line over the page in step with
// the music. Little-endian, no padding:
//   x (4, signed)  y (4, signed)  bottom (2, signed)  page (2, signed)  event (2, signed)

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <vector>

class QIODevice;

namespace kantorel::playback {

struct PlayPosition {
    qint32 x = 0;       // the cursor's place, page twips
    qint32 y = 0;       // the record's top edge
    qint16 bottom = 0;  // the record's bottom edge
    qint16 page = 0;
    qint16 event = 0;   // 1 when some voice has a cell at this slot
    bool operator==(const PlayPosition&) const = default;
};

inline constexpr int PlayPositionSize = 14;

// Writes the record's 14 bytes at d.
inline void encodePlayPosition(const PlayPosition& p, uchar* d)
{
    qToLittleEndian<qint32>(p.x, d);
    qToLittleEndian<qint32>(p.y, d + 4);
    qToLittleEndian<qint16>(p.bottom, d + 8);
    qToLittleEndian<qint16>(p.page, d + 10);
    qToLittleEndian<qint16>(p.event, d + 12);
}
QByteArray encodePlayPosition(const PlayPosition& p);
// Decodes the record at byte offset `offset` (from 0); false when it lies past the end.
bool decodePlayPosition(const QByteArray& data, qint64 offset, PlayPosition& p);

// Writes position records to a device in order and counts the bytes written. A
// run writes one record per time slot, hundreds of thousands for a long score, so
// they are gathered and handed to the device in large blocks.
class PlayPositionWriter {
public:
    explicit PlayPositionWriter(QIODevice* device = nullptr) : m_device(device) {}
    ~PlayPositionWriter() { flush(); }
    PlayPositionWriter(const PlayPositionWriter&) = delete;
    PlayPositionWriter& operator=(const PlayPositionWriter&) = delete;
    // Inline: a run writes one record for every time slot of the score.
    void write(const PlayPosition& p)
    {
        if (m_used == 0 && !startBlock())
            return;
        encodePlayPosition(p, m_buffer.data() + m_used);
        m_used += PlayPositionSize;
        m_bytes += PlayPositionSize;
        if (m_used >= BlockSize)
            flush();
    }
    // Hands the gathered records to the device; false once a write has failed.
    bool flush();
    qint64 bytesWritten() const { return m_bytes; }
    // The position file's end as the play bar reads it: the next write position, from 1.
    qint64 endPosition() const { return m_bytes + 1; }
    bool failed() const { return m_failed; }

private:
    static constexpr qsizetype BlockSize = 64 * 1024 / PlayPositionSize * PlayPositionSize;
    // Before the first record of a block: false when nothing is to be written.
    bool startBlock();

    QIODevice* m_device;
    std::vector<uchar> m_buffer; // one block, allocated at the first write
    qsizetype m_used = 0;        // bytes of the block gathered so far
    qint64 m_bytes = 0;
    bool m_failed = false;
};

} // namespace kantorel::playback
