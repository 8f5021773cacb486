/*
 * Reads and writes a record's bracket settings. braceSettingsOf takes a code from the second
 * character of the record's kind and a style from its property string. withBraceCode rebuilds the
 * kind, and setBraceSettings writes kind and style in one transaction after the snapshot.
 * runBraceSettings asks for each value through the UI port and then calls setBraceSettings. Score
 * bracket items are recognised by their text and carry only a style; other records that are not
 * note records yield nothing.
 */
#include "commands/BraceSettings.h"

#include "store/NamedQuery.h"
#include "store/PropertyString.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"

namespace kantorel::commands {

namespace {

const QString kScoreBracket = QStringLiteral(">zpkh");

} // namespace

QStringList braceCodeKeys()
{
    return {QStringLiteral("Cap_BraceAuto"),        QStringLiteral("Cap_BraceShown"),
            QStringLiteral("Cap_BraceHidden"),      QStringLiteral("Cap_BraceLeadChorus"),
            QStringLiteral("Cap_BraceChorusRepeat"), QStringLiteral("Cap_BraceLeadChorusRepeat")};
}

QStringList braceStyleKeys() { return {QStringLiteral("Msg_StraightBrace"), QStringLiteral("Msg_FlowersBrace")}; }

std::optional<BraceSettings> braceSettingsOf(const Record& r)
{
    // Any style value other than 2 reads as 1, so a missing or unexpected style field shows as
    // straight.
    const int style = PropertyString(r.exp).braceStyle() == 2 ? 2 : 1;
    // The score bracket item is checked before the record kind, so it is returned with code -1
    // whatever kind it has.
    if (r.datap.trimmed().compare(kScoreBracket, Qt::CaseInsensitive) == 0)
        return BraceSettings{-1, style};
    if (recordKind(r) != RecordKind::Note)
        return std::nullopt;
    // The code is the second character's distance from 'J': "JM" gives 3. A note record whose kind
    // holds no code reads as code 0.
    const int code = isBraceCode(r.bak) ? r.bak[1].unicode() - u'J' : 0;
    return BraceSettings{code, style};
}

QString withBraceCode(const QString& bak, int code)
{
    // Code 2 gives "J" + 'L' = "JL"; only the first two characters are replaced, so "JKxyz" with
    // code 2 becomes "JLxyz", and "xyz" becomes "JLxyz".
    const QString letters = QStringLiteral("J") + QChar(u'J' + code);
    return isBraceCode(bak) ? letters + bak.mid(2) : letters + bak;
}

Status setBraceSettings(TableCursor& c, qint64 key, const BraceSettings& settings, const Snapshot& snapshot)
{
    if (!c.query(Query::MemByKey, {key}) || !c.hasCurrent())
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    const Record r = readRecord(c);
    const std::optional<BraceSettings> now = braceSettingsOf(r);
    if (!now)
        return Status::failure(QStringLiteral("record %1 has no bracket").arg(key));
    // A request that would turn a score bracket item into a coded one or the reverse, or that has
    // a code or style out of range, is ignored as success before any snapshot is taken.
    if (*now == settings || (settings.code < 0) != (now->code < 0) || settings.code > 5 || settings.style < 1
        || settings.style > 2)
        return Status::success();
    if (snapshot && !snapshot())
        return Status::failure(QStringLiteral("no undo snapshot"));
    Transaction transaction(c.database());
    // Emptying the caches moves the cursor, so the record is queried again before it is edited.
    Status st = emptyCachesAround(c, key);
    if (st && c.query(Query::MemByKey, {key}) && c.hasCurrent()) {
        PropertyString exp(r.exp);
        exp.setField(PropertyString::BraceStyle, QString::number(settings.style));
        st = c.edit();
        // A score bracket item (code -1) keeps its kind; only its style is written.
        if (st && settings.code >= 0)
            st = c.setField(u"bak", withBraceCode(r.bak, settings.code));
        if (st)
            st = c.setField(u"exp", exp.write());
        // The emptied drawing cache makes the record be drawn again with the new bracket.
        if (st)
            st = c.setField(u"draw", QString());
        if (st)
            st = c.update();
        if (!st)
            c.cancelUpdate();
    }
    if (st)
        st = emptyCachesAround(c, key);
    const Status committed = transaction.commit();
    // The result is the first failing step's status if there was one, otherwise the commit's
    // status.
    return st ? committed : st;
}

bool runBraceSettings(TableCursor& c, UiPort& ui, const Notifier::Translate& tr, qint64 key, const Snapshot& snapshot)
{
    if (!c.query(Query::MemByKey, {key}) || !c.hasCurrent())
        return false;
    const std::optional<BraceSettings> now = braceSettingsOf(readRecord(c));
    if (!now)
        return false;
    const auto translated = [&tr](const QStringList& keys) {
        QStringList out;
        for (const QString& k : keys)
            out << tr(k);
        return out;
    };
    const QString title = tr(QStringLiteral("DisBracesSettings"));
    BraceSettings wanted = *now;
    // A score bracket item skips the code question and keeps code -1.
    if (now->code >= 0) {
        const std::optional<int> code =
            ui.chooseItem(tr(QStringLiteral("Msg_BraceKind")), title, translated(braceCodeKeys()), now->code);
        if (!code)
            return false;
        wanted.code = *code;
    }
    const std::optional<int> style =
        ui.chooseItem(tr(QStringLiteral("Msg_BraceStyle")), title, translated(braceStyleKeys()), now->style - 1);
    if (!style)
        return false;
    wanted.style = *style + 1;
    // Confirming both lists with the current values counts as no change, and nothing is written.
    if (wanted == *now)
        return false;
    return bool(setBraceSettings(c, key, wanted, snapshot));
}

} // namespace kantorel::commands
