// The main window's in-place editor: keyboard note entry and the line tools
// acting on the editor's text.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "app/editor/NoteOperationWindow.h"
#include "app/window/LineToolStrip.h"
#include "view/LineTools.h"
#include "measure/TextMeasure.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>

namespace kantorel {

// Snapshots the editor widget's plain text with its caret and anchor; the two differ only when
// text is selected. The view functions work on this copy and return edits against it, and
// applyEditorEdit writes the result back.
view::EditorText MainWindow::editorText() const
{
    const EditorWidget* w = m_pageView->editor();
    view::EditorText t;
    t.text = w->toPlainText();
    t.cursor = w->textCursor().position();
    t.anchor = w->textCursor().anchor();
    return t;
}

// Replaces the range from edit.from to edit.to with edit.text, then sets the selection described
// by after. For example, on "abc" the edit {1, 2, "XY"} gives "aXYc". rememberText is called
// before the widget changes, and the whole replacement sits in one edit block, so the widget
// treats it as a single undo step.
void MainWindow::applyEditorEdit(const view::TextEdit& edit, const view::EditorText& after)
{
    EditorWidget* w = m_pageView->editor();
    m_editor->rememberText();
    QTextCursor c = w->textCursor();
    c.beginEditBlock();
    c.setPosition(edit.from);
    c.setPosition(edit.to, QTextCursor::KeepAnchor);
    c.insertText(edit.text);
    c.endEditBlock();
    // after holds positions in the changed text, so it is applied only once the block is closed.
    // The anchor is set first and the caret second with KeepAnchor, so the caret ends at
    // after.cursor and any selection runs back to after.anchor.
    c.setPosition(after.anchor);
    c.setPosition(after.cursor, QTextCursor::KeepAnchor);
    w->setTextCursor(c);
}

// Returns true when the key was consumed and false so the caller passes it on. Outside note mode
// every key is left to the widget.
bool MainWindow::editorKey(QKeyEvent* e, bool release)
{
    // Text records are typed as text, with the system's input method.
    if (!m_editor->noteMode())
        return false;
    view::EditorText t = editorText();
    view::KeyContext ctx;
    ctx.noteMode = true;
    // True when the editor box, in canvas coordinates, reaches or passes the canvas's right edge.
    ctx.editorPastRightEdge = m_pageView->toCanvas(m_editor->box()).right() >= m_pageView->canvas()->width();
    ctx.metre = view::Metre{m_session->settings().metreBeats, m_session->settings().metreUnit};
    // Only a fresh press calls this; held-key repeats and releases don't call it again.
    if (!release && !e->isAutoRepeat())
        m_editor->rememberText();
    // t is read afterwards as the text and caret after the key, both for an edit and for a
    // caret-only move.
    const view::KeyResult r = view::applyKey(t, m_entry, e->key(), e->modifiers(), release, ctx);
    if (!r.handled)
        return false;
    // An edit takes precedence: applyEditorEdit already places the caret, so cursorMoved is then
    // not needed.
    if (r.edit)
        applyEditorEdit(*r.edit, t);
    else if (r.cursorMoved) {
        // A caret-only move adds no edit block and no rememberText call; only the selection from t
        // is set.
        EditorWidget* w = m_pageView->editor();
        QTextCursor c = w->textCursor();
        c.setPosition(t.anchor);
        c.setPosition(t.cursor, QTextCursor::KeepAnchor);
        w->setTextCursor(c);
    }
    // A letter with a symbol shortcut acts as a left click on that palette button.
    if (r.shortcutKey)
        runShortcutKey(r.shortcutKey);
    if (r.store)
        storeEditor();
    // Runs on every handled key, because applyKey works on m_entry and may have changed duration,
    // octave or style.
    refreshEntryStatus();
    e->accept();
    return true;
}

// Rebuilds the status line from m_entry. The path is empty for an untitled session, and the line
// shows whether a MIDI keyboard is open.
void MainWindow::refreshEntryStatus()
{
    const auto tr = [this](const QString& key) { return m_language.lookup(key); };
    const QString path = m_session->isUntitled() ? QString() : m_session->currentPath();
    m_entryStatus->setText(view::statusLine(m_entry, path, m_midiKeyboard && m_midiKeyboard->isOpen(), tr));
    // The blocker keeps the combo from emitting its change signals while its index is synced. The
    // index is the enum value, so the combo's order must follow view::KeyboardStyle.
    QSignalBlocker b(m_styleBox);
    m_styleBox->setCurrentIndex(int(m_entry.style));
    refreshSpellingCaption();
    // Input methods are for text; the translating styles take the keys themselves.
    m_pageView->editor()->setAttribute(Qt::WA_InputMethodEnabled,
                                       !m_editor->noteMode() || m_entry.inputMethodAllowed());
    // Updated only while the note operations window is shown. It gets an empty string when the
    // editor is hidden.
    if (m_noteOps && m_noteOps->isVisible()) {
        const RecordEditor::Font& f = m_editor->font();
        m_noteOps->showCharacter(m_editor->isVisible() ? view::characterBeforeCursor(editorText()) : QString(),
                                 recordFont(f.face, f.size, f.bold, f.italic));
    }
}

void MainWindow::setKeyboardStyle(view::KeyboardStyle style)
{
    m_entry.style = style;
    refreshEntryStatus();
}

// Does nothing while the editor is hidden. selectRewritten sets t's selection around the rewritten
// text before the edit is applied.
void MainWindow::lineTool(view::EditBoxCommand command)
{
    if (!m_editor->isVisible())
        return;
    view::EditorText t = editorText();
    const view::TextEdit edit = view::editBoxCommand(t, command);
    view::selectRewritten(t, edit);
    applyEditorEdit(edit, t);
}

// The time-signature check comes before the editor check, so the panel opens even with no editor.
void MainWindow::lineToolPressed(int tool, bool rightButton, QPoint global)
{
    // The time-signature panel opens without an editor; it says so when adding.
    if (view::toolStripAction(tool, rightButton) == view::ToolStripAction::TimeSignaturePanel) {
        showTimeSignaturePanel();
        return;
    }
    if (!m_editor->isVisible())
        return;
    view::EditorText t = editorText();
    // Captures t by reference, so selectRewritten updates the same snapshot the tool read. Focus
    // goes back to the editor after each edit.
    auto apply = [this, &t](const view::TextEdit& edit) {
        view::selectRewritten(t, edit);
        applyEditorEdit(edit, t);
        m_pageView->editor()->setFocus();
    };
    // Only an Own ending, when complete or open to the left, asks for its text. Cancelling that
    // dialog leaves both text and pending properties unchanged. Otherwise the pending properties
    // are replaced before the edit is typed.
    auto ending = [this, &t, &apply](view::EndingKind kind, view::SpanEntry entry) {
        QString own;
        if (kind == view::EndingKind::Own && (entry == view::SpanEntry::Complete || entry == view::SpanEntry::Left)) {
            const auto asked = m_ui->askText(text(QStringLiteral("Msg_EndingText")), text(QStringLiteral("HouseSettings")),
                                             view::endingDialogStartValue(t, m_editor->pendingProperties()));
            if (!asked)
                return;
            own = *asked;
        }
        const view::EndingEdit e = view::endingTool(t, m_editor->pendingProperties(), kind, entry, own);
        m_editor->setPendingProperties(e.properties);
        apply(e.edit);
    };
    switch (view::toolStripAction(tool, rightButton)) {
    case view::ToolStripAction::Edit:
        if (auto edit = view::toolStripEdit(t, tool, rightButton))
            apply(*edit);
        break;
    case view::ToolStripAction::CancelEnding:
        if (auto kind = view::endingKindOfTool(tool))
            ending(*kind, view::SpanEntry::Cancel);
        break;
    case view::ToolStripAction::PopupMenu: {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnupop1"));
        // The list order is the menu order. Each key serves both as the text lookup and as the
        // action's object name suffix.
        const QList<QPair<const char*, view::SpanEntry>> entries = {{"LineComplete", view::SpanEntry::Complete},
                                                                    {"LineLeft", view::SpanEntry::Left},
                                                                    {"LineRight", view::SpanEntry::Right},
                                                                    {"Cancel", view::SpanEntry::Cancel}};
        // Maps each action back to its span entry, since exec returns only the action.
        QHash<QAction*, view::SpanEntry> chosen;
        for (const auto& [key, entry] : entries) {
            QAction* a = menu.addAction(text(QString::fromLatin1(key)));
            a->setObjectName(QStringLiteral("actSpan") + QString::fromLatin1(key));
            chosen.insert(a, entry);
        }
        // Blocks until the menu closes. It returns null when the menu is dismissed, and then
        // nothing happens.
        QAction* a = menu.exec(global);
        if (!a)
            break;
        // Tools with an ending kind go through the ending path. The others ask slurMenuEntry,
        // which may return no edit.
        if (auto kind = view::endingKindOfTool(tool))
            ending(*kind, chosen.value(a));
        else if (auto edit = view::slurMenuEntry(t, tool, chosen.value(a)))
            apply(*edit);
        break;
    }
    case view::ToolStripAction::TranspositionPanel:
        openTransposition();
        break;
    case view::ToolStripAction::ImportMidi:
        importMidi();
        break;
    default:
        break;
    }
}

// Creates the window parented to the main window and wires the show/hide action and its four
// requests.
void MainWindow::buildNoteOperations()
{
    m_noteOps = new NoteOperationWindow(this);
    m_noteOps->setWindowTitle(text(QStringLiteral("TinyOprWin")));
    QAction* toggle = m_actions.value(QStringLiteral("actNoteOperations"));
    connect(toggle, &QAction::toggled, this, [this](bool on) {
        if (on) {
            // Beside the window's right edge, where it hides no page.
            m_noteOps->adjustSize();
            // The window is placed 20 px in from the main window's right edge and 120 px down.
            // With a 1000 px wide main window and a 200 px wide panel, x is 780.
            m_noteOps->move(mapToGlobal(QPoint(width() - m_noteOps->width() - 20, 120)));
            m_noteOps->show();
            // refreshEntryStatus fills the character display only while the window is visible, so
            // it runs after show.
            refreshEntryStatus();
        } else {
            m_noteOps->hide();
        }
    });
    connect(m_noteOps, &NoteOperationWindow::stepBack, this, [this] { stepEditorCursor(-1); });
    connect(m_noteOps, &NoteOperationWindow::stepForward, this, [this] { stepEditorCursor(1); });
    connect(m_noteOps, &NoteOperationWindow::deleteCharacter, this, [this] {
        if (!m_editor->isVisible())
            return;
        view::EditorText t = editorText();
        // At position 0 there is no character to delete.
        if (t.cursor <= 0)
            return;
        // Deletes the one character before the caret, whatever is selected. With the caret at 5
        // the range is 4 to 5, and applyEdit moves t's caret to 4.
        const view::TextEdit edit{t.cursor - 1, t.cursor, QString()};
        view::applyEdit(t, edit);
        applyEditorEdit(edit, t);
        refreshEntryStatus();
    });
    connect(m_noteOps, &NoteOperationWindow::replaceKey, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (!m_editor->isVisible())
            return;
        view::EditorText t = editorText();
        // No edit means no change, and then the status is not refreshed.
        if (auto edit = view::replaceCharacterBeforeCursor(t, key, modifiers)) {
            applyEditorEdit(*edit, t);
            refreshEntryStatus();
        }
    });
}

void MainWindow::stepEditorCursor(int by)
{
    if (!m_editor->isVisible())
        return;
    EditorWidget* w = m_pageView->editor();
    // The new position is clamped to the text. With 10 characters, caret 10 and by = +1, it stays
    // at 10; with caret 0 and by = -1, it stays at 0.
    w->setCursorPosition(std::clamp(w->cursorPosition() + by, 0, int(w->toPlainText().size())));
    refreshEntryStatus();
    // Focus returns to the note operations window rather than to the editor.
    m_noteOps->setFocus();
}

} // namespace kantorel
