/*
 * Holds the pure text rewrites behind the line tools: each tool reads the editor's selection,
 * builds a replacement string and wraps it in a TextEdit covering that selection. Spans and
 * numbered lines share one pass: findPositions locates the first note that may open, the last note
 * and the one before it, and rebuild writes one mark in front of each note from there. lines and
 * lines3 first strip old marks, groupMarks wraps a whole selection, and endingTool also keeps the
 * ending texts of the property string paired with the 'r' marks. The tool-strip and menu functions
 * only map a tool number and button to one of these.
 */
#include "view/LineTools.h"

#include "notation/code/NotationCode.h"
#include "store/PropertyString.h"

#include <QStringList>

#include <array>
#include <vector>

namespace kantorel::view {

using notation::NoteLevelSet;

namespace {

bool isNoteLevel(QChar c)
{
    return NoteLevelSet.contains(c);
}

// A note-level character that may carry the opening mark of a span.
bool canOpen(QChar c)
{
    // The space is listed in NonStartingSet, yet it is let through here.
    return c == u' ' || !NonStartingSet.contains(c);
}

// The positions of a cleaned selection: a, the first note-level character that may
// open; b, the last note-level character; c, the note-level character before b.
struct Positions {
    int a = -1;
    int b = -1;
    int c = -1;
};

Positions findPositions(const QString& text)
{
    Positions p;
    for (int i = 0; i < text.size(); ++i) {
        if (!isNoteLevel(text[i]))
            continue;
        if (p.a < 0 && canOpen(text[i]))
            p.a = i;
        // c takes the old b before b moves on, so it ends as the second-to-last note-level
        // character. It may lie before a, and then rebuild never reaches it.
        p.c = p.b;
        p.b = i;
    }
    return p;
}

// The rebuild shared by spans and numbered lines: each note-level character from a
// on gets one mark in front of it. `openAlone` says whether a single position takes
// the opening mark (else it takes the closing one).
QString rebuild(const QString& cleaned, QChar opening, const QString& label, QChar further, QChar beforeEnd,
                QChar closing, bool openAlone)
{
    const Positions p = findPositions(cleaned);
    // No note-level character may open: the cleaned text comes back without any mark.
    if (p.a < 0)
        return cleaned;
    QString out;
    out.reserve(cleaned.size() * 2 + label.size());
    for (int i = 0; i < cleaned.size(); ++i) {
        const QChar ch = cleaned[i];
        // Text before a, and any character that is not at note level, is copied unchanged.
        if (i < p.a || !isNoteLevel(ch)) {
            out += ch;
            continue;
        }
        // Example with marks "ZXCV" and three note-level characters n1 n2 n3, none in
        // NonStartingSet: a=0, c=1, b=2 among them, giving "Z"+label n1, "X" n2, "V" n3. If n2
        // were in NonStartingSet it would take "C" instead.
        if (i == p.a && (openAlone || p.a != p.b)) {
            out += opening;
            out += label;
            // An opening space is written twice.
            if (ch == u' ')
                out += ch;
        } else if (i == p.b) {
            out += closing;
        } else if (i == p.c && NonStartingSet.contains(ch)) {
            out += beforeEnd;
        } else {
            out += further;
        }
        out += ch;
    }
    return out;
}

// The ending texts of property sub-field 3: one entry per "r" mark, each followed by ";".
QStringList endingEntries(const PropertyString& props)
{
    QString field = props.field(PropertyString::EndingTexts);
    if (field.isEmpty())
        return {};
    // The trailing ';' is chopped so that split gives no empty last entry: "a;b;" gives [a, b].
    if (field.endsWith(u';'))
        field.chop(1);
    return field.split(u';');
}

QString withEndingEntries(const QString& properties, const QStringList& entries)
{
    PropertyString props(properties);
    QString field;
    // Every entry, empty ones too, is written with its ';' so that the count and order of entries
    // survive.
    for (const QString& e : entries)
        field += e + u';';
    props.setField(PropertyString::EndingTexts, field);
    return props.write();
}

int countOpenings(QStringView text)
{
    return int(text.count(u'r'));
}

TextEdit replaceSelection(const EditorText& editor, const QString& text)
{
    return TextEdit{editor.selectionStart(), editor.selectionEnd(), text};
}

} // namespace

QString lines(const QString& selected, QStringView markString, const QString& label)
{
    // A span that closes on the first selected note stays closed.
    static constexpr QStringView keptClosers = u"yVR";
    QString cleaned;
    cleaned.reserve(selected.size());
    bool beforeFirstNote = true;
    for (QChar ch : selected) {
        if (isNoteLevel(ch))
            beforeFirstNote = false;
        // A mark is dropped unless it is one of "y", "V", "R" ahead of the first note-level
        // character. Example: with "ZXCV", a "V" in front of the first note stays and a "Z" there
        // goes.
        if (markString.contains(ch) && !(beforeFirstNote && keptClosers.contains(ch)))
            continue;
        cleaned += ch;
    }
    // Mark strings shorter than four characters give the null QChar for the missing marks.
    const auto mark = [&](int i) { return i < markString.size() ? markString[i] : QChar(); };
    const QChar m3 = mark(2), m4 = mark(3);
    // Marks 3 and 4 equal, as in "ZXCC" or "rttt", make a lone note take the opening mark. With
    // "ZXCV" a lone note takes "V".
    return rebuild(cleaned, mark(0), label, mark(1), m3, m4, m3 == m4);
}

QString lines3(const QString& selected, QChar* opener)
{
    static constexpr QStringView secondKindIf = u"dfghjkGHKZXCV!@#$";
    bool secondKind = false;
    for (QChar ch : selected)
        secondKind = secondKind || secondKindIf.contains(ch);
    // Any character of the kind-1 slur, a grace group or the other marks in the list switches the
    // whole selection to the kind-2 line.
    const QStringView marks = secondKind ? QStringView(u"QWER\u03B8Y") : QStringView(u"ZXCVTY");
    const QChar opening = secondKind ? notation::NumberedLine2Opener : QChar(u'T');
    if (opener)
        *opener = opening;
    // Only the chosen kind's six marks are removed before rebuilding. openAlone is true, so even a
    // single note gets the opener.
    return rebuild(clines(selected, marks), opening, QString(), marks[1], marks[2], marks[3], true);
}

QString clines(const QString& selected, QStringView set)
{
    QString out;
    out.reserve(selected.size());
    for (QChar ch : selected) {
        if (!set.contains(ch))
            out += ch;
    }
    return out;
}

QString groupMarks(const QString& selected, QStringView set, bool apply)
{
    QString cleaned = clines(selected, set);
    // This is removal only, or the set is too short to hold an opening and a closing mark.
    if (!apply || set.size() < 2)
        return cleaned;
    int last = -1;
    bool opens = false;
    for (int i = 0; i < cleaned.size(); ++i) {
        if (isNoteLevel(cleaned[i])) {
            last = i;
            opens = opens || canOpen(cleaned[i]);
        }
    }
    // Without a note that may open, nothing is wrapped, and the marks just removed stay removed.
    if (!opens)
        return cleaned;
    // Inserting after the last note before prepending keeps last + 1 a valid index.
    cleaned.insert(last + 1, set[1]);
    cleaned.prepend(set[0]);
    return cleaned;
}

TextEdit slurTool(const EditorText& editor, SlurKind kind, SpanEntry entry)
{
    const bool first = kind == SlurKind::First;
    QStringView marks;
    switch (entry) {
    case SpanEntry::Complete: marks = first ? QStringView(u"ZXCV") : QStringView(u"QWER"); break;
    case SpanEntry::Left: marks = first ? QStringView(u"ZXCC") : QStringView(u"QWEE"); break;
    case SpanEntry::Right: marks = first ? QStringView(u"XXCV") : QStringView(u"WWER"); break;
    case SpanEntry::Cancel:
        // Cancel strips all four marks of the kind, whatever span entry wrote them.
        return replaceSelection(editor, clines(editor.selectedText(), first ? Slur1Marks : Slur2Marks));
    }
    // Only the characters of the chosen string are removed before the span is rebuilt.
    return replaceSelection(editor, lines(editor.selectedText(), marks));
}

TextEdit numberedLineTool(const EditorText& editor)
{
    return replaceSelection(editor, lines3(editor.selectedText()));
}

TextEdit removeLinesTool(const EditorText& editor)
{
    return replaceSelection(editor, clines(editor.selectedText(), AllLineMarks));
}

TextEdit groupTool(const EditorText& editor, GroupKind kind, bool apply)
{
    QStringView set;
    switch (kind) {
    case GroupKind::GraceBefore: set = apply ? QStringView(u"!@#$") : QStringView(u"!@"); break;
    case GroupKind::GraceAfter: set = apply ? QStringView(u"#$!@") : QStringView(u"#$"); break;
    case GroupKind::Chord: set = u"qw"; break;
    }
    return replaceSelection(editor, groupMarks(editor.selectedText(), set, apply));
}

TextEdit editBoxCommand(const EditorText& editor, EditBoxCommand command)
{
    switch (command) {
    case EditBoxCommand::Slur1: return slurTool(editor, SlurKind::First, SpanEntry::Complete);
    case EditBoxCommand::Slur2: return slurTool(editor, SlurKind::Second, SpanEntry::Complete);
    case EditBoxCommand::NumberedLine: return numberedLineTool(editor);
    }
    // Reached only for a value outside the enum: the selection is replaced by itself.
    return replaceSelection(editor, editor.selectedText());
}

std::optional<EditBoxCommand> editBoxCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is ignored; any other modifier beside Ctrl, such as Ctrl+Shift+Q, gives
    // nullopt.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held != Qt::ControlModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Q: return EditBoxCommand::Slur1;
    case Qt::Key_W: return EditBoxCommand::Slur2;
    case Qt::Key_E: return EditBoxCommand::NumberedLine;
    default: return std::nullopt;
    }
}

EndingEdit endingTool(const EditorText& editor, const QString& properties, EndingKind kind, SpanEntry entry,
                      const QString& ownText)
{
    const QString selected = editor.selectedText();
    // Starts as the identity: the selection is replaced by itself and the properties are left as
    // they were. Each path returns this unless it changes a part.
    EndingEdit result{replaceSelection(editor, selected), properties};
    // The endings before the selection, and those inside it whose marks go.
    const int before = countOpenings(QStringView(editor.text).left(editor.selectionStart()));
    const int inside = countOpenings(selected);
    QStringList entries = endingEntries(PropertyString(properties));
    // Removes the inside texts at index before, which is the first ending inside the selection. It
    // stops early when the list holds fewer texts than the 'r' marks suggest.
    const auto dropInside = [&] {
        for (int i = 0; i < inside && before < entries.size(); ++i)
            entries.removeAt(before);
    };

    switch (entry) {
    case SpanEntry::Cancel:
        result.edit.text = clines(selected, EndingMarks);
        // Properties are rewritten only when an ending really went.
        if (inside > 0) {
            dropInside();
            result.properties = withEndingEntries(properties, entries);
        }
        return result;
    case SpanEntry::Right:
        // Right keeps the stored texts, since its marks "ttuy" hold no 'r'.
        result.edit.text = lines(selected, u"ttuy");
        return result;
    case SpanEntry::Complete:
    case SpanEntry::Left: break;
    }

    static constexpr std::array<QChar, 3> labels = {u'`', u'~', u'U'};
    // The enum's order picks the label: First '`', Second '~', Own 'U'.
    const QChar label = labels[int(kind)];
    // Both mark strings also list the three labels, so old labels inside the selection are
    // removed. Left's "rttt" has equal marks 3 and 4, so even one note opens with 'r'. Complete's
    // "rtuy" gives one note only "y".
    result.edit.text = lines(selected, entry == SpanEntry::Complete ? QStringView(u"rtuy`~U")
                                                                    : QStringView(u"rttt`~U"),
                             QString(label));
    dropInside();
    // Example: texts "1.;2.;", one 'r' before the selection and one inside. before=1 and inside=1,
    // so dropInside leaves [1.]; the new "2." goes in at index 1, and "1.;2.;" is written back.
    if (result.edit.text.contains(u'r')) {
        QString text = kind == EndingKind::First    ? QStringLiteral("1.")
                       : kind == EndingKind::Second ? QStringLiteral("2.")
                                                    : ownText;
        // Escaped so that a ';' in the user's text cannot split its entry when endingEntries reads
        // the field.
        text.replace(u';', QLatin1String("<&fh>")).replace(u',', QLatin1String("<&dh>"));
        // Empty texts pad the list so that inserting at before stays in range when earlier endings
        // have no stored text.
        while (entries.size() < before)
            entries << QString();
        entries.insert(before, text);
    }
    if (inside > 0 || result.edit.text.contains(u'r'))
        result.properties = withEndingEntries(properties, entries);
    return result;
}

QString endingDialogStartValue(const EditorText& editor, const QString& properties)
{
    const int k = countOpenings(QStringView(editor.text).left(editor.selectionStart()));
    const QStringList entries = endingEntries(PropertyString(properties));
    // k is the index the new ending would take. Past the stored texts, the dialog starts empty.
    return k < entries.size() ? entries[k] : QString();
}

ToolStripAction toolStripAction(int tool, bool rightButton)
{
    switch (tool) {
    case 0:
    case 1: return rightButton ? ToolStripAction::Edit : ToolStripAction::PopupMenu;
    case 2:
    case 9:
    case 10:
    case 11: return ToolStripAction::Edit;
    case 3:
    case 4:
    case 5: return rightButton ? ToolStripAction::CancelEnding : ToolStripAction::PopupMenu;
    case 12: return rightButton ? ToolStripAction::Nothing : ToolStripAction::TimeSignaturePanel;
    case 13: return rightButton ? ToolStripAction::Nothing : ToolStripAction::TranspositionPanel;
    case 14: return rightButton ? ToolStripAction::Nothing : ToolStripAction::ImportMidi;
    default: return ToolStripAction::Nothing;
    }
}

std::optional<TextEdit> toolStripEdit(const EditorText& editor, int tool, bool rightButton)
{
    // Only Edit actions get here, so tools 0 and 1 reach the switch only with the right button,
    // where they cancel.
    if (toolStripAction(tool, rightButton) != ToolStripAction::Edit)
        return std::nullopt;
    switch (tool) {
    case 0: return slurTool(editor, SlurKind::First, SpanEntry::Cancel);
    case 1: return slurTool(editor, SlurKind::Second, SpanEntry::Cancel);
    case 2: return rightButton ? removeLinesTool(editor) : numberedLineTool(editor);
    case 9: return groupTool(editor, GroupKind::GraceBefore, !rightButton);
    case 10: return groupTool(editor, GroupKind::GraceAfter, !rightButton);
    case 11: return groupTool(editor, GroupKind::Chord, !rightButton);
    default: return std::nullopt;
    }
}

std::optional<TextEdit> slurMenuEntry(const EditorText& editor, int tool, SpanEntry entry)
{
    if (tool != 0 && tool != 1)
        return std::nullopt;
    return slurTool(editor, tool == 0 ? SlurKind::First : SlurKind::Second, entry);
}

std::optional<EndingKind> endingKindOfTool(int tool)
{
    switch (tool) {
    case 3: return EndingKind::First;
    case 4: return EndingKind::Second;
    case 5: return EndingKind::Own;
    default: return std::nullopt;
    }
}

void selectRewritten(EditorText& editor, const TextEdit& edit)
{
    applyEdit(editor, edit);
    // applyEdit leaves the cursor after the new text; moving the anchor back to from selects the
    // whole rewrite.
    editor.anchor = edit.from;
}

} // namespace kantorel::view
