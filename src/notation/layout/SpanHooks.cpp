#include "notation/layout/SpanHooks.h"

#include "notation/text/Lyrics.h"
#include "notation/lines/Slurs.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"

namespace kantorel::notation {

// A record laid out on its own (the play cursor's widths) draws no slurs and
// widens no note for lyrics.

void SpanHooks::coreLYX(Primitives&, const CodeSlur&, int) {}

void SpanHooks::slurAtLineEnd(Primitives&, const OpenSlurAtLineEnd&, int) {}

std::vector<double> SpanHooks::JiSuanGeCiKuanDu(int, double, double) { return {}; }

DrawingSpanHooks::DrawingSpanHooks(const DocumentSettings& settings, const TextMeasurer& measurer)
    : m_settings(settings), m_measurer(measurer)
{
}

void DrawingSpanHooks::setLyricSource(QList<Record>* pageRecords, qsizetype noteIndex,
                                      std::function<void(qint64)> clearCache)
{
    m_records = pageRecords;
    m_noteIndex = noteIndex;
    m_clearCache = std::move(clearCache);
}

void DrawingSpanHooks::coreLYX(Primitives& primitives, const CodeSlur& slur, int colour)
{
    notation::coreLYX(primitives, m_measurer, SlurSettings::from(m_settings), slur, colour);
}

void DrawingSpanHooks::slurAtLineEnd(Primitives& primitives, const OpenSlurAtLineEnd& slur, int colour)
{
    notation::slurAtLineEnd(primitives, m_measurer, SlurSettings::from(m_settings), slur, colour);
}

std::vector<double> DrawingSpanHooks::JiSuanGeCiKuanDu(int, double top, double bottom)
{
    if (!m_records || m_noteIndex < 0)
        return {};
    std::vector<const Record*> lyrics;
    // The records after the note record, up to the next record of the note
    // layer or the first that starts below the line.
    for (qsizetype i = m_noteIndex + 1; i < m_records->size(); ++i) {
        const Record& r = m_records->at(i);
        if (r.t == 1 || r.y > bottom)
            break;
        if (r.t != 2 || r.y < top)
            continue;
        if (m_clearCache && !r.draw.isEmpty()) {
            const qint64 key = r.bh;
            (*m_records)[i].draw.clear();
            m_clearCache(key);
        }
        lyrics.push_back(&m_records->at(i));
    }
    if (!m_settings.wordAutoWidth || lyrics.empty())
        return {};
    return lyricWordWidths(lyrics, m_measurer);
}

} // namespace kantorel::notation
