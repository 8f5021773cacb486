#pragma once

#include "notation/text/LyricAnchors.h"
#include "store/Record.h"
#include "view/RecordRenderer.h"

#include <memory>
#include <optional>

namespace kantorel {

namespace notation {
class SpanHooks;
class TextMeasurer;
struct NoteRenderResult;
} // namespace notation

// The renderers the program draws pages with: the note layout for note
// records (`txttopic`, which also writes the record's new bottom edge back),
// with slurs and the lyric words below it, and `TxtToPic2` for every other
// record (text, lyrics under their notes, pictures, line objects), whose
// edges are written back as drawing decides them.
class DefaultRecordRenderer : public RecordRenderer {
public:
    DefaultRecordRenderer();
    ~DefaultRecordRenderer() override;

    void renderNote(RenderContext& context) override;
    void renderText(RenderContext& context) override;
    int barCount(const QString& text, const QString& properties) const override;

    // What the last note record of the note layer left for the lyrics below it.
    const notation::LyricAnchors& lyricAnchors() const { return m_anchors; }

    // The program folder's "wmf" and "pic" folders, where pictures of kinds 3
    // and 2 are looked up; by default those beside the executable.
    void setPictureFolders(const QString& wmfFolder, const QString& picFolder);

private:
    notation::NoteRenderResult layOutNotes(const Record& record, const RenderContext& context, Primitives& primitives,
                                           notation::SpanHooks& hooks) const;
    // The anchors of the note record above a text record: those the last note
    // record drawn left when it is that record, else found by laying that
    // record out again without drawing (its drawing was replayed from its cache).
    const notation::LyricAnchors& anchorsAbove(const RenderContext& context);

    std::unique_ptr<notation::TextMeasurer> m_measurer;
    notation::LyricAnchors m_anchors;
    std::optional<Record> m_anchorSource;
    QString m_wmfFolder, m_picFolder;
};

} // namespace kantorel
