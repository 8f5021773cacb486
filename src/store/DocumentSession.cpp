/*
 * Keeps the set of open documents and the one being edited. Three lists share one index: m_files
 * holds the user path or the untitled text, m_copies the working-copy paths, and m_signs the saved
 * view states. Only the document at m_current is bound to m_tempdata; switchTo stores the old view
 * state, loads the new copy and restores that copy's state. Each document is edited in its own
 * copy in the work folder, next to an owner note recording the user's path and whether the copy
 * holds unsaved work. Save copies that copy atomically over the user's file.
 */
#include "store/DocumentSession.h"
#include "store/WorkingCopyOwner.h"

#include "store/Conversion.h"
#include "store/DocumentFile.h"
#include "store/Pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kantorel {

namespace {

// An argument that holds this marker is a score link, which startWithCommandLine and handOver do
// not open as a file.
const QString kLinkMarker = QStringLiteral("VTKRM://");
// The types are in the same order as kSaveFilter's pairs, so a filter index selects a type. The
// trailing bar adds an empty seventh entry that the clamp in savePathForType never reaches.
const QString kSaveTypes = QStringLiteral("KRM|EMF|BMP|JPG|PNG|GIF|");
const QString kSaveFilter = QStringLiteral(
    "Kantorel(*.krm)|*.krm|EMF(*.emf)|*.emf|BMP(*.bmp)|*.bmp|JPG(*.jpg)|*.jpg|PNG(*.png)|*.png|GIF(*.GIF)|*.gif");

} // namespace

DocumentSession::DocumentSession(ProgramFolder folder, UiPort& ui, Translate tr)
    : m_folder(std::move(folder)), m_ui(ui), m_tr(std::move(tr))
{
    m_workingCopy = m_folder.workFolder() + QStringLiteral("/temp.tmp");
}

DocumentSession::~DocumentSession()
{
    // The cursor lets go of the current copy before the copies are released.
    m_tempdata.unbind();
    // A run that ends in order leaves nothing to take back at the next start.
    for (const QString& copy : std::as_const(m_copies))
        releaseWorkingCopy(copy);
}

void DocumentSession::setModified(bool on)
{
    const bool before = m_state.modified;
    if (on)
        m_state.markChanged();
    else
        m_state.markClean();
    noteModifiedChange(before);
}

void DocumentSession::noteModifiedChange(bool before)
{
    // The owner note tells the next start whether the copy holds work the
    // user's file lacks; it follows the flag both ways.
    if (m_current >= 0 && before != m_state.modified)
        writeCopyOwner(m_workingCopy, m_path, m_state.modified);
}

// With no settle callback every command proceeds; otherwise the callback's answer decides.
bool DocumentSession::settle() { return !m_settleEdit || m_settleEdit(); }

void DocumentSession::showTr(const QString& captionKey, const QString& textKey, const QString& detail)
{
    QString text = m_tr(textKey);
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n") + detail;
    m_ui.messageWindow(m_tr(captionKey), text);
}

Status DocumentSession::bindWorkingCopy()
{
    Status st = m_tempdata.bind(m_workingCopy);
    // The working copy is the program's scratch file: the user's document is
    // written only by Save, atomically, so edits need not wait for the disk.
    if (st)
        m_tempdata.database().exec("pragma synchronous = off");
    return st;
}

void DocumentSession::retranslateUntitled(const QString& previousText)
{
    const QString now = untitledText();
    if (previousText == now)
        return;
    // Only entries still holding the old untitled text are renamed, so untitled documents keep
    // matching untitledText(), which switchTo uses to tell them apart.
    for (QString& f : m_files)
        if (f == previousText)
            f = now;
}

bool DocumentSession::isUntitled() const { return m_path.isEmpty(); }

QString DocumentSession::nextWorkingCopy()
{
    // A name another running instance holds, or one left to be taken back, is skipped.
    auto name = [this] {
        return m_folder.workFolder() + QLatin1Char('/') + QString::number(m_counter) + QStringLiteral(".tmp");
    };
    // Counts up from m_counter until no owner note exists. With notes for 3.tmp and 4.tmp and
    // m_counter at 3, the name is 5.tmp.
    while (QFileInfo::exists(ownerNotePath(name())))
        ++m_counter;
    return name();
}

void DocumentSession::addDocument(const QString& userPath, const QString& source)
{
    const bool untitled = userPath.isEmpty();
    const QString copy = nextWorkingCopy();
    m_files.append(untitled ? untitledText() : userPath);
    m_copies.append(copy);
    m_signs.append(ViewState::fresh());
    QFile::remove(copy);
    // The copy starts from source when one is given (a recovered copy), otherwise from the blank
    // document for an untitled one, otherwise from the user's file.
    QFile::copy(!source.isEmpty() ? source : untitled ? m_folder.blankDocument() : userPath, copy);
    // The copy must be writable even when the user's file is not.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // The note starts as unmodified because the copy equals its source; takeBackLeftCopies
    // rewrites it as modified for a recovered copy.
    writeCopyOwner(copy, userPath, false);
    ++m_counter;
    m_group = lastTabGroup();
}

int DocumentSession::takeBackLeftCopies()
{
    int taken = 0;
    for (const LeftCopy& left : leftWorkingCopies(m_folder.workFolder())) {
        if (!left.owner.modified) {
            // Nothing in it that the user's file (or a blank page) does not have.
            releaseWorkingCopy(left.workingCopy);
            continue;
        }
        const QString name = left.owner.userPath.isEmpty() ? untitledText() : left.owner.userPath;
        const auto answer = m_ui.ask(m_tr(QStringLiteral("Msg_RecoverDocument")) + QStringLiteral("\r\n") + name,
                                     m_tr(QStringLiteral("Msg_Tips")), UiPort::Buttons::YesNo,
                                     UiPort::Icon::Question);
        // Only a Yes for a copy that passes checkDocumentFile is recovered. It is copied into a
        // new working copy, its view state and owner note are marked modified so that a later exit
        // still asks to save it, and the old copy is released.
        if (answer == UiPort::Answer::Yes && checkDocumentFile(left.workingCopy)) {
            addDocument(left.owner.userPath, left.workingCopy);
            ViewState changed = ViewState::parse(ViewState::fresh());
            changed.markChanged();
            m_signs.last() = changed.format();
            writeCopyOwner(m_copies.last(), left.owner.userPath, true);
            releaseWorkingCopy(left.workingCopy);
            ++taken;
            continue;
        }
        // Declined or unreadable: kept where the user can open it, never deleted.
        const QString kept = keepAside(left, m_folder.workFolder());
        if (!kept.isEmpty())
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Msg_RecoverKept"), kept);
    }
    return taken;
}

bool DocumentSession::createUntitled()
{
    addDocument(QString());
    switchTo(count() - 1);
    return true;
}

void DocumentSession::startWithCommandLine(const QString& commandLine)
{
    // Resetting the working-copy name, the lists and m_current means startup does not depend on
    // earlier state.
    m_workingCopy = m_folder.workFolder() + QStringLiteral("/temp.tmp");
    m_files.clear();
    m_copies.clear();
    m_signs.clear();
    m_current = -1;
    // Left copies are taken back first, so a recovered document and a file named on the command
    // line can be open together.
    const int takenBack = takeBackLeftCopies();
    const QString arg = commandLine.trimmed();
    if (!arg.isEmpty() && !arg.contains(kLinkMarker, Qt::CaseInsensitive)) {
        if (openChecked(arg, true))
            return;
    }
    // When the argument fails to open, the last recovered document is shown if there is one.
    if (takenBack > 0) {
        switchTo(count() - 1);
        return;
    }
    // A score link (handled by the online services) or no argument: an untitled document.
    createUntitled();
}

void DocumentSession::storeViewState()
{
    // The range check allows a call with no current document, when m_current is -1.
    if (m_current >= 0 && m_current < count())
        m_signs[m_current] = m_state.format();
}

void DocumentSession::switchTo(int index)
{
    if (index < 0 || index >= count())
        return;
    // The old document's view state is stored before m_current changes; afterwards it would be
    // written to the new index.
    storeViewState();
    m_current = index;
    m_workingCopy = m_copies[index];
    Status st = loaddata(m_workingCopy);
    // A failed load is reported, but the switch still completes, so m_current keeps pointing into
    // the lists.
    if (!st)
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_UnkownSeriousErr"), st.message);
    m_path = m_files[index] == untitledText() ? QString() : m_files[index];
    m_state = ViewState::parse(m_signs[index]);
    // The restored page is clamped to the loaded count: with m_pageCount 5, a saved page 7 becomes
    // 4.
    if (m_state.page >= m_pageCount)
        m_state.page = m_pageCount - 1;
    if (m_loaded)
        m_loaded();
}

Status DocumentSession::loaddata(const QString& file, bool checkFonts)
{
    // The cursor is unbound before the file under it is removed or replaced.
    m_tempdata.unbind();
    // A file other than the working copy is first copied over it; switchTo passes the copy itself,
    // so that call only rebinds.
    if (QFileInfo(file).absoluteFilePath() != QFileInfo(m_workingCopy).absoluteFilePath()) {
        QFile::remove(m_workingCopy);
        if (!QFile::copy(file, m_workingCopy))
            return Status::failure(QStringLiteral("cannot copy %1 to the work folder").arg(file));
        QFile::setPermissions(m_workingCopy, QFile::ReadOwner | QFile::WriteOwner);
    }
    Status st = bindWorkingCopy();
    if (!st)
        return st;
    st = loadSettings(m_tempdata, m_settings);
    if (!st)
        return st;
    // The first CRLF-separated part of the header name becomes m_documentName, which saveAs
    // proposes as the file name.
    m_documentName = m_tempdata.text(u"name").section(QStringLiteral("\r\n"), 0, 0);
    // Faces the records name but this machine lacks are installed from the
    // program's Fonts folder or replaced, in the working copy only, with one message.
    if (checkFonts && m_fontCheck)
        m_fontCheck(m_tempdata);
    m_pageCount = kantorel::pageCount(m_tempdata);
    return Status::success();
}

bool DocumentSession::openChecked(const QString& rawPath, bool convert)
{
    // Making the path absolute lets the list entry and the owner note name one file, whatever the
    // current folder is.
    const QString path = QFileInfo(rawPath).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileNotExist"), path);
        return false;
    }
    // A file that is not a document is refused before anything is copied, so the
    // open documents stay as they are.
    Status st = checkDocumentFile(path);
    if (!st) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileNotDocument"),
               QStringLiteral("%1: %2").arg(path, st.message));
        return false;
    }
    addDocument(path);
    // The new document's fresh view state is replaced by this fixed text.
    m_signs.last() = QStringLiteral("0,0,False,False,0,0,");
    if (convert) {
        // The working copy is converted, never the user's file: only Save writes it.
        m_ui.status(m_tr(QStringLiteral("Msg_DocConversion")));
        const ConversionReport r = ChangDB(m_copies.last(), m_folder);
        m_ui.status(QString());
        // A document that is too new stays open without conversion after the message. Only a
        // failed conversion removes the entry just added from all three lists.
        if (r.outcome == ConversionReport::RefusedTooNew) {
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileVerTooNew"), r.message);
        } else if (r.outcome == ConversionReport::Failed) {
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_FileNotDocument"),
                   QStringLiteral("%1: %2").arg(path, r.message));
            m_files.removeLast();
            m_copies.removeLast();
            m_signs.removeLast();
            m_group = lastTabGroup();
            return false;
        }
    }
    switchTo(count() - 1);
    return true;
}

bool DocumentSession::newDocument()
{
    if (!settle())
        return false;
    return createUntitled();
}

bool DocumentSession::openDocument()
{
    if (!settle())
        return false;
    const auto chosen = m_ui.chooseOpenFile(m_tr(QStringLiteral("Msg_Open")),
                                            m_tr(QStringLiteral("Msg_AllFile")) + QStringLiteral("(*.krm)|*.krm"));
    // A cancelled dialog or an empty choice opens nothing.
    if (!chosen || chosen->isEmpty())
        return false;
    return openChecked(*chosen, true);
}

bool DocumentSession::openPath(const QString& path)
{
    if (!settle())
        return false;
    return openChecked(path, true);
}

bool DocumentSession::writeWorkingCopyTo(const QString& path)
{
    // The cursor lets go of the working copy so that the file copied is complete.
    m_tempdata.unbind();
    const Status st = copyFileAtomically(m_workingCopy, path);
    // The copy is rebound whether or not the write worked, so editing can go on either way.
    bindWorkingCopy();
    if (!st) {
        showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_SaveFailed"), st.message);
        return false;
    }
    return true;
}

bool DocumentSession::save()
{
    if (!settle())
        return false;
    // A path shorter than two characters, or one equal to the untitled text, counts as no path, so
    // Save becomes Save As.
    if (m_path.size() < 2 || m_path == untitledText())
        return saveAs();
    if (!writeWorkingCopyTo(m_path))
        return false;
    // Clearing the flag through setModified also rewrites the owner note, so the next start finds
    // nothing to recover.
    setModified(false);
    return true;
}

QString DocumentSession::proposedFileName(const QString& documentName)
{
    QString name = documentName;
    // Characters not allowed in Windows file names are dropped, so A/B: C? becomes AB C.
    for (QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.remove(c);
    return name;
}

QString DocumentSession::savePathForType(const QString& chosen, int filterIndex, QString* typeOut)
{
    // The index is clamped to the six types. For example, chosen song with filter 0 gives type
    // KRM; SONG lacks .KRM, so the name becomes song.KRM.
    const QString type = kSaveTypes.split(QLatin1Char('|')).value(std::clamp(filterIndex, 0, 5));
    QString name = chosen;
    if (!name.toUpper().contains(QLatin1Char('.') + type))
        name += QLatin1Char('.') + type;
    // This catches a name that holds .KRM but does not end with it: song.krm.bak becomes
    // song.krm.bak.krm.
    if (type == QLatin1String("KRM") && !name.toUpper().endsWith(QLatin1String("KRM")))
        name += QStringLiteral(".krm");
    if (typeOut)
        *typeOut = type;
    return name;
}

bool DocumentSession::saveAs()
{
    if (!settle())
        return false;
    const auto choice = m_ui.chooseSaveFile(m_tr(QStringLiteral("Msg_Save")), kSaveFilter,
                                            proposedFileName(m_documentName), QStringLiteral("*.krm"), 0);
    if (!choice || choice->path.isEmpty())
        return false;
    QString type;
    const QString name = savePathForType(choice->path, choice->filterIndex, &type);
    if (QFileInfo::exists(name)) {
        const auto a = m_ui.ask(m_tr(QStringLiteral("Msg_OverwriteFiles")) + name, m_tr(QStringLiteral("Msg_Tips")),
                                UiPort::Buttons::YesNo, UiPort::Icon::Warning);
        if (a != UiPort::Answer::Yes)
            return false;
    }
    // Picture types go to the export callback and leave the document's path and modified flag
    // unchanged.
    if (type != QLatin1String("KRM")) {
        if (!m_exportPicture) {
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_ExportUnavailable"), type);
            return false;
        }
        const Status st = m_exportPicture(type, name);
        if (!st)
            showTr(QStringLiteral("Msg_OprTips"), QStringLiteral("Err_ExportFailed"), st.message);
        return bool(st);
    }
    if (!writeWorkingCopyTo(name))
        return false;
    // After a KRM save the document takes the new name in m_path and in its list entry, is marked
    // clean, and its owner note names the new file.
    m_path = name;
    m_files[m_current] = name;
    m_state.markClean();
    writeCopyOwner(m_workingCopy, m_path, false);
    return true;
}

bool DocumentSession::askToSave(const QString& title)
{
    if (!m_state.modified)
        return true;
    QString text = m_tr(QStringLiteral("Msg_NeedToSave"));
    // With several documents open, the message names the one being asked about.
    if (count() > 1)
        text += QStringLiteral("\r\n") + m_files.value(m_current);
    const auto a = m_ui.ask(text, title, UiPort::Buttons::YesNoCancel, UiPort::Icon::Warning);
    if (a == UiPort::Answer::Cancel)
        return false;
    // Yes returns save's result, so a cancelled Save As also stops the caller.
    if (a == UiPort::Answer::Yes)
        return save();
    return true;
}

bool DocumentSession::settleModifiedDocuments(const QString& title)
{
    // Every modified document is asked about, not only the current one: closing
    // them all without a word would lose the others' changes.
    if (!askToSave(title))
        return false;
    storeViewState();
    const int start = m_current;
    for (int i = 0; i < count(); ++i) {
        // Other documents' flags come from their stored view states. Each modified one is made
        // current, so its question and any save apply to it.
        if (i == start || !ViewState::parse(m_signs[i]).modified)
            continue;
        switchTo(i);
        if (!askToSave(title))
            return false;
        storeViewState();
    }
    if (m_current != start)
        switchTo(start);
    return true;
}

bool DocumentSession::closeCurrent()
{
    if (!settle())
        return false;
    if (!askToSave(QStringLiteral("Kantorel")))
        return false;
    if (count() <= 1)
        return true; // the last document is never closed
    const int closing = m_current;
    m_tempdata.unbind();
    releaseWorkingCopy(m_copies[closing]);
    m_files.removeAt(closing);
    m_copies.removeAt(closing);
    m_signs.removeAt(closing);
    // Setting m_current to -1 keeps switchTo's storeViewState from writing the closed document's
    // state into the entry that now takes its index.
    m_current = -1;
    m_group = std::min(m_group, lastTabGroup());
    // The document after the closed one is shown, or the new last one when the closed document was
    // last.
    switchTo(std::min(closing, count() - 1));
    return true;
}

bool DocumentSession::closeAll()
{
    if (!settle())
        return false;
    if (!settleModifiedDocuments(QStringLiteral("Kantorel")))
        return false;
    m_tempdata.unbind();
    for (const QString& copy : std::as_const(m_copies))
        releaseWorkingCopy(copy);
    m_files.clear();
    m_copies.clear();
    m_signs.clear();
    m_current = -1;
    // With every copy released, the session starts again with one untitled document in the first
    // tab group.
    m_group = 0;
    return createUntitled();
}

bool DocumentSession::requestExit()
{
    if (!settle())
        return false;
    if (!settleModifiedDocuments(m_tr(QStringLiteral("Msg_Tips"))))
        return false;
    // The lists and copies are kept here; the destructor releases them.
    m_tempdata.unbind();
    return true;
}

void DocumentSession::handOver(const QString& text, bool windowAvailable)
{
    // The text NULL, text shorter than six characters and score links are ignored; anything else
    // is opened and converted like a file chosen in the Open dialog.
    if (text == QLatin1String("NULL") || !windowAvailable)
        return;
    if (!settle())
        return;
    if (text.size() < 6)
        return;
    if (!text.contains(kLinkMarker, Qt::CaseInsensitive))
        openChecked(text, true);
}

void DocumentSession::setPageCount(int count)
{
    // A document always counts at least one page, and the current page is kept inside that count.
    m_pageCount = std::max(1, count);
    if (m_state.page >= m_pageCount)
        m_state.page = m_pageCount - 1;
}

void DocumentSession::refreshPageCount() { setPageCount(kantorel::pageCount(m_tempdata)); }

bool DocumentSession::previousTabGroup()
{
    if (m_group <= 0)
        return false;
    --m_group;
    return true;
}

bool DocumentSession::nextTabGroup()
{
    if (m_group >= lastTabGroup())
        return false;
    ++m_group;
    return true;
}

int DocumentSession::tabDocument(int slot) const
{
    // Tabs show documents in groups of kTabsPerGroup: slot 2 in group 1 is document kTabsPerGroup
    // + 2. A slot outside the group, or one past the last document, gives -1.
    const int i = m_group * kTabsPerGroup + slot;
    return slot >= 0 && slot < kTabsPerGroup && i < count() ? i : -1;
}

QString DocumentSession::tabCaption(int slot) const
{
    const int i = tabDocument(slot);
    // The caption is the entry's last ten characters followed by two dots, whatever the entry's
    // length.
    return i < 0 ? QString() : m_files[i].right(10) + QStringLiteral("..");
}

QString DocumentSession::tabToolTip(int slot) const
{
    const int i = tabDocument(slot);
    return i < 0 ? QString() : m_files[i];
}

} // namespace kantorel
