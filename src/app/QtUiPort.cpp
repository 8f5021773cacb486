/*
 * Implements the program's questions to the user as modal Qt dialogs, each parented to m_parent
 * and built on the stack for a single exec() call. When a dialog is accepted, its values are
 * copied into an out-parameter or returned in an optional. When it is rejected, the call returns
 * false or nullopt and leaves the caller's values as they were. Message texts have CR LF turned
 * into LF before display, and dialog texts come from language keys through m_tr. The open and save
 * file dialogs share one remembered folder in QSettings: it is read each time one opens and
 * written after each accepted choice.
 */
#include "app/QtUiPort.h"

#include "app/dialogs/PrintDialog.h"

#include <QInputDialog>
#include <QLineEdit>
#include "app/dialogs/AutoLayoutDialog.h"
#include "app/dialogs/TranspositionDialog.h"
#include "app/dialogs/HistoryDialog.h"
#include "app/dialogs/InstrumentDialog.h"
#include "app/dialogs/PageNumberDialog.h"
#include "app/dialogs/PageSetupDialog.h"
#include "app/dialogs/LanguageChooser.h"
#include "app/dialogs/LineSettingsDialog.h"
#include "app/dialogs/MidiImportDialog.h"
#include "app/dialogs/MusicXmlImportDialog.h"
#include "app/dialogs/MidiInputDialog.h"
#include "app/dialogs/SettingsDialogs.h"
#include "app/dialogs/ShortcutKeyDialog.h"
#include "app/dialogs/StartDialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QMessageBox>
#include <QStatusBar>
#include <QWidget>

namespace kantorel {

namespace {

QMessageBox::Icon qtIcon(UiPort::Icon icon)
{
    // Each of the four named icons has its Qt counterpart.
    switch (icon) {
    case UiPort::Icon::Information: return QMessageBox::Information;
    case UiPort::Icon::Warning: return QMessageBox::Warning;
    case UiPort::Icon::Critical: return QMessageBox::Critical;
    case UiPort::Icon::Question: return QMessageBox::Question;
    }
    // Reached only when icon holds a value outside the four named cases.
    return QMessageBox::NoIcon;
}

// Language texts end lines with CR LF; message boxes want plain line feeds.
QString plainLines(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

UiPort::Answer QtUiPort::ask(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    // The box starts with no buttons so that the switch below alone decides which ones it shows.
    QMessageBox box(qtIcon(icon), title, plainLines(text), QMessageBox::NoButton, m_parent);
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Pressing Escape in a three-button box answers Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Any result other than the three buttons counts as No for a Yes/No box and as Cancel
    // otherwise, so a Yes/No box never answers Cancel.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

void QtUiPort::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(qtIcon(icon), title, plainLines(text), QMessageBox::Ok, m_parent);
    box.exec();
}

void QtUiPort::messageWindow(const QString& caption, const QString& text)
{
    // A plain information box with the caption as its title and only an Ok button.
    message(text, caption, Icon::Information);
}

QStringList QtUiPort::nameFilters(const QString& filter)
{
    // Parts alternate label and pattern; with an odd count the last part has no partner and the
    // loop condition i + 1 < size drops it. For example, "Kantorel(*.krm)|*.krm|All|*.*" gives the
    // two entries "Kantorel (*.krm)" and "All (*.*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // A label with parentheses is cut before the first '(' and given the entry's own pattern,
        // so "Kantorel(*.krm)" becomes "Kantorel" + " (*.krm)".
        QString label = parts[i];
        // The label already shows the pattern, e.g. "Kantorel(*.krm)"; Qt takes the
        // pattern from the parentheses, so make sure it is the one of the entry.
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        else
            label = label.left(label.indexOf(QLatin1Char('('))) + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        out << label;
    }
    return out;
}

namespace {

// File dialogs start in the folder the user last chose a file in (the
// documents folder at first), not in the program's working directory.
QString lastFolder()
{
    // An empty setting, or a folder that no longer exists, falls through to the documents folder.
    const QString remembered = QSettings().value(QStringLiteral("dialogs/lastFolder")).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void rememberFolder(const QString& chosenFile)
{
    // Stores the chosen file's folder, not the file itself.
    QSettings().setValue(QStringLiteral("dialogs/lastFolder"), QFileInfo(chosenFile).absolutePath());
}

} // namespace

std::optional<QString> QtUiPort::chooseOpenFile(const QString& title, const QString& filter)
{
    QFileDialog dlg(m_parent, title, lastFolder());
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(nameFilters(filter));
    // On cancel or an empty selection nothing is remembered and nullopt is returned.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    rememberFolder(dlg.selectedFiles().first());
    return dlg.selectedFiles().first();
}

std::optional<UiPort::SaveChoice> QtUiPort::chooseSaveFile(const QString& title, const QString& filter,
                                                          const QString& proposedName, const QString& defaultExtension,
                                                          int filterIndex)
{
    QFileDialog dlg(m_parent, title, lastFolder());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about overwriting itself, after it has settled the name.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = nameFilters(filter);
    dlg.setNameFilters(filters);
    // An index outside the list, such as -1, leaves the dialog's own first filter selected.
    if (filterIndex >= 0 && filterIndex < filters.size())
        dlg.selectNameFilter(filters[filterIndex]);
    // Proposes the name in the starting folder; the user may still change both the name and the
    // folder.
    dlg.selectFile(proposedName);
    Q_UNUSED(defaultExtension); // the type rule appends the extension
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    rememberFolder(dlg.selectedFiles().first());
    // The filter index is looked up in the same list passed to the dialog, so it matches the
    // caller's order, or is -1 if not found.
    return SaveChoice{dlg.selectedFiles().first(), int(filters.indexOf(dlg.selectedNameFilter()))};
}

void QtUiPort::status(const QString& text)
{
    // Without a status bar, status texts are silently dropped.
    if (!m_statusBar)
        return;
    if (text.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(text);
    // Pending paint and other non-input events run so that the text appears even during long work;
    // clicks and keys wait, so the user cannot start another action mid-operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<QString> QtUiPort::askText(const QString& prompt, const QString& title, const QString& initial)
{
    bool ok = false;
    // ok is false only on cancel; an accepted empty text returns an empty string, not nullopt.
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// --- Page setup, history and page numbers -----------------------------------

bool QtUiPort::editPageSetup(PageSetupValues& values)
{
    PageSetupDialog dlg(values, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // values is overwritten only after acceptance, so a cancel keeps the caller's settings.
    values = dlg.values();
    return true;
}

void QtUiPort::showHistory(const QStringList& byName, const QStringList& byTime,
                           const std::function<bool(const QString& entry)>& load)
{
    HistoryDialog dlg(byName, byTime, load, m_tr, m_parent);
    if (m_parent) {
        // At the right edge of the window, a little below its top.
        dlg.adjustSize();
        // x is the parent's width minus the dialog's width, so the right edges line up; y is 1000
        // / 15 = 66 pixels below the parent's top, in integer division.
        const QPoint topRight = m_parent->mapToGlobal(QPoint(m_parent->width() - dlg.width(), 1000 / 15));
        dlg.move(topRight);
    }
    dlg.exec();
}

bool QtUiPort::editPageNumbers(PageNumberOptions& options)
{
    PageNumberDialog dlg(options, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    options = dlg.options();
    return true;
}

// --- end of page setup, history and page numbers -------------------------------
// ---- Settings, language and start dialogs ------------------------------------

std::optional<SettingsValues> QtUiPort::editSettings(SettingsDialogKind kind, const SettingsValues& values)
{
    // Starts from a copy so that fields the chosen dialog does not edit are returned unchanged.
    SettingsValues out = values;
    switch (kind) {
    case SettingsDialogKind::NotationSpacing: {
        NotationSpacingDialog dlg(values.settings, m_tr, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        out.settings = dlg.settings();
        return out;
    }
    case SettingsDialogKind::Chord: {
        ChordSettingDialog dlg(values.settings, m_tr, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        out.settings = dlg.settings();
        return out;
    }
    case SettingsDialogKind::BarNumbers: {
        // This dialog takes and returns the whole value set rather than only its settings part.
        BarNumberDialog dlg(values, m_tr, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.values();
    }
    }
    // Reached only for a kind outside the three handled.
    return std::nullopt;
}

std::optional<QList<LineLook>> QtUiPort::editLineSettings(const QList<LineLook>& lines)
{
    LineSettingsDialog dlg(lines, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.lines();
}

std::optional<QString> QtUiPort::chooseLanguage(const QList<LanguageFolders::Choice>& languages)
{
    LanguageChooser dlg(languages, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.chosen();
}

StartChoice QtUiPort::startDialog(const QStringList& recent, bool windowShown)
{
    StartDialog dlg(recent, windowShown, m_tr, m_parent);
    // The choice is read whatever exec() returned, so the dialog itself decides what a close
    // means.
    dlg.exec();
    return dlg.choice();
}

bool QtUiPort::editShortcutKey(ShortcutKeys& keys, int symbol)
{
    ShortcutKeyDialog dlg(keys, symbol, m_tr, m_parent);
    // Opened next to the mouse.
    dlg.adjustSize();
    // Placed 12 pixels right of and below the pointer.
    dlg.move(QCursor::pos() + QPoint(12, 12));
    dlg.exec();
    // The result is the dialog's changed flag, not whether it was accepted.
    return dlg.changed();
}

void QtUiPort::editInstruments(playback::InstrumentSettings& settings)
{
    InstrumentDialog dlg(settings, m_tr, m_parent);
    // No result is checked; any change to settings rests with the dialog.
    dlg.exec();
}

// ---- Transposition and automatic layout ------------------------------------

std::optional<TranspositionChoice> QtUiPort::chooseTransposition(const TranspositionChoice& initial,
                                                                 const QStringList& keys)
{
    TranspositionDialog dlg(initial, keys, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

std::optional<AutoLayoutFields> QtUiPort::editAutoLayout(const AutoLayoutFields& fields)
{
    AutoLayoutDialog dlg(fields, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.fields();
}

// ---- MIDI import and the MIDI keyboard --------------------------------------

void QtUiPort::importMidiDialog(midiimport::ImportDialogHost& host)
{
    MidiImportDialog dlg(host, m_tr, m_parent);
    // Returns nothing; any result of the import passes through host.
    dlg.exec();
}

std::optional<MusicXmlImportChoice> QtUiPort::chooseMusicXmlImport(const QStringList& parts,
                                                                   const MusicXmlImportChoice& initial)
{
    MusicXmlImportDialog dlg(parts, initial, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

bool QtUiPort::chooseMidiInput(const QStringList& ports, playback::MidiInputChoice& choice)
{
    MidiInputDialog dlg(ports, choice, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // choice is overwritten only on acceptance.
    choice = dlg.choice();
    return true;
}

// ---- end of MIDI import and the MIDI keyboard --------------------------------

// ---- Printing -----------------------------------------------------------------

bool QtUiPort::printSettings(output::PrintSetup& setup, output::PrintRequest& request)
{
    PrintDialog dlg(setup, m_tr, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Only request is assigned here, and only after acceptance; setup goes to the dialog's
    // constructor.
    request = dlg.request();
    return true;
}

} // namespace kantorel
