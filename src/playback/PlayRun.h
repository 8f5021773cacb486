#pragma once

// The three collection runs: play all and play selection (which also write the
// play position file and page snapshots for the play bar, then the play data file)
// and export (which writes only the MIDI file the user chose). A busy flag keeps a
// second play run from starting while one collects; Stop clears it, and the walk
// over the document then skips the remaining records.

#include "playback/PlayCollector.h"
#include "playback/MidiFileWriter.h"
#include "playback/PlayKey.h"

#include <QList>
#include <QString>

namespace kantorel {
class TableCursor;
}

namespace kantorel::playback {

class PlayCursorLayout;

// What a run needs from the page view. Everything has a do-nothing default, so a
// run without a window (export, the command-line tool) needs no host at all.
class PlayHost {
public:
    virtual ~PlayHost() = default;
    // The walk reaches page `page`: draw it in the page view.
    virtual void showPage(int page) { Q_UNUSED(page); }
    // Save the page as drawn as a bitmap file; false when there is no picture to save.
    virtual bool savePageSnapshot(int page, const QString& path)
    {
        Q_UNUSED(page);
        Q_UNUSED(path);
        return false;
    }
    // The walk over the document has ended (also after an error): lay the page view
    // out again, hide the cursor line and show page 0.
    virtual void walkEnded() {}
    // The page the view shows: play selection saves its snapshot at the end.
    virtual int currentPage() const { return 0; }
    // The busy message of the main window ("Msg_PrePlayOpr", "Msg_ExportingMid"); an
    // empty key hides it.
    virtual void busyMessage(const QString& key) { Q_UNUSED(key); }
};

struct AbandonedRecord {
    qint64 key = 0;
    QString reason;
};

struct PlayRunResult {
    bool ran = false;          // false: the busy flag was set, or nothing was selected
    int recordsPlayed = 0;
    QList<AbandonedRecord> abandoned;
    QString midiPath;          // the MIDI file written
    QString midiError;         // the MIDI file could not be written ("Err_MIDFileIsOpened")
    QString positionsPath;     // the play position file (play runs only)
    QString positionsError;
    qint64 positionEnd = 1;    // E: bytes written to the position file plus one
    QStringList snapshots;     // page snapshots written
};

class PlayEngine {
public:
    // The cursor layout gives the play cursor's x per time slot; without one the
    // slots are spread evenly over each record.
    PlayEngine(TableCursor& cursor, const PlayCursorLayout* cursorLayout = nullptr, PlayHost* host = nullptr);

    // loadPlayKey: after a document is loaded and after its properties change.
    void loadPlayKey();
    const PlayKey& playKey() const { return m_collector.playKey(); }

    bool isBusy() const { return m_busy; }
    // The Stop command: clears the busy flag.
    void stop() { m_busy = false; }

    // Play all: collects every page into the work folder's "pos.x", "m<page>.tmp" and "data.tmp".
    PlayRunResult playAll(const QString& workFolder);
    // Play selection: the records with these keys, in this order (0 entries skipped).
    PlayRunResult playSelection(const QList<qint64>& keys, const QString& workFolder);
    // Export: collects every page (or, with keys, the selection) and writes `path`.
    PlayRunResult exportMidi(const QString& path, const QList<qint64>& keys = {});

    // MIDIPlayOrWrite: the walk over the document's pages. Does nothing while busy.
    void MIDIPlayOrWrite(PlayRunResult& result, const QString& workFolder);

    const VoiceLists& voices() const { return m_collector.voices(); }
    const ProgramTable& programs() const { return m_programs; }

    static QString playDataFile(const QString& workFolder);
    static QString positionFile(const QString& workFolder);
    static QString snapshotFile(const QString& workFolder, int page);

private:
    void collectSelection(const QList<qint64>& keys, PlayRunResult& result);
    void play(const Record& record, PlayRunResult& result);
    void writeMidi(const QString& path, PlayRunResult& result, FileKeeping keeping);

    TableCursor& m_cursor;
    const PlayCursorLayout* m_cursorLayout;
    PlayHost m_noHost;
    PlayHost* m_host;
    PlayCollector m_collector;
    ProgramTable m_programs{};
    PlayPositionWriter* m_positions = nullptr; // position writing is on while set
    bool m_busy = false;
};

} // namespace kantorel::playback
