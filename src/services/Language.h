#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace kantorel {

// The texts of the current language. Every text the program shows is written
// as a language key and resolved here; a key the language file lacks is shown
// as the key itself, so a missing or broken file never hides a control.
//
// The entries live in five tables, each one string in which every entry
// ("key=text") is followed by "#"; the first four characters of a key choose
// its table, so an "Err_" key is only ever searched among the error texts.
class Language
{
public:
    enum Table { ErrorTable, MessageTable, TipTable, ConfigTable, GeneralTable, TableCount };

    // Values for the placeholders of a text, keyed by the whole placeholder,
    // e.g. {{"[V1]", "3"}, {"[P]", path}}.
    using Values = QHash<QString, QString>;

    static Table tableFor(QStringView key);

    // Empties the tables and reads the language file. A missing or unreadable
    // file leaves all tables empty (every lookup then gives its key) and
    // returns false.
    bool load(const QString& path);
    // Empties the tables and files every non-empty field under its prefix.
    void loadFields(const QStringList& fields);
    void clear();

    // The text of a key: empty for an empty key, the key itself when the table
    // has no entry for it, and an empty text for an entry with nothing after
    // the equals sign.
    QString lookup(const QString& key) const;

    // The lookup with its placeholders filled (see fillPlaceholders).
    QString text(const QString& key, const Values& values = {}) const;

    // A dialog control's caption after translation: an empty caption stays
    // empty, and a key whose text is empty keeps its caption.
    QString translateCaption(const QString& caption) const;

    const QString& table(Table table) const { return m_tables[table]; }

    // Replaces "[R]" by CR LF and every placeholder named in `values` ("[VAL]",
    // "[V]", "[V1]" to "[V3]", "[P]") by its value, in one pass, so a value
    // that itself contains a placeholder is inserted as it stands. Other
    // bracketed text is left alone.
    static QString fillPlaceholders(const QString& text, const Values& values = {});

private:
    std::array<QString, TableCount> m_tables;
};

} // namespace kantorel
