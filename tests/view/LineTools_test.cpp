// The line tools of the note editor: span marks, numbered lines, groups and endings.

#include "view/LineTools.h"

#include "notation/code/Token.h"
#include "store/PropertyString.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::view;

namespace {

// Wraps a UTF-16 literal, so the case tables can keep plain char16_t pointers.
QString u16(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Selects from start to end; EditorText takes the end position before the start, hence the swapped
// order.
EditorText selecting(const QString& text, int start, int end)
{
    return EditorText{text, end, start};
}

// The note characters of a line's tokens, in order ("q" for a chord).
QString noteChars(const QString& line)
{
    // Tokenizes the line with groupLine and joins each token's noteChar, so a test sees whether
    // marks changed what the line groups into, not just its text.
    QString out;
    for (const notation::Token& t : notation::groupLine(line).tokens)
        out += t.noteChar;
    return out;
}

// Reads the ending-texts field, a ';'-terminated list that the ending tool keeps paired with the
// ending marks in the text.
QString endingTexts(const QString& properties)
{
    return PropertyString(properties).field(PropertyString::EndingTexts);
}

} // namespace

TEST(LineTools, SpanMarks)
{
    // lines(selected, marks, label) writes span marks. In "1 2 3" with "ZXCV", the first note
    // takes "Z", each position after it takes "X", the space before the last note takes "C", and
    // the last note takes "V". Applying again gives the same text, and a selection where nothing
    // may open comes back unchanged.
    struct Case {
        const char16_t* selected;
        const char16_t* marks;
        const char16_t* label;
        const char16_t* expected;
    } cases[] = {
        {u"1 2 3", u"ZXCV", u"", u"Z1X X2C V3"},  // spaces are positions; the one before the end takes "C"
        {u"Z1X X2C V3", u"ZXCV", u"", u"Z1X X2C V3"}, // applied again: the same text
        {u"1", u"ZXCV", u"", u"V1"},              // one note: only the closing mark
        {u"1", u"ZXCC", u"", u"Z1"},              // open to the right: only the opening mark
        {u"1 2 3", u"XXCV", u"", u"X1X X2C V3"},  // coming from the previous line
        {u"1 2 3", u"QWER", u"", u"Q1W W2E R3"},
        {u"1 2 3", u"QWEE", u"", u"Q1W W2E E3"},
        {u"V1 2", u"ZXCV", u"", u"VZ1C V2"},      // a span closing on the first note stays closed
        {u"1V2", u"ZXCV", u"", u"Z1V2"},          // later closers are replaced
        {u"z1z2", u"ZXCV", u"", u"zZ1zV2"},       // marks go right in front of the note
        {u"<1 2", u"ZXCV", u"", u"<Z1C V2"},      // an accidental cannot open
        {u" 1", u"ZXCV", u"", u"Z  V1"},          // an opening space is written twice
        {u"<>", u"ZXCV", u"", u"<>"},             // nothing may open: nothing marked
        {u"", u"ZXCV", u"", u""},
        {u"12/", u"rtuy`~U", u"`", u"r`1t2y/"},   // an ending's label follows its opener
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(u16(c.selected), u16(c.marks), u16(c.label)), u16(c.expected)) << u16(c.selected).toStdString();
}

TEST(LineTools, NumberedLines)
{
    // lines3 writes a numbered line and reports the opener it used: "T" for kind 1, or θ (U+03B8)
    // for kind 2 when the notes already carry a kind-1 slur, a mark above or a grace group.
    struct Case {
        const char16_t* selected;
        const char16_t* expected;
        QChar opener;
    } cases[] = {
        {u"z1z2z3", u"zT1zX2zV3", u'T'},
        {u"1 2", u"T1C V2", u'T'},
        {u"1", u"T1", u'T'},                                   // one note still opens
        {u"Z1X2V3", u"Z\u03B81XW2VR3", u'\u03B8'},             // over a kind-1 slur: kind 2
        {u"d1 2", u"d\u03B81E R2", u'\u03B8'},                 // under a mark above: kind 2
        {u"!1@2", u"!\u03B81E@R2", u'\u03B8'},                 // with a grace group: kind 2
        // A kind-2 slur is no reason for kind 2; kind 1 removes only its own marks, so
        // the slur's marks stay in front of the new ones.
        {u"Q1W2R3", u"QT1WX2RV3", u'T'},
    };
    for (const Case& c : cases) {
        QChar opener;
        EXPECT_EQ(lines3(u16(c.selected), &opener), u16(c.expected)) << u16(c.selected).toStdString();
        EXPECT_EQ(opener, c.opener);
    }
    // clines with AllLineMarks strips the marks of both kinds, including a trailing "Y", and keeps
    // the notes and the spaces between them.
    EXPECT_EQ(clines(u16(u"Z\u03B81XW2VR3"), AllLineMarks), u"123"_qs);
    EXPECT_EQ(clines(u"QT1 X2C V3Y"_qs, AllLineMarks), u"1 2 3"_qs);
}

TEST(LineTools, NumberedLineGroupsAsATuplet)
{
    // The selection 1…7 skips the leading quarter "1"; selectRewritten then moves the selection
    // onto the rewritten span.
    EditorText e = selecting(u"1z1z2z3/"_qs, 1, 7);
    selectRewritten(e, numberedLineTool(e));
    EXPECT_EQ(e.text, u"1zT1zX2zV3/"_qs);
    EXPECT_EQ(e.selectedText(), u"zT1zX2zV3"_qs);
    const notation::NotationLine line = notation::groupLine(e.text);
    ASSERT_EQ(line.tokens.size(), 4u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(line.tokens[i].inTuplet);
        EXPECT_EQ(line.tokens[i].tupletNumber, 3);
    }
    // The three tokens in the group count as two eighths, so 160 is the quarter plus the time of
    // two eighths, that is, twice one quarter.
    EXPECT_EQ(line.endColumn, 160); // a quarter, then three eighths in the time of two
}

TEST(LineTools, GraceGroupsAndChords)
{
    // groupMarks(selected, set, apply) wraps the notes in the set's first opener and closer,
    // replacing the other grace kind. With apply false it removes only that pair's marks: "#1$!2@"
    // with "#$" keeps "!2@".
    struct Case {
        const char16_t* selected;
        const char16_t* set;
        bool apply;
        const char16_t* expected;
    } cases[] = {
        {u"12", u"!@#$", true, u"!12@"},
        {u"#12$", u"!@#$", true, u"!12@"}, // the other kind of grace group goes
        {u"12", u"#$!@", true, u"#12$"},
        {u"135", u"qw", true, u"q135w"},
        {u"q135w", u"qw", true, u"q135w"},
        {u"z1 ", u"qw", true, u"qz1 w"},
        {u"1z2C", u"qw", true, u"q1z2wC"},  // the closer follows the last note-level character
        {u"<", u"qw", true, u"<"},          // nothing that may open: no group
        {u"!12@3", u"!@", false, u"123"},
        {u"#1$!2@", u"#$", false, u"1!2@"},
        {u"q13w", u"qw", false, u"13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupMarks(u16(c.selected), u16(c.set), c.apply), u16(c.expected))
            << u16(c.selected).toStdString();
    }
}

// Each tool applied to "1 2 3" inside a line, what the line groups into, and its
// right button taking the marks away again.
TEST(LineTools, ToolsAppliedAndRemoved)
{
    // Positions 2…7 cover "1 2 3" and 2…5 cover "1 2", with notes left outside on both sides to
    // catch edits that spill over.
    const QString original = u"0 1 2 3 5"_qs;
    struct Case {
        const char* name;
        int start, end;
        // apply is the tool's left button and remove its right button, or the general line
        // remover; both return a TextEdit over the selection.
        std::function<TextEdit(const EditorText&)> apply;
        std::function<TextEdit(const EditorText&)> remove;
        const char16_t* applied;
        const char16_t* notes;
    } cases[] = {
        {"slur 1", 2, 7, [](auto& e) { return slurTool(e, SlurKind::First, SpanEntry::Complete); },
         [](auto& e) { return slurTool(e, SlurKind::First, SpanEntry::Cancel); }, u"0 Z1X X2C V3 5", u"01235"},
        {"slur 2", 2, 7, [](auto& e) { return slurTool(e, SlurKind::Second, SpanEntry::Complete); },
         [](auto& e) { return slurTool(e, SlurKind::Second, SpanEntry::Cancel); }, u"0 Q1W W2E R3 5", u"01235"},
        {"slur 1 left", 2, 7, [](auto& e) { return slurTool(e, SlurKind::First, SpanEntry::Left); },
         [](auto& e) { return removeLinesTool(e); }, u"0 Z1X X2C C3 5", u"01235"},
        {"slur 2 right", 2, 7, [](auto& e) { return slurTool(e, SlurKind::Second, SpanEntry::Right); },
         [](auto& e) { return removeLinesTool(e); }, u"0 W1W W2E R3 5", u"01235"},
        {"numbered line", 2, 7, [](auto& e) { return numberedLineTool(e); },
         [](auto& e) { return removeLinesTool(e); }, u"0 T1X X2C V3 5", u"01235"},
        {"grace before", 2, 5, [](auto& e) { return groupTool(e, GroupKind::GraceBefore, true); },
         [](auto& e) { return groupTool(e, GroupKind::GraceBefore, false); }, u"0 !1 2@ 3 5", u"035"},
        {"grace after", 2, 5, [](auto& e) { return groupTool(e, GroupKind::GraceAfter, true); },
         [](auto& e) { return groupTool(e, GroupKind::GraceAfter, false); }, u"0 #1 2$ 3 5", u"035"},
        {"chord", 2, 5, [](auto& e) { return groupTool(e, GroupKind::Chord, true); },
         [](auto& e) { return groupTool(e, GroupKind::Chord, false); }, u"0 q1 2w 3 5", u"0q35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorText e = selecting(original, c.start, c.end);
        // The edit must cover exactly the selection, so the tool never touches the notes around
        // it.
        const TextEdit edit = c.apply(e);
        EXPECT_EQ(edit.from, c.start);
        EXPECT_EQ(edit.to, c.end);
        selectRewritten(e, edit);
        EXPECT_EQ(e.text, u16(c.applied));
        // Grace groups take their notes out of the note characters ("035"), and a chord becomes
        // one "q" token ("0q35"); slurs and numbered lines leave all five notes.
        EXPECT_EQ(noteChars(e.text), u16(c.notes));
        // Removal must give back the original text and selection exactly, so applying and removing
        // a tool round-trips.
        selectRewritten(e, c.remove(e));
        EXPECT_EQ(e.text, original);
        EXPECT_EQ(e.selectedText(), original.mid(c.start, c.end - c.start));
    }
}

TEST(LineTools, NumberedLineToolRemovesSlursOfBothKinds)
{
    // removeLinesTool clears the marks of a numbered line and of slurs of both kinds at once,
    // leaving only the notes.
    EditorText e = selecting(u16(u"Q\u03B8Z1XW2VR3"), 0, 10);
    selectRewritten(e, removeLinesTool(e));
    EXPECT_EQ(e.text, u"123"_qs);
}

TEST(LineTools, EditBoxMenuShortcuts)
{
    // Each menu command gives the same text its tool writes on "1 2". Only Ctrl with Q, W or E
    // maps to a command; no modifier, an added Shift, or another letter gives none.
    const EditorText e = selecting(u"1 2"_qs, 0, 3);
    EXPECT_EQ(editBoxCommand(e, EditBoxCommand::Slur1).text, u"Z1C V2"_qs);
    EXPECT_EQ(editBoxCommand(e, EditBoxCommand::Slur2).text, u"Q1E R2"_qs);
    EXPECT_EQ(editBoxCommand(e, EditBoxCommand::NumberedLine).text, u"T1C V2"_qs);
    EXPECT_EQ(editBoxCommandForKey(Qt::Key_Q, Qt::ControlModifier), EditBoxCommand::Slur1);
    EXPECT_EQ(editBoxCommandForKey(Qt::Key_W, Qt::ControlModifier), EditBoxCommand::Slur2);
    EXPECT_EQ(editBoxCommandForKey(Qt::Key_E, Qt::ControlModifier), EditBoxCommand::NumberedLine);
    EXPECT_FALSE(editBoxCommandForKey(Qt::Key_R, Qt::ControlModifier));
    EXPECT_FALSE(editBoxCommandForKey(Qt::Key_Q, {}));
    EXPECT_FALSE(editBoxCommandForKey(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier));
}

TEST(LineTools, EndingsWriteMarksAndKeepTheirTextsInOrder)
{
    // %1 fills the ending-texts field; the remaining 1s, BraceStyle among them, must come through
    // each edit unchanged.
    const QString props = u"1,1,1,%1,,,,,,"_qs;
    struct Case {
        const char* name;
        const char16_t* text;
        int start, end;
        const char16_t* texts; // sub-field 3 before
        EndingKind kind;
        SpanEntry entry;
        const char16_t* ownText;
        const char16_t* rewritten;
        const char16_t* textsAfter;
    } cases[] = {
        {"first", u"12/34/", 0, 3, u"", EndingKind::First, SpanEntry::Complete, u"", u"r`1t2y/", u"1.;"},
        {"second after it", u"r`1t2y/34/", 7, 10, u"1.;", EndingKind::Second, SpanEntry::Complete, u"",
         u"r~3t4y/", u"1.;2.;"},
        {"before another", u"12/r~3y/", 0, 3, u"B;", EndingKind::First, SpanEntry::Complete, u"", u"r`1t2y/",
         u"1.;B;"},
        {"own text, open to the right", u"12", 0, 2, u"", EndingKind::Own, SpanEntry::Left, u"a;b,c", u"rU1t2",
         u"a<&fh>b<&dh>c;"},
        {"from the previous line", u"12/", 0, 3, u"A;", EndingKind::First, SpanEntry::Right, u"", u"t1t2y/",
         u"A;"},
        {"one position: closer only, no text", u"1", 0, 1, u"A;", EndingKind::First, SpanEntry::Complete, u"",
         u"y1", u"A;"},
        {"replacing an ending", u"r`1t2y/", 0, 7, u"1.;", EndingKind::Second, SpanEntry::Complete, u"",
         u"r~1t2y/", u"2.;"},
        {"cancel keeps the others", u"r`1y/r~2y/rU3y/", 5, 10, u"A;B;C;", EndingKind::First, SpanEntry::Cancel,
         u"", u"2/", u"A;C;"},
        {"cancel without an ending", u"r`1y/23", 5, 7, u"A;", EndingKind::First, SpanEntry::Cancel, u"", u"23",
         u"A;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorText e = selecting(u16(c.text), c.start, c.end);
        // endingTool returns both the text edit and the new property string, because marks and
        // texts must change together.
        const EndingEdit r = endingTool(e, props.arg(u16(c.texts)), c.kind, c.entry, u16(c.ownText));
        // Example: cancelling the middle ending in "r`1y/r~2y/rU3y/" rewrites "r~2y/" to "2/" and
        // drops "B;", keeping "A;C;".
        EXPECT_EQ(r.edit, (TextEdit{c.start, c.end, u16(c.rewritten)}));
        EXPECT_EQ(endingTexts(r.properties), u16(c.textsAfter));
        // The other fields are kept.
        EXPECT_EQ(PropertyString(r.properties).field(PropertyString::BraceStyle), u"1"_qs);
        // Texts come and go with "r" marks, so that they stay paired.
        EditorText after = e;
        selectRewritten(after, r.edit);
        // The change in "r" openers must equal the change in stored texts, so the n-th opener
        // keeps the n-th text; a lone position gets a closer only and no text.
        EXPECT_EQ(after.text.count(u'r') - e.text.count(u'r'),
                  endingTexts(r.properties).count(u';') - u16(c.texts).count(u';'));
    }
}

TEST(LineTools, EndingDialogStartsFromTheTextAtTheNewEndingsPlace)
{
    // endingDialogStartValue offers the stored text at the new ending's place in order: after one
    // ending the selection 5…7 gets "B", and 0…3 gets "A". After two endings nothing is left of
    // "A;B;", so the value is empty.
    const QString props = u"0,,,A;B;,,,,,,"_qs;
    EXPECT_EQ(endingDialogStartValue(selecting(u"r`1y/23"_qs, 5, 7), props), u"B"_qs);
    EXPECT_EQ(endingDialogStartValue(selecting(u"r`1y/23"_qs, 0, 3), props), u"A"_qs);
    EXPECT_TRUE(endingDialogStartValue(selecting(u"r`1y/r~2y/3"_qs, 10, 11), props).isEmpty());
}

TEST(LineTools, ToolStripButtons)
{
    // This text carries a kind-1 slur and a grace group, so each index's direct edit shows which
    // marks that button writes or removes while others stay.
    const EditorText e = selecting(u"Z1X!2@V3"_qs, 0, 8);
    struct Case {
        int tool;
        bool right;
        ToolStripAction action;
        const char16_t* edited; // null: no direct edit
    } cases[] = {
        {0, false, ToolStripAction::PopupMenu, nullptr},
        {0, true, ToolStripAction::Edit, u"1!2@3"},
        {1, true, ToolStripAction::Edit, u"Z1X!2@V3"},
        {2, false, ToolStripAction::Edit, u"Z\u03B81XW!W2E@VR3"},
        {2, true, ToolStripAction::Edit, u"1!2@3"},
        {3, false, ToolStripAction::PopupMenu, nullptr},
        {5, true, ToolStripAction::CancelEnding, nullptr},
        {7, false, ToolStripAction::Nothing, nullptr},
        {9, true, ToolStripAction::Edit, u"Z1X2V3"},
        {10, false, ToolStripAction::Edit, u"#Z1X2V3$"},
        {11, false, ToolStripAction::Edit, u"qZ1X!2@V3w"},
        {12, false, ToolStripAction::TimeSignaturePanel, nullptr},
        {13, false, ToolStripAction::TranspositionPanel, nullptr},
        {14, false, ToolStripAction::ImportMidi, nullptr},
        {14, true, ToolStripAction::Nothing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Only Edit actions produce a direct edit; popup menus, panels, ending cancel and MIDI
        // import return no edit here.
        EXPECT_EQ(toolStripAction(c.tool, c.right), c.action);
        const std::optional<TextEdit> edit = toolStripEdit(e, c.tool, c.right);
        ASSERT_EQ(edit.has_value(), c.edited != nullptr);
        if (edit)
            EXPECT_EQ(edit->text, u16(c.edited));
    }
    // The menu entry at 1 with Left writes kind-2 marks open to the right; entry 3 gives no edit.
    // Index 5 has the Own ending kind, while index 2 has none.
    EXPECT_EQ(slurMenuEntry(selecting(u"1 2"_qs, 0, 3), 1, SpanEntry::Left)->text, u"Q1E E2"_qs);
    EXPECT_FALSE(slurMenuEntry(e, 3, SpanEntry::Complete));
    EXPECT_EQ(endingKindOfTool(5), EndingKind::Own);
    EXPECT_FALSE(endingKindOfTool(2));
}
