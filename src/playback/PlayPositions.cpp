#include "playback/PlayPositions.h"

#include <QIODevice>
#include <QtEndian>

namespace kantorel::playback {

QByteArray encodePlayPosition(const PlayPosition& p)
{
    QByteArray out(PlayPositionSize, Qt::Uninitialized);
    uchar* d = reinterpret_cast<uchar*>(out.data());
    qToLittleEndian<qint32>(p.x, d);
    qToLittleEndian<qint32>(p.y, d + 4);
    qToLittleEndian<qint16>(p.bottom, d + 8);
    qToLittleEndian<qint16>(p.page, d + 10);
    qToLittleEndian<qint16>(p.event, d + 12);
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

void PlayPositionWriter::write(const PlayPosition& p)
{
    if (!m_device || m_failed)
        return;
    if (m_device->write(encodePlayPosition(p)) != PlayPositionSize) {
        m_failed = true;
        return;
    }
    m_bytes += PlayPositionSize;
}

} // namespace kantorel::playback
