#include "playback/PlayControl.h"

#include "playback/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace kantorel::playback {

namespace {

qint64 roundHalfEven(double v)
{
    return qint64(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

QString twoDigits(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString minutesSeconds(qint64 ms)
{
    // Rounded as a whole, so that 59.7 s reads 01:00 and not 00:00.
    const qint64 seconds = roundHalfEven(double(std::max<qint64>(ms, 0)) / 1000.0);
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

} // namespace

PlayControl::PlayControl(Sequencer& sequencer, QByteArray positions)
    : m_sequencer(sequencer), m_positions(std::move(positions))
{
    // A torn last record is not read.
    m_end = m_positions.size() / PlayPositionSize * PlayPositionSize + 1;
}

QString PlayControl::timeText(qint64 positionMs, qint64 lengthMs)
{
    return minutesSeconds(positionMs) + QLatin1Char('/') + minutesSeconds(lengthMs);
}

Status PlayControl::open(const QString& playDataFile)
{
    if (recordCount() == 0)
        return Status::failure(QStringLiteral("Msg_NoNotesToPlay"));
    const Status st = m_sequencer.open(playDataFile);
    if (!st)
        return st;
    if (m_sequencer.length() <= 0) {
        m_sequencer.close();
        return Status::failure(QStringLiteral("Msg_NoNotesToPlay"));
    }
    m_lastPosition = 0;
    m_extrapolation = 0;
    m_shownPage = -1;
    m_playingSeen = false;
    m_pressed = Button::Play;
    m_sequencer.play();
    // Music shorter than one update interval has ended before the first update;
    // it still counts as played, so that the bar closes.
    m_playingSeen = true;
    return Status::success();
}

void PlayControl::close()
{
    m_sequencer.stop();
    m_sequencer.close();
}

PlayBarShow PlayControl::statusUpdate()
{
    PlayBarShow show;
    const Sequencer::Mode mode = m_sequencer.mode();
    if (mode != Sequencer::Mode::Playing) {
        if (mode == Sequencer::Mode::Stopped && m_playingSeen) {
            m_playingSeen = false;
            m_sequencer.seek(0);
            m_shownPage = 0;
            show.ended = true;
        }
        return show;
    }
    m_playingSeen = true;
    const qint64 position = m_sequencer.position();
    const qint64 length = std::max<qint64>(m_sequencer.length(), 1);
    if (position != m_lastPosition) {
        m_lastPosition = position;
        m_extrapolation = 0;
    }
    // Records per millisecond of music.
    const double perMs = double(m_end) / (double(length) * PlayPositionSize);
    const qint64 r = qint64(std::floor(double(position) * perMs));
    // The cursor never goes past the last record.
    const qint64 record = std::clamp<qint64>(r + m_extrapolation, 0, recordCount() - 1);
    decodePlayPosition(m_positions, record * PlayPositionSize, show.at);
    show.record = record;
    show.playing = true;
    show.time = timeText(position, m_sequencer.length());
    if (show.at.page != m_shownPage) {
        m_shownPage = show.at.page;
        show.pageChanged = true;
    }
    show.thumb = std::clamp(double(record * PlayPositionSize + 1) / double(m_end), 0.0, 1.0);
    // What 200 ms of music covers, so that the cursor moves on even while the
    // sequencer reports the same position.
    m_extrapolation += roundHalfEven(perMs * UpdateIntervalMs);
    m_pressed = Button::Play;
    return show;
}

void PlayControl::press(Button button)
{
    m_pressed = button;
    switch (button) {
    case Button::Play:
        m_sequencer.play();
        m_playingSeen = true;
        break;
    case Button::Pause:
        m_sequencer.pause();
        break;
    case Button::Stop:
        m_sequencer.stop();
        break;
    }
}

void PlayControl::seek(double fraction)
{
    const double f = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    const qint64 from = roundHalfEven(f * double(m_sequencer.length()));
    m_sequencer.seek(from);
    m_extrapolation = 0;
    m_pressed = Button::Play;
    m_sequencer.play();
    m_playingSeen = true;
}

} // namespace kantorel::playback
