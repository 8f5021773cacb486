// The main window's transposition, voice copy and automatic layout commands.
// The rules live in the core commands; the window asks, calls and redraws.
#include "app/MainWindow.h"
#include "app/window/LineToolStrip.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "commands/KeyChange.h"
#include "commands/KeySignature.h"
#include "commands/TransposeCommand.h"
#include "commands/VoiceCopy.h"
#include "store/Pages.h"
#include "store/TableCursor.h"

#include <QAction>

#include <algorithm>
#include <cmath>

namespace kantorel {

void MainWindow::connectTransformActions()
{
    auto on = [this](const char* id, auto f) {
        QAction* a = m_actions.value(QString::fromLatin1(id));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, f);
    };
    on("actTranspose", [this] { openTransposition(); });
    on("actFlats", [this] { toggleSpelling(); });
    on("actVoiceCopy", [this] { voiceCopy(); });
    on("actAutoAlign", [this] { autoAlign(); });
    if (m_lineTools)
        m_lineTools->setPanelReady(13);
    const QList<QPair<const char*, commands::NoteChange>> notes = {
        {"actNoteOctaveUp", commands::NoteChange::OctaveUp},
        {"actNoteOctaveDown", commands::NoteChange::OctaveDown},
        {"actNoteSemitoneUp", commands::NoteChange::SemitoneUp},
        {"actNoteSemitoneDown", commands::NoteChange::SemitoneDown},
        {"actNoteLonger", commands::NoteChange::LengthUp},
        {"actNoteShorter", commands::NoteChange::LengthDown}};
    for (const auto& [id, change] : notes)
        on(id, [this, change = change] { changeNote(change); });
}

void MainWindow::openTransposition()
{
    // A move between keys starts from the key the score is in.
    if (m_session->cursor().isBound() && !m_session->settings().keyText.isEmpty())
        m_lastTransposition.fromKey = m_session->settings().keyText;
    const auto choice = m_ui->chooseTransposition(m_lastTransposition, commands::transpositionKeyTexts());
    if (!choice)
        return;
    m_lastTransposition = *choice;
    if (choice->byKey && choice->keepDegrees) {
        // Movable do: the key changes, the digits stay.
        const std::optional<int> key = commands::keyIndexOfText(choice->toKey);
        if (!key) {
            m_ui->message(text(QStringLiteral("Err_KeyTextInvalid")).replace(QStringLiteral("[VAL]"), choice->toKey),
                          text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
            return;
        }
        if (!m_session->cursor().isBound() || !settleEdit())
            return;
        TableCursor& c = m_session->cursor();
        // The snapshot marks the document changed.
        if (commands::selectionIsWholeScore(c, m_sel))
            commands::setDocumentKey(c, m_session->settings(), *key, [this] { return snapshot(); });
        else
            commands::addKeyChangeMark(c, m_sel, *key, [this] { return snapshot(); });
        afterRecordsChanged();
        return;
    }
    const commands::TranspositionAmount amount = commands::transpositionAmount(*choice);
    if (!amount.semitones) {
        m_ui->message(text(amount.errorKey).replace(QStringLiteral("[VAL]"), amount.badText),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return;
    }
    transposeBy(*amount.semitones);
}

void MainWindow::transposeBy(int semitones)
{
    // Text selected in the open editor is transposed in place; nothing else is.
    if (m_editor->isVisible()) {
        view::EditorText t = editorText();
        if (t.selectionLength() > 0) {
            m_transpose.speller.clearMemories();
            const int octaveBase = m_transpose.keyboardOctaveBase;
            const QString moved = commands::ZhuanDiao(t.selectedText(), semitones, 0, m_transpose);
            m_transpose.keyboardOctaveBase = octaveBase;
            if (moved.isEmpty()) {
                m_notify.box(QStringLiteral("Err_NoteOutOfRange"));
                return;
            }
            const view::TextEdit edit{t.selectionStart(), t.selectionEnd(), moved};
            view::applyEdit(t, edit);
            t.anchor = edit.from;
            t.cursor = edit.from + int(moved.size());
            applyEditorEdit(edit, t);
            m_pageView->editor()->setFocus();
            return;
        }
    }
    if (!settleEdit())
        return;
    // Transposing records leaves keyboard entry's octave where the user put it.
    const int octaveBase = m_transpose.keyboardOctaveBase;
    commands::transposeSelection(m_session->cursor(), m_sel, semitones, m_transpose, [this] { return snapshot(); },
                                 m_notify);
    m_transpose.keyboardOctaveBase = octaveBase;
    afterRecordsChanged();
}

void MainWindow::changeNote(commands::NoteChange change)
{
    if (!m_editor->isVisible())
        return;
    view::EditorText t = editorText();
    m_transpose.keyboardOctaveBase = m_entry.octaveBase;
    const commands::EditedText r = commands::changeNoteBeforeCaret(t.text, t.cursor, change, m_transpose);
    // An octave move takes keyboard entry's octave along, within the five it has.
    m_entry.octaveBase = std::clamp(m_transpose.keyboardOctaveBase, 35, 83);
    if (r.changed) {
        // One edit from the first changed character to the last, so the editor's
        // own undo takes it back in one step.
        int from = 0;
        while (from < t.text.size() && from < r.text.size() && t.text.at(from) == r.text.at(from))
            ++from;
        int oldEnd = int(t.text.size()), newEnd = int(r.text.size());
        while (oldEnd > from && newEnd > from && t.text.at(oldEnd - 1) == r.text.at(newEnd - 1)) {
            --oldEnd;
            --newEnd;
        }
        const view::TextEdit edit{from, oldEnd, r.text.mid(from, newEnd - from)};
        view::applyEdit(t, edit);
        t.setCursor(r.caret);
        applyEditorEdit(edit, t);
    }
    m_pageView->editor()->setFocus();
    refreshEntryStatus();
}

void MainWindow::toggleSpelling()
{
    commands::toggleSpelling(m_transpose);
    // Keyboard entry writes black keys the way transposition spells them.
    m_entry.flatMode = m_transpose.speller.preference() == commands::Spelling::Flats;
    refreshEntryStatus();
}

void MainWindow::refreshSpellingCaption()
{
    QAction* flats = m_actions.value(QStringLiteral("actFlats"));
    if (!flats)
        return;
    // The status line's flat mode and the speller are one preference.
    m_transpose.speller.setPreference(m_entry.flatMode ? commands::Spelling::Flats : commands::Spelling::Sharps);
    flats->setText(text(commands::spellingCaptionKey(m_transpose.speller.preference())));
    flats->setToolTip(QString(flats->text()).remove(QLatin1Char('&')));
    flats->setStatusTip(flats->toolTip());
}

void MainWindow::voiceCopy()
{
    if (m_sel.isEmpty()) {
        m_notify.box(QStringLiteral("Err_SelectFirst"));
        return;
    }
    const QString prompt = text(QStringLiteral("Msg_VoiceCopy"));
    const auto list = m_ui->askText(prompt, prompt, QStringLiteral("1,2"));
    if (!list)
        return;
    const commands::VoiceCopyResult r = commands::voiceCopy(m_session->cursor(), m_sel, *list, m_recordClipboard);
    if (r.noVoice)
        m_notify.box(QStringLiteral("Err_InputInvalid"));
    refreshActions();
}

void MainWindow::autoAlign()
{
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    // Drawn once so that every note and lyric record has its current height.
    refreshPage();
    TableCursor& c = m_session->cursor();
    const double pageWidth = paperSize(c).width;
    commands::AutoLayoutSettings settings = m_autoLayout.value_or(commands::AutoLayoutSettings{});
    settings.width = std::round(commands::initialRecordWidth(c, m_session->currentPage(), pageWidth));
    AutoLayoutFields fields = commands::autoLayoutFields(settings);
    std::optional<commands::AutoLayoutSettings> chosen;
    // A value that cannot be read brings the dialog back with what was typed.
    while (!chosen) {
        const auto answer = m_ui->editAutoLayout(fields);
        if (!answer)
            return;
        fields = *answer;
        chosen = commands::readAutoLayoutFields(fields);
        if (!chosen)
            m_notify.box(QStringLiteral("Err_InputInvalid"));
    }
    m_autoLayout = *chosen;
    m_editor->cancel();
    m_pageView->editor()->hideAll();
    const commands::AutoLayoutResult r =
        commands::autoLayout(c, *chosen, m_session->currentPage(), [this] { return snapshot(); });
    if (!r.tooTall.isEmpty())
        m_ui->message(text(QStringLiteral("Err_RecordTallerThanPage")).replace(QStringLiteral("[VAL]"),
                                                                              QString::number(r.tooTall.size())),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
    // The selection's boxes moved with their records.
    for (const qint64 key : m_sel.keys())
        if (c.query(Query::MemByKey, {key}) && !c.eof())
            m_sel.refresh(readRecord(c));
    // Pages at the end that the layout emptied keep only their bar counts,
    // which would keep them in the page list; they go with them.
    for (int p = pageCount(c) - 1; p > 0; --p) {
        const QList<Record> left = pageRecords(c, p);
        if (std::any_of(left.begin(), left.end(), [](const Record& rec) { return recordKind(rec) != RecordKind::BarCount; }))
            break;
        c.execute(Statement::DeletePage, {p});
    }
    m_session->refreshPageCount();
    refreshPages();
    afterRecordsChanged();
}

} // namespace kantorel
