#pragma once

#include "notation/LyricAnchors.h"
#include "view/RecordRenderer.h"

namespace kantorel {

// The renderers the program draws pages with: the note layout for note
// records (`txttopic`, which also writes the record's new bottom edge back),
// and for now plain text for the others.
class DefaultRecordRenderer : public RecordRenderer {
public:
    void renderNote(RenderContext& context) override;
    void renderText(RenderContext& context) override;
    int barCount(const QString& text, const QString& properties) const override;

    // What the last note record of the note layer left for the lyrics below it.
    const notation::LyricAnchors& lyricAnchors() const { return m_anchors; }

private:
    notation::LyricAnchors m_anchors;
};

// A text record drawn as its plain lines in its font, "%page%" replaced by
// the page number; drawn items and pictures draw nothing. Used until text
// records get their own layout; it leaves no drawing cache, so that the
// records are laid out properly once that exists.
void drawPlainText(RenderContext& context);

} // namespace kantorel
