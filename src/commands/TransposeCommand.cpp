/*
 * Turns the transposition panel's input into a signed number of semitones and applies it to the
 * selected note records. Key texts are read as a semitone 0 … 11 by keyTextSemitone, and
 * semitonesBetweenKeys picks the upward or downward distance. transposeSelection first works out
 * each note record's new text with ZhuanDiao, sharing the speller of the given TranspositionState,
 * and only then takes the snapshot and writes every change in one transaction.
 */
#include "commands/TransposeCommand.h"

#include "commands/KeySignature.h"
#include "commands/Selection.h"
#include "store/TableCursor.h"

namespace kantorel::commands {

namespace {

int letterSemitone(QChar letter)
{
    // The letter is read in either case; -1 means the character is no note letter.
    switch (letter.toUpper().unicode()) {
    case u'C': return 0;
    case u'D': return 2;
    case u'E': return 4;
    case u'F': return 5;
    case u'G': return 7;
    case u'A': return 9;
    case u'B': return 11;
    default: return -1;
    }
}

// +1 for a sharp, -1 for a flat, 0 for anything else. Before the letter the
// key signature's own "-" (sharp) and "." (flat) count too.
int accidentalOf(QChar c, bool beforeLetter)
{
    // U+266F and U+266D are the Unicode sharp and flat signs.
    if (c == u'#' || c == u'\u266F' || (beforeLetter && c == u'-'))
        return 1;
    if (c == u'b' || c == u'\u266D' || (beforeLetter && c == u'.'))
        return -1;
    return 0;
}

} // namespace

QStringList transpositionKeyTexts()
{
    QStringList out;
    for (const QString& name : keyNames())
        out.append(QStringLiteral("1=") + name);
    return out;
}

std::optional<int> keyTextSemitone(const QString& text)
{
    // " 1 = #F " becomes "1=#F" and then "#F".
    QString key = text.simplified().remove(QLatin1Char(' '));
    if (key.startsWith(QLatin1String("1=")))
        key = key.mid(2);
    int letter = -1;
    int accidental = 0;
    // Only one or two characters can be a key; "C##" and longer texts fail.
    if (key.size() == 1) {
        letter = letterSemitone(key.at(0));
    } else if (key.size() == 2) {
        // "bB" is B flat; "Bb" too; a lone "b" is B.
        if (letterSemitone(key.at(1)) >= 0 && accidentalOf(key.at(0), true) != 0) {
            letter = letterSemitone(key.at(1));
            accidental = accidentalOf(key.at(0), true);
        } else if (letterSemitone(key.at(0)) >= 0 && accidentalOf(key.at(1), false) != 0) {
            letter = letterSemitone(key.at(0));
            accidental = accidentalOf(key.at(1), false);
        }
    }
    if (letter < 0)
        return std::nullopt;
    // Adding 12 keeps the result 0 … 11: "bC" gives (0 - 1 + 12) % 12 = 11; "Bb" gives 11 - 1 =
    // 10.
    return (letter + accidental + 12) % 12;
}

int semitonesBetweenKeys(int from, int to, bool up)
{
    // The double modulo makes a negative difference positive: from 9 to 2 gives (-7 + 12) % 12 =
    // 5, so 5 up or 5 - 12 = -7 down; equal keys give 0 either way.
    const int rise = ((to - from) % 12 + 12) % 12;
    return up || rise == 0 ? rise : rise - 12;
}

TranspositionAmount transpositionAmount(const TranspositionChoice& choice)
{
    TranspositionAmount out;
    if (!choice.byKey) {
        const std::optional<int> n = parseSemitoneAmount(choice.amount);
        if (!n) {
            out.errorKey = QStringLiteral("Err_InputInvalid");
            out.badText = choice.amount;
            return out;
        }
        // The amount is read without a sign of its own meaning; the direction button decides it.
        out.semitones = choice.up ? *n : -*n;
        return out;
    }
    const std::optional<int> from = keyTextSemitone(choice.fromKey);
    const std::optional<int> to = keyTextSemitone(choice.toKey);
    if (!from || !to) {
        out.errorKey = QStringLiteral("Err_KeyTextInvalid");
        // When both keys are unreadable, the from-key is the one reported.
        out.badText = !from ? choice.fromKey : choice.toKey;
        return out;
    }
    out.semitones = semitonesBetweenKeys(*from, *to, choice.up);
    return out;
}

SelectionTransposition transposeSelection(TableCursor& c, const Selection& selection, int semitones,
                                          TranspositionState& state, const Snapshot& snapshot,
                                          const Notifier& notify)
{
    SelectionTransposition result;
    // Every new text is worked out before anything is written, so that a
    // command that changes nothing leaves no undo step behind.
    struct Change {
        qint64 key;
        QString text;
    };
    QList<Change> changes;
    bool anyNote = false;
    for (const SelectedRecord& r : selection.entries()) {
        // A key that finds no record, or a record that is not a note record, is skipped without a
        // message.
        if (!c.query(Query::MemByKey, {r.id}) || c.eof() || !c.boolean(u"note"))
            continue;
        anyNote = true;
        const QString text = c.text(u"datap");
        // Each record's bars are its own: no accidental carries over from the last one.
        state.speller.clearMemories();
        const QString moved = ZhuanDiao(text, semitones, 0, state);
        // Only a non-empty text that comes back empty is out of range; an empty text stays empty
        // and is no change.
        if (moved.isEmpty() && !text.isEmpty())
            result.outOfRange.append(r.id);
        else if (moved != text)
            changes.append({r.id, moved});
    }
    if (!anyNote) {
        result.noNoteRecord = true;
        notify.box(QStringLiteral("Err_SelectNoteRecord"));
        return result;
    }
    if (!changes.isEmpty()) {
        // A snapshot that fails returns at once, so not even the out-of-range message is shown.
        if (snapshot && !snapshot()) {
            result.cancelled = true;
            return result;
        }
        Transaction transaction(c.database());
        for (const Change& ch : changes) {
            // The cursor is queried again because the loop above moved it; a record that has gone
            // by now is skipped.
            if (!c.query(Query::MemByKey, {ch.key}) || c.eof())
                continue;
            // Emptying "draw" clears the record's drawing cache; a failed write is cancelled and
            // not counted in `changed`.
            if (!c.edit() || !c.setField(u"datap", ch.text) || !c.setField(u"draw", QString()) || !c.update()) {
                c.cancelUpdate();
                continue;
            }
            // The lyrics under the record were placed under its old notes.
            emptyCachesAround(c, ch.key);
            ++result.changed;
        }
        // The transaction is committed even when some records failed to write.
        transaction.commit();
    }
    // The message is shown once for all out-of-range records, also when nothing was written.
    if (!result.outOfRange.isEmpty())
        notify.box(QStringLiteral("Err_NoteOutOfRange"));
    return result;
}

} // namespace kantorel::commands
