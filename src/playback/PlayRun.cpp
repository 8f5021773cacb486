/*
 * Collects note records into MIDI voices, walking the document page by page or going through a
 * chosen list of keys. While a play run collects, the position writer is handed to the collector
 * so that each time slot also lands in the position file. playAll and playSelection open the
 * position file, switch writing on for the collection only, then write the play data file and
 * flush the positions. exportMidi collects the same way but writes only the chosen MIDI file.
 * BusyScope and PositionScope tie the busy flag and the writer pointer to a scope, so every run
 * leaves both cleared.
 */
#include "playback/PlayRun.h"

#include "playback/MidiFileWriter.h"
#include "playback/PlayPositions.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QDir>
#include <QFile>

namespace kantorel::playback {

namespace {

// Sets a flag for the length of a scope, so that every way out clears it.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

// Turns position writing on for the length of a scope.
class PositionScope {
public:
    PositionScope(PlayPositionWriter*& slot, PlayPositionWriter* writer) : m_slot(slot) { m_slot = writer; }
    ~PositionScope() { m_slot = nullptr; }
    PositionScope(const PositionScope&) = delete;
    PositionScope& operator=(const PositionScope&) = delete;

private:
    PlayPositionWriter*& m_slot;
};

} // namespace

PlayEngine::PlayEngine(TableCursor& cursor, const PlayCursorLayout* cursorLayout, PlayHost* host)
    : m_cursor(cursor), m_cursorLayout(cursorLayout), m_host(host ? host : &m_noHost)
{
}

QString PlayEngine::playDataFile(const QString& workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("data.tmp"));
}

QString PlayEngine::positionFile(const QString& workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("pos.x"));
}

QString PlayEngine::snapshotFile(const QString& workFolder, int page)
{
    return QDir(workFolder).filePath(QStringLiteral("m%1.tmp").arg(page));
}

void PlayEngine::loadPlayKey()
{
    m_collector.setPlayKey(playback::loadPlayKey(m_cursor));
}

void PlayEngine::play(const Record& record, PlayRunResult& result)
{
    // m_positions is null outside a PositionScope, so export passes no writer.
    const RecordOutcome outcome = m_collector.MIDIplay(record, m_positions, m_cursorLayout);
    if (outcome.played)
        ++result.recordsPlayed;
    // The abandoned record is listed under its bh key together with the collector's reason.
    if (outcome.abandoned)
        result.abandoned.append({record.bh, outcome.reason});
}

void PlayEngine::writeMidi(const QString& path, PlayRunResult& result, FileKeeping keeping)
{
    result.midiPath = path;
    m_collector.finish();
    const MidiWriteResult w = WriteMidiFile(path, voices(), m_programs, playKey().tempo, keeping);
    if (!w.ok)
        result.midiError = w.error;
}

void PlayEngine::MIDIPlayOrWrite(PlayRunResult& result, const QString& workFolder)
{
    if (m_busy)
        return;
    // ran is set before the busy scope, so a walk that reaches no page still counts as run.
    result.ran = true;
    {
        BusyScope busy(m_busy);
        m_programs = readProgramTable(m_cursor);
        const int pages = pageCount(m_cursor);
        for (int page = 0; page < pages; ++page) {
            m_host->showPage(page);
            const QList<Record> records = pageRecords(m_cursor, page);
            // An empty page ends the walk: later pages are not played.
            if (records.isEmpty())
                break;
            // Accidentals are cleared for each page, so none carries over from one page to the
            // next.
            m_collector.clearAccidentals();
            for (const Record& record : records) {
                // Stop clears m_busy during the walk. The remaining note records are then skipped,
                // but the remaining pages are still shown and their snapshots saved.
                if (record.t == int(Layer::Note) && m_busy)
                    play(record, result);
            }
            if (!workFolder.isEmpty()) {
                const QString snapshot = snapshotFile(workFolder, page);
                if (m_host->savePageSnapshot(page, snapshot))
                    result.snapshots.append(snapshot);
            }
        }
    }
    // This call comes after the busy scope has ended, so the host sees the engine idle. It is made
    // even when no page was walked.
    m_host->walkEnded();
}

PlayRunResult PlayEngine::playAll(const QString& workFolder)
{
    PlayRunResult result;
    if (m_busy)
        return result;
    result.positionsPath = positionFile(workFolder);
    QFile positionsFile(result.positionsPath);
    // Unbuffered, because the writer already hands over whole blocks. When the file cannot be
    // opened, the writer gets no device, counts nothing and leaves positionEnd at 1.
    if (!positionsFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        result.positionsError = positionsFile.errorString();
    PlayPositionWriter writer(positionsFile.isOpen() ? &positionsFile : nullptr);
    m_host->busyMessage(QStringLiteral("Msg_PrePlayOpr"));
    {
        PositionScope on(m_positions, &writer);
        // Voices from an earlier run are dropped before the walk starts.
        m_collector.reset();
        MIDIPlayOrWrite(result, workFolder);
    }
    writeMidi(playDataFile(workFolder), result, FileKeeping::Scratch);
    m_host->busyMessage(QString());
    // The flush comes before positionEnd is read, so bytes lost in a failed last write are not
    // counted. A failure found only now still fills positionsError with the file's own message.
    writer.flush();
    if (writer.failed() && result.positionsError.isEmpty())
        result.positionsError = positionsFile.errorString();
    // Example: 1000 slots written in full give 14000 bytes and a positionEnd of 14001.
    result.positionEnd = writer.endPosition();
    return result;
}

void PlayEngine::collectSelection(const QList<qint64>& keys, PlayRunResult& result)
{
    m_programs = readProgramTable(m_cursor);
    m_collector.clearAccidentals();
    m_collector.reset();
    for (const qint64 key : keys) {
        // Key 0 is skipped, and so is any key that finds no row.
        if (key == 0)
            continue;
        if (!m_cursor.query(Query::MemByKey, {key}) || m_cursor.eof())
            continue;
        // Selected records are played in the order given, whatever their layer; no Note check is
        // made here.
        play(readRecord(m_cursor), result);
    }
}

PlayRunResult PlayEngine::playSelection(const QList<qint64>& keys, const QString& workFolder)
{
    PlayRunResult result;
    // all_of is true for an empty list, so an empty or all-zero selection returns with ran false.
    if (m_busy || std::all_of(keys.begin(), keys.end(), [](qint64 k) { return k == 0; }))
        return result;
    result.ran = true;
    BusyScope busy(m_busy);
    m_programs.fill(0);
    m_host->busyMessage(QStringLiteral("Msg_PrePlayOpr"));
    result.positionsPath = positionFile(workFolder);
    QFile positionsFile(result.positionsPath);
    if (!positionsFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        result.positionsError = positionsFile.errorString();
    PlayPositionWriter writer(positionsFile.isOpen() ? &positionsFile : nullptr);
    {
        PositionScope on(m_positions, &writer);
        collectSelection(keys, result);
    }
    const int page = m_host->currentPage();
    const QString snapshot = snapshotFile(workFolder, page);
    if (m_host->savePageSnapshot(page, snapshot))
        result.snapshots.append(snapshot);
    writeMidi(playDataFile(workFolder), result, FileKeeping::Scratch);
    m_host->busyMessage(QString());
    writer.flush();
    if (writer.failed() && result.positionsError.isEmpty())
        result.positionsError = positionsFile.errorString();
    result.positionEnd = writer.endPosition();
    return result;
}

PlayRunResult PlayEngine::exportMidi(const QString& path, const QList<qint64>& keys)
{
    PlayRunResult result;
    if (m_busy)
        return result;
    m_host->busyMessage(QStringLiteral("Msg_ExportingMid"));
    // Without keys, export walks every page with no work folder, so no snapshots are saved.
    if (keys.isEmpty()) {
        m_collector.reset();
        MIDIPlayOrWrite(result, QString());
    } else {
        result.ran = true;
        // This path does not go through MIDIPlayOrWrite, so it sets ran and the busy flag itself.
        BusyScope busy(m_busy);
        collectSelection(keys, result);
    }
    // A run that did not happen must not replace the user's file with an empty one.
    if (result.ran)
        writeMidi(path, result, FileKeeping::Durable);
    m_host->busyMessage(QString());
    return result;
}

} // namespace kantorel::playback
