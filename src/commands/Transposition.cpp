#include "commands/Transposition.h"

#include "commands/RecordEdits.h"
#include "notation/code/NotationCode.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::commands {

namespace {

constexpr int DefaultBase = 60;
constexpr int DefaultLength = 8;

int degreeStep(QChar c)
{
    static constexpr int Steps[] = {1, 3, 5, 6, 8, 10, 12};
    return c >= u'1' && c <= u'7' ? Steps[c.unicode() - u'1'] : 0;
}

// Octave and combined marks: the base they set and the length (0 keeps it).
bool octaveMark(QChar c, int& base, int& length)
{
    switch (c.unicode()) {
    case u'8': base = 72; return true;
    case u'9': base = 84; return true;
    case u'*': base = 48; length = 8; return true;
    case u'(': base = 36; length = 8; return true;
    case u'v': base = 48; length = 4; return true;
    case u'b': base = 48; length = 2; return true;
    case u'n': base = 48; length = 1; return true;
    case u'm': base = 36; length = 4; return true;
    case u',': base = 36; length = 2; return true;
    case u'.': base = 36; length = 1; return true;
    default: return false;
    }
}

// Signs that end a note without a pitch; they keep their place and length.
bool isPitchlessNote(QChar c)
{
    return QStringView(u"0ol\u2190\u2191\u2192\u03A3").contains(c);
}

int newLength(int length, int lengthChange)
{
    if (lengthChange > 0 && length < 8)
        return length * 2;
    if (lengthChange < 0 && length > 1)
        return length / 2;
    return length;
}

} // namespace

QString ZhuanDiao(const QString& text, int semitones, int lengthChange, TranspositionState& state)
{
    NoteSpeller& speller = state.speller;
    int base = DefaultBase;
    int length = DefaultLength;
    QString accidental;
    QString prefix;
    // The marks read for a note that has not come yet: written back as they
    // stand when the text ends before its note, so that nothing typed is lost.
    QString pendingMarks;
    QString out;
    out.reserve(text.size() + text.size() / 4);

    for (const QChar c : text) {
        int markLength = 0;
        if (octaveMark(c, base, markLength)) {
            if (markLength)
                length = markLength;
            state.keyboardOctaveBase = base - 1;
            pendingMarks += c;
            continue;
        }
        if (c == u'<' || c == u'>' || c == u'|') {
            accidental = c;
            pendingMarks += c;
            continue;
        }
        if (c == u'z' || c == u'x' || c == u'c') {
            length = c == u'z' ? 4 : (c == u'x' ? 2 : 1);
            pendingMarks += c;
            continue;
        }
        if (const int step = degreeStep(c)) {
            base += step;
        } else if (QStringView(u"ZQrTVRy").contains(c)) {
            // Slur, tuplet and ending marks stay with their note, after its new octave mark.
            prefix += c;
            continue;
        } else if (!isPitchlessNote(c)) {
            if (notation::isBarChar(c)) {
                // A span that ends at a bar line (an ending bracket's "y") stays there.
                out += prefix;
                prefix.clear();
            }
            if (c == u'/') {
                speller.clearMemories();
                accidental.clear();
            } else if (c == u'\r' || c == u'\n') {
                // Each line is a voice of its own: an accidental of one voice's
                // unfinished bar does not hold in the next voice.
                speller.clearMemories();
            }
            out += c;
            continue;
        }

        // The character ends a note.
        const int written = newLength(length, lengthChange);
        if (degreeStep(c)) {
            if (!accidental.isEmpty())
                speller.inputMemory().set(base, accidental == u"<" ? 1 : (accidental == u">" ? -1 : 0));
            const int pitch = base + speller.inputMemory().at(base) + semitones - 1;
            if (pitch < LowestWritablePitch || pitch > HighestWritablePitch)
                return {};
            out += speller.PitchToCode(pitch, written, {}, prefix);
        } else {
            if (written == 8 || written == 4 || written == 2 || written == 1)
                out += beamLetter(written) + prefix;
            out += c;
        }
        base = DefaultBase;
        length = DefaultLength;
        accidental.clear();
        prefix.clear();
        pendingMarks.clear();
    }
    // Marks left after the last note have no note to go with; keep them.
    out += pendingMarks;
    out += prefix;
    if (semitones == 12 || semitones == -12)
        state.keyboardOctaveBase += semitones;
    return out;
}

int dingwei(const QString& text, int caret)
{
    int pos = std::clamp(caret, 0, int(text.size()));
    if (pos > 0)
        --pos;
    while (pos > 0) {
        if (notation::NoteLevelSet.contains(text.at(pos - 1)))
            break;
        if (pos >= 2 && text.at(pos - 2) == u'\r' && text.at(pos - 1) == u'\n')
            break;
        --pos;
    }
    return pos;
}

EditedText changeNoteBeforeCaret(const QString& text, int caret, NoteChange change, TranspositionState& state)
{
    EditedText result{false, text, caret};
    if (caret <= 0 || caret > text.size())
        return result;
    state.speller.clearMemories();

    QString working = text;
    int end = caret;
    int start = dingwei(working, caret);
    const bool semitone = change == NoteChange::SemitoneUp || change == NoteChange::SemitoneDown;
    if (semitone && start > 0 && (working.at(start - 1) == u'<' || working.at(start - 1) == u'>')) {
        // The note is re-spelled: its written accidental goes, and with it the
        // length marker the editor put in front of the accidental.
        --start;
        if (start > 0 && QStringView(u"BNM").contains(working.at(start - 1))) {
            working.remove(start - 1, 1);
            --start;
            --end;
        }
    }

    int semitones = 0;
    int lengthChange = 0;
    switch (change) {
    case NoteChange::OctaveUp: semitones = 12; break;
    case NoteChange::OctaveDown: semitones = -12; break;
    case NoteChange::LengthUp: lengthChange = 1; break;
    case NoteChange::LengthDown: lengthChange = -1; break;
    case NoteChange::SemitoneUp: semitones = 1; break;
    case NoteChange::SemitoneDown: semitones = -1; break;
    }
    const QString replaced = ZhuanDiao(working.mid(start, end - start), semitones, lengthChange, state);
    if (replaced.isEmpty())
        return result;
    working.replace(start, end - start, replaced);
    return {true, working, start + int(replaced.size())};
}

QString spellingCaptionKey(Spelling s)
{
    return s == Spelling::Sharps ? QStringLiteral("ReduceSemitone") : QStringLiteral("IncreaseSemitone");
}

QString toggleSpelling(TranspositionState& state)
{
    const Spelling next = state.speller.preference() == Spelling::Sharps ? Spelling::Flats : Spelling::Sharps;
    state.speller.setPreference(next);
    return spellingCaptionKey(next);
}

std::optional<int> parseSemitoneAmount(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Far beyond any note's range; also keeps the whole part inside an int.
    if (!ok || !(value >= -1000 && value <= 1000)) // NaN is no amount
        return std::nullopt;
    return int(std::floor(value));
}

RecordTransposition transposeRecords(TableCursor& cursor, const QList<qint64>& keys, int semitones,
                                     TranspositionState& state)
{
    RecordTransposition report;
    state.speller.clearMemories();
    Transaction transaction(cursor.database());
    for (const qint64 key : keys) {
        if (!cursor.query(Query::MemByKey, {key}) || cursor.eof() || !cursor.boolean(u"note"))
            continue;
        const QString text = cursor.text(u"datap");
        // Each record's bars are its own: no accidental carries over from the last one.
        state.speller.clearMemories();
        const QString moved = ZhuanDiao(text, semitones, 0, state);
        if (moved.isEmpty() && !text.isEmpty()) {
            report.outOfRange.append(key);
            continue;
        }
        if (!cursor.edit() || !cursor.setField(u"datap", moved) || !cursor.setField(u"draw", QString())
            || !cursor.update()) {
            cursor.cancelUpdate();
            continue;
        }
        // The lyrics under the record were placed under its old notes.
        emptyCachesAround(cursor, key);
        ++report.changed;
    }
    transaction.commit();
    return report;
}

} // namespace kantorel::commands
