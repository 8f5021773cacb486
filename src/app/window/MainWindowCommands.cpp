// The main window's commands: each settles a pending edit, takes the undo
// snapshot, changes the records through the core, and redraws.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/playbar/PlayCommands.h"
#include "app/window/LineToolStrip.h"
#include "store/DocumentSettings.h"
#include "commands/BraceSettings.h"
#include "commands/SettingsCommands.h"
#include "commands/StartCommands.h"
#include "services/LanguageSwitch.h"
#include "store/PageSetup.h"
#include "store/Pages.h"
#include "store/UndoHistory.h"
#include "store/PageCommands.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QRadioButton>
#include <QListWidget>

namespace kantorel {

// Looks up each action by id, asserting that it exists, and connects its triggered signal. Lambdas
// that take a bool receive the action's checked state.
void MainWindow::connectActions()
{
    auto on = [this](const char* id, auto f) {
        QAction* a = m_actions.value(QString::fromLatin1(id));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, f);
    };
    // Loading a document redraws through the session's loaded hook; a command
    // the user cancelled leaves the window, the editor included, as it was.
    on("actNew", [this] {
        // Called before each command that may add or switch a document: new, open and the start
        // dialog.
        rememberView();
        // A new document starts with its page setup and titles.
        if (m_session->newDocument() && runPageSetup(*m_session, *m_ui))
            afterPageSetup();
    });
    on("actProperties", [this] {
        if (settleEdit() && runPageSetup(*m_session, *m_ui))
            afterPageSetup();
    });
    on("actHistory", [this] {
        if (!settleEdit())
            return;
        // The window is refreshed after the history dialog whatever the dialog returned.
        runHistory(*m_session, *m_ui);
        refresh();
    });
    on("actRecentDocs", [this] { showStartDialog(); });
    // Shared by the three settings dialogs: the page is redrawn only when a dialog applied its
    // changes, but the actions are always refreshed.
    const auto settingsDialog = [this](SettingsDialogKind kind) {
        if (!settleEdit())
            return;
        if (runSettingsDialog(*m_session, *m_ui, kind, settingsHooks()))
            refreshPage();
        refreshActions();
    };
    on("actNotationSettings", [settingsDialog] { settingsDialog(SettingsDialogKind::NotationSpacing); });
    on("actChordSettings", [settingsDialog] { settingsDialog(SettingsDialogKind::Chord); });
    on("actBarNumberSettings", [settingsDialog] { settingsDialog(SettingsDialogKind::BarNumbers); });
    on("actLineSettings", [this] {
        // Settling is only attempted when a selection exists, because || stops at the first true
        // test.
        if (m_sel.isEmpty() || !settleEdit())
            return;
        if (runLineSettingsDialog(*m_session, *m_ui, m_sel.keys(), settingsHooks()))
            afterRecordsChanged();
    });
    on("actBraceSettings", [this] {
        if (m_sel.count() != 1 || !settleEdit())
            return;
        // Hands the core a text lookup and the undo snapshot as callbacks, together with the one
        // selected key.
        if (commands::runBraceSettings(m_session->cursor(), *m_ui, [this](const QString& key) { return text(key); },
                                       m_sel.keys().first(), [this] { return snapshot(); }))
            afterRecordsChanged();
    });
    on("actPageNumbers", [this] {
        if (settleEdit() && runInsertPageNumbers(*m_session, *m_ui))
            refresh();
    });
    on("actOpen", [this] { rememberView(); m_session->openDocument(); });
    on("actSave", [this] { m_session->save(); refreshTabs(); });
    on("actSaveAs", [this] { m_session->saveAs(); refreshTabs(); });
    on("actCloseCurrent", [this] {
        if (m_session->closeCurrent()) {
            // The shown copy is cleared only when the session actually closed something.
            m_shownCopy.clear();
            refresh();
        }
    });
    on("actCloseAll", [this] {
        if (m_session->closeAll()) {
            m_shownCopy.clear();
            refresh();
        }
    });
    on("actExit", [this] { close(); });

    on("actUndo", [this] { undo(); });
    on("actRedo", [this] { redo(); });
    on("actDelete", [this] {
        // While the editor is open, Delete belongs to its text.
        if (!m_editor->isVisible())
            deleteSelection();
    });
    on("actSelectAll", [this] {
        // With the editor visible and focused, Select All, Copy and Paste act on its text;
        // otherwise they act on records.
        if (m_editor->isVisible() && m_pageView->editor()->hasFocus()) {
            m_pageView->editor()->selectAll();
            return;
        }
        selectAll();
    });
    on("actCopy", [this] {
        if (m_editor->isVisible() && m_pageView->editor()->hasFocus()) {
            m_pageView->editor()->copy();
            return;
        }
        copySelection();
    });
    on("actPaste", [this] {
        if (m_editor->isVisible() && m_pageView->editor()->hasFocus()) {
            m_pageView->editor()->paste();
            return;
        }
        paste();
    });
    const QList<QPair<const char*, commands::AlignCommand>> alignments = {
        {"actAlignLeft", commands::AlignCommand::Left},        {"actAlignCentre", commands::AlignCommand::Center},
        {"actAlignRight", commands::AlignCommand::Right},      {"actAlignTop", commands::AlignCommand::Top},
        {"actAlignBottom", commands::AlignCommand::Bottom},    {"actSameWidth", commands::AlignCommand::WidthSame},
        {"actSameHeight", commands::AlignCommand::HeightSame}, {"actEqualSpacing", commands::AlignCommand::DistanceSame}};
    // Structured bindings cannot be captured by name before C++20, so `command` is copied into an
    // init-capture.
    for (const auto& [id, command] : alignments)
        on(id, [this, command = command] { align(command); });
    on("actPageAfter", [this] { pageCommand(PageCommand::After); });
    on("actPageBefore", [this] { pageCommand(PageCommand::Before); });
    on("actPageDelete", [this] { pageCommand(PageCommand::Delete); });
    on("actClear", [this] { pageCommand(PageCommand::ClearLayer); });

    on("actZoomIn", [this] { m_pageView->zoomIn(); });
    on("actZoomOut", [this] { m_pageView->zoomOut(); });
    on("actActualSize", [this] { m_pageView->actualSize(); });
    on("actZoomFit", [this] { m_pageView->zoomToFit(); });
    on("actRefresh", [this] {
        // Clearing the draw caches makes the page be recomputed rather than redrawn from what was
        // kept.
        clearDrawCaches(m_session->cursor());
        refreshPage();
    });
    on("actShowGrid", [this](bool on) { m_pageView->options().showGrid = on; refreshPage(); });
    // Thick slurs and row numbers change the drawn shapes, so they clear the caches; the grid
    // option only redraws.
    on("actShowThickSlurs", [this](bool on) {
        m_pageView->options().thickSlurs = on;
        clearDrawCaches(m_session->cursor());
        refreshPage();
    });
    on("actShowRowNumbers", [this](bool on) {
        m_pageView->options().showRowNumbers = on;
        clearDrawCaches(m_session->cursor());
        refreshPage();
    });
    on("actShowRuler", [this](bool on) { m_pageView->setRulersShown(on); });
    on("actGridSettings", [this] {
        PageDrawOptions& o = m_pageView->options();
        // editSteps() returns nothing when cancelled, and then the grid keeps its steps.
        if (const auto steps = m_ui->editSteps(StepsKind::Grid, StepsValues{o.gridX, o.gridY})) {
            o.gridX = steps->across;
            o.gridY = steps->down;
            refreshPage();
        }
    });
    on("actRulerSettings", [this] {
        if (const auto steps = m_ui->editSteps(StepsKind::Ruler, m_pageView->rulerSteps()))
            m_pageView->setRulerSteps(*steps);
    });
    // These toggles are document settings: each goes through changeSettings(), so it is checked
    // against an open document and can be undone.
    on("actShowFrame", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.showFrame = on; }); });
    on("actShowBarNumbers", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.showBarNumbers = on; }); });
    on("actLyricsAutoAlign", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.lyricsAutoAlign = on; }); });
    on("actSlursAsShapes", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.slursAsShapes = on; }); });
    on("actWordAutoWidth", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.wordAutoWidth = on; }); });
    on("actAllBarsEqual", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.allBarsEqual = on; }); });
    on("actStaffInKey", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.staffInKey = on; }); });
    on("actArcToFlat", [this](bool on) { changeSettings([on](DocumentSettings& s) { s.arcToFlat = on; }); });

    on("actToolSelect", [this] { setTool(Tool::Select); });
    on("actToolBand", [this] {
        // The tool changes to Band even when a pending edit refuses to settle; only a settled
        // editor is dropped.
        if (settleEdit()) {
            m_editor->cancel();
            m_pageView->editor()->hideAll();
        }
        setTool(Tool::Band);
    });
    on("actToolInput", [this] { setTool(Tool::Input); });
    on("actToolHand", [this] { setTool(Tool::Hand); });
    on("actToolZoom", [this] { setTool(Tool::Zoom); });

    on("actEditorStore", [this] { storeEditor(); });
    on("actEditorCancel", [this] { cancelEditor(); });
    on("actSlur1", [this] { lineTool(view::EditBoxCommand::Slur1); });
    on("actSlur2", [this] { lineTool(view::EditBoxCommand::Slur2); });
    on("actNumberedLine", [this] { lineTool(view::EditBoxCommand::NumberedLine); });
    // Each trigger moves on to the next keyboard style after the current one.
    on("actInputStyle", [this] { setKeyboardStyle(view::nextKeyboardStyle(m_entry.style)); });
    connectTransformActions();
}

void MainWindow::afterPageSetup()
{
    // After a page setup the editor is discarded and the zoom goes back to 1 before the full
    // refresh.
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_pageView->setZoom(1);
    refresh();
}

SettingsCommandHooks MainWindow::settingsHooks()
{
    // The hooks give the settings core the undo snapshot, the translated system-font name and a
    // text lookup.
    return SettingsCommandHooks{[this] { snapshot(); }, text(QStringLiteral("SysFont")),
                                [this](const QString& key) { return text(key); }};
}

void MainWindow::changeSettings(const std::function<void(DocumentSettings&)>& change)
{
    // Without an open document, or with an edit that will not settle, nothing changes.
    if (!settleEdit() || !m_session->cursor().isBound())
        return;
    // The check entries go through the same settings command as the dialogs.
    kantorel::changeSettings(*m_session, *m_ui, [&](SettingsValues& v) { change(v.settings); }, settingsHooks());
    refreshPage();
    refreshActions();
}

// Returns false when the editor refuses to settle, and callers then stop. If settling closed an
// open editor, its widget is hidden and the page, the record list and the actions are redrawn.
bool MainWindow::settleEdit()
{
    const bool wasOpen = m_editor->isVisible();
    if (!m_editor->settle())
        return false;
    if (wasOpen && !m_editor->isVisible()) {
        m_pageView->editor()->hideAll();
        refreshPage();
        refreshRecords();
        refreshActions();
    }
    return true;
}

void MainWindow::setTool(Tool t)
{
    m_tool = t;
    const QHash<Tool, QString> ids = {{Tool::Select, QStringLiteral("actToolSelect")},
                                      {Tool::Band, QStringLiteral("actToolBand")},
                                      {Tool::Input, QStringLiteral("actToolInput")},
                                      {Tool::Hand, QStringLiteral("actToolHand")},
                                      {Tool::Zoom, QStringLiteral("actToolZoom")}};
    // The action of the chosen tool is checked and every other tool action is unchecked.
    for (auto it = ids.begin(); it != ids.end(); ++it)
        m_actions.value(it.value())->setChecked(it.key() == t);
    static const QHash<Tool, Qt::CursorShape> pointers = {{Tool::Select, Qt::ArrowCursor},
                                                          {Tool::Band, Qt::CrossCursor},
                                                          {Tool::Input, Qt::IBeamCursor},
                                                          {Tool::Hand, Qt::OpenHandCursor},
                                                          {Tool::Zoom, Qt::PointingHandCursor}};
    m_pageView->canvas()->setCursor(pointers.value(t));
}

// Layers outside 0 to kLayerCount−1 are ignored. The list's signals are blocked while its row is
// set, and the layer defaults are applied directly instead.
void MainWindow::selectLayer(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return;
    QSignalBlocker b(m_layers);
    m_layers->setCurrentRow(layer);
    applyLayerDefaults(layer);
}

void MainWindow::applyLayerDefaults(int layer)
{
    m_layer = layer;
    m_editor->setLayer(layer);
    // The title, note and lyric layers fix the text mode; the symbol layer leaves it free.
    const bool note = layer == 1 || (layer == 3 && m_noteMode->isChecked());
    {
        QSignalBlocker bw(m_wordMode), bn(m_noteMode);
        m_noteMode->setChecked(note);
        m_wordMode->setChecked(!note);
        m_wordMode->setEnabled(layer == 3);
        m_noteMode->setEnabled(layer == 3);
    }
    m_editor->setNoteMode(note);
    // The layer's own face and size replace the current font, with bold, italic and colour reset.
    RecordEditor::Font f = m_editor->font();
    f.face = m_layerFonts[layer];
    f.size = m_layerSizes[layer];
    f.bold = f.italic = false;
    f.colour = 0;
    m_editor->setFont(f);
    QSignalBlocker bf(m_fontBox), bs(m_sizeBox);
    m_fontBox->clear();
    // The font list is rebuilt for note or word mode, and the size is shown as a whole number,
    // e.g. 12.5 appears as "12".
    m_fontBox->addItems(m_fonts.list(note, QFontDatabase::families()));
    m_fontBox->setCurrentText(f.face);
    m_sizeBox->setCurrentText(QString::number(int(f.size)));
    refreshActions();
}

// Sets each command's enabled and checked state from the document, the editor and the selection;
// it returns at once while music plays.
void MainWindow::refreshActions()
{
    // The commands are held while the music plays; they are refreshed when it ends.
    if (m_play && m_play->isPlaying())
        return;
    const bool open = m_session->cursor().isBound();
    const bool editing = m_editor->isVisible();
    const bool selected = !m_sel.isEmpty();
    const ViewState& vs = m_session->viewState();
    // Undo is also offered while the open editor's text differs from what showEditor() remembered.
    m_actions.value(QStringLiteral("actUndo"))->setEnabled(open && (vs.undoEnabled || (editing && m_editor->differsFromRemembered())));
    m_actions.value(QStringLiteral("actRedo"))->setEnabled(open && vs.redoEnabled);
    m_actions.value(QStringLiteral("actCopy"))->setEnabled(selected || editing);
    m_actions.value(QStringLiteral("actPaste"))->setEnabled(!m_recordClipboard.isEmpty() || editing);
    m_actions.value(QStringLiteral("actDelete"))->setEnabled(selected || editing);
    m_actions.value(QStringLiteral("actLineSettings"))->setEnabled(selected);
    m_actions.value(QStringLiteral("actBraceSettings"))->setEnabled(m_sel.count() == 1);
    m_actions.value(QStringLiteral("actSelBarsEqual"))->setEnabled(selected);
    m_actions.value(QStringLiteral("actSelBarsUneven"))->setEnabled(selected);
    m_actions.value(QStringLiteral("actPlaySelection"))->setEnabled(open && selected);
    for (const char* id : {"actAlignLeft", "actAlignCentre", "actAlignRight", "actAlignTop", "actAlignBottom",
                           "actSameWidth", "actSameHeight", "actEqualSpacing"})
        m_actions.value(QString::fromLatin1(id))->setEnabled(selected);
    for (const char* id : {"actSlur1", "actSlur2", "actNumberedLine", "actEditorStore", "actEditorCancel"})
        m_actions.value(QString::fromLatin1(id))->setEnabled(editing);
    m_actions.value(QStringLiteral("actVoiceCopy"))->setEnabled(selected);
    m_actions.value(QStringLiteral("actAutoAlign"))->setEnabled(open);
    // Without a selection the panel still opens and says what to select.
    m_actions.value(QStringLiteral("actTranspose"))->setEnabled(open);
    m_actions.value(QStringLiteral("actKeySignature"))->setEnabled(open);
    for (const char* id : {"actNoteOctaveUp", "actNoteOctaveDown", "actNoteSemitoneUp", "actNoteSemitoneDown",
                           "actNoteLonger", "actNoteShorter"})
        m_actions.value(QString::fromLatin1(id))->setEnabled(editing);
    // Line tools need an open editor in note mode.
    m_lineTools->setEditorOpen(editing && m_editor->noteMode());
    // The last page cannot be deleted, so deleting needs at least two pages.
    m_actions.value(QStringLiteral("actPageDelete"))->setEnabled(m_session->pageCount() > 1);
    const DocumentSettings& s = m_session->settings();
    const QList<QPair<const char*, bool>> checks = {
        {"actShowFrame", s.showFrame}, {"actShowBarNumbers", s.showBarNumbers},
        {"actLyricsAutoAlign", s.lyricsAutoAlign}, {"actSlursAsShapes", s.slursAsShapes},
        {"actWordAutoWidth", s.wordAutoWidth}, {"actAllBarsEqual", s.allBarsEqual}, {"actArcToFlat", s.arcToFlat},
        {"actStaffInKey", s.staffInKey},
        {"actShowGrid", m_pageView->options().showGrid}, {"actShowThickSlurs", m_pageView->options().thickSlurs},
        {"actShowRowNumbers", m_pageView->options().showRowNumbers}};
    for (const auto& [id, on] : checks) {
        QAction* a = m_actions.value(QString::fromLatin1(id));
        // The check marks are synced with each action's signals blocked, so the sync itself
        // reaches no slot.
        QSignalBlocker b(a);
        a->setChecked(on);
    }
    QAction* ruler = m_actions.value(QStringLiteral("actShowRuler"));
    QSignalBlocker rb(ruler);
    ruler->setChecked(m_pageView->rulersShown());
    refreshTabs();
}

void MainWindow::showStartDialog()
{
    StartHooks hooks;
    hooks.openHistory = [this] {
        runHistory(*m_session, *m_ui);
        refresh();
    };
    hooks.importMidi = [this] { importMidi(); };
    // The document count is taken before the dialog, so page setup runs only when a new document
    // was really added.
    const int before = m_session->count();
    rememberView();
    const StartChoice choice = runStartDialog(*m_session, *m_ui, m_recent.paths(), isVisible(), hooks);
    if (choice.kind == StartChoice::Kind::NewDocument && m_session->count() > before && runPageSetup(*m_session, *m_ui))
        afterPageSetup();
}

bool MainWindow::switchLanguage(const QString& folderName)
{
    QString error;
    // The old "untitled" text is read before the switch, so the session can rename untitled
    // documents afterwards.
    const QString untitled = m_session->untitledText();
    if (!LanguageSwitch::switchTo(m_folder, folderName, m_language, &error)) {
        // The reason, when there is one, follows on a new line; on failure nothing is retranslated
        // and false is returned.
        m_ui->message(text(QStringLiteral("Err_LanguageNotChanged")) + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    m_session->retranslateUntitled(untitled);
    // Qt's own dialog buttons follow the language too.
    installQtTranslation(folderName);
    retranslate();
    return true;
}

} // namespace kantorel
