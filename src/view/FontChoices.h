#pragma once

#include <QString>
#include <QStringList>

namespace kantorel {

// The font list of the tool box and what choosing a font does beyond the
// editor: the layer's remembered font, the recently used fonts and the note font.
class FontChoices {
public:
    static constexpr int kRecentFonts = 11;
    static inline const QString kSeparator = QStringLiteral("----------------------");
    static inline const QString kNoteFace = QStringLiteral("musicsignvtd");

    // Note mode: the note face and every installed face whose name begins with
    // "KRNF"; Word mode: the recent fonts, the separator, then every installed font.
    QStringList list(bool noteMode, const QStringList& installed) const;

    struct Effect {
        bool ignored = false;        // the separator: the current font stays chosen
        bool rememberForLayer = false;
        bool becomesNoteFont = false;
    };
    // Choosing `face` in the given mode; the recent list follows.
    Effect choose(const QString& face, bool noteMode);

    const QStringList& recent() const { return m_recent; }
    // The recent list as it is kept: each entry followed by "|".
    QString recentText() const;
    void setRecentText(const QString& text);
    const QString& noteFont() const { return m_noteFont; }

private:
    QStringList m_recent;
    QString m_noteFont = kNoteFace;
};

} // namespace kantorel
