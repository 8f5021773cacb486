#pragma once

// The line tools of the note editor. Slurs, numbered lines, first endings, chords
// and grace groups are written as marks in front of (or around) the notes they
// cover; the user selects notes in the editor and a tool rewrites the selected text
// with the marks of its kind, or removes them.
//
// Every tool is a pure function of the editor's text and selection that returns
// the replacement of the selection. The window carries it out on its text box:
//
//   TextEdit e = slurTool(model, SlurKind::First, SpanEntry::Complete);
//   replace the widget's text from e.from to e.to by e.text (one undoable step),
//   then select the rewritten text, from e.from to e.from + e.text.size();
//   selectRewritten(model, e) does the same on the model.
//
// First endings also change sub-field 3 of the editor's pending property string
// (the ending texts); endingTool returns the new property string with the edit.

#include "view/NoteEntry.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kantorel::view {

// Characters at the note level that cannot carry an opening mark, unless they are a space.
inline constexpr QStringView NonStartingSet = u"<> as!@#$%^&;|";

// The marks the tools write.
inline constexpr QStringView Slur1Marks = u"ZXCV";
inline constexpr QStringView Slur2Marks = u"QWER";
inline constexpr QStringView AllLineMarks = u"ZXTYCV\u03B8QWERTY"; // both slurs and both numbered lines
inline constexpr QStringView EndingMarks = u"rtuy`~U";

// `lines`: puts a span over `selected`. The marks of markString are first removed
// (except "y", "V", "R" in front of the first note-level character, so that a span
// closing on the first selected note stays closed); then every note-level position
// from the first one that may open a span gets one mark in front of it: the opening
// mark (characters 1) and the label at the first, the closing mark (4) at the last,
// the before-the-end mark (3) at the one before the last when that cannot open a
// span, and the further mark (2) everywhere else. A single position takes the
// opening mark when marks 3 and 4 are equal, else the closing mark.
QString lines(const QString& selected, QStringView markString, const QString& label = {});

// `lines3`: a numbered line over `selected`. A selection holding marks above, a
// kind-1 slur or a grace group gets a line of kind 2 ("θ" … "W" … "R"), any other a
// line of kind 1 ("T" … "X" … "V"); the first position always takes the opener.
// opener, when given, receives the opening mark used.
QString lines3(const QString& selected, QChar* opener = nullptr);

// `clines`: `selected` without any character of `set`.
QString clines(const QString& selected, QStringView set);

// `BHYY` / `BHxian`: grace groups and chords. The characters of `set` are removed;
// when `apply` is set the first two of them are then written around the selection:
// the first in front of its first character (provided a note-level character that
// may open a span is inside), the second right after its last note-level character.
QString groupMarks(const QString& selected, QStringView set, bool apply);

enum class SlurKind { First, Second };

// The entries of the tools' pop-up menu: "LineComplete", "LineLeft" (open to the
// right), "LineRight" (coming from the previous line) and "Cancel".
enum class SpanEntry { Complete, Left, Right, Cancel };

// The replacement of the editor's selection for slurs of either kind.
TextEdit slurTool(const EditorText& editor, SlurKind kind, SpanEntry entry);
// The numbered-line tool (left button, and "Anylines").
TextEdit numberedLineTool(const EditorText& editor);
// Its right button: removes slurs of both kinds and numbered lines.
TextEdit removeLinesTool(const EditorText& editor);

enum class GroupKind {
    GraceBefore, // "!" … "@": grace notes before the next note
    GraceAfter,  // "#" … "$": grace notes after the previous note
    Chord,       // "q" … "w"
};
// Left button (apply true): the group around the selection; right button (apply
// false): its marks removed. Applying a grace group of one kind drops the other's marks.
TextEdit groupTool(const EditorText& editor, GroupKind kind, bool apply);

// The commands of the "EditBoxOpr" menu.
enum class EditBoxCommand {
    Slur1,        // "No.1Legatolines", Ctrl+Q
    Slur2,        // "No.2Legatolines", Ctrl+W
    NumberedLine, // "Anylines", Ctrl+E
};
TextEdit editBoxCommand(const EditorText& editor, EditBoxCommand command);
// The command of a menu shortcut (Ctrl+Q, Ctrl+W, Ctrl+E), if the key is one.
std::optional<EditBoxCommand> editBoxCommandForKey(int key, Qt::KeyboardModifiers modifiers);

// The three ending tools: labelled "1.", "2.", or with a text of the user's own.
enum class EndingKind { First, Second, Own };

struct EndingEdit {
    TextEdit edit;      // the replacement of the selection
    QString properties; // the pending property string afterwards
};

// The ending tools' pop-up entries and their right button (SpanEntry::Cancel).
// `properties` is the editor's pending property string; sub-field 3 holds one
// ending text per "r" mark of the text, in order. "LineComplete" and "LineLeft"
// store the ending's text ("1.", "2." or ownText, whose ";" and "," are kept
// escaped) at the place of the new "r" among the others; a text already stored for
// an ending whose marks the tool replaces is dropped first. "LineRight" writes the
// closing part without label and stores nothing. "Cancel" drops the texts of the
// endings inside the selection and removes their marks.
//
// For EndingKind::Own the window first asks for the text (starting from
// endingDialogStartValue); when the user gives up it does not call this at all.
// A single position of "LineComplete" gets only the closing mark and no "r": then
// no text is stored either, so texts and "r" marks stay paired.
EndingEdit endingTool(const EditorText& editor, const QString& properties, EndingKind kind, SpanEntry entry,
                      const QString& ownText = {});

// The entry that the ending dialog starts from: the stored text at the index of the
// new ending (the number of "r" marks before the selection), empty when there is none.
QString endingDialogStartValue(const EditorText& editor, const QString& properties);

// The tool strip of the tool box, by picture index. What a press does:
enum class ToolStripAction {
    Nothing,            // hidden tools (6 to 8), and the right button of 12 to 14
    PopupMenu,          // left button of 0, 1 and 3 to 5: the span menu for that tool
    Edit,               // rewrite the selection at once: toolStripEdit
    CancelEnding,       // right button of 3 to 5: endingTool with SpanEntry::Cancel
    TimeSignaturePanel, // 12
    TranspositionPanel, // 13
    ImportMidi,         // 14, "ImportMIDI(&M)..."
};
ToolStripAction toolStripAction(int tool, bool rightButton);

// The rewrite of a tool whose action is Edit: the numbered line (2), the grace
// groups (9, 10) and the chord (11) with the left button; with the right button the
// removal of the kind-1 slur (0), kind-2 slur (1), every slur and numbered line (2),
// and the groups (9 to 11). nullopt for any other tool.
std::optional<TextEdit> toolStripEdit(const EditorText& editor, int tool, bool rightButton);

// The pop-up menu of slur tool 0 or 1 (nullopt for other tools; the ending tools 3
// to 5 go through endingTool with endingKindOfTool).
std::optional<TextEdit> slurMenuEntry(const EditorText& editor, int tool, SpanEntry entry);
std::optional<EndingKind> endingKindOfTool(int tool);

// Selects the rewritten text of an edit on the model.
void selectRewritten(EditorText& editor, const TextEdit& edit);

} // namespace kantorel::view
