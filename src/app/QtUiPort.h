#pragma once

#include "store/UiPort.h"

#include <functional>

class QWidget;
class QStatusBar;

namespace kantorel {

// The program's questions as Qt dialogs.
class QtUiPort : public UiPort {
public:
    explicit QtUiPort(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void setStatusBar(QStatusBar* bar) { m_statusBar = bar; }

    Answer ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    void message(const QString& text, const QString& title, Icon icon) override;
    void messageWindow(const QString& caption, const QString& text) override;
    std::optional<QString> chooseOpenFile(const QString& title, const QString& filter) override;
    std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& filter, const QString& proposedName,
                                             const QString& defaultExtension, int filterIndex) override;
    void status(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString& initial) override;

    // --- Page setup, history and page numbers -------------------------------
    // The dialogs' texts come from language keys through this function.
    void setTranslate(std::function<QString(const QString&)> tr) { m_tr = std::move(tr); }
    bool editPageSetup(PageSetupValues& values) override;
    void showHistory(const QStringList& byName, const QStringList& byTime,
                     const std::function<bool(const QString& entry)>& load) override;
    bool editPageNumbers(PageNumberOptions& options) override;
    // --- end of page setup, history and page numbers ------------------------

    // "Label|*.ext|Label|*.ext" as Qt's name filters.
    static QStringList nameFilters(const QString& filter);

private:
    QWidget* m_parent = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::function<QString(const QString&)> m_tr = [](const QString& key) { return key; };

    // ---- Settings, language and start dialogs --------------------------------
public:
    std::optional<SettingsValues> editSettings(SettingsDialogKind kind, const SettingsValues& values) override;
    std::optional<QList<LineLook>> editLineSettings(const QList<LineLook>& lines) override;
    std::optional<QString> chooseLanguage(const QList<LanguageFolders::Choice>& languages) override;
    StartChoice startDialog(const QStringList& recent, bool windowShown) override;
    bool editShortcutKey(ShortcutKeys& keys, int symbol) override;
    void editInstruments(playback::InstrumentSettings& settings) override;
    // ---- end of settings, language and start dialogs -------------------------

    // ---- Insert menu and symbol palettes -------------------------------------
    std::optional<QString> askChoice(const QString& prompt, const QString& title, const QStringList& items,
                                     const QString& initial) override;
    std::optional<KeySignatureRequest> chooseKeySignature() override;
    std::optional<FontSymbolChoice> chooseFontSymbols(const QStringList& faces, const QStringList& ownFaces) override;
    std::optional<QString> choosePicture(const QList<PictureCategory>& library, const QString& folder) override;
    // ---- end of Insert menu and symbol palettes ------------------------------
    // ---- Transposition and automatic layout ----------------------------------
    std::optional<TranspositionChoice> chooseTransposition(const TranspositionChoice& initial,
                                                           const QStringList& keys) override;
    std::optional<AutoLayoutFields> editAutoLayout(const AutoLayoutFields& fields) override;
    // ---- end of transposition and automatic layout ---------------------------
    // ---- MIDI import and the MIDI keyboard -----------------------------------
    void importMidiDialog(midiimport::ImportDialogHost& host) override;
    bool chooseMidiInput(const QStringList& ports, playback::MidiInputChoice& choice) override;
    // ---- end of MIDI import and the MIDI keyboard ----------------------------
    std::optional<MusicXmlImportChoice> chooseMusicXmlImport(const QStringList& parts,
                                                             const MusicXmlImportChoice& initial) override;
    // ---- Printing -------------------------------------------------------------
    bool printSettings(output::PrintSetup& setup, output::PrintRequest& request) override;
    // ---- end of printing --------------------------------------------------------
    // ---- Selection and view dialogs --------------------------------------------
    std::optional<LayerDialogChoice> chooseLayers(const QStringList& layerNames, int current) override;
    std::optional<StepsValues> editSteps(StepsKind kind, const StepsValues& values) override;
    std::optional<int> chooseItem(const QString& prompt, const QString& title, const QStringList& items,
                                  int current) override;
    // ---- end of selection and view dialogs -------------------------------------
};

} // namespace kantorel
