#pragma once

#include "services/LanguageFolders.h"
#include "store/DialogChoices.h"
#include "store/InsertChoices.h"
#include "store/LineSettings.h"
#include "store/TransformChoices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kantorel {

struct PageSetupValues;
struct PageNumberOptions;
class ShortcutKeys;
namespace midiimport {
class ImportDialogHost;
}
namespace playback {
class InstrumentSettings;
struct MidiInputChoice;
}
namespace output {
struct PrintSetup;
struct PrintRequest;
}

// Every question and message the program's flows put to the user. The editor
// answers with Qt dialogs; tests answer from a script. Texts arrive already
// translated.
class UiPort {
public:
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { Information, Warning, Critical, Question };

    struct SaveChoice {
        QString path;
        int filterIndex = 0; // entry of the filter list, from 0
    };

    virtual ~UiPort() = default;

    // A message box with buttons; returns the button pressed.
    virtual Answer ask(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    // A plain message box with one OK button.
    virtual void message(const QString& text, const QString& title, Icon icon) = 0;
    // The program's message window: a caption and a text.
    virtual void messageWindow(const QString& caption, const QString& text) = 0;
    // Common file dialogs; filters are "Label|*.ext|Label|*.ext". Nothing chosen gives nothing.
    virtual std::optional<QString> chooseOpenFile(const QString& title, const QString& filter) = 0;
    virtual std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& filter,
                                                     const QString& proposedName, const QString& defaultExtension,
                                                     int filterIndex) = 0;
    // A line of text asked from the user (an ending's label, a tuplet number);
    // nothing when the user gave up.
    virtual std::optional<QString> askText(const QString& prompt, const QString& title, const QString& initial)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        Q_UNUSED(initial);
        return std::nullopt;
    }
    // The message strip under the page (empty text hides it).
    virtual void status(const QString& text) { Q_UNUSED(text); }

    // --- Page setup, history and page numbers -------------------------------
    // The page setup dialog, filled from `values`; OK writes the fields back and
    // returns true, Cancel returns false and leaves them.
    virtual bool editPageSetup(PageSetupValues& values) { Q_UNUSED(values); return false; }
    // The history window: two orders of the same snapshot entries. Each entry the
    // user picks is handed to `load`, which loads it and redraws; the window stays
    // open until the user closes it.
    virtual void showHistory(const QStringList& byName, const QStringList& byTime,
                             const std::function<bool(const QString& entry)>& load)
    {
        Q_UNUSED(byName); Q_UNUSED(byTime); Q_UNUSED(load);
    }
    // The page-number dialog; OK writes the fields back and returns true.
    virtual bool editPageNumbers(PageNumberOptions& options) { Q_UNUSED(options); return false; }
    // --- end of page setup, history and page numbers ------------------------
    // ---- Settings, language and start dialogs --------------------------------
    // Each shows a modal dialog; the defaults answer as a dialog closed with
    // Cancel, so a port without dialogs changes nothing.

    // A document settings dialog on a copy of the values; nothing when cancelled.
    virtual std::optional<SettingsValues> editSettings(SettingsDialogKind kind, const SettingsValues& values)
    {
        Q_UNUSED(kind);
        Q_UNUSED(values);
        return std::nullopt;
    }
    // The line settings dialog on the looks of a record's lines; nothing when cancelled.
    virtual std::optional<QList<LineLook>> editLineSettings(const QList<LineLook>& lines)
    {
        Q_UNUSED(lines);
        return std::nullopt;
    }
    // The language chooser; the folder name of the chosen language, nothing when closed.
    virtual std::optional<QString> chooseLanguage(const QList<LanguageFolders::Choice>& languages)
    {
        Q_UNUSED(languages);
        return std::nullopt;
    }
    // The start dialog with the recent documents; commands 2 and 3 are offered
    // only once the main window is shown.
    virtual StartChoice startDialog(const QStringList& recent, bool windowShown)
    {
        Q_UNUSED(recent);
        Q_UNUSED(windowShown);
        return {};
    }
    // The shortcut-key dialog of palette symbol `symbol` (1-based); it changes
    // `keys` as the user presses keys. True when the table changed.
    virtual bool editShortcutKey(ShortcutKeys& keys, int symbol)
    {
        Q_UNUSED(keys);
        Q_UNUSED(symbol);
        return false;
    }
    // ---- end of settings, language and start dialogs -------------------------

    // ---- Insert menu and symbol palettes -------------------------------------
    // A choice from a list that also takes free text (the tuplet ratio); nothing
    // when the user gave up. A port without lists asks for the text.
    virtual std::optional<QString> askChoice(const QString& prompt, const QString& title, const QStringList& items,
                                             const QString& initial)
    {
        Q_UNUSED(items);
        return askText(prompt, title, initial);
    }
    // "InsertNewKey"; nothing when cancelled.
    virtual std::optional<KeySignatureRequest> chooseKeySignature() { return std::nullopt; }
    // The font symbol dialog over the drawable faces and the program's own
    // symbol faces; the composed glyphs on "IntoDoc", nothing when closed.
    virtual std::optional<FontSymbolChoice> chooseFontSymbols(const QStringList& faces, const QStringList& ownFaces)
    {
        Q_UNUSED(faces);
        Q_UNUSED(ownFaces);
        return std::nullopt;
    }
    // "SysImgLib...": a picture of the library (its name relative to the
    // library folder), nothing when cancelled.
    virtual std::optional<QString> choosePicture(const QList<PictureCategory>& library, const QString& folder)
    {
        Q_UNUSED(library);
        Q_UNUSED(folder);
        return std::nullopt;
    }
    // ---- end of Insert menu and symbol palettes ------------------------------
    // ---- Instruments -----------------------------------------------------------
    // The instrument dialog: shows `settings` and changes them as the user works;
    // returns when the user closes it.
    virtual void editInstruments(playback::InstrumentSettings& settings) { Q_UNUSED(settings); }
    // ---- end of instruments ------------------------------------------------------
    // ---- Transposition and automatic layout ----------------------------------
    // The transposition panel, opened with the last choice; the choice when the
    // user raised or lowered, nothing when closed. `keys` fills the key lists.
    virtual std::optional<TranspositionChoice> chooseTransposition(const TranspositionChoice& initial,
                                                                   const QStringList& keys)
    {
        Q_UNUSED(initial);
        Q_UNUSED(keys);
        return std::nullopt;
    }
    // The automatic layout dialog ("AutoAlignSettings"); the fields as left on
    // OK, nothing on Cancel. A field the command cannot read brings it back.
    virtual std::optional<AutoLayoutFields> editAutoLayout(const AutoLayoutFields& fields)
    {
        Q_UNUSED(fields);
        return std::nullopt;
    }
    // ---- end of transposition and automatic layout ---------------------------
    // ---- MIDI import and the MIDI keyboard -----------------------------------
    // The import dialog, modal; its buttons call the host ("OpenMIDIFile",
    // "Apply", "OK"). A port without dialogs imports nothing.
    virtual void importMidiDialog(midiimport::ImportDialogHost& host) { Q_UNUSED(host); }
    // The MIDI keyboard's port among `ports`; OK writes the choice back and
    // returns true.
    virtual bool chooseMidiInput(const QStringList& ports, playback::MidiInputChoice& choice)
    {
        Q_UNUSED(ports);
        Q_UNUSED(choice);
        return false;
    }
    // ---- end of MIDI import and the MIDI keyboard ----------------------------
    // ---- MusicXML import ------------------------------------------------------
    // The import options over the score's parts (one line each, as shown); the
    // choice on OK, nothing on Cancel.
    virtual std::optional<MusicXmlImportChoice> chooseMusicXmlImport(const QStringList& parts,
                                                                     const MusicXmlImportChoice& initial)
    {
        Q_UNUSED(parts);
        Q_UNUSED(initial);
        return std::nullopt;
    }
    // ---- end of MusicXML import -----------------------------------------------
    // ---- Printing -------------------------------------------------------------
    // The print settings dialog; true with the request filled in when the user
    // asked to print, false when the dialog was closed.
    virtual bool printSettings(output::PrintSetup& setup, output::PrintRequest& request)
    {
        Q_UNUSED(setup);
        Q_UNUSED(request);
        return false;
    }
    // ---- end of printing --------------------------------------------------------
    // ---- Selection and view dialogs --------------------------------------------
    // The layer dialog over the layer names, opened with `current` as the list's
    // current layer; nothing when cancelled.
    virtual std::optional<LayerDialogChoice> chooseLayers(const QStringList& layerNames, int current)
    {
        Q_UNUSED(layerNames);
        Q_UNUSED(current);
        return std::nullopt;
    }
    // The grid or ruler settings: two distances in twips; nothing when cancelled.
    virtual std::optional<StepsValues> editSteps(StepsKind kind, const StepsValues& values)
    {
        Q_UNUSED(kind);
        Q_UNUSED(values);
        return std::nullopt;
    }
    // One entry of a fixed list (index from 0); nothing when cancelled.
    virtual std::optional<int> chooseItem(const QString& prompt, const QString& title, const QStringList& items,
                                          int current)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        Q_UNUSED(items);
        Q_UNUSED(current);
        return std::nullopt;
    }
    // ---- end of selection and view dialogs -------------------------------------
};

} // namespace kantorel
