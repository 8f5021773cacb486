#pragma once

#include "midiimport/ImportFlow.h"
#include "playback/MidiKeyboard.h"
#include "output/PrintLayout.h"
#include "store/UiPort.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace kantorel::test {

// Answers the program's questions from a script and remembers what it was told.
class FakeUi : public UiPort {
public:
    std::deque<Answer> answers;                 // for ask(); Cancel when empty
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<SaveChoice>> saveFiles;
    QStringList asked;                          // "title|text"
    QStringList messages;                       // "caption|text"
    QStringList proposedNames;
    std::deque<std::optional<QString>> texts;   // for askText()
    QStringList statuses;                       // the message strip, in order
    // What the user does in the instrument dialog; it just closes without one.
    std::function<void(playback::InstrumentSettings&)> instruments;
    // The transposition panel and the automatic layout dialog: the answers, and
    // what each was opened with.
    std::deque<std::optional<TranspositionChoice>> transpositions;
    std::deque<std::optional<AutoLayoutFields>> autoLayouts;
    QList<AutoLayoutFields> autoLayoutsShown;
    // The MIDI import dialog, answered by calling the host as its buttons would.
    std::function<void(midiimport::ImportDialogHost&)> importDialog;
    int importDialogsShown = 0;
    // The MIDI keyboard's port choice; Cancel when unset.
    std::function<bool(const QStringList&, playback::MidiInputChoice&)> midiInputDialog;
    // The MusicXML import dialog: the answers, and the part lines it was shown.
    std::deque<std::optional<MusicXmlImportChoice>> musicXmlImports;
    QList<QStringList> musicXmlPartsShown;
    QList<MusicXmlImportChoice> musicXmlOffered;
    std::deque<std::optional<output::PrintRequest>> prints; // for printSettings()
    QList<output::PrintSetup> printSetups;      // what the print dialog was shown with

    Answer ask(const QString& text, const QString& title, Buttons, Icon) override
    {
        asked << title + QLatin1Char('|') + text;
        if (answers.empty())
            return Answer::Cancel;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void message(const QString& text, const QString& title, Icon) override
    {
        messages << title + QLatin1Char('|') + text;
    }
    void messageWindow(const QString& caption, const QString& text) override
    {
        messages << caption + QLatin1Char('|') + text;
    }
    std::optional<QString> chooseOpenFile(const QString&, const QString&) override
    {
        if (openFiles.empty())
            return std::nullopt;
        auto f = openFiles.front();
        openFiles.pop_front();
        return f;
    }
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString&) override
    {
        asked << title + QLatin1Char('|') + prompt;
        if (texts.empty())
            return std::nullopt;
        auto t = texts.front();
        texts.pop_front();
        return t;
    }
    // Insert menu and symbol palettes: the answers, and the lists offered.
    std::deque<std::optional<KeySignatureRequest>> keySignatures;
    std::deque<std::optional<FontSymbolChoice>> fontSymbols;
    std::deque<std::optional<QString>> pictures;
    QStringList choiceItems; // the items of the last askChoice
    QList<int> shortcutSymbols; // the symbols whose shortcut-key dialog opened
    bool editShortcutKey(ShortcutKeys&, int symbol) override
    {
        shortcutSymbols << symbol;
        return false;
    }
    std::optional<QString> askChoice(const QString& prompt, const QString& title, const QStringList& items,
                                     const QString& initial) override
    {
        choiceItems = items;
        return askText(prompt, title, initial);
    }
    std::optional<KeySignatureRequest> chooseKeySignature() override { return next(keySignatures); }
    std::optional<FontSymbolChoice> chooseFontSymbols(const QStringList&, const QStringList&) override
    {
        return next(fontSymbols);
    }
    std::optional<QString> choosePicture(const QList<PictureCategory>&, const QString&) override
    {
        return next(pictures);
    }
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        auto v = queue.front();
        queue.pop_front();
        return v;
    }
    void editInstruments(playback::InstrumentSettings& settings) override
    {
        if (instruments)
            instruments(settings);
    }
    std::optional<TranspositionChoice> chooseTransposition(const TranspositionChoice&, const QStringList&) override
    {
        if (transpositions.empty())
            return std::nullopt;
        auto t = transpositions.front();
        transpositions.pop_front();
        return t;
    }
    std::optional<AutoLayoutFields> editAutoLayout(const AutoLayoutFields& fields) override
    {
        autoLayoutsShown << fields;
        if (autoLayouts.empty())
            return std::nullopt;
        auto f = autoLayouts.front();
        autoLayouts.pop_front();
        return f;
    }
    void status(const QString& text) override
    {
        if (!text.isEmpty())
            statuses << text;
    }
    void importMidiDialog(midiimport::ImportDialogHost& host) override
    {
        ++importDialogsShown;
        if (importDialog)
            importDialog(host);
    }
    std::optional<MusicXmlImportChoice> chooseMusicXmlImport(const QStringList& parts,
                                                             const MusicXmlImportChoice& initial) override
    {
        musicXmlPartsShown << parts;
        musicXmlOffered << initial;
        return next(musicXmlImports);
    }
    bool chooseMidiInput(const QStringList& ports, playback::MidiInputChoice& choice) override
    {
        return midiInputDialog && midiInputDialog(ports, choice);
    }
    bool printSettings(output::PrintSetup& setup, output::PrintRequest& request) override
    {
        printSetups << setup;
        if (prints.empty() || !prints.front()) {
            if (!prints.empty())
                prints.pop_front();
            return false;
        }
        request = *prints.front();
        prints.pop_front();
        return true;
    }
    std::optional<SaveChoice> chooseSaveFile(const QString&, const QString&, const QString& proposed,
                                             const QString&, int) override
    {
        proposedNames << proposed;
        if (saveFiles.empty())
            return std::nullopt;
        auto f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }
    // Selection and view dialogs: the answers, and what each was opened with
    // (the layer dialog's current layer).
    std::deque<std::optional<LayerDialogChoice>> layerChoices;
    QList<int> layerDialogsCurrent;
    std::deque<std::optional<StepsValues>> steps;
    QList<QPair<StepsKind, StepsValues>> stepsShown;
    std::deque<std::optional<int>> items;
    QList<QStringList> itemsShown;
    // With nothing scripted the layer dialog is taken as it opens: OK on every layer.
    std::optional<LayerDialogChoice> chooseLayers(const QStringList&, int current) override
    {
        layerDialogsCurrent << current;
        if (layerChoices.empty())
            return LayerDialogChoice{};
        return next(layerChoices);
    }
    std::optional<StepsValues> editSteps(StepsKind kind, const StepsValues& values) override
    {
        stepsShown.append({kind, values});
        return next(steps);
    }
    std::optional<int> chooseItem(const QString&, const QString&, const QStringList& list, int) override
    {
        itemsShown << list;
        return next(items);
    }
};

// Language keys stand for themselves in tests, so messages can be checked by key.
inline QString keyAsText(const QString& key) { return key; }

} // namespace kantorel::test
