#pragma once

#include "app/QtUiPort.h"
#include "app/window/ActionTable.h"
#include "commands/AlignCommands.h"
#include "commands/AutoLayout.h"
#include "commands/Transposition.h"
#include "commands/RecordClipboard.h"
#include "commands/RecordEdits.h"
#include "commands/Selection.h"
#include "commands/SettingsCommands.h"
#include "commands/SymbolPalette.h"
#include "services/ShortcutKeys.h"
#include "midiimport/ImportFlow.h"
#include "playback/MidiKeyboard.h"
#include "services/Language.h"
#include "services/RecentDocuments.h"
#include "store/DocumentSession.h"
#include "view/GoToKeys.h"
#include "view/FontChoices.h"
#include "view/LineTools.h"
#include "view/NoteEntry.h"
#include "view/RecordEditor.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QDockWidget;
class QPrinter;

namespace kantorel {

class PageView;
class LineToolStrip;
class NoteOperationWindow;
class PropertiesPanel;
class GoToPanel;
class SymbolPaletteWidget;
class QuickPaletteWidget;
class TimeSignaturePanel;
class PlayCommands;
class FullWindowPreview;
namespace output {
class PageOutput;
struct OutputOptions;
}

// The editor's main window: the open documents as tabs, the menus and tool bar
// built from the action table, the tool box (tools, pages, layers, font, text
// mode, keyboard style), the page view with the in-place editor, and the
// records of the current page as a list on a second tab.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Tool { Select, Band, Input, Hand, Zoom };

    // `ui` answers the program's questions; the window's own Qt dialogs when null.
    MainWindow(const ProgramFolder& folder, Language& language, UiPort* ui = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    DocumentSession& session() { return *m_session; }
    RecordEditor& editorModel() { return *m_editor; }
    PageView& pageView() { return *m_pageView; }
    QAction* action(const QString& id) const { return m_actions.value(id); }
    QList<qint64> selection() const { return m_sel.keys(); }
    const commands::RecordClipboard& recordClipboard() const { return m_recordClipboard; }
    Tool tool() const { return m_tool; }
    void setTool(Tool t);
    void selectLayer(int layer);
    int currentLayer() const { return m_layer; }
    view::NoteEntryState& noteEntry() { return m_entry; }
    void setKeyboardStyle(view::KeyboardStyle style);
    // Play all, play selection, the play bar and the instrument dialog.
    PlayCommands& playCommands() { return *m_play; }

    void start(const QString& commandLine);
    // A command line from a second start.
    void handOver(const QString& text);
    // Re-reads every caption, menu and tooltip from the language.
    void retranslate();
    // The start dialog, at the first activation and from "RecentDocs...".
    void showStartDialog();
    // Switches the interface to the language of a folder of `lang`.
    bool switchLanguage(const QString& folderName);
    // The symbol shortcut keys of the program (read at start-up, saved when the
    // program ends and when the symbol palette is closed); the window's own
    // default table when none is given.
    void setShortcutKeys(ShortcutKeys* keys) { m_keys = keys ? keys : &m_ownKeys; }
    ShortcutKeys& shortcutKeys() { return *m_keys; }
    SymbolPaletteWidget* symbolPalette() const { return m_symbols; }
    QuickPaletteWidget* quickPalette() const { return m_quick; }
    TimeSignaturePanel* timeSignaturePanel() const { return m_timeSignature; }
    // The MIDI keyboard listens to this port from now on (a test feeds its own).
    void setMidiInputPort(std::unique_ptr<playback::MidiInputPort> port);
    playback::MidiKeyboard& midiKeyboard() { return *m_midiKeyboard; }
    // The printer "Print..." prints on (a test points it at a PDF file).
    QPrinter& printer();
    // Whether "Preview..." shows the page alone.
    bool inFullWindowPreview() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The go-to keys see every key and wheel turn before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(const QString& key) const { return m_language.lookup(key); }
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildToolBox();
    void buildTabs(QWidget* parent, QHBoxLayout* layout);
    void connectActions();
    void refresh();
    void refreshTabs();
    void refreshPages();
    void refreshRecords();
    void refreshPage();
    void refreshRecent();
    void refreshActions();
    void refreshMarks();
    void saveRecent();
    void rememberView();
    void restoreView();

    // Commands, each in the order settle, snapshot, change, empty caches, redraw.
    bool settleEdit();
    bool snapshot();
    void undo();
    void redo();
    void goToPage(int page);
    void deleteSelection();
    void selectAll();
    // The layer dialog, opened on the current layer; nothing when cancelled.
    std::optional<commands::LayerChoice> askLayers();
    void copySelection();
    void paste();
    void align(commands::AlignCommand command);
    void storeEditor();
    void cancelEditor();
    void lineTool(view::EditBoxCommand command);
    void lineToolPressed(int tool, bool rightButton, QPoint global);
    view::EditorText editorText() const;
    // Carries out an edit of the note entry or the line tools in the widget, as
    // one step of the widget's own undo, and puts its cursor where the model has it.
    void applyEditorEdit(const view::TextEdit& edit, const view::EditorText& after);
    void refreshEntryStatus();
    void buildNoteOperations();
    // Moves the editor's cursor by one character (the note operation window).
    void stepEditorCursor(int by);
    enum class PageCommand { After, Before, Delete, ClearLayer };
    void pageCommand(PageCommand command);
    void afterPageSetup();
    // What the shared settings commands need of the window: the snapshot and the texts.
    SettingsCommandHooks settingsHooks();
    void changeSettings(const std::function<void(DocumentSettings&)>& change);

    // The canvas.
    void canvasPressed(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void canvasMoved(QPointF twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void canvasReleased(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global);
    void canvasKey(int key, Qt::KeyboardModifiers modifiers, bool release);
    void readcurrecord(QPointF twips, Qt::KeyboardModifiers modifiers, bool openEmptyEditor);
    void openEditorOn(qint64 key);
    void showEditor();
    // Places the open editor again after a zoom, keeping its text and selection.
    void followZoomWithEditor();
    void editorTextChanged();
    bool editorKey(QKeyEvent* e, bool release);
    void applyLayerDefaults(int layer);
    void showRecordMenu(QPoint global);
    // The zoom tool's pop-up: zooming in and out anchored at the page point.
    void showZoomMenu(QPoint global, QPointF twips);
    void selectInBand(const QRectF& band, Qt::KeyboardModifiers modifiers);
    void commitSelection();
    void afterRecordsChanged();
    void selectRecordInList(qint64 key);

    // The Insert menu, the symbol palettes and the bar commands.
    void buildPalettes();
    void connectInsertActions();
    void retranslatePalettes();
    // Where inserted objects go: the editor's top left, or a point inside the
    // visible page when the editor has not stood anywhere yet.
    QPointF insertAnchor() const;
    commands::PlaceContext placeContext() const;
    void insertObject(commands::InsertItem item, const QString& kind = {});
    void afterInsert();
    void insertExtendedSlur();
    void insertFontSymbols();
    void insertKeySignature();
    void insertLibraryPicture(const QString& name);
    void insertPictureFile();
    void chooseLibraryPicture();
    void addTimeSignature(int numerator, int denominator);
    void setSelectionBarsEqual(bool equal);
    // A palette button: `index` of the symbol palette.
    void paletteSymbol(int index, bool rightButton, Qt::KeyboardModifiers modifiers);
    void quickSymbol(int quickButton, bool rightButton, Qt::KeyboardModifiers modifiers);
    // Types a palette's text into the open editor and gives it the focus back;
    // false (and "Err_NoInTextBox") when the editor is not open.
    bool editorOpenForPalette();
    void typePaletteEdit(const std::optional<view::TextEdit>& edit, const view::EditorText& after);
    void removePaletteCharacter(QChar c);
    void changeNoteBeforeCaret(commands::NoteChange change);
    void askTupletRatio();
    void runShortcutKey(int key);
    void showTimeSignaturePanel();

    // The properties panel, the font controls on the selection, the go-to keys.
    void buildPropertiesPanel();
    void refreshProperties();
    void changeProperties();
    void fontsToSelection(const QString& item);
    void toggleFontStyle(bool bold);
    void applyGoTo(const view::GoToKeys::Action& action);
    // The play commands, wired to their actions.
    void buildPlay();

    // Transposition, voice copy and automatic layout.
    void connectTransformActions();
    void openTransposition();
    void transposeBy(int semitones);
    void changeNote(commands::NoteChange change);
    void toggleSpelling();
    void refreshSpellingCaption();
    void voiceCopy();
    void autoAlign();

    // MIDI: export, import and the MIDI keyboard.
    void setupMidi();
    void exportMidi();
    void importMidi();
    void typeMidiNote(int pitch);
    void chooseMidiInput();
    void reportMidiInput();

    // MusicXML (MainWindowMusicXml.cpp): export for staff editors, import into a new document.
    void setupMusicXml();
    void exportMusicXml();
    void importMusicXml();
    MusicXmlImportChoice m_musicXmlChoice; // the transposition and bars per line last chosen

    // While the music plays the window waits, as behind a modal dialog, except
    // for the tool bar's stop button; the commands it held come back afterwards.
    void holdForPlay(bool playing);
    QList<QPointer<QAction>> m_heldForPlay;

    // Output (MainWindowOutput.cpp): page pictures, PDF, printing, preview, clipboard pictures.
    void buildOutput();
    Status exportPicture(const QString& type, const QString& path);
    void exportPdf();
    void printCommand();
    void showFullWindowPreview();
    void copyPicture();
    // A dragged area of the page (page twips) on the clipboard as a picture.
    void copyAreaPicture(const QRectF& area);
    output::OutputOptions outputOptions() const;
    std::unique_ptr<output::PageOutput> m_output;
    std::unique_ptr<QPrinter> m_printer;
    FullWindowPreview* m_fullPreview = nullptr;
    bool m_textAsCurves = false; // "Text2Curve": metafile text as outlines

    ProgramFolder m_folder;
    Language& m_language;
    QtUiPort m_qtUi;
    UiPort* m_ui;
    std::unique_ptr<DocumentSession> m_session;
    std::unique_ptr<RecordEditor> m_editor;
    RecentDocuments m_recent;

    QHash<QString, QAction*> m_actions;
    QHash<MenuId, QMenu*> m_menus;
    QHash<QString, QMenu*> m_submenus; // by the title's language key
    QList<QPushButton*> m_tabs;
    QPushButton* m_prevGroup = nullptr;
    QPushButton* m_nextGroup = nullptr;
    QListWidget* m_pages = nullptr;
    QListWidget* m_layers = nullptr;
    QComboBox* m_fontBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QRadioButton* m_wordMode = nullptr;
    QRadioButton* m_noteMode = nullptr;
    QComboBox* m_styleBox = nullptr;
    QToolButton* m_boldButton = nullptr;
    QToolButton* m_italicButton = nullptr;
    PropertiesPanel* m_props = nullptr;
    GoToPanel* m_goto = nullptr;
    view::GoToKeys m_gotoKeys;
    std::optional<commands::SelectedRecord> m_propsShown; // the record the panel shows
    const QEvent* m_lastGoToEvent = nullptr;              // a key passed on to the parents is seen once
    QPointer<QObject> m_lastGoToReceiver;
    LineToolStrip* m_lineTools = nullptr;
    NoteOperationWindow* m_noteOps = nullptr;
    QTreeWidget* m_records = nullptr;
    QTabWidget* m_views = nullptr;
    PageView* m_pageView = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_entryStatus = nullptr;
    QList<QAction*> m_recentActions;
    QList<QAction*> m_languageActions;

    Tool m_tool = Tool::Select;
    // The input tool lent to the arrow while Ctrl is held.
    bool m_inputUnderCtrl = false;
    view::NoteEntryState m_entry;
    FontChoices m_fonts;
    int m_layer = 1;
    commands::Selection m_sel;
    commands::RecordClipboard m_recordClipboard; // for the whole run
    commands::Notifier m_notify;
    // For the run of the program: the spelling preference, the panel's last
    // choice and the automatic layout's last settings.
    commands::TranspositionState m_transpose;
    TranspositionChoice m_lastTransposition;
    std::optional<commands::AutoLayoutSettings> m_autoLayout;
    // Dragging on the canvas.
    QPointF m_pressed;
    QPointF m_pressedCanvas;      // canvas twips (page twips × zoom), for the handles
    bool m_pressedOnSelection = false;
    int m_handle = -1;            // the handle pressed: 0 to 7 sizes, 8 turns
    // Each open document keeps its own zoom and scroll position, by working copy.
    struct ViewPlace { double zoom = 1; QPoint scroll; };
    QHash<QString, ViewPlace> m_places;
    QString m_shownCopy;
    int m_layerSizes[4] = {20, 16, 11, 11};
    // The symbol palettes and the time-signature panel, each in a tool window.
    SymbolPaletteWidget* m_symbols = nullptr;
    QuickPaletteWidget* m_quick = nullptr;
    TimeSignaturePanel* m_timeSignature = nullptr;
    QDockWidget* m_symbolsDock = nullptr;
    QDockWidget* m_quickDock = nullptr;
    QDockWidget* m_timeSignatureDock = nullptr;
    ShortcutKeys m_ownKeys;
    ShortcutKeys* m_keys = &m_ownKeys;
    QString m_layerFonts[4];
    // Last, so that it goes first: an open play bar stops before the view goes.
    std::unique_ptr<PlayCommands> m_play;
    // MIDI: the import's settings and tracks last used, the keyboard and its watch.
    std::unique_ptr<midiimport::MidiImportFlow> m_midiImport;
    std::unique_ptr<playback::MidiKeyboard> m_midiKeyboard;
    QTimer* m_midiWatch = nullptr;
    int m_midiReported = -1; // the keyboard state the status line last told
};

} // namespace kantorel
