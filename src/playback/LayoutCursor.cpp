/*
 * Gives the play cursor the x of each time slot by laying out the record with the page's note
 * layout and reading its column positions. The measurer comes from the caller's callback when one
 * is set, else from a cache keyed by font. One layout object is kept and reused across calls.
 */
#include "playback/LayoutCursor.h"

#include "notation/layout/NoteRenderer.h"
#include "notation/draw/TextMeasurer.h"
#include "store/Record.h"
#include "measure/TextMeasure.h"

#include <QHash>

#include <algorithm>

namespace kantorel::playback {

// One measurer per face and style for the whole run: measurers keep their widths.
struct LayoutCursorLayout::Fonts {
    QHash<QString, std::shared_ptr<notation::TextMeasurer>> measurers;

    const notation::TextMeasurer& forRecord(const Record& r)
    {
        // The key joins fn with int(fb) + 2 * int(fi), so fn "X" with fb 1 and fi 0 gives "X|1".
        const QString key = r.fn + QLatin1Char('|') + QString::number(int(r.fb) + 2 * int(r.fi));
        auto it = measurers.find(key);
        if (it == measurers.end())
            it = measurers.insert(key, std::shared_ptr<notation::TextMeasurer>(notation::makeFontMeasurer(r.fn, r.fb, r.fi)));
        return **it;
    }
};

LayoutCursorLayout::LayoutCursorLayout(const DocumentSettings& settings, MeasurerFor measurer)
    : m_settings(settings), m_measurer(std::move(measurer)), m_fonts(std::make_unique<Fonts>()),
      m_layout(std::make_unique<notation::NoteLayout>())
{
}

LayoutCursorLayout::~LayoutCursorLayout() = default;

void LayoutCursorLayout::slotPositions(const Record& record, int length, std::vector<notation::NotationLine>& grouped,
                                       std::vector<double>& xs) const
{
    const notation::TextMeasurer& measurer = m_measurer ? m_measurer(record) : m_fonts->forRecord(record);
    notation::LayoutInput in = notation::noteLayoutInput(record, m_settings, twipsPerPixelX(), twipsPerPixelY());
    // Only the record whose bh equals the key set by setFirstSystem is laid out as the first
    // system; with no key set, none is.
    in.firstSystem = m_firstSystem && *m_firstSystem == record.bh;
    notation::NoteLayout& layout = *m_layout;
    notation::layoutNoteRecord(in, measurer, layout, &grouped);
    // The layout reaches column 1000; the slots past it (and past its record
    // length) keep the last place it gives.
    xs.resize(size_t(std::max(length, 0)) + 1);
    const std::vector<double>& columnX = layout.columnX;
    if (columnX.empty()) {
        std::fill(xs.begin(), xs.end(), layout.lineStartX);
        return;
    }
    const size_t laidOut = std::min(xs.size(), columnX.size());
    std::copy(columnX.begin(), columnX.begin() + qsizetype(laidOut), xs.begin());
    // With 3 column values and length 4, xs gets those 3 and then the last value twice more.
    std::fill(xs.begin() + qsizetype(laidOut), xs.end(), columnX.back());
}

} // namespace kantorel::playback
