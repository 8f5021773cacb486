/*
 * Builds the tool box font list and keeps the recently used fonts. choose puts a new face other
 * than a note face at the front of m_recent and trims the list to kRecentFonts. recentText and
 * setRecentText save and restore the list as names, each followed by "|".
 */
#include "view/FontChoices.h"

namespace kantorel {

namespace {

bool isNoteFace(const QString& face)
{
    // Note faces never enter the recent list.
    return face == FontChoices::kNoteFace || face.startsWith(QStringLiteral("KRNF"));
}

} // namespace

QStringList FontChoices::list(bool noteMode, const QStringList& installed) const
{
    QStringList out;
    if (noteMode) {
        out << kNoteFace;
        for (const QString& f : installed)
            if (f.startsWith(QStringLiteral("KRNF")) && !out.contains(f))
                out << f;
        return out;
    }
    // In Word mode a face can appear twice, once among the recent fonts and again among the
    // installed ones.
    out << m_recent << kSeparator << installed;
    return out;
}

FontChoices::Effect FontChoices::choose(const QString& face, bool noteMode)
{
    Effect e;
    if (face.isEmpty() || face == kSeparator) {
        e.ignored = true;
        return e;
    }
    // The symbol faces are picked for a symbol now and then, not as a layer's font.
    e.rememberForLayer = face != QLatin1String("KRss") && face != QLatin1String("KRSS2");
    if (!isNoteFace(face) && !m_recent.contains(face)) {
        m_recent.prepend(face);
        // The oldest entries drop off the end. A face already in the list keeps its place and is
        // not moved to the front.
        while (m_recent.size() > kRecentFonts)
            m_recent.removeLast();
    }
    if (noteMode) {
        m_noteFont = face;
        e.becomesNoteFont = true;
    }
    return e;
}

QString FontChoices::recentText() const
{
    QString out;
    for (const QString& f : m_recent)
        out += f + QLatin1Char('|');
    return out;
}

void FontChoices::setRecentText(const QString& text)
{
    m_recent.clear();
    // Empty parts, duplicates, the separator and entries past kRecentFonts are dropped, so
    // "A|A||B|" gives A, B.
    for (const QString& f : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!m_recent.contains(f) && m_recent.size() < kRecentFonts && f != kSeparator)
            m_recent << f;
}

} // namespace kantorel
