/*
 * Backs the document settings dialogs: a table of numeric and on/off notation spacing settings
 * with accessors into DocumentSettings, the chord size choice, validation, and writing changed
 * settings to the store. runSettingsDialog and changeSettings both read the current values and let
 * the UI or a callback change a copy. Both then pass the old and new values to confirmSettings,
 * which validates, takes the undo snapshot and calls applySettings. applySettings saves the
 * settings and, when the bar number look changed, rewrites the bar numbers of every page.
 * runLineSettingsDialog does the same for per-line looks kept in the "exp" field of selected
 * records.
 */
#include "commands/SettingsCommands.h"

#include "notation/code/ChordSetting.h"
#include "store/DocumentSession.h"
#include "store/LineSettings.h"
#include "store/Pages.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"
#include "view/BarCount.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kantorel {

namespace {

// Templates over a member pointer give each table entry plain getter and setter functions for one
// field.
template <int DocumentSettings::*M> int whole(const DocumentSettings& s) { return s.*M; }
template <int DocumentSettings::*M> void setWhole(DocumentSettings& s, int v) { s.*M = v; }

// A fraction shown as a whole percent; a value the control shows unchanged is kept.
int percentOf(float fraction) { return int(std::lround(double(fraction) * 100)); }
// A fraction is shown rounded half away from zero, so 0.125 shows as 13.
template <float DocumentSettings::*M> int percent(const DocumentSettings& s) { return percentOf(s.*M); }
template <float DocumentSettings::*M> void setPercent(DocumentSettings& s, int v)
{
    // Writing back the shown 13 keeps 0.125 instead of storing 0.13, so opening and confirming the
    // dialog changes nothing.
    if (percentOf(s.*M) != v)
        s.*M = float(v) / 100.0f;
}

// Flags stored as numbers: 1 is on, anything else off. Switching a flag that
// already reads as wanted keeps the stored number.
template <int DocumentSettings::*M> bool flag(const DocumentSettings& s) { return s.*M == 1; }
template <int DocumentSettings::*M> void setFlag(DocumentSettings& s, bool on)
{
    // A stored 2 reads as off. Setting it off keeps the 2; setting it on stores 1.
    if ((s.*M == 1) != on)
        s.*M = on ? 1 : 0;
}

using S = DocumentSettings;

// Each entry pairs a setting key with its range and the accessors of one field; the percent
// entries hold fractions that the control shows as percents.
const SettingNumber kNumbers[] = {
    {"CTLNoteSpa", 0, 50, whole<&S::timeLineToNote>, setWhole<&S::timeLineToNote>},
    {"CTLCTLSpa", 0, 50, whole<&S::timeLineToTimeLine>, setWhole<&S::timeLineToTimeLine>},
    {"CTLPointSpa", 0, 50, whole<&S::timeLineToDot>, setWhole<&S::timeLineToDot>},
    {"CTLLeftCt", 0, 50, percent<&S::timeLineLeftCut>, setPercent<&S::timeLineLeftCut>},
    {"CTLRightCt", 0, 50, percent<&S::timeLineRightCut>, setPercent<&S::timeLineRightCut>},
    {"PPRadius", 1, 100, whole<&S::octaveDotRadius>, setWhole<&S::octaveDotRadius>},
    {"PPSpa", 0, 50, whole<&S::octaveDotSpacing>, setWhole<&S::octaveDotSpacing>},
    {"PPNoteSpa", 0, 50, whole<&S::octaveDotToNote>, setWhole<&S::octaveDotToNote>},
    {"LPNoteSpa", 0, 50, whole<&S::lowerDotToNote>, setWhole<&S::lowerDotToNote>},
    {"LegLine2Note1", 0, 100, whole<&S::slurToNote1>, setWhole<&S::slurToNote1>},
    {"LegLine2Note2", 0, 100, whole<&S::slurToNote2>, setWhole<&S::slurToNote2>},
    {"GraceX2Note", -100, 100, whole<&S::graceX>, setWhole<&S::graceX>},
    {"GraceY2Note", -100, 100, whole<&S::graceY>, setWhole<&S::graceY>},
    {"BarLineTop", -100, 200, whole<&S::barLineTop>, setWhole<&S::barLineTop>},
    {"BarLineBottom", -100, 200, whole<&S::barLineBottom>, setWhole<&S::barLineBottom>},
};

const SettingFlag kFlags[] = {
    {"PPType", flag<&S::octaveDotType>, setFlag<&S::octaveDotType>},
    {"FLLType", flag<&S::slurType>, setFlag<&S::slurType>},
    {"BarLineOne", flag<&S::barLineOne>, setFlag<&S::barLineOne>},
};

// These three values decide whether the bar numbers of the pages must be rewritten.
bool barNumberLookChanged(const SettingsValues& a, const SettingsValues& b)
{
    return a.barNumberBorder != b.barNumberBorder || a.settings.barNumberFont != b.settings.barNumberFont
        || a.settings.barNumberFontSize != b.settings.barNumberFontSize;
}

QString tr(const SettingsCommandHooks& hooks, const QString& key)
{
    // Without a translation hook, the key itself is shown.
    return hooks.translate ? hooks.translate(key) : key;
}

} // namespace

std::span<const SettingNumber> notationSpacingNumbers() { return kNumbers; }
std::span<const SettingFlag> notationSpacingFlags() { return kFlags; }

std::pair<int, int> offeredRange(const SettingNumber& n, int value)
{
    // The range is widened to hold the current value, so a stored value outside it can still be
    // shown. "PPRadius" (1-100) holding 120 is offered 1-120.
    return {std::min(n.minimum, value), std::max(n.maximum, value)};
}

double chordScaleChoice(int index)
{
    // Index 3 gives 0.8. An index outside the steps is clamped to the nearest end.
    return 0.5 + 0.1 * std::clamp(index, 0, kChordScaleSteps - 1);
}

ChordChoice chordChoiceOf(double setting)
{
    ChordChoice c;
    const notation::ChordLook look = notation::chordLook(setting);
    // A setting for an own font size yields that size, clamped to 6-60. Otherwise the scale maps
    // back to its step.
    if (look.ownSize) {
        c.bySize = true;
        c.fontSize = std::clamp(look.fontSize, 6, 60);
        return c;
    }
    // Scale 0.8 gives (0.8 - 0.5) × 10 = 3; lround absorbs floating-point error such as
    // 3.0000000000000004.
    c.scaleIndex = std::clamp(int(std::lround((look.scale - 0.5) * 10)), 0, kChordScaleSteps - 1);
    return c;
}

float chordSettingOf(const ChordChoice& choice)
{
    return float(choice.bySize ? notation::chordSettingForFontSize(choice.fontSize)
                               : notation::chordSettingForScale(chordScaleChoice(choice.scaleIndex)));
}

QString settingsProblem(const SettingsValues& values)
{
    const DocumentSettings& s = values.settings;
    const QString invalid = QStringLiteral("Err_InputInvalid");
    // A "|" in any of these three texts makes the values invalid.
    for (const QString* text : {&s.barNumberText, &s.barNumberHideText, &s.barNumberFont})
        if (text->contains(QLatin1Char('|')))
            return invalid;
    // The hide list must be empty or whole numbers, optionally negative, separated by commas, with
    // spaces and one trailing comma allowed. "1, 5,-2," passes; "1;2" and "1.5" fail.
    static const QRegularExpression numbers(QStringLiteral(R"(^\s*(-?\d+\s*(,\s*-?\d+\s*)*,?\s*)?$)"));
    if (!numbers.match(s.barNumberHideText).hasMatch())
        return invalid;
    if (s.barNumberFontSize < 1 || s.barNumberFontSize > 999)
        return invalid;
    if (!std::isfinite(s.chordSpacing) || s.chordSpacing <= 0)
        return invalid;
    // An empty result means no problem. Otherwise the result is a text key that the callers
    // translate.
    return {};
}

SettingsValues currentSettingsValues(DocumentSession& session)
{
    SettingsValues v;
    v.settings = session.settings();
    BarNumberFont font;
    // The border is not part of DocumentSettings; it is read from the bar numbers of the current
    // page.
    GetCurBars(session.cursor(), session.currentPage(), font);
    v.barNumberBorder = font.border;
    return v;
}

Status applySettings(DocumentSession& session, const SettingsValues& values, const QString& sysFont)
{
    // The old values are read before saving, so the bar number comparison is made against the old
    // look.
    const SettingsValues before = currentSettingsValues(session);
    TableCursor& c = session.cursor();
    Status st = saveSettings(c, values.settings);
    if (!st)
        return st;
    // The session's copy changes only after the store has accepted the settings.
    session.settings() = values.settings;
    session.setModified(true);
    if (barNumberLookChanged(before, values)) {
        const BarNumberFont font{values.settings.barNumberFont, double(values.settings.barNumberFontSize),
                                 values.barNumberBorder};
        const int pages = pageCount(c);
        // Pages are rewritten in turn. The loop stops at the first failing page and returns its
        // status, so later pages are left as they were.
        for (int p = 0; p < pages && st; ++p)
            st = UpdatePageBar(c, p, -1, font, sysFont);
    }
    return st;
}

namespace {

// Writes `after` when it differs from `before` and the values are sound.
bool confirmSettings(DocumentSession& session, UiPort& ui, const SettingsValues& before, const SettingsValues& after,
                     const SettingsCommandHooks& hooks)
{
    // A change is detected by comparing the settings' written forms plus the border, so an edit
    // that writes the same text counts as no change.
    const bool changed = after.settings.writeSign() != before.settings.writeSign()
        || after.settings.writeVer() != before.settings.writeVer() || after.barNumberBorder != before.barNumberBorder;
    if (!changed)
        return false;
    const QString problem = settingsProblem(after);
    if (!problem.isEmpty()) {
        ui.message(tr(hooks, problem), tr(hooks, QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    // The snapshot is taken only after validation, so rejected input leaves no undo step.
    if (hooks.takeUndoSnapshot)
        hooks.takeUndoSnapshot();
    const Status st = applySettings(session, after, hooks.sysFont);
    if (!st) {
        ui.message(st.message, tr(hooks, QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace

bool runSettingsDialog(DocumentSession& session, UiPort& ui, SettingsDialogKind kind,
                       const SettingsCommandHooks& hooks)
{
    const SettingsValues before = currentSettingsValues(session);
    const std::optional<SettingsValues> after = ui.editSettings(kind, before);
    // An empty answer from the dialog means it was cancelled, and nothing is written.
    return after && confirmSettings(session, ui, before, *after, hooks);
}

bool changeSettings(DocumentSession& session, UiPort& ui, const std::function<void(SettingsValues&)>& change,
                    const SettingsCommandHooks& hooks)
{
    const SettingsValues before = currentSettingsValues(session);
    SettingsValues after = before;
    // Without a change function the copy equals the current values, so nothing is written.
    if (change)
        change(after);
    return confirmSettings(session, ui, before, after, hooks);
}

bool runLineSettingsDialog(DocumentSession& session, UiPort& ui, const QList<qint64>& recordKeys,
                           const SettingsCommandHooks& hooks)
{
    struct Target {
        qint64 key;
        int page;
        QString exp;
        int lines;
    };
    TableCursor& c = session.cursor();
    QList<Target> targets;
    for (qint64 key : recordKeys) {
        // Keys that are not found are skipped. Each remaining record keeps its page, property
        // string and line count for the writing pass.
        if (!c.query(Query::MemByKey, {key}) || c.eof())
            continue;
        c.moveFirst();
        targets.append({key, int(c.number(u"p")), c.text(u"exp"), lineCountOf(c.text(u"datap"))});
    }
    if (targets.isEmpty())
        return false;

    // Each line is shown as the first selected record that has it stores it.
    int lines = 0;
    for (const Target& t : targets)
        lines = std::max(lines, t.lines);
    QList<LineLook> shown;
    // Line i is shown as the first target with more than i lines stores it. With targets of 2 and
    // 3 lines, the first two lines come from the first target and the third from the second.
    // readLineLooks is asked for i + 1 looks, and the last one is used.
    for (int i = 0; i < lines; ++i) {
        for (const Target& t : targets) {
            if (i < t.lines) {
                shown.append(readLineLooks(t.exp, i + 1).last());
                break;
            }
        }
    }
    const std::optional<QList<LineLook>> edited = ui.editLineSettings(shown);
    // If nothing changed, or the list came back with another length, the dialog ends without
    // writing.
    if (!edited || *edited == shown || edited->size() != shown.size())
        return false;
    // Every edited look is checked before any record is written, so one bad line means nothing is
    // written.
    for (const LineLook& look : *edited) {
        const QString problem = lineLookProblem(look);
        if (!problem.isEmpty()) {
            ui.message(tr(hooks, problem), tr(hooks, QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
            return false;
        }
    }
    if (hooks.takeUndoSnapshot)
        hooks.takeUndoSnapshot();
    bool changed = false;
    for (const Target& t : targets) {
        // Each record gets only as many looks as it has lines.
        const QString exp = applyLineLooks(t.exp, shown.mid(0, t.lines), edited->mid(0, t.lines));
        // An unchanged property string is not written, and its page caches are kept.
        if (exp == t.exp)
            continue;
        if (!c.query(Query::MemByKey, {t.key}) || c.eof())
            continue;
        c.moveFirst();
        c.edit();
        c.setField(u"exp", exp);
        // A failed update skips that record's cache clearing and does not count as a change.
        if (!c.update())
            continue;
        // Lyrics and bar numbers of the page depend on the record's lines.
        c.execute(Statement::ClearPageCaches, {t.page});
        changed = true;
    }
    if (changed)
        session.setModified(true);
    return changed;
}

} // namespace kantorel
