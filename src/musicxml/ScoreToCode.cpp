/*
 * Turns one part of a read MusicXML score into notation code bar by bar, and collects what the
 * code cannot say as a list of phrases. PartWriter::write first makes two passes over the whole
 * part. These passes mark notes to be written as dashes and slurs to be left out, in sets keyed by
 * Note address. It then writes each measure: bar-line and ending marks, a string of code per note,
 * and one lyric anchor per written note or dash. Two span slots carry slurs, ties and tuplets from
 * note to note, and the speller turns pitches into code. verseText joins one verse of the anchors
 * into a line of words.
 */
#include "musicxml/ScoreToCode.h"

#include "commands/PitchSpeller.h"
#include "notation/code/NotationCode.h"
#include "notation/code/Pitch.h"
#include "notation/text/TextWords.h"
#include "notation/code/Tuplet.h"

#include <QMap>
#include <QPair>
#include <QSet>

#include <array>

namespace kantorel::musicxml {

namespace {

// Semitones of the naturals above C. The table gives both the semitone of a tonic letter and the
// steps of the major scale above the tonic.
constexpr std::array<int, 7> MajorScale{0, 2, 4, 5, 7, 9, 11};

// Spans of notation code come in two kinds with their own marks: kind 1 slur
// "Z … X … V" or numbered line "T … X … V", kind 2 "Q … W … R" or "θ … W … R".
enum class SpanUse { Free, Slur, Tie, Tuplet };

struct Span {
    SpanUse use = SpanUse::Free;
    int slurNumber = 0;
    bool closesNow = false; // the closer goes before the current note
};

// Writes one part. partToCode builds a new one for each call, so running state (time, spans,
// endings, graces, pointer sets) starts fresh for each part.
class PartWriter {
public:
    // The speller writes flats when the options ask for them or the key signature has flats, and
    // sharps otherwise.
    PartWriter(const Score& score, const CodeOptions& options, QStringList& unsupported)
        : m_score(score), m_options(options), m_unsupported(unsupported),
          m_speller(options.flats || keyFifths(score.keyIndex) < 0 ? commands::Spelling::Flats
                                                                   : commands::Spelling::Sharps)
    {
        m_keyOffset = notation::keyOffsetForDiao(score.keyIndex);
        keyTonic(score.keyIndex, m_tonicStep, m_tonicAlter);
        m_speller.clearMemories();
    }

    CodePart write(const Part& part)
    {
        CodePart out;
        out.name = part.name;
        m_beats = m_score.beats;
        m_beatType = m_score.beatType;
        // Both passes must run before any note is written, because note and spanMarks look up the
        // sets they fill. The sets hold addresses inside part, so part must not change while write
        // runs.
        markContinuations(part);
        markSlursOverRepeats(part);
        for (size_t i = 0; i < part.measures.size(); ++i) {
            const Measure& m = part.measures[i];
            m_bar = CodeBar();
            // A repeat start on the first bar opens that bar's code with "["; on any later bar,
            // the previous bar's closing bar character is turned into the opener.
            if (m.left.repeat) {
                if (out.bars.empty())
                    m_bar.code += u'[';
                else
                    openRepeatAfter(out.bars.back());
            }
            // Ending marks wait in m_before until the next non-grace note. m_endingFirst keeps
            // that first note from getting the "t" that every later note of the ending gets.
            if (m.left.ending) {
                m_before += u'r';
                m_before += m.left.ending == 2 ? u'~' : u'`';
                m_inEnding = true;
                m_endingFirst = true;
            }
            // A time change is written only where it differs from the time in force, and never in
            // the first bar, whose time comes from the score header. Beat types 2, 4 and 8 map to
            // 0, 1 and 2, and any other to 3; 6 beats picks numerator entry 5.
            if (m.beats > 0 && i > 0 && (m.beats != m_beats || m.beatType != m_beatType)) {
                const int den = m.beatType == 2 ? 0 : m.beatType == 4 ? 1 : m.beatType == 8 ? 2 : 3;
                m_before += notation::TimeSignatureNumerators.at(m.beats - 1);
                m_before += notation::TimeSignatureDenominators.at(den);
            }
            if (m.beats > 0) {
                m_beats = m.beats;
                m_beatType = m.beatType;
            }
            for (size_t k = 0; k < m.notes.size(); ++k)
                note(m.notes[k]);
            // allGrace is also true when there are no notes at all. 6/8 gives 32 × 6 / 8 = 24
            // units, and the max keeps the rest at least 1 unit long.
            if (allGrace(m.notes, 0)) {
                // A measure where the read voice has nothing: a rest as long as the bar.
                Note rest;
                rest.rest = true;
                rest.units = std::max(1, 32 * m_beats / m_beatType);
                note(rest);
            }
            if (!m_graces.isEmpty()) {
                // Grace notes at the end of a measure follow the note before them.
                m_bar.code += u'#' + m_graces + u'$';
                m_graces.clear();
            }
            // An ending is closed with "y" where the right bar line stops it, or where a repeat
            // ends while an ending is open.
            if (m.right.ending || (m_inEnding && m.right.repeat)) {
                m_bar.code += u'y';
                m_inEnding = false;
            }
            m_bar.code += barCharacter(m.right);
            // The speller's memories are cleared after every bar, so whatever it keeps does not
            // pass from one bar to the next.
            m_speller.clearMemories();
            // verses becomes the largest number of syllables that any anchor of the part holds.
            for (QStringList& a : m_bar.anchors)
                out.verses = std::max(out.verses, int(a.size()));
            out.bars.push_back(std::move(m_bar));
        }
        // Marks still waiting when the part ends are appended to its last bar rather than dropped.
        if (!out.bars.empty() && !m_before.isEmpty())
            out.bars.back().code += m_before;
        return out;
    }

private:
    // Chord tones as MIDI numbers in order, so two notes compare equal only with the same tones in
    // the same order.
    static QList<int> midis(const Note& n)
    {
        QList<int> out;
        for (const SpelledPitch& p : n.pitches)
            out << p.midi;
        return out;
    }

    // A note tied on from a held note of a quarter or more, itself a whole number
    // of quarters with nothing of its own, is written as dashes of its note.
    static bool continues(const Note& held, const Note& next)
    {
        // For example, a half note tied to a second half note with the same tones: the second
        // note, 16 units, becomes two dashes.
        return next.tieStop && held.tieStart && !next.rest && !held.rest && !next.inTuplet && !held.inTuplet
               && held.units >= 8 && next.units % 8 == 0 && midis(held) == midis(next) && next.slurStarts.isEmpty()
               && next.slurStops.isEmpty() && next.lyrics.join(QString()).isEmpty();
    }

    void markContinuations(const Part& part)
    {
        // The held note is the last non-grace note before, even across bar lines, so ties over a
        // bar line are found too. Held notes go into m_tiedOn, and spanMarks opens no tie for
        // them.
        const Note* before = nullptr;
        for (const Measure& m : part.measures)
            for (const Note& n : m.notes) {
                if (n.grace)
                    continue;
                if (before && continues(*before, n)) {
                    m_continuation.insert(&n);
                    m_tiedOn.insert(before);
                }
                before = &n;
            }
    }

    // In the code a slur over two neighbouring notes of one pitch ties them: a slur
    // that holds repeated notes (not tied to each other) would join them into one,
    // so it is left out.
    void markSlursOverRepeats(const Part& part)
    {
        struct Open {
            const Note* start;
            bool repeats;
        };
        QMap<int, Open> open;
        const Note* before = nullptr;
        for (const Measure& m : part.measures)
            for (const Note& n : m.notes) {
                if (n.grace)
                    continue;
                // Two neighbouring notes count as repeated when both are pitched with the same
                // tones and are not tied to each other; a rest between them breaks the pair.
                const bool repeated = before && !n.rest && !before->rest && midis(*before) == midis(n)
                                      && !(before->tieStart && n.tieStop);
                // The pair counts for every slur still open, and this happens before this note's
                // stops are handled. So a pair ending on a slur's last note counts for that slur,
                // while a slur starting on n does not see the pair before it.
                for (auto it = open.begin(); it != open.end(); ++it)
                    it->repeats = it->repeats || repeated;
                for (int number : n.slurStops) {
                    const auto it = open.find(number);
                    if (it == open.end())
                        continue;
                    if (it->repeats) {
                        // Both ends are recorded, with the number negated at the stop end, so
                        // spanMarks skips the opener and the closer alike.
                        m_slurLeftOut.insert({it->start, number});
                        m_slurLeftOut.insert({&n, -number});
                        report(QStringLiteral("slurs over repeated notes (left out: the code would tie the notes)"));
                    }
                    open.erase(it);
                }
                for (int number : n.slurStarts)
                    open.insert(number, {&n, false});
                before = &n;
            }
    }

    static bool allGrace(const std::vector<Note>& notes, size_t from)
    {
        for (size_t i = from; i < notes.size(); ++i)
            if (!notes[i].grace)
                return false;
        return true;
    }

    // A repeat end is "]" whatever the style; heavy-light and regular lines both become "/".
    static QChar barCharacter(const Barline& b)
    {
        if (b.repeat)
            return u']';
        switch (b.style) {
        case BarStyle::LightLight: return u'{';
        case BarStyle::LightHeavy: return u'"';
        case BarStyle::Dashed: return u'\u03BC';
        default: return u'/';
        }
    }

    // A start of repeat after a bar: the bar's own line becomes "[" (or "?" after "]").
    static void openRepeatAfter(CodeBar& bar)
    {
        // A bar with no code gets no opener.
        if (bar.code.isEmpty())
            return;
        // The bar character is replaced in place: "]" becomes "?" and any other bar character
        // becomes "["; if there is no bar character, "[" is appended.
        QChar& last = bar.code.back();
        if (last == u']')
            last = u'?';
        else if (notation::isBarChar(last))
            last = u'[';
        else
            bar.code += u'[';
    }

    void report(const QString& what)
    {
        // Each phrase is listed once, however often it comes up.
        if (!m_unsupported.contains(what))
            m_unsupported << what;
    }

    // The degree accidental a pitch is written with: the letter of the staff note
    // tells which degree of the key it sits on.
    QString accidentalFor(const SpelledPitch& p) const
    {
        // The pitch's letter counted from the tonic's letter gives the degree, and the degree's
        // major-scale semitone above the tonic gives the natural for that degree in the key. One
        // or two semitones below it gives ">", and any other difference gives "<". In D, F
        // natural: degree 2, natural (2 + 4) % 12 = 6, actual 5, diff 11, so ">".
        const int degree = ((p.step - m_tonicStep) % 7 + 7) % 7;
        const int tonic = MajorScale[size_t(m_tonicStep)] + m_tonicAlter;
        const int natural = (tonic + MajorScale[size_t(degree)]) % 12;
        const int actual = ((p.midi % 12) + 12) % 12;
        const int diff = ((actual - natural) % 12 + 12) % 12;
        if (diff == 0)
            return {};
        return diff == 11 || diff == 10 ? QStringLiteral(">") : QStringLiteral("<");
    }

    QString pitchCode(const SpelledPitch& p, int length, const QString& prefix)
    {
        // Pitches are made relative to the key offset and shifted by the transposition. A pitch
        // out of range is reported but still passed on, and with a transposition an empty
        // accidental is passed.
        const int written = p.midi - m_keyOffset + m_options.transposition;
        if (written < commands::LowestWritablePitch || written > commands::HighestWritablePitch)
            report(QStringLiteral("notes beyond the two octaves above and below the middle one (written as \"o\")"));
        return m_speller.PitchToCode(written, length, m_options.transposition ? QString() : accidentalFor(p), prefix);
    }

    // The longest of 8, 4, 2 and 1 units that fits; 0 or less gives 1.
    static int headLength(int units)
    {
        for (int l : {8, 4, 2, 1})
            if (units >= l)
                return l;
        return 1;
    }

    // Dots after a head of length l that make up the rest of units below 2 × l.
    static int dotsFor(int l, int units)
    {
        // Each dot adds half of the previous addition. For l = 4, units 4, 6 and 7 take 0, 1 and 2
        // dots; no number of dots makes 5, so it gives -1.
        int total = l;
        int add = l;
        for (int d = 0; d <= 3; ++d) {
            if (total == units)
                return d;
            add /= 2;
            if (add == 0)
                break;
            total += add;
        }
        return -1;
    }

    // The span marks that go before this note: closers first, then openers, then the
    // marks of the spans that go on over it.
    QString spanMarks(const Note& n)
    {
        QString marks;
        // Spans that close before this note.
        for (int k = 0; k < 2; ++k) {
            Span& s = m_spans[size_t(k)];
            if (s.use == SpanUse::Free)
                continue;
            // A tie closes on any tieStop, a slur only on its own number and only if it is not
            // left out, and a tuplet on tuplet.stop. closesNow stops an opener on this same note
            // from reusing the slot; afterNote frees it.
            const bool closes = (s.use == SpanUse::Tie && n.tieStop)
                                || (s.use == SpanUse::Slur && n.slurStops.contains(s.slurNumber)
                                    && !m_slurLeftOut.contains({&n, -s.slurNumber}))
                                || (s.use == SpanUse::Tuplet && n.tuplet.stop);
            if (closes) {
                marks += k == 0 ? u'V' : u'R';
                s.closesNow = true;
            } else if (s.use == SpanUse::Tie) {
                // A tie whose second note never came is dropped.
                s = Span();
            } else {
                // A span that goes on over this note gets "X" or "W" on every note it covers.
                marks += k == 0 ? u'X' : u'W';
            }
        }
        // An opener takes the first free slot, 0 for kind-1 marks and 1 for kind-2 marks. When
        // both are busy nothing is written, false is returned and the caller reports it.
        auto open = [&](SpanUse use, int number) {
            for (int k = 0; k < 2; ++k) {
                Span& s = m_spans[size_t(k)];
                if (s.use == SpanUse::Free && !s.closesNow) {
                    s.use = use;
                    s.slurNumber = number;
                    marks += use == SpanUse::Tuplet ? (k == 0 ? QChar(u'T') : notation::NumberedLine2Opener)
                                                    : (k == 0 ? QChar(u'Z') : QChar(u'Q'));
                    return true;
                }
            }
            return false;
        };
        // Tuplets open before ties and ties before slurs, so when only one slot is free the tuplet
        // gets it.
        if (n.inTuplet && n.tuplet.start && !open(SpanUse::Tuplet, 0))
            report(QStringLiteral("a tuplet under two slurs"));
        // A held note whose tied-on note is written as dashes opens no tie.
        if (n.tieStart && !n.rest && !m_tiedOn.contains(&n) && !open(SpanUse::Tie, 0))
            report(QStringLiteral("a tie under two slurs"));
        for (int number : n.slurStarts)
            if (!m_slurLeftOut.contains({&n, number}) && !open(SpanUse::Slur, number))
                report(QStringLiteral("more than two slurs at once"));
        return marks;
    }

    // Frees the slots that closed at this note once its code is written, so the next note can open
    // spans in them.
    void afterNote()
    {
        for (Span& s : m_spans) {
            if (s.closesNow)
                s = Span();
        }
    }

    void note(const Note& n)
    {
        // Only the first pitch of a grace note is kept, with a head of at most 4 units; a grace
        // rest is dropped.
        if (n.grace) {
            if (!n.rest && !n.pitches.empty())
                m_graces += pitchCode(n.pitches.front(), std::clamp(headLength(n.units), 1, 4), {});
            return;
        }
        // Waiting ending and time marks go before the first non-grace note, and inside an ending
        // every later note gets "t".
        QString before = m_before;
        m_before.clear();
        if (m_inEnding && !m_endingFirst)
            before += u't';
        m_endingFirst = false;
        if (!m_graces.isEmpty()) {
            before += u'!' + m_graces + u'@';
            m_graces.clear();
        }

        // A continuation writes no pitch and neither opens nor closes a span. It writes one ":"
        // per quarter, each with an empty anchor, so no syllable falls on it.
        if (m_continuation.contains(&n)) {
            m_bar.code += before;
            for (int k = 0; k < n.units / 8; ++k)
                addAnchor({}), m_bar.code += u':';
            return;
        }

        const QString marks = spanMarks(n);
        int units = std::max(1, n.units);
        if (n.inTuplet && n.tuplet.actual > 0) {
            // The code finds a tuplet's number from its written lengths; a ratio other
            // than the one it would take is written after "i".
            if (n.tuplet.start) {
                const int p = notation::defaultTupletP(n.tuplet.actual);
                // A ratio with normal 1 to 9 can be written after "i"; actual outside 2 to 12, or
                // normal above 9, is reported.
                if (p != n.tuplet.normal && n.tuplet.normal >= 1 && n.tuplet.normal <= 9)
                    before += u'i' + QString(notation::tupletDigit(n.tuplet.normal));
                if (n.tuplet.actual < 2 || n.tuplet.actual > 12 || n.tuplet.normal > 9)
                    report(QStringLiteral("tuplets of %1 in the time of %2").arg(n.tuplet.actual).arg(n.tuplet.normal));
            }
        }
        // The head is the longest basic length that fits, and its dots must make up the rest below
        // twice the head. Longer notes, and 9 to 15 units that dots cannot make, become a quarter
        // plus dashes: 40 units is a quarter and four dashes of 8, and 10 units is a quarter and
        // one dash of 2.
        const int head = headLength(units);
        int dots = dotsFor(head, std::min(units, 2 * head - 1));
        int rest = 0;
        if (units >= 16 || (units > 8 && dots < 0)) {
            // Long notes: a quarter and dashes of a quarter each.
            dots = units == 12 ? 1 : units == 14 ? 2 : units == 15 ? 3 : 0;
            rest = units - 8 - (units == 12 ? 4 : units == 14 ? 6 : units == 15 ? 7 : 0);
        } else if (dots < 0) {
            // Below a quarter, a length that no dots make, such as 5 units, becomes the head plus
            // dashes: an eighth and a dash of 1.
            dots = 0;
            rest = units - head;
            report(QStringLiteral("lengths no note and dots can write (written with dashes)"));
        }

        QString code;
        // A hidden rest is its beam letter and "l". A chord is "q" … "w", with the marks before
        // its first tone and every other tone at length 8.
        if (n.rest && n.hidden) {
            code = marks + commands::beamLetter(head) + u'l';
        } else if (n.rest) {
            code = marks + m_speller.PitchToCode(-1, head);
        } else if (n.pitches.size() > 1) {
            code = u'q' + pitchCode(n.pitches[0], head, marks);
            for (size_t i = 1; i < n.pitches.size(); ++i)
                code += pitchCode(n.pitches[i], 8, {});
            code += u'w';
        } else {
            code = pitchCode(n.pitches.front(), head, marks);
        }
        for (int d = 0; d < dots; ++d)
            code += u';';
        m_bar.code += before + code;
        // The note's syllables anchor to the note, and every dash after it gets an empty anchor,
        // so each written note and dash has exactly one anchor.
        addAnchor(n.lyrics);
        while (rest > 0) {
            const int l = headLength(rest);
            m_bar.code += commands::beamLetter(l) + u':';
            addAnchor({});
            rest -= l;
        }
        // Slots closed at this note are freed only now, after the note's own code.
        afterNote();
    }

    void addAnchor(const QStringList& syllables) { m_bar.anchors.push_back(syllables); }

    const Score& m_score;
    const CodeOptions& m_options;
    QStringList& m_unsupported;
    commands::NoteSpeller m_speller;
    // Subtracted from MIDI numbers before the speller sees them.
    int m_keyOffset = 0;
    int m_tonicStep = 0, m_tonicAlter = 0;
    // The time in force; an empty measure's rest takes its length from it.
    int m_beats = 4, m_beatType = 4;
    CodeBar m_bar;
    QString m_before; // marks that go before the next note (endings, time signatures)
    // Grace-note code waiting for the next note or the end of the bar.
    QString m_graces;
    bool m_inEnding = false;
    bool m_endingFirst = false;
    // Slot 0 carries kind-1 spans and slot 1 kind-2 spans.
    std::array<Span, 2> m_spans{};
    // Notes written as dashes, and the held notes they are tied on from.
    QSet<const Note*> m_continuation, m_tiedOn;
    // Slurs left out: (start note, number) and (stop note, -number).
    QSet<QPair<const Note*, int>> m_slurLeftOut;
};

} // namespace

CodePart partToCode(const Score& score, const Part& part, const CodeOptions& options, QStringList& unsupported)
{
    return PartWriter(score, options, unsupported).write(part);
}

QString verseText(const std::vector<QStringList>& anchors, int verse)
{
    QStringList words;
    bool any = false;
    for (const QStringList& a : anchors) {
        // value gives an empty string when an anchor has fewer verses than verse. Any "|" is
        // removed from the text, and an empty slot becomes "/".
        QString s = a.value(verse).trimmed();
        s.remove(u'|');
        if (s.isEmpty()) {
            words << QStringLiteral("/");
            continue;
        }
        any = true;
        const std::vector<TextWord> cut = cutWords(s, true);
        // Text that cutWords returns as one plain word goes in bare; anything else is wrapped in
        // "|".
        const bool oneWord = cut.size() == 1 && cut.front().prefix.isEmpty() && cut.front().text == s && !cut.front().isSkip();
        words << (oneWord ? s : u'|' + s + u'|');
    }
    // When no anchor has a syllable in this verse, the result is an empty string instead of a row
    // of "/".
    return any ? words.join(u' ') : QString();
}

} // namespace kantorel::musicxml
