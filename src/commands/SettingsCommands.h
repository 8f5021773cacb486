#pragma once

#include "store/Database.h"
#include "store/DialogChoices.h"
#include "store/DocumentSettings.h"

#include <QList>
#include <QString>

#include <functional>
#include <span>
#include <utility>

namespace kantorel {

class DocumentSession;
class UiPort;

// A whole-number setting of the notation settings dialog. The key is the
// language key of its label and the name of its control.
struct SettingNumber {
    const char* key;
    int minimum;
    int maximum;
    int (*get)(const DocumentSettings&);
    void (*set)(DocumentSettings&, int);
};

// An on/off setting of the same dialog.
struct SettingFlag {
    const char* key;
    bool (*get)(const DocumentSettings&);
    void (*set)(DocumentSettings&, bool);
};

// The numbers and flags of "CTLPPSettings...", in the dialog's order. Setting
// a value that the control shows unchanged keeps the stored value, so a
// fraction stored as 0.125 (shown as 13 %) survives OK untouched.
std::span<const SettingNumber> notationSpacingNumbers();
std::span<const SettingFlag> notationSpacingFlags();
// The range a control offers: the setting's own range widened to hold
// `value`, so a stored value outside it survives opening the dialog.
std::pair<int, int> offeredRange(const SettingNumber& n, int value);

// The chord setting as the dialog shows it: a scale from 0.5 to 1.0 in steps
// of 0.1 ("ChordCom") or a font size from 6 to 60 ("ChordFont").
inline constexpr int kChordScaleSteps = 6;
double chordScaleChoice(int index);         // 0 → 0.5 … 5 → 1.0
struct ChordChoice {
    bool bySize = false;
    int scaleIndex = 0; // nearest scale step
    int fontSize = 12;  // 6 … 60
};
ChordChoice chordChoiceOf(double setting);
float chordSettingOf(const ChordChoice& choice);

// The language key of the first problem of the values, or an empty text. The
// texts go into the "|"-separated settings text and so may not hold "|"; the
// hidden numbers are whole numbers separated by commas.
QString settingsProblem(const SettingsValues& values);

// The values a dialog starts from: the document's settings and the border
// flag of the current page's bar-count record.
SettingsValues currentSettingsValues(DocumentSession& session);

// Applies changed settings to the current document: both settings texts are
// written into its header, every drawing cache is emptied, the session keeps
// the new settings and the document is marked modified. When the bar-number
// font, size or border changed, every page's bar-count record takes them
// (counts kept); an empty font name is written as `sysFont`.
Status applySettings(DocumentSession& session, const SettingsValues& values, const QString& sysFont);

struct SettingsCommandHooks {
    // Taken after the user confirmed and before anything is written.
    std::function<void()> takeUndoSnapshot;
    // The interface font ("SysFont"), for bar-count records without a font.
    QString sysFont;
    // Language lookup for the messages; keys are shown as they are without it.
    std::function<QString(const QString&)> translate;
};

// A settings command of the Option menu: shows the dialog through the port
// and, when the user confirmed a change, takes the undo snapshot and applies
// it. True when the document changed; the caller then redraws the page. Bad
// values are refused with "Err_InputInvalid" and change nothing.
bool runSettingsDialog(DocumentSession& session, UiPort& ui, SettingsDialogKind kind,
                       const SettingsCommandHooks& hooks = {});

// A settings command without a dialog (the check entries of the Option and
// View menus, the slur style): `change` edits a copy of the values; when it
// changed anything, the undo snapshot is taken and the values are applied as
// above. True when the document changed; the caller then redraws.
bool changeSettings(DocumentSession& session, UiPort& ui, const std::function<void(SettingsValues&)>& change,
                    const SettingsCommandHooks& hooks = {});

// "LineSettings" of the record pop-up menu for the selected records (keys):
// the dialog shows the lines of the first record that has them; what the user
// changes is written into every selected record, the rest of each record's
// settings stays as stored. True when a record changed; the caller redraws.
bool runLineSettingsDialog(DocumentSession& session, UiPort& ui, const QList<qint64>& recordKeys,
                           const SettingsCommandHooks& hooks = {});

} // namespace kantorel
