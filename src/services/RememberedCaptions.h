#pragma once

#include <QString>
#include <QStringList>

namespace kantorel {

class Language;

// The main window's captions as they stood before the first translation. They
// are the keys of those controls: every language change translates again from
// them, never from the texts currently shown (which are already translated).
class RememberedCaptions
{
public:
    // The caption of document tabs that keep their document names.
    static constexpr char kTabPlaceholder[] = "FACAI";

    // Remembers the captions of the window's controls in control order.
    void remember(const QStringList& initialCaptions) { m_captions = initialCaptions; }
    const QStringList& captions() const { return m_captions; }

    // The captions to show, one per control of `shown` (same order): the
    // lookup of the remembered caption, except that an empty text or
    // "FACAI" keeps the caption shown. Controls beyond the remembered ones keep
    // theirs.
    QStringList retranslate(const Language& language, const QStringList& shown) const;

private:
    QStringList m_captions;
};

} // namespace kantorel
