// The main window's Insert menu, symbol palettes, time-signature panel and bar
// commands: each command settles a pending edit, takes the undo snapshot, adds
// its record through the core and redraws; the palettes type into the editor.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/palettes/QuickPaletteWidget.h"
#include "app/palettes/SymbolPaletteWidget.h"
#include "app/palettes/TimeSignaturePanel.h"
#include "app/window/LineToolStrip.h"
#include "commands/BarCommands.h"
#include "commands/FontSymbols.h"
#include "commands/KeySignatureInsert.h"
#include "commands/PictureInsert.h"
#include "notation/text/Pictures.h"

#include <QAction>
#include <QDockWidget>
#include <QFontDatabase>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>

namespace kantorel {

// Creates the three palette docks on the right area. The symbol and time-signature docks start
// hidden, and the time-signature dock floats.
void MainWindow::buildPalettes()
{
    // Each dock gets an object name and is parented to and added to the main window.
    const auto dock = [this](const char* name, QWidget* content, Qt::DockWidgetArea area) {
        auto* d = new QDockWidget(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setWidget(content);
        addDockWidget(area, d);
        return d;
    };
    m_symbols = new SymbolPaletteWidget;
    m_symbolsDock = dock("dockSymbols", m_symbols, Qt::RightDockWidgetArea);
    m_symbolsDock->hide();
    m_quick = new QuickPaletteWidget;
    // The picture library is read once here. chooseLibraryPicture reads it again each time it
    // runs.
    m_quick->setLibrary(commands::readPictureLibrary(m_folder.wmfFolder()), m_folder.wmfFolder());
    m_quickDock = dock("dockQuickSymbols", m_quick, Qt::RightDockWidgetArea);
    m_timeSignature = new TimeSignaturePanel;
    m_timeSignatureDock = dock("dockTimeSignature", m_timeSignature, Qt::RightDockWidgetArea);
    m_timeSignatureDock->setFloating(true);
    m_timeSignatureDock->hide();
    m_lineTools->setPanelReady(12);

    connect(m_symbols, &SymbolPaletteWidget::symbolPressed, this,
            [this](int index, bool right, Qt::KeyboardModifiers mods, QPoint) { paletteSymbol(index, right, mods); });
    connect(m_quick, &QuickPaletteWidget::symbolPressed, this,
            [this](int index, bool right, Qt::KeyboardModifiers mods, QPoint) { quickSymbol(index, right, mods); });
    connect(m_quick, &QuickPaletteWidget::picturePressed, this, &MainWindow::insertLibraryPicture);
    connect(m_timeSignature, &TimeSignaturePanel::addRequested, this, &MainWindow::addTimeSignature);
    QAction* toggle = m_actions.value(QStringLiteral("actSymbols"));
    connect(toggle, &QAction::toggled, m_symbolsDock, &QDockWidget::setVisible);
    // The shortcut file is saved only when the dock reports hidden and really is hidden. The
    // action's check state is then synced with its signals blocked, so setChecked does not call
    // setVisible again.
    connect(m_symbolsDock, &QDockWidget::visibilityChanged, this, [this, toggle](bool shown) {
        // Closing the palette's tool window keeps the shortcut keys chosen from it.
        if (!shown && !m_symbolsDock->isVisible())
            m_keys->save(m_folder.shortcutFile());
        QSignalBlocker b(toggle);
        toggle->setChecked(m_symbolsDock->isVisible());
    });
}

// Does nothing before buildPalettes has run, since m_symbols is still null then. The symbol dock's
// title drops '&' mnemonic markers from the translated text.
void MainWindow::retranslatePalettes()
{
    if (!m_symbols)
        return;
    const auto tr = [this](const QString& key) { return text(key); };
    m_symbols->retranslate(tr);
    m_quick->retranslate(tr);
    m_timeSignature->retranslate(tr);
    m_symbolsDock->setWindowTitle(text(QStringLiteral("SplSymbol(&U)")).remove(QLatin1Char('&')));
    m_quickDock->setWindowTitle(text(QStringLiteral("QuickSymbols")));
    m_timeSignatureDock->setWindowTitle(text(QStringLiteral("BeatChgWin")));
}

void MainWindow::connectInsertActions()
{
    // Each id must name an existing action; the assertion checks this in debug builds.
    auto on = [this](const char* id, auto f) {
        QAction* a = m_actions.value(QString::fromLatin1(id));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, f);
    };
    using commands::InsertItem;
    const QList<QPair<const char*, InsertItem>> items = {
        {"actDynamicPPP", InsertItem::DynamicPPP},   {"actDynamicPP", InsertItem::DynamicPP},
        {"actDynamicP", InsertItem::DynamicP},       {"actDynamicMP", InsertItem::DynamicMP},
        {"actDynamicMF", InsertItem::DynamicMF},     {"actDynamicF", InsertItem::DynamicF},
        {"actDynamicFF", InsertItem::DynamicFF},     {"actDynamicFFF", InsertItem::DynamicFFF},
        {"actCrescendo", InsertItem::Crescendo},     {"actCrescendo2", InsertItem::Crescendo2},
        {"actDiminuendo", InsertItem::Diminuendo},   {"actDiminuendo2", InsertItem::Diminuendo2},
        {"actQuaverLine", InsertItem::QuaverLine},   {"actSixteenthLines", InsertItem::SixteenthLines},
        {"actThirtySecondLines", InsertItem::ThirtySecondLines},
        {"actArcSlur", InsertItem::ArcSlur},         {"actArcSlurLeft", InsertItem::ArcSlurLeft},
        {"actArcSlurRight", InsertItem::ArcSlurRight},
        {"actFlatSlur", InsertItem::FlatSlur},       {"actFlatSlurLeft", InsertItem::FlatSlurLeft},
        {"actFlatSlurRight", InsertItem::FlatSlurRight},
        {"actEnding", InsertItem::Ending},           {"actEndingLeft", InsertItem::EndingLeft},
        {"actEndingRight", InsertItem::EndingRight},
        {"actScoreBrace", InsertItem::ScoreBrace},   {"actBrace", InsertItem::Brace},
        {"actVerticalBar", InsertItem::VerticalBar}, {"actWavyLine", InsertItem::WavyLine},
        {"actWavyLineVertical", InsertItem::WavyLineVertical}};
    // item is captured by an init-capture because a structured binding can't be captured directly
    // in C++17 lambdas.
    for (const auto& [id, item] : items)
        on(id, [this, item = item] { insertObject(item); });
    on("actExtendedSlur", [this] { insertExtendedSlur(); });
    on("actFontSymbols", [this] { insertFontSymbols(); });
    on("actKeySignature", [this] { insertKeySignature(); });
    on("actPictureLibrary", [this] { chooseLibraryPicture(); });
    on("actPictureFile", [this] { insertPictureFile(); });
    on("actTimeSignature", [this] { showTimeSignaturePanel(); });
    on("actSelBarsEqual", [this] { setSelectionBarsEqual(true); });
    on("actSelBarsUneven", [this] { setSelectionBarsEqual(false); });
}

// Inserted records are placed at the editor box's top-left when there is a box. Otherwise the
// point 40,40 inside the viewport is mapped to the canvas and then to twips. Negative twips from a
// margin outside the page are clamped to 0.
QPointF MainWindow::insertAnchor() const
{
    const QRectF box = m_editor->box();
    if (!box.isNull())
        return box.topLeft();
    // A little inside the part of the page that is in view.
    const QPoint inside = m_pageView->canvas()->mapFrom(m_pageView->viewport(), QPoint(40, 40));
    const QPointF twips = m_pageView->toTwips(QPointF(inside));
    return QPointF(std::max(0.0, twips.x()), std::max(0.0, twips.y()));
}

// Collects what the insert commands need: anchor, page, colour, record kind, system font name,
// editor font size and page size.
commands::PlaceContext MainWindow::placeContext() const
{
    commands::PlaceContext place;
    place.at = insertAnchor();
    place.page = m_session->currentPage();
    place.colour = m_editor->font().colour;
    place.kind = m_editor->kindForNew();
    place.systemFont = text(QStringLiteral("SysFont"));
    place.editorFontSize = m_editor->font().size;
    place.pageWidth = m_pageView->options().pageWidth;
    place.pageHeight = m_pageView->options().pageHeight;
    return place;
}

// Page, record list and action states are refreshed in that order after any insert.
void MainWindow::afterInsert()
{
    refreshPage();
    refreshRecords();
    refreshActions();
}

// Needs a bound cursor and a successful settleEdit. A non-empty kind overrides the editor's kind
// for new records. insertItem gets the undo snapshot as a callback, and a key of -1 or less means
// nothing was added, so nothing is refreshed.
void MainWindow::insertObject(commands::InsertItem item, const QString& kind)
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    // Inserted objects go to the special-symbol layer, which becomes the current one.
    if (m_layer != 3) {
        selectLayer(3);
        // An open editor is shown again after the layer switch.
        if (m_editor->isVisible())
            showEditor();
    }
    commands::PlaceContext place = placeContext();
    if (!kind.isEmpty())
        place.kind = kind;
    const commands::AddResult r =
        commands::insertItem(m_session->cursor(), item, place, [this] { return snapshot(); }, m_notify);
    if (r.key >= 0)
        afterInsert();
}

// The dialog starts at "3", and cancelling it inserts nothing. A blank answer passes an empty
// kind, so the kind from placeContext is kept.
void MainWindow::insertExtendedSlur()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    // The number is the slur's label, kept in the record's kind.
    const auto number = m_ui->askText(text(QStringLiteral("Msg_SlurNumber")), text(QStringLiteral("ExtAnyLines")),
                                      QStringLiteral("3"));
    if (!number)
        return;
    insertObject(commands::InsertItem::ExtendedSlur,
                 number->trimmed().isEmpty() ? QString() : commands::extendedSlurKind(*number));
}

// Builds the record in the record editor and adds it from there. The layer and font face follow
// the chosen face. When the editor has no box, one is made at the insert anchor.
void MainWindow::insertFontSymbols()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    const auto choice =
        m_ui->chooseFontSymbols(commands::fontSymbolFaces(QFontDatabase::families()), commands::fontSymbolOwnFaces());
    // A cancelled dialog or an empty face stops before any state changes.
    if (!choice || choice->face.isEmpty())
        return;
    const QString textOut = commands::fontSymbolText(choice->text, choice->vertical);
    // Stops when the text would store as nothing.
    if (RecordEditor::storedText(textOut).isEmpty())
        return;
    const int layer = commands::fontSymbolLayer(m_layer, choice->face, m_fonts.noteFont());
    if (layer != m_layer)
        selectLayer(layer);
    const QPointF at = insertAnchor();
    RecordEditor::Font f = m_editor->font();
    f.face = choice->face;
    m_editor->setFont(f);
    if (m_editor->box().isNull())
        m_editor->setBox(QRectF(at, QSizeF(RecordEditor::kMinimumWidth, 400)));
    m_editor->setText(textOut, 0);
    // Glyphs of any face but the note font are text, whatever mode the layer was left in.
    const bool noteMode = m_editor->noteMode();
    if (choice->face.compare(m_fonts.noteFont(), Qt::CaseInsensitive) != 0)
        m_editor->setNoteMode(false);
    // The record is added only when the undo snapshot succeeds; otherwise key stays -1.
    qint64 key = -1;
    if (snapshot())
        key = m_editor->addrecord(QString());
    // The layer's note mode is restored before the editor is cancelled and hidden, whether or not
    // the add succeeded.
    m_editor->setNoteMode(noteMode);
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    // Only a real addition marks the session modified, but the page is refreshed either way.
    if (key >= 0)
        m_session->setModified(true);
    afterInsert();
}

// Follows the same steps as insertFontSymbols, with a fixed face, size and layer 0, and no
// note-mode handling.
void MainWindow::insertKeySignature()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    const auto request = m_ui->chooseKeySignature();
    if (!request)
        return;
    // Key signatures stand in the title part, in the face of their signs.
    selectLayer(0);
    RecordEditor::Font f = m_editor->font();
    f.face = QString::fromLatin1(commands::kKeySignatureFace);
    f.size = commands::kKeySignatureSize;
    m_editor->setFont(f);
    if (m_editor->box().isNull())
        m_editor->setBox(QRectF(insertAnchor(), QSizeF(RecordEditor::kMinimumWidth, 400)));
    m_editor->setText(commands::keySignatureRecordText(*request), 0);
    // Without a snapshot no record is added and key is -1.
    const qint64 key = snapshot() ? m_editor->addrecord(QString()) : -1;
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    if (key >= 0)
        m_session->setModified(true);
    afterInsert();
}

// An empty library raises an error box and no chooser opens.
void MainWindow::chooseLibraryPicture()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    const QList<PictureCategory> library = commands::readPictureLibrary(m_folder.wmfFolder());
    if (library.isEmpty()) {
        m_notify.box(QStringLiteral("Err_PicLibEmpty"));
        return;
    }
    if (const auto name = m_ui->choosePicture(library, m_folder.wmfFolder()))
        insertLibraryPicture(*name);
}

// Also reached directly from the quick palette's picture buttons, so it settles the edit itself.
void MainWindow::insertLibraryPicture(const QString& name)
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    if (m_layer != 3)
        selectLayer(3);
    // The library file is resolved from the picture name and the two picture folders.
    const QString file = notation::resolvePicturePath(notation::PictureRef{3, name}, m_folder.wmfFolder(), m_folder.picFolder());
    const commands::AddResult r = commands::insertPicture(m_session->cursor(), commands::PictureSource::Library, name,
                                                          file, placeContext(), [this] { return snapshot(); }, m_notify);
    if (r.key >= 0)
        afterInsert();
}

// A cancelled or empty choice adds nothing. For a file, the path serves both as the record's name
// and as its file.
void MainWindow::insertPictureFile()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    const auto path = m_ui->chooseOpenFile(text(QStringLiteral("Msg_Open")), QString::fromLatin1(commands::kPictureFileFilter));
    if (!path || path->isEmpty())
        return;
    if (m_layer != 3)
        selectLayer(3);
    // The layer switch comes before placeContext, so the context is built on layer 3.
    const commands::AddResult r = commands::insertPicture(m_session->cursor(), commands::PictureSource::File, *path,
                                                          *path, placeContext(), [this] { return snapshot(); }, m_notify);
    if (r.key >= 0)
        afterInsert();
}

// The panel is resized and placed only when hidden. An open panel keeps its place and is just
// brought to the front.
void MainWindow::showTimeSignaturePanel()
{
    if (!m_timeSignatureDock->isVisible()) {
        m_timeSignatureDock->adjustSize();
        m_timeSignatureDock->move(mapToGlobal(QPoint(width() / 2, 140)));
    }
    m_timeSignatureDock->show();
    m_timeSignatureDock->raise();
}

// Replaces the selection, or inserts at the caret, with the time-signature code. An empty code or
// a closed editor types nothing.
void MainWindow::addTimeSignature(int numerator, int denominator)
{
    if (!editorOpenForPalette())
        return;
    const QString code = commands::timeSignatureCode(numerator, denominator);
    if (code.isEmpty())
        return;
    view::EditorText t = editorText();
    const view::TextEdit edit{t.selectionStart(), t.selectionEnd(), code};
    view::applyEdit(t, edit);
    typePaletteEdit(edit, t);
}

// Needs selected records and a settled edit. On failure the status message is shown after a
// generic error line, and the page and actions are refreshed in both cases.
void MainWindow::setSelectionBarsEqual(bool equal)
{
    if (m_sel.isEmpty() || !settleEdit())
        return;
    const commands::BarSplitResult r =
        commands::setSelectionBarsEqual(*m_session, m_sel.keys(), equal, text(QStringLiteral("SysFont")));
    if (!r.status)
        m_ui->message(text(QStringLiteral("Err_RecordCreatFail")) + QStringLiteral("\r\n") + r.status.message,
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
    refreshPage();
    refreshActions();
}

// Also shows the "not in a text box" error when the editor is closed.
bool MainWindow::editorOpenForPalette()
{
    if (m_editor->isVisible())
        return true;
    m_notify.box(QStringLiteral("Err_NoInTextBox"));
    return false;
}

// The edit is optional. Focus returns to the editor and the status is refreshed even when there is
// no edit.
void MainWindow::typePaletteEdit(const std::optional<view::TextEdit>& edit, const view::EditorText& after)
{
    if (edit)
        applyEditorEdit(*edit, after);
    m_pageView->editor()->setFocus(Qt::OtherFocusReason);
    refreshEntryStatus();
}

void MainWindow::removePaletteCharacter(QChar c)
{
    view::EditorText t = editorText();
    // removeFromSelection may return no edit, and then nothing is typed.
    const auto edit = commands::removeFromSelection(t, c);
    if (edit)
        typePaletteEdit(edit, t);
}

// Only the caret's line, up to the caret, is passed to changeNoteBeforeCaret, and the result
// replaces that same range.
void MainWindow::changeNoteBeforeCaret(commands::NoteChange change)
{
    if (!editorOpenForPalette())
        return;
    view::EditorText t = editorText();
    // The note is looked for on the caret's own line only.
    const int lineStart = int(t.text.lastIndexOf(QLatin1Char('\n'), std::max(0, t.cursor - 1))) + 1;
    const int caret = t.cursor;
    commands::TranspositionState state;
    state.speller.setPreference(m_entry.flatMode ? commands::Spelling::Flats : commands::Spelling::Sharps);
    state.keyboardOctaveBase = m_entry.octaveBase;
    const commands::EditedText r =
        commands::changeNoteBeforeCaret(t.text.mid(lineStart, caret - lineStart), caret - lineStart, change, state);
    // The octave base is written back even when nothing changed.
    m_entry.octaveBase = state.keyboardOctaveBase;
    if (!r.changed) {
        m_pageView->editor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const view::TextEdit edit{lineStart, caret, r.text};
    view::applyEdit(t, edit);
    typePaletteEdit(edit, t);
}

// Asks for a tuplet ratio and types it over the selection. A cancelled dialog only returns focus
// to the editor, and an invalid answer shows an error.
void MainWindow::askTupletRatio()
{
    const auto typed = m_ui->askChoice(text(QStringLiteral("Msg_TupletRatio")), text(QStringLiteral("ChgBeat")),
                                       commands::tupletRatioChoices(), QString::fromLatin1(commands::kTupletRatioStart));
    if (!typed) {
        m_pageView->editor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString ratio = commands::tupletRatioText(*typed);
    if (ratio.isEmpty()) {
        m_notify.box(QStringLiteral("Err_InputInvalid"));
        return;
    }
    // The dialog may have closed an editor whose widget lost the focus; type only into an open one.
    if (!editorOpenForPalette())
        return;
    view::EditorText t = editorText();
    const view::TextEdit edit{t.selectionStart(), t.selectionEnd(), ratio};
    view::applyEdit(t, edit);
    typePaletteEdit(edit, t);
}

void MainWindow::paletteSymbol(int index, bool rightButton, Qt::KeyboardModifiers modifiers)
{
    // Indexes outside the button count are ignored.
    if (index < 0 || index >= commands::kPaletteButtons)
        return;
    if (rightButton) {
        // With a selection the button's character leaves it; without one the
        // button's shortcut key is chosen.
        const bool selected = m_editor->isVisible() && editorText().selectionLength() > 0;
        if (selected) {
            if (const auto c = commands::paletteRemovalCharacter(index))
                removePaletteCharacter(*c);
            return;
        }
        // The shortcut editor takes the button number counted from 1, so button 0 is 1.
        m_ui->editShortcutKey(*m_keys, index + 1);
        return;
    }
    // Only the Shift state changes which action a button gives.
    const commands::PaletteAction action = commands::paletteAction(index, modifiers & Qt::ShiftModifier);
    switch (action.kind) {
    case commands::PaletteKind::None: return;
    case commands::PaletteKind::FontSymbols: insertFontSymbols(); return;
    case commands::PaletteKind::AddObject: insertObject(action.item); return;
    case commands::PaletteKind::Duration:
        m_entry.duration = action.value;
        refreshEntryStatus();
        return;
    case commands::PaletteKind::Octave:
        m_entry.octaveBase = action.value;
        refreshEntryStatus();
        return;
    case commands::PaletteKind::FlipSpelling:
        // Runs the flats action itself, so spelling changes go through that action's own handler.
        m_actions.value(QStringLiteral("actFlats"))->trigger();
        return;
    case commands::PaletteKind::NoteChange: changeNoteBeforeCaret(action.change); return;
    case commands::PaletteKind::Typing:
    case commands::PaletteKind::Character:
    // These three kinds type into the editor and are handled below the switch.
    case commands::PaletteKind::TupletRatio: break;
    }
    // Characters type only in the palette's character mode; the typing buttons always.
    if (action.kind != commands::PaletteKind::Typing && !m_symbols->characterMode()) {
        m_notify.box(QStringLiteral("Err_NoInTextBox"));
        return;
    }
    if (!editorOpenForPalette())
        return;
    // Checked after the editor test, so the ratio dialog opens only with an open editor.
    if (action.kind == commands::PaletteKind::TupletRatio) {
        askTupletRatio();
        return;
    }
    view::EditorText t = editorText();
    // paletteEdit may return no edit. typePaletteEdit still restores focus and the status then.
    const auto edit = commands::paletteEdit(t, index, m_entry);
    typePaletteEdit(edit, t);
}

// Maps the quick button to its symbol palette index; a negative index means no such symbol. A left
// click acts as that palette button. A right click removes the button's character from a
// selection, or edits its shortcut key when nothing is selected.
void MainWindow::quickSymbol(int quickButton, bool rightButton, Qt::KeyboardModifiers modifiers)
{
    const int index = commands::quickPaletteIndex(quickButton);
    if (index < 0)
        return;
    if (!rightButton) {
        paletteSymbol(index, false, modifiers);
        return;
    }
    if (m_editor->isVisible() && editorText().selectionLength() > 0) {
        if (const auto c = commands::quickRemovalCharacter(quickButton))
            removePaletteCharacter(*c);
        return;
    }
    m_ui->editShortcutKey(*m_keys, index + 1);
}

void MainWindow::runShortcutKey(int key)
{
    // Only the letter keys A to Z are shortcuts.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return;
    // The key code becomes its capital letter, so Key_C gives 'C'. A negative symbol means the
    // letter has no shortcut.
    const int symbol = m_keys->symbolFor(QChar(u'A' + (key - Qt::Key_A)));
    if (symbol >= 0)
        paletteSymbol(symbol, false, {});
}

} // namespace kantorel
