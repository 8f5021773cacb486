/*
 * Packs play positions into 14-byte little-endian records and reads them back by offset. The
 * writer gathers records into one block of whole records and hands it to the device when the block
 * is full or on flush.
 */
#include "playback/PlayPositions.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace kantorel::playback {

QByteArray encodePlayPosition(const PlayPosition& p)
{
    QByteArray out(PlayPositionSize, Qt::Uninitialized);
    encodePlayPosition(p, reinterpret_cast<uchar*>(out.data()));
    return out;
}

bool decodePlayPosition(const QByteArray& data, qint64 offset, PlayPosition& p)
{
    // Compared as "room left after the offset" so that no sum can overflow, however
    // large the offset.
    if (offset < 0 || offset > data.size() || data.size() - offset < PlayPositionSize)
        return false;
    const uchar* d = reinterpret_cast<const uchar*>(data.constData()) + offset;
    p.x = qFromLittleEndian<qint32>(d);
    p.y = qFromLittleEndian<qint32>(d + 4);
    p.bottom = qFromLittleEndian<qint16>(d + 8);
    p.page = qFromLittleEndian<qint16>(d + 10);
    p.event = qFromLittleEndian<qint16>(d + 12);
    return true;
}

bool PlayPositionWriter::startBlock()
{
    if (!m_device || m_failed)
        return false;
    // The block is allocated at the first record only and is used again after each flush.
    if (m_buffer.empty())
        m_buffer.resize(size_t(BlockSize));
    return true;
}

bool PlayPositionWriter::flush()
{
    // An empty block is not a failure, and a writer that has failed never writes again.
    if (m_used == 0 || !m_device || m_failed)
        return !m_failed;
    const qint64 written = m_device->write(reinterpret_cast<const char*>(m_buffer.data()), m_used);
    if (written != m_used) {
        m_failed = true;
        // What did not reach the device is not counted.
        m_bytes -= m_used - std::max<qint64>(written, 0);
    }
    // The block is emptied even after a failed write, so later write calls stop at startBlock and
    // drop their records.
    m_used = 0;
    return !m_failed;
}

} // namespace kantorel::playback
