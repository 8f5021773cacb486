/*
 * Builds the main window around a document session and a record editor, then keeps the widgets in
 * step with the session. The constructor wires callbacks between session, editor and window, lays
 * out the tab row, the page view and a record list, and then calls the builders. Actions come from
 * the action table and are stored by id in m_actions. The menu, tool bar, tab and tool box
 * builders find actions there by that id. The refresh methods redraw tabs, pages, page, marks,
 * record list and actions from the session. Each working copy's zoom and scroll are remembered
 * when the shown document changes, and restored when it is shown again.
 */
#include "app/MainWindow.h"
#include "notation/fonts/FontCheck.h"

#include "output/PageOutput.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/playbar/PlayCommands.h"
#include "app/window/LineToolStrip.h"
#include "app/window/PropertiesPanel.h"
#include "services/InterfaceKeys.h"
#include "services/LanguageSwitch.h"
#include "store/Pages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTextCursor>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kantorel {

// A null ui makes the window use its own Qt-based port, m_qtUi.
MainWindow::MainWindow(const ProgramFolder& folder, Language& language, UiPort* ui, QWidget* parent)
    : QMainWindow(parent), m_folder(folder), m_language(language), m_qtUi(this), m_ui(ui ? ui : &m_qtUi)
{
    setObjectName(QStringLiteral("frmmain"));
    // The lookup happens at call time through m_language, so every holder of tr sees a later
    // language switch.
    const auto tr = [this](const QString& key) { return m_language.lookup(key); };
    m_session = std::make_unique<DocumentSession>(folder, *m_ui, tr);
    m_editor = std::make_unique<RecordEditor>(*m_session, *m_ui, tr);
    // The session calls back into the window: after a load, for the font check of a working copy,
    // and to settle an open edit before it acts.
    m_session->setLoaded([this] { refresh(); });
    m_session->setFontCheck([this, tr](TableCursor& workingCopy) {
        notation::CheckFonts(workingCopy, m_folder, *m_ui, tr);
    });
    m_session->setSettleEdit([this] { return settleEdit(); });
    m_notify = commands::Notifier(*m_ui, tr);
    // The editor asks for caches to be emptied by layer, top and record key; EditNeedChg does this
    // on the session's cursor.
    m_editor->setEmptyCaches([this](int layer, double top, qint64 key) {
        commands::EditNeedChg(m_session->cursor(), layer, top, key);
    });
    m_editor->setSnapshot([this] { return snapshot(); });
    // A stored editor whose text was emptied deletes the record it held.
    m_editor->setDeleteSelection([this] { deleteSelection(); });
    m_qtUi.setStatusBar(statusBar());
    m_qtUi.setTranslate(tr);
    m_entryStatus = new QLabel(this);
    m_entryStatus->setObjectName(QStringLiteral("labStatus"));
    // Without stretch, so that the messages of the strip (playing silently, a
    // document being converted) keep the room on its left.
    statusBar()->addPermanentWidget(m_entryStatus);

    // Must run first: buildTabs and the later builders look actions up in m_actions by id.
    buildActions();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    auto* tabRow = new QHBoxLayout;
    buildTabs(central, tabRow);
    column->addLayout(tabRow);

    m_views = new QTabWidget(central);
    m_pageView = new PageView(*m_session, tr, m_views);
    // The page tab gets its caption in retranslate.
    m_views->addTab(m_pageView, QString());
    m_records = new QTreeWidget(m_views);
    m_records->setObjectName(QStringLiteral("lstRecords"));
    m_views->addTab(m_records, text(QStringLiteral("RecordList")));
    m_records->setColumnCount(6);
    m_records->setRootIsDecorated(false);
    m_records->header()->setStretchLastSection(true);
    column->addWidget(m_views, 1);
    // Showing the record list tab fills the list, since refreshRecords does nothing while another
    // tab is shown.
    connect(m_views, &QTabWidget::currentChanged, this, [this] { refreshRecords(); });
    setCentralWidget(central);

    // Default font per layer: the music face on layer 1, translated font names on the others.
    m_layerFonts[0] = text(QStringLiteral("TitleFont"));
    m_layerFonts[1] = QStringLiteral("musicsignvtd");
    m_layerFonts[2] = text(QStringLiteral("SysFont"));
    m_layerFonts[3] = text(QStringLiteral("SysFont"));

    buildMenus();
    buildToolBar();
    buildToolBox();
    buildPropertiesPanel();
    connectActions();
    buildPlay();
    buildOutput();
    buildNoteOperations();
    buildPalettes();
    connectInsertActions();
    setupMidi();
    setupMusicXml();

    // The editor's keys, clicks, text and focus all pass through the window, which keeps the
    // editor state, tool box and actions in step.
    EditorWidget* ed = m_pageView->editor();
    ed->setKeyFilter([this](QKeyEvent* e, bool release) { return editorKey(e, release); });
    connect(ed, &QPlainTextEdit::cursorPositionChanged, this, [this] { refreshEntryStatus(); });
    connect(ed, &EditorWidget::storeRequested, this, &MainWindow::storeEditor);
    // A middle click stores the record only in note mode; in word mode it does nothing here.
    connect(ed, &EditorWidget::middleClicked, this, [this] {
        if (m_editor->noteMode())
            storeEditor();
    });
    connect(ed, &EditorWidget::cancelRequested, this, &MainWindow::cancelEditor);
    connect(ed, &EditorWidget::clickedAt, this, [this] {
        // A click in a note record lands on a note boundary; a drag takes whole notes.
        if (!m_editor->noteMode())
            return;
        view::EditorText t = editorText();
        // The selection is replaced only when snapping changed it. The anchor is set first and the
        // cursor is moved with KeepAnchor, so a backward drag stays backward.
        if (view::snapMouseSelection(t)) {
            QTextCursor c = m_pageView->editor()->textCursor();
            c.setPosition(t.anchor);
            c.setPosition(t.cursor, QTextCursor::KeepAnchor);
            m_pageView->editor()->setTextCursor(c);
        }
        refreshEntryStatus();
    });
    connect(ed, &QPlainTextEdit::textChanged, this, &MainWindow::editorTextChanged);
    connect(ed, &EditorWidget::focusChanged, this, [this](bool in) {
        if (in) {
            m_editor->rememberText();
            // The tool box shows the font the editor types in, the record's own.
            const RecordEditor::Font& f = m_editor->font();
            // Blocking both boxes keeps their change handlers from setting the editor font or
            // writing it to the selection while they only show it.
            QSignalBlocker bf(m_fontBox), bs(m_sizeBox);
            // A face or size missing from the list is added first, because a non-editable combo
            // box selects only text it already holds.
            if (m_fontBox->findText(f.face) < 0)
                m_fontBox->addItem(f.face);
            m_fontBox->setCurrentText(f.face);
            const QString size = QString::number(f.size);
            if (m_sizeBox->findText(size) < 0)
                m_sizeBox->addItem(size);
            m_sizeBox->setCurrentText(size);
        }
        m_session->editorFocusChanged(in);
        refreshActions();
    });
    ed->okButton()->setToolTip(text(QStringLiteral("Tip_EditorStore")));
    ed->cancelButton()->setToolTip(text(QStringLiteral("Cancel")));

    connect(m_pageView, &PageView::mousePressed, this, &MainWindow::canvasPressed);
    connect(m_pageView, &PageView::mouseMoved, this, &MainWindow::canvasMoved);
    connect(m_pageView, &PageView::mouseReleased, this, &MainWindow::canvasReleased);
    connect(m_pageView, &PageView::canvasKey, this, &MainWindow::canvasKey);
    // A click beside the page ends typing there as a click on an empty spot would.
    connect(m_pageView, &PageView::workAreaPressed, this, [this] {
        // settleEdit can leave the editor hidden, so visibility is checked again after it. If it
        // refuses, the editor stays open.
        if (!m_editor->isVisible() || !settleEdit() || !m_editor->isVisible())
            return;
        // Nothing typed: the editor just closes.
        m_editor->cancel();
        m_pageView->editor()->hideAll();
        refreshActions();
    });
    connect(m_pageView, &PageView::zoomChanged, this, [this] {
        // A view change never drops typed text: the editor follows its record
        // to the new zoom, text, cursor and selection as they were.
        if (m_editor->isVisible())
            followZoomWithEditor();
        // The selection marks are set again for the new zoom, whether or not an editor was open.
        refreshMarks();
    });

    // The recent documents are read before the menu slots are filled from them.
    m_recent.read(m_folder.recentFile());
    refreshRecent();
    setTool(Tool::Select);
    selectLayer(1);
    resize(1200, 800);
    // Runs last, because it sets the texts of every widget built above. With no document open yet,
    // it skips the refreshes.
    retranslate();
}

MainWindow::~MainWindow()
{
    // The window leaves the application's event filters, so no event is routed to it while it is
    // destroyed.
    qApp->removeEventFilter(this);
}

void MainWindow::buildActions()
{
    for (const ActionDef& d : actionTable()) {
        // An entry with an empty caption key is a menu separator, so no action is made for it.
        if (!*d.captionKey)
            continue;
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(d.id));
        if (!d.shortcut.isEmpty())
            a->setShortcut(d.shortcut);
        a->setCheckable(d.checkable);
        // Entries marked later start disabled, and retranslate gives them a tooltip saying so.
        a->setEnabled(!d.later);
        m_actions.insert(a->objectName(), a);
        addAction(a);
    }
}

void MainWindow::buildMenus()
{
    for (MenuId m : {MenuId::File, MenuId::Edit, MenuId::Insert, MenuId::Option, MenuId::View, MenuId::Play,
                     MenuId::EditorTools, MenuId::Language}) {
        QMenu* menu = menuBar()->addMenu(QString());
        // The object name keeps only the letters of the title key, so a key such as "Edit_2" gives
        // "mnuEdit".
        menu->setObjectName(QStringLiteral("mnu%1").arg(QString::fromLatin1(menuTitleKey(m)).remove(QRegularExpression(QStringLiteral("[^A-Za-z]")))));
        m_menus.insert(m, menu);
    }
    for (const ActionDef& d : actionTable()) {
        QMenu* menu = m_menus.value(d.menu);
        // Entries whose menu is not one of the eight above get no menu entry.
        if (!menu)
            continue; // a tool bar command
        if (!*d.captionKey) {
            menu->addSeparator();
            continue;
        }
        // Commands of a group stand together in a submenu of their menu.
        if (*d.groupKey) {
            const QString group = QString::fromLatin1(d.groupKey);
            // A reference into m_submenus, so a group's submenu is made once, under the menu of
            // its first command, and shared by the rest.
            QMenu*& sub = m_submenus[group];
            if (!sub) {
                sub = menu->addMenu(QString());
                sub->setObjectName(QStringLiteral("mnu") + group);
            }
            menu = sub;
        }
        menu->addAction(m_actions.value(QString::fromLatin1(d.id)));
        // The recent documents stand in the File menu before "Close".
        if (QLatin1String(d.id) == QLatin1String("actProperties")) {
            menu->addSeparator();
            // A fixed number of recent slots; refreshRecent shows only those holding a path.
            for (int i = 0; i < RecentDocuments::kMenuEntries; ++i) {
                QAction* a = menu->addAction(QString());
                a->setObjectName(QStringLiteral("actRecent%1").arg(i + 1));
                connect(a, &QAction::triggered, this, [this, i] {
                    const QString path = m_recent.slot(i);
                    if (!path.isEmpty())
                        m_session->openPath(path);
                    // Refreshes even when the slot was empty.
                    refresh();
                });
                m_recentActions.append(a);
            }
        }
    }
    // The Language menu lists the languages of the program's `lang` folder,
    // each under its own name, so it can be found whatever language is shown.
    QMenu* langMenu = m_menus.value(MenuId::Language);
    for (const LanguageFolders::Choice& choice : LanguageSwitch::available(m_folder)) {
        const QString code = choice.folderName;
        // English and Simplified Chinese are shown under their own names; other folders are listed
        // by folder name.
        const QString name = code == QLatin1String("en")      ? QStringLiteral("English")
                             : code == QLatin1String("zh_CN") ? QStringLiteral("简体中文")
                                                              : code;
        QAction* a = langMenu->addAction(name);
        a->setObjectName(QStringLiteral("actLanguage_%1").arg(code));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, code] { switchLanguage(code); });
        m_languageActions.append(a);
    }
}

void MainWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The desktop's own pictures where it has one for the command.
    const QList<QPair<const char*, QStyle::StandardPixmap>> icons = {
        {"actNew", QStyle::SP_FileIcon}, {"actOpen", QStyle::SP_DialogOpenButton},
        {"actSave", QStyle::SP_DialogSaveButton}, {"actUndo", QStyle::SP_ArrowBack},
        {"actRedo", QStyle::SP_ArrowForward}, {"actDelete", QStyle::SP_TrashIcon},
        {"actRefresh", QStyle::SP_BrowserReload}, {"actPlayTool", QStyle::SP_MediaPlay},
        {"actStopTool", QStyle::SP_MediaStop},
        {"actPrint", QStyle::SP_FileDialogDetailedView}, {"actProperties", QStyle::SP_FileDialogInfoView}};
    for (const auto& [id, pixmap] : icons)
        m_actions.value(QString::fromLatin1(id))->setIcon(style()->standardIcon(pixmap));
    const QStringList ids = {QStringLiteral("actNew"), QStringLiteral("actOpen"), QStringLiteral("actSave"),
                             QStringLiteral("actPrint"), QStringLiteral("actProperties"), QStringLiteral("actRefresh"),
                             QStringLiteral("actSymbols"), QStringLiteral("actPreview"), QStringLiteral("actFlats"),
                             QStringLiteral("actUndo"), QStringLiteral("actDelete"), QStringLiteral("actToolBand"),
                             QStringLiteral("actPlayTool"), QStringLiteral("actStopTool"), QStringLiteral("actRedo"),
                             QStringLiteral("actZoomIn"), QStringLiteral("actZoomOut"), QStringLiteral("actZoomFit"),
                             QStringLiteral("actNoteOperations")};
    for (const QString& id : ids) {
        QAction* a = m_actions.value(id);
        bar->addAction(a);
        // A command with a picture shows only the picture; its tooltip names it.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && !a->icon().isNull())
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void MainWindow::buildToolBox()
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("ToolBox"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* box = new QWidget(dock);
    auto* col = new QVBoxLayout(box);

    auto* tools = new QHBoxLayout;
    for (const char* id : {"actToolSelect", "actToolBand", "actToolInput", "actToolHand"}) {
        auto* b = new QToolButton(box);
        b->setDefaultAction(m_actions.value(QString::fromLatin1(id)));
        // Dropping the "act" prefix, so "actToolSelect" gives "btnToolSelect".
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(id).mid(3));
        tools->addWidget(b);
    }
    col->addLayout(tools);

    m_pages = new QListWidget(box);
    m_pages->setObjectName(QStringLiteral("lstpage"));
    m_pages->setMaximumHeight(150);
    col->addWidget(m_pages);
    auto* pageButtons = new QHBoxLayout;
    for (const char* id : {"actPageBefore", "actPageAfter", "actPageDelete"}) {
        auto* b = new QToolButton(box);
        b->setDefaultAction(m_actions.value(QString::fromLatin1(id)));
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(id).mid(3));
        pageButtons->addWidget(b);
    }
    col->addLayout(pageButtons);

    m_layers = new QListWidget(box);
    m_layers->setObjectName(QStringLiteral("lstLayer"));
    m_layers->setMaximumHeight(90);
    // One checkable, checked item per layer; retranslate sets the item texts. Unchecking a layer
    // hides it through itemChanged below.
    for (int i = 0; i < kLayerCount; ++i) {
        auto* item = new QListWidgetItem(m_layers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    col->addWidget(m_layers);

    auto* modes = new QHBoxLayout;
    m_wordMode = new QRadioButton(box);
    m_wordMode->setObjectName(QStringLiteral("optWord"));
    m_noteMode = new QRadioButton(box);
    m_noteMode->setObjectName(QStringLiteral("optNote"));
    modes->addWidget(m_wordMode);
    modes->addWidget(m_noteMode);
    col->addLayout(modes);

    m_fontBox = new QComboBox(box);
    m_fontBox->setObjectName(QStringLiteral("cboFont"));
    m_fontBox->setEditable(false);
    col->addWidget(m_fontBox);
    auto* sizeRow = new QHBoxLayout;
    m_sizeBox = new QComboBox(box);
    m_sizeBox->setObjectName(QStringLiteral("cboSize"));
    // Sizes 6 to 60 are listed; a record's own size outside this range is added when the editor
    // gains focus.
    for (int s = 6; s <= 60; ++s)
        m_sizeBox->addItem(QString::number(s));
    sizeRow->addWidget(m_sizeBox);
    m_boldButton = new QToolButton(box);
    m_boldButton->setObjectName(QStringLiteral("btnBold"));
    m_boldButton->setText(QStringLiteral("B"));
    QFont boldFont = m_boldButton->font();
    boldFont.setBold(true);
    m_boldButton->setFont(boldFont);
    m_italicButton = new QToolButton(box);
    m_italicButton->setObjectName(QStringLiteral("btnItalic"));
    m_italicButton->setText(QStringLiteral("I"));
    QFont italicFont = m_italicButton->font();
    italicFont.setItalic(true);
    m_italicButton->setFont(italicFont);
    sizeRow->addWidget(m_boldButton);
    sizeRow->addWidget(m_italicButton);
    col->addLayout(sizeRow);
    connect(m_boldButton, &QToolButton::clicked, this, [this] { toggleFontStyle(true); });
    connect(m_italicButton, &QToolButton::clicked, this, [this] { toggleFontStyle(false); });

    m_styleBox = new QComboBox(box);
    m_styleBox->setObjectName(QStringLiteral("cboInputStyle"));
    // Three empty items whose index is the keyboard style; retranslate names them.
    m_styleBox->addItems({QString(), QString(), QString()});
    col->addWidget(m_styleBox);
    m_lineTools = new LineToolStrip(box);
    col->addWidget(m_lineTools);
    connect(m_lineTools, &LineToolStrip::toolPressed, this, &MainWindow::lineToolPressed);
    connect(m_styleBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1, sent when the box holds no current item, is ignored.
        if (i >= 0)
            setKeyboardStyle(view::KeyboardStyle(i));
    });
    col->addStretch(1);
    dock->setWidget(box);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows set by refreshPages do not arrive here, since it blocks the list. Selecting the
        // current page again does nothing.
        if (row >= 0 && row != m_session->currentPage())
            goToPage(row);
    });
    connect(m_layers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_layer) {
            // If the open edit cannot be settled, the list goes back to the current layer. Signals
            // are blocked, so this handler does not run again.
            if (!settleEdit()) {
                QSignalBlocker b(m_layers);
                m_layers->setCurrentRow(m_layer);
                return;
            }
            m_editor->cancel();
            applyLayerDefaults(row);
        }
    });
    connect(m_layers, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_layers->row(item);
        if (row >= 0 && row < kLayerCount) {
            m_pageView->options().layerShown[size_t(row)] = item->checkState() == Qt::Checked;
            refreshPage();
        }
    });
    connect(m_wordMode, &QRadioButton::toggled, this, [this](bool word) {
        // Fires for both checking and unchecking the word button, so note mode always follows it.
        m_editor->setNoteMode(!word);
        refreshActions();
    });
    connect(m_fontBox, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        const FontChoices::Effect effect = m_fonts.choose(face, m_editor->noteMode());
        // The choice says whether the face is ignored, remembered for the current layer, or
        // becomes the note font of layer 1.
        if (effect.ignored) {
            // The separator line: the current font stays chosen.
            QSignalBlocker b(m_fontBox);
            m_fontBox->setCurrentText(m_editor->font().face);
            return;
        }
        RecordEditor::Font f = m_editor->font();
        f.face = face;
        m_editor->setFont(f);
        if (effect.rememberForLayer && m_layer >= 0 && m_layer < kLayerCount)
            m_layerFonts[m_layer] = face;
        if (effect.becomesNoteFont)
            m_layerFonts[1] = face;
        // In word mode the list is rebuilt so the recent fonts lead it. The rebuild is blocked, so
        // it does not call this handler again.
        if (!m_editor->noteMode()) {
            // The recent fonts lead the list from now on.
            QSignalBlocker b(m_fontBox);
            m_fontBox->clear();
            m_fontBox->addItems(m_fonts.list(false, QFontDatabase::families()));
            m_fontBox->setCurrentText(face);
        }
        // An open editor is shown again in the new face; otherwise the face is written to the
        // selected records as "fn=".
        if (m_editor->isVisible())
            showEditor();
        else
            fontsToSelection(QStringLiteral("fn=") + face);
    });
    connect(m_sizeBox, &QComboBox::currentTextChanged, this, [this](const QString& size) {
        RecordEditor::Font f = m_editor->font();
        f.size = size.toDouble();
        if (f.size <= 0)
            return;
        m_editor->setFont(f);
        if (m_layer >= 0 && m_layer < kLayerCount)
            m_layerSizes[m_layer] = int(f.size);
        if (m_editor->isVisible())
            showEditor();
        else
            fontsToSelection(QStringLiteral("fs=") + size);
    });
}

void MainWindow::buildTabs(QWidget* parent, QHBoxLayout* layout)
{
    m_prevGroup = new QPushButton(QStringLiteral("<"), parent);
    m_prevGroup->setObjectName(QStringLiteral("btnPrevGroup"));
    m_prevGroup->setMaximumWidth(28);
    layout->addWidget(m_prevGroup);
    // A fixed set of tab buttons; refreshTabs hides those whose slot has no document in the
    // current group.
    for (int s = 0; s < DocumentSession::kTabsPerGroup; ++s) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QStringLiteral("lstOpenFile%1").arg(s));
        b->setCheckable(true);
        b->setMinimumWidth(120);
        connect(b, &QPushButton::clicked, this, [this, s] {
            const int i = m_session->tabDocument(s);
            // The view of the shown copy is remembered before the switch, and only after
            // settleEdit agrees.
            if (i >= 0 && i != m_session->currentIndex() && settleEdit()) {
                rememberView();
                m_session->switchTo(i);
            }
            // Runs even when no switch happened, resetting the checked state the click toggled.
            refreshTabs();
        });
        layout->addWidget(b);
        m_tabs.append(b);
    }
    m_nextGroup = new QPushButton(QStringLiteral(">"), parent);
    m_nextGroup->setObjectName(QStringLiteral("btnNextGroup"));
    m_nextGroup->setMaximumWidth(28);
    layout->addWidget(m_nextGroup);
    auto* close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("btnCloseCurrent"));
    close->setDefaultAction(m_actions.value(QStringLiteral("actCloseCurrent")));
    layout->addWidget(close);
    layout->addStretch(1);
    connect(m_prevGroup, &QPushButton::clicked, this, [this] {
        if (m_session->previousTabGroup())
            refreshTabs();
    });
    connect(m_nextGroup, &QPushButton::clicked, this, [this] {
        if (m_session->nextTabGroup())
            refreshTabs();
    });
}

void MainWindow::retranslate()
{
    for (const ActionDef& d : actionTable()) {
        QAction* a = m_actions.value(QString::fromLatin1(d.id));
        if (!a)
            continue;
        a->setText(text(QString::fromUtf8(d.captionKey)));
        const QString tip = *d.tipKey ? text(QString::fromUtf8(d.tipKey)) : QString();
        // Without a tooltip key, or with an empty translation, the caption without '&' is used, so
        // "&Open" gives "Open".
        a->setToolTip(tip.isEmpty() ? QString(a->text()).remove(QLatin1Char('&')) : tip);
        // A later command's tooltip replaces any other: its caption, then the translated notice.
        if (d.later)
            a->setToolTip(QString(a->text()).remove(QLatin1Char('&')) + QStringLiteral(": ") + text(QStringLiteral("Tip_Later")));
        a->setStatusTip(a->toolTip());
    }
    refreshSpellingCaption();
    for (auto it = m_menus.begin(); it != m_menus.end(); ++it)
        it.value()->setTitle(text(QString::fromUtf8(menuTitleKey(it.key()))));
    for (auto it = m_submenus.begin(); it != m_submenus.end(); ++it)
        it.value()->setTitle(text(it.key()));
    retranslatePalettes();
    for (int i = 0; i < kLayerCount && m_layers; ++i)
        m_layers->item(i)->setText(text(QString::fromLatin1(kLayerKeys[i])));
    m_layers->setToolTip(text(QStringLiteral("Tip_Layers")));
    m_pages->setToolTip(text(QStringLiteral("Tip_Pages")));
    // The main area of the window must be announced by a screen reader as the page.
    m_pageView->canvas()->setToolTip(text(QString::fromLatin1(InterfaceKeys::kPageToolTip)));
    // The page view and its canvas get the page tooltip as their accessible name.
    m_pageView->canvas()->setAccessibleName(m_pageView->canvas()->toolTip());
    m_pageView->setAccessibleName(m_pageView->canvas()->toolTip());
    m_fontBox->setToolTip(text(QStringLiteral("Tip_FontName")));
    m_sizeBox->setToolTip(text(QStringLiteral("Tip_FontSize")));
    m_boldButton->setToolTip(text(QStringLiteral("Bold")));
    m_italicButton->setToolTip(text(QStringLiteral("Italic")));
    m_props->retranslate([this](const QString& key) { return text(key); });
    m_wordMode->setText(text(QStringLiteral("Word")));
    m_noteMode->setText(text(QStringLiteral("Note")));
    m_styleBox->setToolTip(text(QStringLiteral("Tip_InputStyle")));
    m_lineTools->retranslate([this](const QString& key) { return text(key); });
    const QStringList styles = {QStringLiteral("NumberKeys"), QStringLiteral("Keyboard"), QStringLiteral("FreeInput")};
    for (int i = 0; i < styles.size(); ++i)
        m_styleBox->setItemText(i, text(styles[i]));
    m_prevGroup->setToolTip(text(QStringLiteral("Tip_Prev")));
    m_nextGroup->setToolTip(text(QStringLiteral("Tip_Next")));
    // The page caption with its placeholder removed, so "Page [VAL]" gives "Page".
    m_views->setTabText(0, text(QStringLiteral("Cap_PageNum")).remove(QStringLiteral("[VAL]")).trimmed());
    m_views->setTabText(1, text(QStringLiteral("RecordList")));
    const QString current = LanguageSwitch::current(m_folder);
    // Only the action of the current language folder is checked.
    for (QAction* a : m_languageActions)
        a->setChecked(a->objectName() == QStringLiteral("actLanguage_") + current);
    m_records->setHeaderLabels({QStringLiteral("bh"), text(QStringLiteral("Layer")), text(QStringLiteral("Kind")),
                                QStringLiteral("x, y, w, h"), text(QStringLiteral("Font")), text(QStringLiteral("Text"))});
    m_pageView->editor()->okButton()->setToolTip(text(QStringLiteral("Tip_EditorStore")));
    m_pageView->editor()->cancelButton()->setToolTip(text(QStringLiteral("Cancel")));
    // Only the texts change: an open editor, the selection and the view stay.
    if (m_session->count() > 0) {
        refreshTabs();
        refreshPages();
        refreshRecords();
        refreshActions();
        refreshEntryStatus();
    }
}

void MainWindow::start(const QString& commandLine)
{
    // The music faces are registered by now: the palettes show their glyphs.
    retranslatePalettes();
    m_session->startWithCommandLine(commandLine);
    refresh();
}

void MainWindow::handOver(const QString& text)
{
    // Read before the hand-over, which may change the window.
    const bool available = isVisible() && isEnabled();
    const int before = m_session->count();
    // Any text but "NULL" may bring another document forward, so the view of the shown copy is
    // saved first.
    if (text != QLatin1String("NULL"))
        rememberView();
    m_session->handOver(text, available);
    if (available) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    }
    // The window is refreshed only when the number of open documents changed.
    if (m_session->count() != before)
        refresh();
}

void MainWindow::rememberView()
{
    // Nothing is stored before the first restoreView, while no copy is shown yet.
    if (!m_shownCopy.isEmpty())
        m_places[m_shownCopy] = ViewPlace{m_pageView->zoom(), m_pageView->scrollPosition()};
}

void MainWindow::restoreView()
{
    const QString copy = m_session->currentIndex() >= 0 ? m_session->workingCopies().value(m_session->currentIndex()) : QString();
    // The same copy keeps its zoom and scroll, so a refresh of the shown document does not move
    // the view.
    if (copy == m_shownCopy)
        return;
    m_shownCopy = copy;
    // A copy never remembered gets a default-constructed place.
    const ViewPlace place = m_places.value(copy);
    m_pageView->setZoom(place.zoom);
    m_pageView->setScrollPosition(place.scroll);
}

void MainWindow::refresh()
{
    // A refresh drops any open edit and the selection before redrawing, so it suits loads and
    // document switches.
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    m_sel.clear();
    refreshTabs();
    refreshPages();
    refreshPage();
    restoreView();
    refreshRecords();
    refreshActions();
}

void MainWindow::refreshTabs()
{
    for (int s = 0; s < m_tabs.size(); ++s) {
        const int i = m_session->tabDocument(s);
        QPushButton* b = m_tabs[s];
        b->setVisible(i >= 0);
        b->setText(m_session->tabCaption(s));
        b->setToolTip(m_session->tabToolTip(s));
        // The current document's tab stands pressed, in bold.
        b->setChecked(i == m_session->currentIndex());
        QFont f = b->font();
        f.setBold(i == m_session->currentIndex());
        b->setFont(f);
    }
    m_prevGroup->setEnabled(m_session->tabGroup() > 0);
    m_nextGroup->setEnabled(m_session->tabGroup() < m_session->lastTabGroup());
    const QString where = m_session->isUntitled() ? text(QStringLiteral("UnSaveDoc")) : m_session->currentPath();
    // A modified document gets " *", so the title reads like "path * - Kantorel".
    setWindowTitle(QStringLiteral("%1%2 - Kantorel").arg(where, m_session->isModified() ? QStringLiteral(" *") : QString()));
    // The status line names the document too, so it follows the same events.
    refreshEntryStatus();
}

void MainWindow::refreshPages()
{
    // Blocked so clearing and refilling the list does not trigger goToPage.
    QSignalBlocker block(m_pages);
    m_pages->clear();
    for (int i = 0; i < m_session->pageCount(); ++i)
        m_pages->addItem(Language::fillPlaceholders(text(QStringLiteral("Cap_PageNum")), {{QStringLiteral("[VAL]"), QString::number(i + 1)}}));
    // The row is clamped to the last page; with no pages this gives -1 and no row is selected.
    m_pages->setCurrentRow(std::min(m_session->currentPage(), m_session->pageCount() - 1));
}

void MainWindow::refreshPage()
{
    m_pageView->redraw();
    // After the redraw the selection entries are read again from the store, then their marks are
    // drawn.
    commands::refreshFromStore(m_session->cursor(), m_sel);
    refreshMarks();
}

void MainWindow::refreshMarks()
{
    QList<QRectF> boxes;
    for (const commands::SelectedRecord& r : m_sel.entries())
        if (r.page == m_session->currentPage())
            boxes.append(r.box().normalized());
    m_pageView->setSelectionMarks(boxes);
    refreshProperties();
}

void MainWindow::refreshRecords()
{
    // The list is filled only while it is shown; showing it fills it.
    if (m_views->currentWidget() != m_records)
        return;
    m_records->clear();
    if (!m_session->cursor().isBound())
        return;
    const QList<Record> recs = pageRecords(m_session->cursor(), m_session->currentPage());
    for (const Record& r : recs) {
        // Bar count records are left out of the list.
        if (recordKind(r) == RecordKind::BarCount)
            continue;
        // The first 200 characters, with each line break shown as ⏎; the tooltip holds up to 2000.
        QString content = r.datap.left(200);
        content.replace(QLatin1String("\r\n"), QStringLiteral(" ⏎ "));
        // A layer outside the known range is shown as its number.
        const QString layer = r.t >= 0 && r.t < kLayerCount ? text(QString::fromLatin1(kLayerKeys[r.t])) : QString::number(r.t);
        auto* item = new QTreeWidgetItem(m_records, {QString::number(r.bh), layer, recordKindName(recordKind(r)),
                                                     QStringLiteral("%1, %2, %3, %4").arg(r.x).arg(r.y).arg(r.w).arg(r.h),
                                                     QStringLiteral("%1 %2").arg(r.fn).arg(r.fs), content});
        item->setToolTip(5, r.datap.left(2000));
    }
    // The sixth column stretches to the edge, so only the first five are fitted.
    for (int i = 0; i < 5; ++i)
        m_records->resizeColumnToContents(i);
}

void MainWindow::refreshRecent()
{
    for (int i = 0; i < m_recentActions.size(); ++i) {
        const QString path = m_recent.slot(i);
        m_recentActions[i]->setVisible(!path.isEmpty());
        // The number is a keyboard mnemonic: the first slot reads "&1" and the file name.
        m_recentActions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        m_recentActions[i]->setToolTip(path);
    }
}

void MainWindow::saveRecent()
{
    RecentDocuments::save(m_folder.recentFile(), m_session->files(), m_session->untitledText());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The music stops before the window asks about its documents.
    if (m_play && m_play->isPlaying())
        m_play->stop();
    // A refused exit leaves the window open and everything running.
    if (!m_session->requestExit()) {
        event->ignore();
        return;
    }
    // Unloading: MIDI input stops before anything else goes.
    m_midiWatch->stop();
    m_midiKeyboard->stop();
    saveRecent();
    event->accept();
}

} // namespace kantorel
