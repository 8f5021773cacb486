/*
 * Holds the steps that record edits share: showing messages through an optional UI, a transaction
 * guard, and emptying caches. EditNeedChg reads the record's place with a query that leaves out
 * the cache column. It then clears the record's own cache and the dependent caches for its layer,
 * and reads the row again. emptyCachesAround adds lyric clearing for notes outside layer 3, and
 * writeRecordBox writes a box field by field.
 */
#include "commands/RecordEdits.h"

#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"

namespace kantorel::commands {

void Notifier::window(const QString& captionKey, const QString& textKey) const
{
    // With no UI nothing is shown; with no translator the keys themselves are shown.
    if (m_ui)
        m_ui->messageWindow(m_tr ? m_tr(captionKey) : captionKey, m_tr ? m_tr(textKey) : textKey);
}

void Notifier::box(const QString& textKey, const QString& titleKey) const
{
    if (m_ui)
        m_ui->message(m_tr ? m_tr(textKey) : textKey, m_tr ? m_tr(titleKey) : titleKey, UiPort::Icon::Information);
}

Transaction::Transaction(Database& db) : m_db(db)
{
    // When begin fails, m_own stays false, and neither commit nor the destructor touches the
    // database.
    m_own = bool(m_db.begin());
}

Transaction::~Transaction()
{
    // An owned transaction never committed explicitly is committed, not rolled back, when the
    // guard goes out of scope.
    if (m_own)
        m_db.commit();
}

Status Transaction::commit()
{
    if (!m_own)
        return Status::success();
    // m_own is cleared first, so the destructor never commits again, even after a failed commit
    // was rolled back.
    m_own = false;
    Status st = m_db.commit();
    if (!st)
        m_db.rollback();
    return st;
}

namespace {

struct Place {
    int page = 0;
    int layer = 0;
    bool note = false;
    double top = 0, bottom = 0;
};

bool placeOf(TableCursor& c, qint64 key, Place& place)
{
    // Without the cache column: a display list can be long, and a command on a
    // thousand records asks this several times per record.
    if (!c.query(Query::MemPlaceByKey, {key}) || c.eof())
        return false;
    place.page = c.integer(u"p");
    place.layer = c.integer(u"t");
    place.note = c.boolean(u"note");
    place.top = c.number(u"y");
    place.bottom = c.number(u"h");
    return true;
}

bool isNoteRecord(const Place& p) { return p.note || p.layer == 1; }

} // namespace

Status EditNeedChg(TableCursor& c, int layer, double y, qint64 key)
{
    Place place;
    if (!placeOf(c, key, place))
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    Status st = c.execute(Statement::ClearRecordCache, {key});
    if (st && layer == 1)
        st = c.execute(Statement::ClearPicturesWithin, {place.page, place.top, place.bottom});
    if (st && (layer == 2 || (layer == 3 && place.layer == 3)))
        st = c.execute(Statement::ClearNoteAbove, {place.page, y});
    if (st && layer == 3 && isNoteRecord(place))
        st = c.execute(Statement::ClearLyricsBelow, {place.page, y});
    // The cursor's copy of the row still holds the old cache; read it again.
    c.query(Query::MemByKey, {key});
    return st;
}

Status emptyCachesAround(TableCursor& c, qint64 key)
{
    Place place;
    if (!placeOf(c, key, place))
        return Status::failure(QStringLiteral("record %1 not found").arg(key));
    Status st = EditNeedChg(c, place.layer, place.top, key);
    // EditNeedChg already clears the lyrics below for layer 3, so this adds that step only for
    // note records on other layers, such as layer 1.
    if (st && place.layer != 3 && isNoteRecord(place))
        st = c.execute(Statement::ClearLyricsBelow, {place.page, place.top});
    return st;
}

Status writeRecordBox(TableCursor& c, float x, float y, float w, float h, std::optional<int> angle)
{
    Status st = c.edit();
    if (st)
        st = c.setField(u"x", x);
    if (st)
        st = c.setField(u"y", y);
    if (st)
        st = c.setField(u"w", w);
    if (st)
        st = c.setField(u"h", h);
    if (st && angle)
        st = c.setField(u"angle", *angle);
    if (st)
        st = c.setField(u"draw", QString());
    if (st)
        st = c.update();
    // Any failed step cancels the pending edit, so no half-written box is stored.
    if (!st)
        c.cancelUpdate();
    return st;
}

} // namespace kantorel::commands
