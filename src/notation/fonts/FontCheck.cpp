#include "notation/fonts/FontCheck.h"

#include "notation/fonts/FontList.h"
#include "services/InterfaceFont.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"

#include <QSet>

#include <optional>

namespace kantorel::notation {

namespace {

const QString kNoteFace = QStringLiteral("musicsignvtd");

// Walks the records in ascending y and returns the faces that are neither
// installed nor installable, each once, in the order they are first met.
QStringList findMissingFaces(TableCursor& c, const ProgramFolder& folder)
{
    QSet<QString> installed;
    for (const QString& name : installedFontNamesLower())
        installed.insert(name);
    QSet<QString> seen;
    QStringList missing;
    std::optional<FontList> list; // read only when a face needs installing
    c.query(Query::MemOrderByY);
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        const QString face = c.text(u"fn");
        const QString key = face.toLower();
        // A record without a face name is drawn in the default face anyway;
        // there is nothing to install or replace.
        if (face.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        if (installed.contains(key))
            continue;
        if (!list)
            list = FontList::load(folder);
        if (installFace(face, *list, folder))
            installed.insert(key);
        else
            missing << face;
    }
    return missing;
}

int replaceMissingFaces(TableCursor& c, const QStringList& missing, const QString& systemFont)
{
    QSet<QString> keys;
    for (const QString& face : missing)
        keys.insert(face.toLower());
    int changed = 0;
    c.database().begin();
    c.query(Query::MemOrderByY);
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        if (!keys.contains(c.text(u"fn").toLower()))
            continue;
        const bool note = c.boolean(u"note");
        c.edit();
        c.setField(u"fn", note ? kNoteFace : systemFont);
        c.setField(u"draw", QString());
        if (c.update())
            ++changed;
    }
    c.database().commit();
    return changed;
}

} // namespace

FontCheckResult CheckFonts(TableCursor& tempdata, const ProgramFolder& folder, UiPort& ui,
                           const std::function<QString(const QString& key)>& tr)
{
    FontCheckResult result;
    if (!tempdata.isBound())
        return result;
    result.missing = findMissingFaces(tempdata, folder);
    if (result.missing.isEmpty())
        return result;
    QString text = tr(QStringLiteral("Msg_FontReplace"));
    // "NEW" goes first so that a face name containing "NEW" stays whole.
    text.replace(QStringLiteral("NEW"), QString());
    text.replace(QStringLiteral("OLD"), result.missing.join(QLatin1Char(',')));
    ui.messageWindow(tr(QStringLiteral("Msg_FontChecking")), text);
    const QString systemFont = InterfaceFont::checkInstalled(tr(QStringLiteral("SysFont")));
    result.recordsChanged = replaceMissingFaces(tempdata, result.missing, systemFont);
    return result;
}

} // namespace kantorel::notation
