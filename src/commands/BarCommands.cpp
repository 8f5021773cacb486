/*
 * Lists the time signatures the dialog offers, turns a numerator and denominator into notation
 * code, and sets the equal-bars property of chosen records. setSelectionBarsEqual rewrites each
 * found record's properties and empties its drawing cache. It then writes the current settings
 * back unchanged through applySettings.
 */
#include "commands/BarCommands.h"

#include "commands/SettingsCommands.h"
#include "notation/code/NotationCode.h"
#include "store/DocumentSession.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <array>

namespace kantorel::commands {

namespace {

// Position i here matches position i of the denominator code table.
constexpr std::array<int, 4> kDenominators = {2, 4, 8, 16};

} // namespace

QStringList timeSignatureNumerators()
{
    QStringList out;
    for (int n = 1; n <= 12; ++n)
        out << QString::number(n);
    return out;
}

QStringList timeSignatureDenominators()
{
    QStringList out;
    for (int d : kDenominators)
        out << QString::number(d);
    return out;
}

QString timeSignatureCode(int numerator, int denominator)
{
    // Valid numerators run from 1 to the size of the numerator code table; anything else gives an
    // empty string.
    if (numerator < 1 || numerator > int(notation::TimeSignatureNumerators.size()))
        return {};
    for (size_t i = 0; i < kDenominators.size(); ++i) {
        if (kDenominators[i] == denominator)
            return QString(notation::TimeSignatureNumerators[numerator - 1]) + notation::TimeSignatureDenominators[qsizetype(i)];
    }
    // A denominator other than 2, 4, 8 or 16 gives an empty string.
    return {};
}

QString withEqualBars(const QString& properties, bool equal)
{
    PropertyString p(properties);
    p.setField(PropertyString::EqualBars, equal ? QStringLiteral("1") : QStringLiteral("0"));
    return p.write();
}

BarSplitResult setSelectionBarsEqual(DocumentSession& session, const QList<qint64>& keys, bool equal,
                                     const QString& sysFont)
{
    BarSplitResult result;
    TableCursor& c = session.cursor();
    for (qint64 key : keys) {
        Status st = c.query(Query::MemByKey, {key});
        // A key that fails to query, or finds no record, is skipped without touching status.
        if (!st || !c.hasCurrent())
            continue;
        // A null exp is read as empty text for the property string to start from.
        const QString exp = c.isNull(u"exp") ? QString() : c.text(u"exp");
        st = c.edit();
        if (st)
            st = c.setField(u"exp", withEqualBars(exp, equal));
        if (st)
            st = c.setField(u"draw", QString());
        if (st)
            st = c.update();
        // The first failing record stops the loop. Records updated before it keep their changes,
        // and applySettings is not run.
        if (!st) {
            c.cancelUpdate();
            result.status = st;
            return result;
        }
        ++result.changed;
    }
    // Writing the settings empties every drawing cache and marks the document changed.
    result.status = applySettings(session, currentSettingsValues(session), sysFont);
    return result;
}

} // namespace kantorel::commands
