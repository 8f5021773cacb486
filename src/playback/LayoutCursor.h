#pragma once

// The play cursor over the page as the page shows it: the x of every time slot is
// the x of the same column in the record's note layout, so the cursor stands at
// each note (before its bar line and accidentals) when it starts to sound.

#include "playback/PlayCursor.h"
#include "store/DocumentSettings.h"

#include <functional>
#include <optional>

namespace kantorel::notation {
class TextMeasurer;
struct NoteLayout;
}

namespace kantorel::playback {

class LayoutCursorLayout : public PlayCursorLayout {
public:
    // Gives the measurer for a record's font; by default the installed fonts.
    using MeasurerFor = std::function<const notation::TextMeasurer&(const Record&)>;

    explicit LayoutCursorLayout(const DocumentSettings& settings, MeasurerFor measurer = {});
    ~LayoutCursorLayout() override;

    using PlayCursorLayout::slotPositions;
    void slotPositions(const Record& record, int length, std::vector<notation::NotationLine>& grouped,
                       std::vector<double>& xs) const override;
    // The record that opens the music: its staff lines make room for the time
    // signature, as the page draws them, so its columns stand further right.
    void setFirstSystem(std::optional<qint64> key) { m_firstSystem = key; }

private:
    struct Fonts;
    DocumentSettings m_settings;
    MeasurerFor m_measurer;
    std::optional<qint64> m_firstSystem;
    std::unique_ptr<Fonts> m_fonts;
    // The last record's layout: a run lays out record after record, and each one
    // reuses the memory of the one before.
    std::unique_ptr<notation::NoteLayout> m_layout;
};

} // namespace kantorel::playback
