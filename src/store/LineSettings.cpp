/*
 * Converts the looks of a record's lines between its property string and LineLook values.
 * readLineLooks pulls each line's font size, title entry, bar-line flag, notation and clef from
 * the PropertyString fields. applyLineLooks writes back only the items whose before and after
 * values differ, going through LineTitle::read and write for the backslash-separated title
 * entries. lineLookProblem checks a look before it is applied.
 */
#include "store/LineSettings.h"

#include "store/PropertyString.h"

namespace kantorel {

namespace {

constexpr char kShown[] = "TTShow";
constexpr char kHidden[] = "TTHide";
constexpr char kStaff[] = "WuXianPu";
constexpr char kNumbered[] = "JianPu";

// Written as "1" or "0", because read() treats only "1" as set.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Any entry other than "G" or "F", the empty one included, reads as Automatic.
LineLook::Clef clefOf(const QString& entry)
{
    if (entry == QLatin1String("G"))
        return LineLook::Clef::Treble;
    if (entry == QLatin1String("F"))
        return LineLook::Clef::Bass;
    return LineLook::Clef::Automatic;
}

QString clefEntry(LineLook::Clef c)
{
    switch (c) {
    case LineLook::Clef::Treble:
        return QStringLiteral("G");
    case LineLook::Clef::Bass:
        return QStringLiteral("F");
    // Automatic writes an empty entry, which clefOf reads back as Automatic.
    default:
        return {};
    }
}

bool holdsSeparator(const QString& s)
{
    return s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('|')) || s.contains(QLatin1Char('\\'));
}

} // namespace

LineTitle LineTitle::read(const QString& entry)
{
    LineTitle t;
    // An entry with fewer than six parts is padded with empty ones. So "Alto" gives text "Alto",
    // an empty font, size "10" kept from the default, and shown, bold and italic all false.
    QStringList parts = entry.split(QLatin1Char('\\'));
    while (parts.size() < 6)
        parts.append(QString());
    if (!parts[0].isEmpty())
        t.text = parts[0];
    t.font = parts[1];
    if (!parts[2].isEmpty())
        t.size = parts[2];
    // Any other text, an empty part included, leaves the title hidden.
    t.shown = parts[3] == QLatin1String(kShown);
    t.bold = parts[4] == QLatin1String("1");
    t.italic = parts[5] == QLatin1String("1");
    t.extra = parts.mid(6);
    return t;
}

QString LineTitle::write() const
{
    // Always six parts followed by the extra ones, so an entry that is read and written again
    // keeps its trailing parts. An empty text or size that was read comes back as ".." or "10".
    QStringList parts = {text, font, size, QLatin1String(shown ? kShown : kHidden), flag(bold), flag(italic)};
    parts += extra;
    return parts.join(QLatin1Char('\\'));
}

int lineCountOf(const QString& text)
{
    // Only CR LF pairs count: "a\r\nb" gives 2, while a lone LF does not start a new line.
    return int(text.count(QStringLiteral("\r\n"))) + 1;
}

QList<LineLook> readLineLooks(const QString& exp, int lineCount)
{
    const PropertyString p(exp);
    QList<LineLook> looks;
    for (int i = 0; i < lineCount; ++i) {
        LineLook l;
        // Each field is a list with one item per line, taken by index i.
        l.fontSize = PropertyString::listItem(p.field(PropertyString::LineFontSizes), i);
        l.title = LineTitle::read(PropertyString::listItem(p.field(PropertyString::LineTitles), i));
        l.breakBarLines = PropertyString::listItem(p.field(PropertyString::BreakBarLines), i) == QLatin1String("1");
        l.staff = p.isStaffLine(i);
        l.clef = clefOf(p.lineClef(i));
        looks.append(l);
    }
    return looks;
}

QString applyLineLooks(const QString& exp, const QList<LineLook>& before, const QList<LineLook>& after)
{
    PropertyString p(exp);
    auto setItem = [&p](int field, int line, const QString& value) {
        p.setField(field, PropertyString::setListItem(p.field(field), line, value));
    };
    // Lines beyond the shorter of the two lists are left as stored.
    const int lines = int(std::min(before.size(), after.size()));
    for (int i = 0; i < lines; ++i) {
        const LineLook& was = before[i];
        const LineLook& now = after[i];
        if (was.fontSize != now.fontSize)
            setItem(PropertyString::LineFontSizes, i, now.fontSize);
        if (was.breakBarLines != now.breakBarLines)
            setItem(PropertyString::BreakBarLines, i, now.breakBarLines ? QStringLiteral("1") : QString());
        if (was.staff != now.staff)
            setItem(PropertyString::LineStyles, i, QLatin1String(now.staff ? kStaff : kNumbered));
        if (was.title != now.title) {
            // Start from this record's own title, so parts the user left alone keep
            // their stored values.
            LineTitle t = LineTitle::read(PropertyString::listItem(p.field(PropertyString::LineTitles), i));
            if (was.title.text != now.title.text)
                t.text = now.title.text;
            if (was.title.font != now.title.font)
                t.font = now.title.font;
            if (was.title.size != now.title.size)
                t.size = now.title.size;
            if (was.title.shown != now.title.shown)
                t.shown = now.title.shown;
            if (was.title.bold != now.title.bold)
                t.bold = now.title.bold;
            if (was.title.italic != now.title.italic)
                t.italic = now.title.italic;
            setItem(PropertyString::LineTitles, i, t.write());
        }
        // Runs after the title block and reads the entry again from p, so a title written just
        // above survives when both title and clef change.
        if (was.clef != now.clef) {
            // The clef travels as the title entry's seventh part.
            LineTitle t = LineTitle::read(PropertyString::listItem(p.field(PropertyString::LineTitles), i));
            // kTitleClefPart counts all of the title's parts. Subtracting the six fixed parts
            // gives its index in extra, and extra is padded with empty parts up to that index.
            const qsizetype part = PropertyString::kTitleClefPart - 6;
            while (t.extra.size() <= part)
                t.extra.append(QString());
            t.extra[part] = clefEntry(now.clef);
            setItem(PropertyString::LineTitles, i, t.write());
        }
    }
    return p.write();
}

QString lineLookProblem(const LineLook& look)
{
    // An empty font size is allowed and keeps the record's own size.
    if (!look.fontSize.isEmpty()) {
        bool ok = false;
        const int size = look.fontSize.toInt(&ok);
        if (!ok || size < 1 || size > 999)
            return QStringLiteral("Err_InputInvalid");
    }
    bool ok = false;
    // The title size has no empty case: an empty or non-numeric text fails toInt, and so do "0"
    // and "1000".
    const int titleSize = look.title.size.toInt(&ok);
    if (!ok || titleSize < 1 || titleSize > 999)
        return QStringLiteral("Err_InputInvalid");
    // Title text and font are the free texts written into the backslash-separated title entry,
    // inside the comma and bar separated fields.
    if (holdsSeparator(look.title.text) || holdsSeparator(look.title.font))
        return QStringLiteral("Err_InputInvalid");
    return {};
}

} // namespace kantorel
