/*
 * Turns palette button indices into actions and into edits of the editor model. paletteAction
 * sorts a button into a kind; paletteEdit produces the text only for Character and Typing buttons
 * and replaces the selection with it. A button's character comes from kPaletteTable when its index
 * lies inside the table and from extraCharacter beyond it. The removal functions pick a button's
 * character and strip it from the selection, and the quick palette passes through kQuickMap to
 * symbol-palette indices.
 */
#include "commands/SymbolPalette.h"

#include "notation/code/NotationCode.h"

#include <array>

namespace kantorel::commands {

namespace {

// Index 0 is the double quote; 1 to 38 follow in this order.
constexpr QStringView kPaletteTable =
    u"\"?{/[]\u2557\u2558dfghjk\u03BDDGH<>O}ioASPK\u2556p9(m,.|\u2190\u2191\u2192";

// Characters of the buttons beyond the table that type one.
QChar extraCharacter(int index)
{
    // Every index without a case here gives a null character, which paletteEdit types as nothing.
    switch (index) {
    case 49: return QChar(0x2555); // ╕ mordent
    case 50: return QChar(0x03BC); // μ bar line
    case 51: return QChar(0x03BB); // λ beat repeat
    case 52: return u'I';          // beat line
    case 81: return QChar(0x03A0); // Π slide down
    case 82: return QChar(0x03A4); // Τ slide up
    case 83: return QChar(0x250C); // ┌ whole-bar rest
    case 85: return u'\\';         // hidden switch
    case 86: return u'P';          // shown switch
    case 87: return u'e';          // shown without numbered lines
    case 89: return u'a';          // portamento
    case 90: return u's';          // glissando
    default: return {};
    }
}

// Quick button k presses symbol-palette button kQuickMap[k]; for example quick button 14 is
// palette button 27 and quick button 15 is the extra button 49.
constexpr std::array<int, kQuickButtons> kQuickMap = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                      13, 27, 49, 16, 17, 21, 28, 50, 51, 52, 20, 14, 29};
// Indexed by quick button: the character its right click removes; its length is the bound
// quickRemovalCharacter checks.
constexpr QStringView kQuickRemoval = u"\"?{/[]\u2557\u2558dfghjkK\u2555GH}\u2556\u03BC\u03BBIO\u03BDp";

// The duration letter of the middle octave for the input length ("" quarter).
QString durationLetter(int duration)
{
    // Lengths are in thirty-seconds; 8 (the quarter) and any other value give an empty text, so an
    // arrow is then typed alone.
    switch (duration) {
    case 4: return QStringLiteral("z");
    case 2: return QStringLiteral("x");
    case 1: return QStringLiteral("c");
    default: return {};
    }
}

// Fields not set here keep the PaletteAction defaults; object and noteChange below work the same
// way.
PaletteAction act(PaletteKind kind, int value = 0)
{
    PaletteAction a;
    a.kind = kind;
    a.value = value;
    return a;
}

PaletteAction object(InsertItem item)
{
    PaletteAction a;
    a.kind = PaletteKind::AddObject;
    a.item = item;
    return a;
}

PaletteAction noteChange(NoteChange change)
{
    PaletteAction a;
    a.kind = PaletteKind::NoteChange;
    a.change = change;
    return a;
}

// A text typed over the selection.
view::TextEdit typeOver(view::EditorText& editor, const QString& text)
{
    // The selection from start to end is replaced by `text`; the edit is returned so that the
    // caller has it.
    view::TextEdit edit{editor.selectionStart(), editor.selectionEnd(), text};
    view::applyEdit(editor, edit);
    return edit;
}

} // namespace

QChar paletteTableCharacter(int index)
{
    // A negative index or one past the table gives a null character.
    return index >= 0 && index < kPaletteTable.size() ? kPaletteTable[index] : QChar();
}

PaletteAction paletteAction(int index, bool shift)
{
    // An index outside 0 … 90 gives the default action of kind None.
    if (index < 0 || index >= kPaletteButtons)
        return {};
    // Single buttons are matched first and the ranges after; every index left over is a Character
    // button, even one that has no character.
    switch (index) {
    case 22: return act(PaletteKind::FontSymbols);
    case 26: return object(InsertItem::EndingFermata);
    case 30: return object(InsertItem::QuaverLine);
    case 31: return object(InsertItem::SixteenthLines);
    case 32: return object(InsertItem::ThirtySecondLines);
    case 33: return object(InsertItem::Crescendo);
    case 34: return object(InsertItem::Diminuendo);
    case 47: return object(InsertItem::WavyLine);
    case 48: return object(InsertItem::WavyLineVertical);
    case 62: return act(PaletteKind::FlipSpelling);
    case 77: return noteChange(shift ? NoteChange::SemitoneDown : NoteChange::OctaveDown);
    case 78: return noteChange(shift ? NoteChange::SemitoneUp : NoteChange::OctaveUp);
    case 79: return noteChange(NoteChange::LengthDown);
    case 80: return noteChange(NoteChange::LengthUp);
    case 84: return object(InsertItem::VerticalBar);
    case 88: return act(PaletteKind::TupletRatio);
    default: break;
    }
    if (index >= 39 && index <= 46)
        return object(InsertItem(int(InsertItem::DynamicPPP) + index - 39));
    if (index >= 53 && index <= 56)
        return act(PaletteKind::Duration, std::array{1, 2, 4, 8}[size_t(index - 53)]);
    if (index >= 57 && index <= 61)
        return act(PaletteKind::Octave, 35 + 12 * (index - 57));
    if (index >= 63 && index <= 76)
        return act(PaletteKind::Typing);
    return act(PaletteKind::Character);
}

std::optional<view::TextEdit> paletteEdit(view::EditorText& editor, int index, const view::NoteEntryState& state)
{
    // Shift is not passed, and only Character and Typing actions lead to text, so the note-change
    // buttons give nothing here.
    const PaletteAction action = paletteAction(index);
    if (action.kind == PaletteKind::Typing) {
        if (index == 63)
            return typeOver(editor, QStringLiteral(":"));
        if (index == 64)
            return typeOver(editor, view::carriedDurationLetter(state.duration) + u';');
        if (index == 76)
            return typeOver(editor, QStringLiteral("/ "));
        // 65 … 72: "0" to "7" of the number keys; 73 … 75: the signs of "8", "9", Shift+"9".
        int pitch = 0;
        if (index == 65) {
            pitch = view::RestPitch;
        } else if (index <= 72) {
            static constexpr std::array<int, 7> offsets = {1, 3, 5, 6, 8, 10, 12};
            // The offsets are the semitone steps of degrees 1 … 7; with octave base 59, button 68
            // (degree 3) gives 59 + 5 = 64.
            pitch = state.octaveBase + offsets[size_t(index - 66)];
        } else {
            // Button 73 gives SilentSignPitch, 74 the next pitch and 75 the one after.
            pitch = view::SilentSignPitch + (index - 73);
        }
        return view::insertPitch(editor, pitch, state);
    }
    if (action.kind != PaletteKind::Character)
        return std::nullopt;
    // Table characters first, then the extra buttons; the null check below catches a Character
    // button that has neither.
    const QChar c = index < kPaletteTable.size() ? kPaletteTable[index] : extraCharacter(index);
    if (c.isNull())
        return std::nullopt;
    // Indices 0 … 5 are the bar characters and get a space after them.
    if (index <= 5)
        return typeOver(editor, QString(c) + u' ');
    if (notation::AccidentalSet.contains(c))
        return typeOver(editor, view::carriedDurationLetter(state.duration) + c);
    if (c == QChar(0x2190) || c == QChar(0x2191) || c == QChar(0x2192))
        return typeOver(editor, durationLetter(state.duration) + c);
    return typeOver(editor, QString(c));
}

std::optional<QChar> paletteRemovalCharacter(int index)
{
    // Seventeen buttons have a removal character, taken from the table or from extraCharacter as
    // for typing.
    static constexpr std::array<int, 17> buttons = {89, 90, 83, 15, 24, 25, 82, 81, 35, 18, 19, 36, 37, 38, 85, 87, 86};
    for (int b : buttons)
        if (b == index)
            return index < kPaletteTable.size() ? kPaletteTable[index] : extraCharacter(index);
    return std::nullopt;
}

std::optional<view::TextEdit> removeFromSelection(view::EditorText& editor, QChar c)
{
    if (editor.selectionLength() == 0)
        return std::nullopt;
    QString selected = editor.selectedText();
    if (!selected.contains(c))
        return std::nullopt;
    // Every occurrence is removed, not only the first.
    selected.remove(c);
    const int start = editor.selectionStart();
    view::TextEdit edit{start, editor.selectionEnd(), selected};
    view::applyEdit(editor, edit);
    // What is left stays selected, so further removals act on it.
    editor.anchor = start;
    // The caret goes to the end of the remaining text with the anchor at its start, so the whole
    // rest is selected.
    editor.cursor = start + int(selected.size());
    return edit;
}

int quickPaletteIndex(int quickButton)
{
    // Outside 0 … 25 the result is -1.
    return quickButton >= 0 && quickButton < kQuickButtons ? kQuickMap[size_t(quickButton)] : -1;
}

std::optional<QChar> quickRemovalCharacter(int quickButton)
{
    if (quickButton < 0 || quickButton >= kQuickRemoval.size())
        return std::nullopt;
    return kQuickRemoval[quickButton];
}

QString tupletRatioText(const QString& typed)
{
    QString digits;
    for (QChar ch : typed)
        if (ch >= u'0' && ch <= u'9')
            digits += notation::TupletDigits[ch.unicode() - u'0'];
    // A text with no digit gives an empty text, not a lone "i".
    return digits.isEmpty() ? QString() : QStringLiteral("i") + digits;
}

QStringList tupletRatioChoices()
{
    QStringList out;
    // Eleven entries, "2" to "12", among them kTupletRatioStart.
    for (int n = 2; n <= 12; ++n)
        out << QString::number(n);
    return out;
}

} // namespace kantorel::commands
