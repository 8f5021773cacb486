#pragma once

#include "view/RecordRenderer.h"

namespace kantorel {

// The renderers the program draws pages with.
class DefaultRecordRenderer : public RecordRenderer {
public:
    void renderNote(RenderContext& context) override;
    void renderText(RenderContext& context) override;
    int barCount(const QString& text, const QString& properties) const override;
};

// A text record drawn as its plain lines in its font, "%page%" replaced by
// the page number; drawn items and pictures draw nothing. Used until text
// records get their own layout; it leaves no drawing cache, so that the
// records are laid out properly once that exists.
void drawPlainText(RenderContext& context);

} // namespace kantorel
