/*
 * Converts a document's store to and from the text score. Writing walks the header row and then
 * every mem row, turning each value into text through valueText and each item through appendItem,
 * whose ")=" escape lets forEachItem find where a value ends. Reading passes each item through
 * convertValue into values that carry over from record to record, and adds a mem row at each
 * DATAP, all in one transaction. The two key tables fix the written order and which keys reading
 * accepts.
 */
#include "store/TextScore.h"

#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/Schema.h"
#include "store/TableCursor.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace kantorel {

namespace {

struct Key {
    const char* name;   // the item's key in the text
    const char* column; // the store column
};

const Key kHeaderKeys[] = {{"NAME", "name"},     {"JIEPAI", "jiepai"}, {"DIAO", "diao"},
                           {"SPEED", "speed"},   {"COPYRIGHT", "copyright"}, {"PICW", "picw"},
                           {"PICH", "pich"},     {"SIGN", "sign"},     {"VER", "ver"}};

// DATAP comes last because reading adds a record when it meets DATAP; bh and draw have no key, so
// neither travels in the text.
const Key kRecordKeys[] = {{"X", "x"},   {"Y", "y"},     {"W", "w"},         {"H", "h"},
                           {"T", "t"},   {"P", "p"},     {"FN", "fn"},       {"FS", "fs"},
                           {"FC", "fc"}, {"FB", "fb"},   {"FI", "fi"},       {"BAK", "bak"},
                           {"EXP", "exp"}, {"NOTE", "note"}, {"ANGLE", "angle"}, {"DATAP", "datap"}};

QString valueText(const QVariant& v, ColumnType type)
{
    if (v.isNull())
        return {};
    switch (type) {
    case ColumnType::Boolean:
        // Booleans are written -1 and 0, which read back as true and false, since any non-zero
        // number is true for a Boolean column.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case ColumnType::Single:
    case ColumnType::Number:
        return plainNumber(v.toDouble());
    case ColumnType::Int16:
    case ColumnType::Int32:
    case ColumnType::Counter:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

// A value's own ")=" is written ")==": reading takes ")=" followed by "=" as
// part of the value, so the value is not cut there. No value written before
// this escape contains ")=", so older text scores read as they always did.
void appendItem(QString& out, const char* key, const QString& value)
{
    out += QLatin1String(key);
    out += QLatin1Char('(');
    qsizetype from = 0;
    // For the value a)=b the loop copies a)=, adds an =, and the tail follows, giving K(a)==b)=.
    for (qsizetype at; (at = value.indexOf(QLatin1String(")="), from)) >= 0; from = at + 2) {
        out += QStringView(value).mid(from, at + 2 - from);
        out += QLatin1Char('=');
    }
    out += QStringView(value).mid(from);
    out += QLatin1String(")=");
}

// Text-score value of a key converted to the type the key stands for.
QVariant convertValue(const QString& key, const QString& value)
{
    static const QHash<QString, ColumnType> types = {
        {QStringLiteral("JIEPAI"), ColumnType::Int16}, {QStringLiteral("DIAO"), ColumnType::Int16},
        {QStringLiteral("SPEED"), ColumnType::Int16},  {QStringLiteral("T"), ColumnType::Int16},
        {QStringLiteral("P"), ColumnType::Int16},      {QStringLiteral("FS"), ColumnType::Int16},
        {QStringLiteral("X"), ColumnType::Single},     {QStringLiteral("Y"), ColumnType::Single},
        {QStringLiteral("W"), ColumnType::Single},     {QStringLiteral("H"), ColumnType::Single},
        {QStringLiteral("PICW"), ColumnType::Single},  {QStringLiteral("PICH"), ColumnType::Single},
        {QStringLiteral("FC"), ColumnType::Int32},     {QStringLiteral("FB"), ColumnType::Int32},
        {QStringLiteral("FI"), ColumnType::Int32},     {QStringLiteral("ANGLE"), ColumnType::Int32},
    };
    if (key == QLatin1String("FS")) {
        // Font sizes lose their fraction: 10.5 and 10.7 both read as 10.
        bool ok = false;
        const double size = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(size))
            return 0;
        return int(std::clamp(std::trunc(size), -32768.0, 32767.0));
    }
    auto it = types.find(key);
    if (it == types.end()) {
        // Keys without a numeric type pass as text, NOTE's True or False among them, which
        // setField then turns into a boolean; an empty EXP becomes "0,".
        if (key == QLatin1String("EXP") && value.isEmpty())
            return QStringLiteral("0,");
        return value;
    }
    // A blank numeric value reads as 0, not Null, so X()= sets x to 0.
    return toColumnType(*it, value.trimmed().isEmpty() ? QVariant(0) : QVariant(value.trimmed()));
}

} // namespace

QString DBToTXT(TableCursor& c)
{
    QString out;
    if (c.query(Query::HeaderAll) && !c.eof()) {
        for (const Key& k : kHeaderKeys) {
            const Column* col = findColumn(Table::Header, QString::fromUtf8(k.column));
            appendItem(out, k.name, valueText(c.field(QString::fromUtf8(k.column)), col->type));
        }
    }
    if (c.query(Query::MemOrderByY)) {
        for (; !c.eof(); c.moveNext())
            out += recordItems(c);
    }
    return out;
}

void appendItem(QString& out, const QString& key, const QString& value)
{
    appendItem(out, key.toUtf8().constData(), value);
}

QString recordItems(const TableCursor& c, bool skipEmpty)
{
    QString out;
    for (const Key& k : kRecordKeys) {
        const QString column = QString::fromUtf8(k.column);
        const QVariant v = c.field(column);
        const bool closing = column == QLatin1String("datap");
        // The emptiness test is on text, so a false flag or a 0 counts as present; only Null and
        // empty text are left out.
        if (skipEmpty && !closing && (v.isNull() || v.toString().isEmpty()))
            continue;
        QString text;
        // note is written True or False, not -1 or 0, and a Null note is written False.
        if (column == QLatin1String("note"))
            text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            text = valueText(v, findColumn(Table::Mem, column)->type);
        appendItem(out, k.name, text);
    }
    return out;
}

void forEachItem(const QString& text, const std::function<bool(const QString& key, const QString& value)>& item)
{
    QString pending;
    const qsizetype n = text.size();
    qsizetype keyStart = 0;
    // For X(1)=Y(2)= the first pass hands over X and 1, then sets i to 4 and keyStart to 5; the
    // loop's ++i brings i to keyStart, so the next search for ( starts just after the last )=.
    // Trailing text without a ( gives no item.
    for (qsizetype i = 0; i < n; ++i) {
        // Every character up to "(" belongs to the key, line breaks included.
        const qsizetype open = text.indexOf(QLatin1Char('('), i);
        if (open < 0)
            return;
        pending = text.mid(keyStart, open - keyStart);
        // The value ends at the first ")=" that is not the escape ")==".
        QString value;
        qsizetype from = open + 1;
        qsizetype end = -1;
        // The end + 2 < n test keeps a )= at the very end of the text from being read as an
        // escape.
        while ((end = text.indexOf(QLatin1String(")="), from)) >= 0 && end + 2 < n
               && text.at(end + 2) == QLatin1Char('=')) {
            value += QStringView(text).mid(from, end + 2 - from);
            from = end + 3;
        }
        value += QStringView(text).mid(from, end < 0 ? -1 : end - from);
        if (!item(pending, value) || end < 0)
            return;
        i = end + 1;
        keyStart = end + 2;
    }
}

TextScoreResult TXTToDB(TableCursor& c, const QString& text, bool templateMode, int currentPage)
{
    TextScoreResult result;
    Database& db = c.database();
    db.begin();
    // A mem query runs first so that the cursor holds mem's columns, which addNew needs; only its
    // failure rolls the transaction back.
    result.status = c.query(Query::MemTop1);
    if (!result.status) {
        db.rollback();
        return result;
    }

    // values is never cleared, so a key missing from a record keeps the previous record's value;
    // header values are kept as raw text and converted only when the header is written.
    QHash<QString, QVariant> values;
    QHash<QString, QString> headerText;
    bool noteSeen = false;
    forEachItem(text, [&](const QString& key, const QString& value) {
        bool known = false;
        for (const Key& k : kHeaderKeys)
            if (key == QLatin1String(k.name)) {
                headerText.insert(key, value);
                known = true;
            }
        for (const Key& k : kRecordKeys)
            if (key == QLatin1String(k.name))
                known = true;
        if (!known)
            return true;
        values.insert(key, convertValue(key, value));
        if (key == QLatin1String("NOTE"))
            noteSeen = true;
        if (key != QLatin1String("DATAP"))
            return true;

        // In template mode a record whose page, its own or carried over, is 0 or below is dropped,
        // though its values still carry on.
        const int page = values.value(QStringLiteral("P")).toInt();
        if (templateMode && page <= 0)
            return true;
        c.addNew();
        for (const Key& k : kRecordKeys) {
            const QString name = QString::fromUtf8(k.name);
            // Until a NOTE has been read the insert leaves note out; after one, every later record
            // carries it.
            if (name == QLatin1String("NOTE") && !noteSeen)
                continue;
            if (values.contains(name))
                c.setField(QString::fromUtf8(k.column), values.value(name));
        }
        if (templateMode)
            c.setField(u"p", currentPage);
        c.setField(u"draw", QString());
        if (c.update())
            ++result.recordsAdded;
        return true;
    });

    if (!templateMode) {
        // The header row is only edited, never added, so a document without one gets no header and
        // headerWritten stays false.
        if (c.query(Query::HeaderAll) && !c.eof()) {
            c.edit();
            for (const Key& k : kHeaderKeys) {
                const QString name = QString::fromUtf8(k.name);
                if (name == QLatin1String("VER")) {
                    const QString ver = headerText.value(name);
                    // VER is always written, as "4.0;" when the text has none or an empty one.
                    c.setField(u"ver", ver.isEmpty() ? QStringLiteral("4.0;") : ver);
                } else if (headerText.contains(name)) {
                    c.setField(QString::fromUtf8(k.column), convertValue(name, headerText.value(name)));
                }
            }
            result.headerWritten = bool(c.update());
        }
    }
    result.status = db.commit();
    return result;
}

} // namespace kantorel
