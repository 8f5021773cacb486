#pragma once

#include "store/DocumentSettings.h"
#include "store/ProgramFolder.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"
#include "store/ViewState.h"

#include <QStringList>

#include <functional>

namespace kantorel {

// The open documents and the current one. The program never edits a user's
// file in place: every document is a working copy in the work folder, every
// edit goes there, and only Save and Save As write the user's file.
class DocumentSession {
public:
    using Translate = std::function<QString(const QString& key)>;
    // Settles a pending edit of the in-place editor; false when the user cancelled.
    using SettleEdit = std::function<bool()>;
    // Writes a page picture for Save As with a picture type ("EMF", "BMP", …).
    using ExportPicture = std::function<Status(const QString& type, const QString& path)>;

    static constexpr int kTabsPerGroup = 5;

    DocumentSession(ProgramFolder folder, UiPort& ui, Translate tr);
    ~DocumentSession();

    void setSettleEdit(SettleEdit f) { m_settleEdit = std::move(f); }
    void setExportPicture(ExportPicture f) { m_exportPicture = std::move(f); }
    // Called after a document was loaded into the view (redraw, page list, …).
    void setLoaded(std::function<void()> f) { m_loaded = std::move(f); }

    // Start-up: the working copy name before the first document, an empty list,
    // then the command line: a document path, or a link containing "VTKRM://".
    void startWithCommandLine(const QString& commandLine);

    // File commands. Each first settles a pending edit.
    bool newDocument();
    bool openDocument();                       // asks for a file
    bool openPath(const QString& path);        // opens a file as an additional document
    bool save();
    bool saveAs();
    bool closeCurrent();
    bool closeAll();
    // The window is closing: true when the program may end.
    bool requestExit();
    // A command line handed over by a second instance.
    void handOver(const QString& text, bool windowAvailable);

    void switchTo(int index);
    // The language changed: untitled documents, listed under the untitled text,
    // take the new text, so they stay untitled (and are never saved under it).
    void retranslateUntitled(const QString& previousText);
    // Loads a document into the working copy and the settings. The fonts its
    // records name are checked when a document is opened; an undo step loads
    // a state of the same document, whose fonts were checked then.
    Status loaddata(const QString& file, bool checkFonts = true);
    // Whoever shows documents checks the faces their records name (installing or
    // replacing the missing ones in the working copy); the store knows no faces.
    using FontCheck = std::function<void(TableCursor& workingCopy)>;
    void setFontCheck(FontCheck check) { m_fontCheck = std::move(check); }

    // The open-document list.
    int count() const { return int(m_files.size()); }
    int currentIndex() const { return m_current; }
    const QStringList& files() const { return m_files; }
    const QStringList& workingCopies() const { return m_copies; }
    const QStringList& viewStates() const { return m_signs; }
    QString currentPath() const { return m_path; }
    QString workingCopy() const { return m_workingCopy; }
    QString untitledText() const { return m_tr(QStringLiteral("UnTitle")); }
    bool isUntitled() const;

    // Tabs: five slots per group.
    int tabGroup() const { return m_group; }
    int lastTabGroup() const { return count() > 0 ? (count() - 1) / kTabsPerGroup : 0; }
    bool previousTabGroup();
    bool nextTabGroup();
    // Document index shown in slot s of the current group, or -1.
    int tabDocument(int slot) const;
    QString tabCaption(int slot) const;
    QString tabToolTip(int slot) const;

    // The current document.
    // Whether the document differs from what was last opened or saved.
    bool isModified() const { return m_state.modified; }
    // On: a change was made (after its snapshot, or one that takes none).
    // Off: the current state is what the user's file now holds.
    void setModified(bool on);
    ViewState& viewState() { return m_state; }
    int currentPage() const { return m_state.page < 0 ? 0 : m_state.page; }
    void setCurrentPage(int p) { m_state.page = p; }
    int pageCount() const { return m_pageCount; }
    // The page list's length: recounted from the records after loading, one more
    // or one fewer after a page command (a new empty last page has no records).
    // The current page is clamped to the last page.
    void setPageCount(int count);
    void refreshPageCount();
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString& name) { m_documentName = name; }
    UiPort& ui() { return m_ui; }
    QString tr(const QString& key) const { return m_tr(key); }
    const Translate& translate() const { return m_tr; }
    // Settles a pending edit of the in-place editor; false when the user cancelled.
    bool settlePendingEdit() { return settle(); }
    DocumentSettings& settings() { return m_settings; }
    TableCursor& cursor() { return m_tempdata; }
    const ProgramFolder& folder() const { return m_folder; }

    // The name Save As proposes: the document name without characters that
    // cannot stand in a file name.
    static QString proposedFileName(const QString& documentName);
    // Save As's type rule: the chosen filter entry gives the type; ".TYPE" is
    // appended when the upper-cased name does not contain it.
    static QString savePathForType(const QString& chosen, int filterIndex, QString* type = nullptr);

    // Undo works on whole documents: before a command changes the working copy,
    // the copy is kept as a numbered snapshot in the work folder (a ring of 20
    // per document); undo and redo copy a snapshot back and reload it.
    static constexpr int kUndoRing = 20;
    // The newest state is kept in the ring too, so 19 older ones can be reached.
    static constexpr int kUndoSteps = kUndoRing - 1;
    // Takes a snapshot of the current document and marks it modified.
    bool undoSave();
    // One step back or forward. Undo inside the in-place editor (restoring the
    // editor's own text) is the caller's, before calling undo().
    bool undo();
    bool redo();
    bool canUndo() const { return m_state.undoEnabled; }
    bool canRedo() const { return m_state.redoEnabled; }
    // While the editor has the focus Undo stays enabled, so typing can be undone.
    void editorFocusChanged(bool focused);
    // The snapshot file of the current document for an undo position.
    QString snapshotPath(int position) const;
    // The snapshot files of the work folder, each "name padded | date time",
    // by name or newest first.
    QStringList historyEntries(bool byTime) const;
    // Loads the snapshot an entry names into the current document and shows it.
    bool loadHistoryEntry(const QString& entry);

private:
    Status bindWorkingCopy();
    bool settle();
    // A new working copy for a user's file (or the blank document when untitled),
    // made from `source` when given (a recovered copy).
    void addDocument(const QString& userPath, const QString& source = {});
    // Working copies a run left without closing them: changed ones are offered
    // back (or kept aside), unchanged ones removed. Returns how many were taken back.
    int takeBackLeftCopies();
    QString nextWorkingCopy();
    bool createUntitled();
    bool writeWorkingCopyTo(const QString& path);
    bool askToSave(const QString& titleKey);
    bool settleModifiedDocuments(const QString& titleKey);
    void storeViewState();
    bool openChecked(const QString& path, bool convert);
    void showTr(const QString& captionKey, const QString& textKey, const QString& detail = {});
    int undoPlace() const;
    // A history entry may be any state, so it never counts as the saved one.
    bool loadSnapshot(const QString& file, bool fromHistory = false);
    void afterLoad(bool fromHistory);
    void noteModifiedChange(bool before);

    ProgramFolder m_folder;
    UiPort& m_ui;
    Translate m_tr;
    SettleEdit m_settleEdit;
    ExportPicture m_exportPicture;
    std::function<void()> m_loaded;
    FontCheck m_fontCheck;

    TableCursor m_tempdata;
    QStringList m_files;   // user paths, or the untitled text
    QStringList m_copies;  // working copies
    QStringList m_signs;   // saved view states
    int m_current = -1;
    int m_group = 0;
    int m_counter = 0;     // working copies made in this run
    QString m_path;        // user path of the current document, empty when untitled
    QString m_workingCopy;
    ViewState m_state;
    DocumentSettings m_settings;
    QString m_documentName;
    int m_pageCount = 1;
};

} // namespace kantorel
