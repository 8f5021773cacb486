/*
 * Keeps a cached list of the document's track rows and applies the dialog's edits straight to the
 * table through the cursor. Each edit checks its arguments and calls startChange, so the hook runs
 * only ahead of the first change. It then queries the table again and writes field by field,
 * stopping at the first failed Status. A failure is reported to the user, and the list is reloaded
 * whether or not the edit succeeded.
 */
#include "playback/InstrumentSettings.h"

#include "playback/GmPrograms.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"

namespace kantorel::playback {

InstrumentSettings::InstrumentSettings(TableCursor& cursor, UiPort& ui, Translate tr, std::function<bool()> beforeChange)
    : m_cursor(cursor), m_ui(ui), m_tr(tr ? std::move(tr) : [](const QString& k) { return k; }),
      m_beforeChange(std::move(beforeChange))
{
    reload();
}

void InstrumentSettings::reload()
{
    m_rows.clear();
    // A failed query leaves the list empty rather than stale.
    if (!m_cursor.query(Query::TractOrderByT))
        return;
    for (; !m_cursor.eof(); m_cursor.moveNext())
        m_rows.append({m_cursor.key(), m_cursor.integer(u"t", -1), m_cursor.integer(u"q"), m_cursor.text(u"n")});
}

QStringList InstrumentSettings::trackLines() const
{
    QStringList out;
    const QString pattern = m_tr(QStringLiteral("Msg_InsTrackTxt"));
    // [V1] is the row's position in the list, the line index that chooseProgram and remove take,
    // not its track.
    for (int i = 0; i < m_rows.size(); ++i) {
        QString line = pattern;
        line.replace(QStringLiteral("[V1]"), QString::number(i))
            .replace(QStringLiteral("[V2]"), QString::number(m_rows[i].track))
            .replace(QStringLiteral("[V3]"), m_rows[i].entry);
        out << line;
    }
    return out;
}

QStringList InstrumentSettings::trackChoices() const
{
    QStringList out;
    const QString pattern = m_tr(QStringLiteral("Msg_TrackCap"));
    for (int t = 0; t < Tracks; ++t)
        out << QString(pattern).replace(QStringLiteral("[V]"), QString::number(t));
    return out;
}

const QStringList& InstrumentSettings::programChoices() { return gmProgramEntries(); }

bool InstrumentSettings::startChange()
{
    // Once m_changed is set the hook is not asked again; a refusal leaves m_changed false, so the
    // next attempt asks again.
    if (!m_changed && m_beforeChange && !m_beforeChange())
        return false;
    m_changed = true;
    return true;
}

void InstrumentSettings::storeError(const QString& why)
{
    m_ui.message(m_tr(QStringLiteral("Err_TrackNotSaved")) + QLatin1Char('\n') + why, m_tr(QStringLiteral("Msg_Tips")),
                 UiPort::Icon::Warning);
}

bool InstrumentSettings::chooseProgram(int line, int program)
{
    if (line < 0 || line >= m_rows.size() || program < 0 || program >= 128)
        return false;
    if (!startChange())
        return false;
    Status st = m_cursor.query(Query::TractOrderByT);
    // The row is found again by its key: the list may be older than the table.
    while (st && !m_cursor.eof() && m_cursor.key() != m_rows[line].key)
        m_cursor.moveNext();
    // Reaching the end without a match means the row was removed since the last reload.
    if (st && m_cursor.eof())
        st = Status::failure(QStringLiteral("the track's row is gone"));
    if (st)
        st = m_cursor.edit();
    if (st)
        st = m_cursor.setField(u"n", gmProgramEntry(program));
    if (st)
        st = m_cursor.setField(u"q", program);
    if (st)
        st = m_cursor.update();
    if (!st)
        storeError(st.message);
    // Reloading even after a failure keeps the cached rows in step with what the table now holds.
    reload();
    return st.ok;
}

bool InstrumentSettings::add(int track, int program)
{
    if (track < 0 || track >= Tracks || program < 0 || program >= 128)
        return false;
    // The duplicate check uses the cached rows, which reflect the table as of the last reload.
    for (const Row& r : m_rows) {
        if (r.track == track) {
            m_ui.message(m_tr(QStringLiteral("Err_TrackInUse")), m_tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
            return false;
        }
    }
    if (!startChange())
        return false;
    Status st = m_cursor.query(Query::TractOrderByT);
    if (st)
        st = m_cursor.addNew();
    if (st)
        st = m_cursor.setField(u"n", gmProgramEntry(program));
    if (st)
        st = m_cursor.setField(u"q", program);
    if (st)
        st = m_cursor.setField(u"t", track);
    if (st)
        st = m_cursor.update();
    if (!st)
        storeError(st.message);
    reload();
    return st.ok;
}

bool InstrumentSettings::remove(int line)
{
    if (line < 0 || line >= m_rows.size())
        return false;
    if (!startChange())
        return false;
    Status st = m_cursor.query(Query::TractOrderByT);
    while (st && !m_cursor.eof() && m_cursor.key() != m_rows[line].key)
        m_cursor.moveNext();
    // A row that is already gone counts as removed: the status stays good and no error is shown.
    if (st && !m_cursor.eof())
        st = m_cursor.deleteCurrent();
    if (!st)
        storeError(st.message);
    reload();
    return st.ok;
}

} // namespace kantorel::playback
