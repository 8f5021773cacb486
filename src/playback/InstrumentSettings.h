#pragma once

// The instrument settings of a document: which MIDI program each track plays,
// one `tract` row per track that has one. The instrument dialog shows and changes
// them through this; every change goes straight into the working copy and takes
// effect at the next play or export.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kantorel {
class TableCursor;
class UiPort;
}

namespace kantorel::playback {

class InstrumentSettings {
public:
    using Translate = std::function<QString(const QString& key)>;
    struct Row {
        qint64 key = 0;
        int track = 0;
        int program = 0;
        QString entry; // the program's list entry, display only
    };
    static constexpr int Tracks = 16;

    // `beforeChange` runs once, before the first change (the undo snapshot);
    // returning false refuses the change.
    InstrumentSettings(TableCursor& cursor, UiPort& ui, Translate tr, std::function<bool()> beforeChange = {});

    // Reads the rows again, in ascending track order.
    void reload();
    const QList<Row>& rows() const { return m_rows; }
    // The track list: "Msg_InsTrackTxt" for each row ([V1] line, [V2] track, [V3] entry).
    QStringList trackLines() const;
    // The track chooser: "Msg_TrackCap" for tracks 0 to 15.
    QStringList trackChoices() const;
    static const QStringList& programChoices();

    // A program chosen while line `line` of the track list is selected: that row
    // plays it. Nothing happens without such a row.
    bool chooseProgram(int line, int program);
    // "InsAdd": a row for `track` playing `program`; a track that has one already
    // is refused with "Err_TrackInUse".
    bool add(int track, int program);
    // "InsRemove": the row at line `line` goes.
    bool remove(int line);

    bool changed() const { return m_changed; }

private:
    bool startChange();
    void storeError(const QString& why);

    TableCursor& m_cursor;
    UiPort& m_ui;
    Translate m_tr;
    std::function<bool()> m_beforeChange;
    QList<Row> m_rows;
    bool m_changed = false;
};

} // namespace kantorel::playback
