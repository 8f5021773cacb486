/*
 * Builds the Help menu's HTML pages from language texts, a shortcut list and a fixed licence
 * table. Every text passes through heading or row, or through languageHtml, which HTML-escapes it.
 * Only the markup built here, and the line breaks that languageHtml inserts, reach the browser
 * unescaped. Callers pass a Translate function that maps a language key to its text.
 */
#include "services/HelpTexts.h"

#include <QStringList>

namespace kantorel::help {

namespace {

QString heading(const QString& text) { return QStringLiteral("<h2>") + text.toHtmlEscaped() + QStringLiteral("</h2>"); }

QString row(const QString& a, const QString& b)
{
    return QStringLiteral("<tr><td>") + a.toHtmlEscaped() + QStringLiteral("</td><td>") + b.toHtmlEscaped()
           + QStringLiteral("</td></tr>");
}

// What the program ships and links, with their licences. The faces are built
// from open-licensed outlines; their licence files are installed beside them.
struct Licence {
    const char* what;
    const char* licence;
};
// One About-table row per entry, in this order. Both strings are UTF-8 literals, converted with
// fromUtf8.
constexpr Licence kLicences[] = {
    {"Kantorel", "GPL-3.0-or-later"},
    {"Music faces musicsignvtd, KRSS2, KRSS3, KRWX (outlines of Emmentaler, LilyPond)", "SIL Open Font License 1.1"},
    {"Music faces: digits, letters and punctuation (DejaVu Sans)", "Bitstream Vera licence"},
    {"KRss_A: the characters 前 and 后 (WenQuanYi Micro Hei)", "Apache License 2.0"},
    {"Qt 6", "LGPL-3.0"},
    {"SQLite 3", "public domain"},
    {"FluidSynth", "LGPL-2.1-or-later"},
    {"RtMidi", "MIT"},
    {"libEMF", "LGPL-2.1 / GPL-2.0"},
    {"giflib", "MIT"},
    {"libpng", "libpng licence"},
    {"libzip", "BSD-3-Clause"},
    {"libemf2svg", "GPL-2.0"},
    {"libwmf", "LGPL-2.0"},
};

} // namespace

QString programVersion()
{
#ifdef KANTOREL_VERSION
    // A version given at build time takes precedence over the built-in text.
    return QStringLiteral(KANTOREL_VERSION);
#else
    return QStringLiteral("5.2");
#endif
}

QString languageHtml(const QString& text)
{
    // Escaping comes before the replacement, so the inserted line breaks stay markup while any
    // markup in the text itself is escaped.
    return text.toHtmlEscaped().replace(QStringLiteral("[R]"), QStringLiteral("<br>"));
}

QString quickStartHtml(const Translate& tr)
{
    // The caption's "&" (a menu accelerator marker) is removed before escaping so it does not show
    // in the title.
    return QStringLiteral("<html><body>") + heading(tr(QStringLiteral("Help_QuickStart")).remove(u'&'))
           + QStringLiteral("<p>") + languageHtml(tr(QStringLiteral("Help_QuickStartText")))
           + QStringLiteral("</p></body></html>");
}

QString shortcutListHtml(const QList<ShortcutEntry>& commands, const Translate& tr)
{
    QString html = QStringLiteral("<html><body>") + heading(tr(QStringLiteral("Help_Shortcuts")).remove(u'&'))
                   + QStringLiteral("<table cellpadding=\"3\">");
    for (const ShortcutEntry& e : commands)
        if (!e.keys.isEmpty())
            html += row(e.keys, e.command);
    html += QStringLiteral("</table>") + heading(tr(QStringLiteral("Help_NoteKeysTitle")))
            + QStringLiteral("<table cellpadding=\"3\">");
    for (const QString& line : tr(QStringLiteral("Help_NoteKeys")).split(QStringLiteral("[R]"))) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        // Only the first ": " splits a line, so an action may itself contain ": ". A line without
        // one, or one that starts with it, is dropped.
        if (colon > 0)
            html += row(line.left(colon), line.mid(colon + 2));
    }
    return html + QStringLiteral("</table></body></html>");
}

QString aboutHtml(const QString& version, const Translate& tr)
{
    QString html = QStringLiteral("<html><body>") + heading(QStringLiteral("Kantorel ") + version)
                   + QStringLiteral("<p>") + languageHtml(tr(QStringLiteral("Help_AboutText")))
                   + QStringLiteral("</p><table cellpadding=\"3\">");
    for (const Licence& l : kLicences)
        html += row(QString::fromUtf8(l.what), QString::fromUtf8(l.licence));
    return html + QStringLiteral("</table></body></html>");
}

} // namespace kantorel::help
