// Undo, redo and the history window of DocumentSession.

#include "store/UndoHistory.h"

#include "store/DocumentFile.h"
#include "store/DocumentSession.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kantorel {

namespace {

const QString kSnapshotSuffix = QStringLiteral(".udo");

// The lowest position undo may reach: older ring entries have been overwritten
// by newer states.
int undoFloor(const ViewState& s) { return std::max(0, s.undoCount - DocumentSession::kUndoSteps); }

} // namespace

// Snapshot names carry a number per document. It is the number of the
// document's working copy ("n.tmp"), which is given once per run and never
// reused, so closing a document earlier in the list never makes two documents
// share snapshot files; while nothing has been closed it equals the list place.
int DocumentSession::undoPlace() const
{
    bool ok = false;
    const int n = QFileInfo(m_workingCopy).completeBaseName().toInt(&ok);
    return ok ? n : std::max(0, m_current);
}

QString DocumentSession::snapshotPath(int position) const
{
    const int slot = ((position % kUndoRing) + kUndoRing) % kUndoRing;
    return m_folder.workFolder() + QStringLiteral("/t%1_%2").arg(undoPlace()).arg(slot) + kSnapshotSuffix;
}

bool DocumentSession::undoSave()
{
    if (m_current < 0)
        return false;
    // The store must let go of the working copy so that the copy is complete.
    m_tempdata.unbind();
    const Status st = copyFileQuickly(m_workingCopy, snapshotPath(m_state.undoPosition));
    bindWorkingCopy();
    if (st) {
        ++m_state.undoPosition;
        // A new change drops whatever could be redone.
        m_state.undoCount = m_state.undoPosition;
        // The saved state, when it lay on the dropped branch, is gone.
        if (m_state.cleanPosition >= m_state.undoPosition)
            m_state.cleanPosition = -1;
        m_state.undoEnabled = m_state.undoCount > 0;
        m_state.redoEnabled = m_state.undoPosition < m_state.undoCount;
    }
    setModified(true);
    return bool(st);
}

bool DocumentSession::undo()
{
    if (!m_state.undoEnabled || m_current < 0)
        return false;
    // The editor enables Undo while it has the focus; below the floor there is
    // no snapshot of this document left to go back to.
    if (m_state.undoPosition <= undoFloor(m_state)) {
        m_state.undoEnabled = false;
        return false;
    }
    const ViewState before = m_state;
    if (m_state.undoPosition == m_state.undoCount) {
        // The newest state is not in a snapshot yet: keep it for Redo.
        m_tempdata.unbind();
        const Status st = copyFileQuickly(m_workingCopy, snapshotPath(m_state.undoPosition));
        bindWorkingCopy();
        if (!st) {
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_SaveFailed"), st.message);
            return false;
        }
    }
    --m_state.undoPosition;
    if (m_state.undoPosition <= undoFloor(m_state)) {
        m_state.undoPosition = std::max(0, m_state.undoPosition);
        m_state.undoEnabled = false;
    }
    if (m_state.undoPosition < m_state.undoCount)
        m_state.redoEnabled = true;
    if (!loadSnapshot(snapshotPath(m_state.undoPosition))) {
        const bool modified = m_state.modified;
        m_state = before;
        m_state.modified = modified;
        return false;
    }
    return true;
}

bool DocumentSession::redo()
{
    if (!m_state.redoEnabled || m_current < 0)
        return false;
    const ViewState before = m_state;
    ++m_state.undoPosition;
    if (m_state.undoCount < m_state.undoPosition) {
        m_state.undoPosition = m_state.undoCount;
        m_state.redoEnabled = false;
        return false;
    }
    m_state.undoEnabled = m_state.undoPosition > 0;
    // Nothing newer is left once the newest state is back.
    m_state.redoEnabled = m_state.undoPosition < m_state.undoCount;
    if (!loadSnapshot(snapshotPath(m_state.undoPosition))) {
        const bool modified = m_state.modified;
        m_state = before;
        m_state.modified = modified;
        return false;
    }
    return true;
}

void DocumentSession::editorFocusChanged(bool focused)
{
    if (focused) {
        m_state.undoEnabled = true;
        return;
    }
    if (m_state.undoPosition <= 0) {
        m_state.undoPosition = 0;
        m_state.undoEnabled = false;
    }
}

bool DocumentSession::loadSnapshot(const QString& file, bool fromHistory)
{
    // A snapshot that is missing or is not a document must not cost the working
    // copy. Snapshots are the program's own copies, so their header is enough;
    // a full integrity check of every page would make each undo step slow.
    const Status check = looksLikeDocumentFile(file);
    if (!check) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileNotExist"),
               QStringLiteral("%1: %2").arg(file, check.message));
        return false;
    }
    m_tempdata.unbind();
    Status st = copyFileQuickly(file, m_workingCopy);
    if (st)
        st = loaddata(m_workingCopy, false);
    else
        bindWorkingCopy();
    if (!st) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_UnkownSeriousErr"), st.message);
        return false;
    }
    afterLoad(fromHistory);
    return true;
}

void DocumentSession::afterLoad(bool fromHistory)
{
    // The document is unmodified only when the loaded step is the one last
    // saved or opened; the page stays where it was when the loaded state
    // still has it.
    const bool before = m_state.modified;
    if (fromHistory)
        m_state.markChanged();
    else
        m_state.updateModified();
    noteModifiedChange(before);
    if (m_state.page >= m_pageCount)
        m_state.page = m_pageCount - 1;
    if (m_loaded)
        m_loaded();
}

QStringList DocumentSession::historyEntries(bool byTime) const
{
    QFileInfoList files = QDir(m_folder.workFolder())
                              .entryInfoList({QStringLiteral("*") + kSnapshotSuffix}, QDir::Files, QDir::Name);
    if (byTime) {
        std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.lastModified() > b.lastModified();
        });
    }
    qsizetype longest = 0;
    for (const QFileInfo& f : files)
        longest = std::max(longest, f.fileName().size());
    QStringList out;
    for (const QFileInfo& f : files)
        out << f.fileName().leftJustified(longest, QLatin1Char(' ')) + QStringLiteral(" | ")
                   + f.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return out;
}

bool DocumentSession::loadHistoryEntry(const QString& entry)
{
    if (m_current < 0)
        return false;
    const QString name = entry.section(QLatin1Char('|'), 0, 0).trimmed();
    // Only a snapshot file of the work folder itself: an entry is a plain name,
    // never a path that could lead elsewhere.
    if (name.isEmpty() || QFileInfo(name).fileName() != name || name.contains(QLatin1Char('\\'))
        || !name.endsWith(kSnapshotSuffix, Qt::CaseInsensitive) || name == QLatin1String("..")) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileNotExist"), name);
        return false;
    }
    return loadSnapshot(m_folder.workFolder() + QLatin1Char('/') + name, true);
}

bool runHistory(DocumentSession& session, UiPort& ui)
{
    if (!session.settlePendingEdit())
        return false;
    ui.showHistory(session.historyEntries(false), session.historyEntries(true),
                   [&session](const QString& entry) { return session.loadHistoryEntry(entry); });
    clearDrawCaches(session.cursor());
    return true;
}

} // namespace kantorel
