/*
 * Maps each Query and Statement value to a fixed SQL text and the number of parameters it binds,
 * through static tables indexed by the enum's numeric value. Each query also names the table its
 * cursor edits. Callers pass the values separately, so no SQL text is assembled at run time.
 */
#include "store/NamedQuery.h"

namespace kantorel {

// _key comes from bh in mem and from rowid in the other tables. In the box queries, w and h act as
// right and bottom coordinates, so x + (w - x) / 2 is the horizontal centre: x 100 and w 300 give
// 200, which is tested against ?1..?2.
const QueryDef& queryDef(Query q)
{
    // The first column of every cursor query is the row's key, so that edits
    // and deletes find their row whatever the table.
    static const QueryDef defs[] = {
        {Table::Mem, "select bh as _key, * from mem", 0},
        {Table::Mem, "select bh as _key, * from mem limit 1", 0},
        {Table::Mem, "select bh as _key, * from mem where 0", 0},
        {Table::Mem, "select bh as _key, * from mem where bh = ?1", 1},
        {Table::Mem, "select bh as _key, bh, t, p, x, y, w, h, note, bak, angle from mem where bh = ?1", 1},
        {Table::Mem, "select bh as _key, * from mem where p = ?1 order by y asc, bh asc", 1},
        {Table::Mem, "select bh as _key, * from mem order by y asc, bh asc", 0},
        {Table::Mem, "select bh as _key, * from mem order by p desc limit 1", 0},
        {Table::Mem, "select bh as _key, * from mem where bak like '%BT%'", 0},
        {Table::Mem, "select bh as _key, * from mem where t = ?1 and p = ?2", 2},
        {Table::Mem, "select bh as _key, * from mem where bak = 'YM' and p = ?1", 1},
        {Table::Mem, "select bh as _key, * from mem where bak = 'YM'", 0},
        {Table::Mem, "select bh as _key, * from mem where bak = 'BC' and p = ?1", 1},
        {Table::Mem, "select bh as _key, * from mem where note <> 0", 0},
        {Table::Mem, "select bh as _key, * from mem where note <> 0 and p = ?1 order by y asc, bh asc", 1},
        {Table::Mem,
         "select bh as _key, * from mem where (x + (w - x) / 2) >= ?1 and (x + (w - x) / 2) <= ?2"
         " and (y + (h - y) / 2) >= ?3 and (y + (h - y) / 2) <= ?4 and p = ?5",
         5},
        {Table::Mem,
         "select bh as _key, * from mem where (x + (w - x) / 2) >= ?1 and (x + (w - x) / 2) <= ?2"
         " and (y + (h - y) / 2) >= ?3 and (y + (h - y) / 2) <= ?4 and p = ?5 order by y asc, bh asc",
         5},
        {Table::Mem,
         "select bh as _key, * from mem where (x + (w - x) / 2) >= ?1 and (x + (w - x) / 2) <= ?2"
         " and (y + (h - y) / 2) >= ?3 and (y + (h - y) / 2) <= ?4 order by y asc, bh asc",
         4},
        {Table::Header, "select rowid as _key, * from header", 0},
        {Table::Tract, "select rowid as _key, * from tract", 0},
        {Table::Tract, "select rowid as _key, * from tract order by t asc", 0},
        {Table::Playlist, "select rowid as _key, * from playlist", 0},
        {Table::Template, "select rowid as _key, * from template", 0},
    };
    // The rows must stay in the exact order of the Query enum: a row added or moved out of step
    // makes every later value run another query.
    return defs[static_cast<int>(q)];
}

// The parameter count tells the binder how many values to bind. A number used twice, such as ?1 in
// the lyric statement, counts once, so that statement takes two.
struct StatementDef {
    const char* sql;
    int parameterCount;
};

static const StatementDef& statementDef(Statement s)
{
    // Same ordering rule, against the Statement enum. In the lyric statement, coalesce with 1e300
    // leaves the range open when no note record lies below y ?2, so every lyric record down to the
    // page's end is cleared. The note-above statement picks the note record with the greatest y
    // under ?2, with the larger bh breaking ties.
    static const StatementDef defs[] = {
        {"update mem set draw = ''", 0},
        {"update mem set draw = '' where p = ?1", 1},
        {"update mem set draw = '' where bh = ?1", 1},
        {"update mem set p = p + 1 where p > ?1", 1},
        {"update mem set p = p + 1 where p >= ?1", 1},
        {"delete from mem where p = ?1", 1},
        {"update mem set p = p - 1 where p > ?1", 1},
        {"delete from mem where t = ?1 and p = ?2", 2},
        {"delete from tract", 0},
        {"delete from mem where bak = 'YM'", 0},
        {"update mem set draw = '' where bak = 'YM' and p = ?1", 1},
        {"delete from mem where bak like '%BT%'", 0},
        {"update mem set draw = '' where p = ?1 and y > ?2 and y < ?3 and substr(draw, 1, 2) = 'DI'", 3},
        {"update mem set draw = '' where bh = (select bh from mem where t = 1 and p = ?1 and y < ?2"
         " order by y desc, bh desc limit 1)",
         2},
        // The next note record below bounds the lyrics that hang under this one.
        {"update mem set draw = '' where t = 2 and p = ?1 and y > ?2 and y < coalesce("
         "(select min(y) from mem where t = 1 and p = ?1 and y > ?2), 1e300)",
         2},
    };
    // Indexed by the enum's numeric value, like queryDef.
    return defs[static_cast<int>(s)];
}

// Thin accessors, so StatementDef stays local to this file.
const char* statementSql(Statement s) { return statementDef(s).sql; }
int statementParameterCount(Statement s) { return statementDef(s).parameterCount; }

} // namespace kantorel
