#pragma once

#include "store/Database.h"
#include "store/NamedQuery.h"
#include "store/Schema.h"

#include <QHash>
#include <QStringList>

namespace kantorel {

// The one cursor over a document file through which all reading and editing
// goes. Setting a query replaces the rows; the cursor then stands on the first
// row, or at end of file when there is none.
class TableCursor {
public:
    TableCursor() = default;

    // Binding to an empty path closes the file (done before the file is copied or replaced).
    Status bind(const QString& path);
    void unbind();
    bool isBound() const { return m_db.isOpen(); }
    QString path() const { return m_db.path(); }
    Database& database() { return m_db; }

    Status query(Query q, const QVariantList& params = {});
    Status execute(Statement s, const QVariantList& params = {});

    bool eof() const { return m_pos >= int(m_rows.size()) || m_rows.empty(); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = int(m_rows.size()) - 1; }
    void moveNext();
    void movePrevious();
    void move(int n);
    int recordCount() const { return int(m_rows.size()); }
    bool hasCurrent() const { return !eof() && !bof() && !m_adding; }

    // Value of a field of the current row, converted to its column type; Null stays Null.
    QVariant field(QStringView name) const;
    bool isNull(QStringView name) const { return field(name).isNull(); }
    QString text(QStringView name, const QString& ifNull = {}) const;
    int integer(QStringView name, int ifNull = 0) const;
    double number(QStringView name, double ifNull = 0) const;
    bool boolean(QStringView name, bool ifNull = false) const;
    qint64 key() const;

    // Changing rows: edit/addNew, setField, update. deleteCurrent leaves the
    // cursor on the deleted place; the caller moves next and keeps scanning.
    Status edit();
    Status addNew();
    Status setField(QStringView name, const QVariant& value);
    Status update();
    void cancelUpdate();
    Status deleteCurrent();

    Table table() const { return m_table; }

private:
    int columnIndex(QStringView name) const;

    Database m_db;
    Table m_table = Table::Mem;
    QStringList m_columns;             // column 0 is the row key
    QHash<QString, int> m_index;       // lower-case name -> column
    // Per column, its column in the table's schema (null when it has none): found
    // once per query rather than at every field read.
    std::vector<const Column*> m_schemaColumns;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
    bool m_editing = false;
    bool m_adding = false;
    QHash<int, QVariant> m_pending;    // column -> new value
};

} // namespace kantorel
