/*
 * Turns the notation code of note records into a Score of parts and measures for MusicXML.
 * readScoreHeader reads the title, key, metre and tempo from the header row. readSourceRecords
 * gathers the played note records page by page, each with its lyric lines assigned to its notation
 * lines. scoreFromCode makes one part per voice line and one LineWalk per part; each record's
 * lines go to their walks in record order, and each walk's finish is called once at the end. A
 * LineWalk keeps its open measure, pending slurs, tuplet start and ending state from one record to
 * the next, so a bar, a slur or an ending may run across records.
 */
#include "musicxml/CodeToScore.h"

#include "notation/code/NotationCode.h"
#include "notation/code/Pitch.h"
#include "notation/text/TextWords.h"
#include "notation/code/Token.h"
#include "playback/VoiceLists.h"
#include "store/Pages.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kantorel::musicxml {

using namespace notation;

namespace {

// A slur mark waiting for the next timed note: number 1 comes from Z and V, number 2 from Q and R.
struct SlurMark {
    int number = 0;
    bool start = false;
};

// The characters '1' to '7' give 1 to 7; every other character gives 0.
int degreeOf(QChar c) { return c >= u'1' && c <= u'7' ? c.unicode() - u'0' : 0; }

// The syllables of one line's verses by anchor: every note-set character of the
// line (a chord once) takes the next word; a skip mark takes its note and leaves it
// without a syllable; spaces, "<H>" and "<S>" take none.
std::map<int, QStringList> syllablesByAnchor(const QStringList& verses)
{
    std::map<int, QStringList> out;
    for (qsizetype v = 0; v < verses.size(); ++v) {
        int anchor = 0;
        for (const TextWord& word : cutWords(verses[v], true)) {
            if (word.prefix.isEmpty() && (word.isSpace() || word.text == u"<H>" || word.text == u"<S>"))
                continue;
            if (word.text.isEmpty() && word.prefix.isEmpty())
                continue;
            if (!word.isSkip()) {
                // The list at each anchor holds one entry per verse. Earlier verses that gave that
                // anchor no syllable are filled with empty strings.
                QStringList& at = out[anchor];
                while (at.size() <= v)
                    at << QString();
                at[v] = (word.prefix + QString(word.text).replace(u'`', u' ')).trimmed();
            }
            // A skip mark also moves the anchor on, so the next word goes to the note after it.
            ++anchor;
        }
    }
    return out;
}

// Builds one part's measures from the lines of its voice, one line per record.
class LineWalk {
public:
    // The bar length is held at 1 or more, so the padding loop in walk always ends.
    LineWalk(Part& part, int keyIndex, int barUnits)
        : m_part(part), m_key(keyIndex), m_keyOffset(keyOffsetForDiao(keyIndex)), m_barUnits(std::max(1, barUnits))
    {
    }

    void walk(const NotationLine& line, const QStringList& verses, int recordColumns)
    {
        // Pitches and syllable anchors are both looked up by the token's index in the line.
        const QList<PitchResult> pitches = linePitches(line, m_keyOffset);
        const std::map<int, QStringList> syllables = syllablesByAnchor(verses);
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            const auto it = syllables.find(int(i));
            token(line.tokens[i], pitches.value(qsizetype(i)), it == syllables.end() ? QStringList() : it->second);
        }
        if (line.closing)
            token(*line.closing, {}, {});
        // A line shorter than the record's longest waits in silence, a bar's rest at a time.
        int missing = (recordColumns - line.roundedEnd()) / 10;
        while (missing > 0) {
            // Each padding rest closes the measure before it, so each rest stands in a measure of
            // its own.
            closeMeasure();
            Note rest;
            rest.rest = true;
            rest.measureRest = true;
            rest.units = std::min(missing, m_barUnits);
            rest.duration = rest.units * DivisionsPerUnit;
            m_measure.notes.push_back(rest);
            missing -= rest.units;
        }
        closeMeasure();
    }

    // Called once, after the last record: it closes the open measure and only then pairs the
    // slurs, because the pairing needs every note.
    void finish()
    {
        closeMeasure();
        turnSlursIntoTies();
    }

private:
    void token(const Token& t, const PitchResult& pitch, const QStringList& lyrics)
    {
        // Bar lines, tuplet openers, grace notes before the note, and marks all take effect before
        // the timed part. Grace notes after the note follow it.
        for (size_t k = 0; k < t.parts.size(); ++k) {
            const TokenPart& part = t.parts[k];
            switch (part.kind) {
            case PartKind::BarLine:
                bar(part.text.at(0));
                break;
            case PartKind::TupletOpen:
                m_tupletStarts = true;
                break;
            // The tuplet's stop is taken from the token's endsTuplet flag instead.
            case PartKind::TupletClose:
                break;
            case PartKind::GraceBefore:
                graceNotes(part.text, false);
                break;
            case PartKind::Mark:
                mark(part.text.at(0), t, k);
                break;
            default:
                break;
            }
        }
        if (t.isTimed())
            timed(t, pitch, lyrics);
        for (const TokenPart& part : t.parts) {
            if (part.kind == PartKind::GraceAfter)
                graceNotes(part.text, true);
        }
    }

    void mark(QChar c, const Token& t, size_t k)
    {
        switch (c.unicode()) {
        case u'Z': m_slurs.push_back({1, true}); break;
        case u'Q': m_slurs.push_back({2, true}); break;
        case u'V': m_slurs.push_back({1, false}); break;
        case u'R': m_slurs.push_back({2, false}); break;
        // The marks r and ` open a first ending, and ~ opens a second one. The mark y makes the
        // open ending stop at the next bar line or closed measure.
        case u'r': m_pendingEnding = 1; break;
        case u'`': m_pendingEnding = 1; break;
        case u'~': m_pendingEnding = 2; break;
        case u'y': m_endingStops = true; break;
        default: {
            // A numerator mark followed by a denominator mark sets the metre of the measure being
            // filled: beats are the numerator's index plus 1, and the beat type is 2 shifted by
            // the denominator's index. For example, indexes 5 and 2 give 6/8.
            const qsizetype num = TimeSignatureNumerators.indexOf(c);
            if (num >= 0 && k + 1 < t.parts.size() && t.parts[k + 1].kind == PartKind::Mark) {
                const qsizetype den = TimeSignatureDenominators.indexOf(t.parts[k + 1].text.at(0));
                if (den >= 0) {
                    m_measure.beats = int(num) + 1;
                    m_measure.beatType = 2 << den;
                }
            }
            break;
        }
        }
    }

    void bar(QChar c)
    {
        const bool empty = m_measure.notes.empty();
        // Nothing has been written yet and no ending is open.
        if (empty && m_part.measures.empty() && m_measure.left.ending == 0) {
            // A bar line at the very start: only a start of repeat shows.
            if (c == u'[' || c == u'?') {
                m_measure.left.style = BarStyle::HeavyLight;
                m_measure.left.repeat = true;
            }
            return;
        }
        if (empty) {
            // A second bar character in a row, or one at the start of a later
            // record: it changes the bar line that closed the measure before.
            if (!m_part.measures.empty())
                setRight(m_part.measures.back(), c);
            if (c == u'[' || c == u'?') {
                m_measure.left.style = BarStyle::HeavyLight;
                m_measure.left.repeat = true;
            }
            return;
        }
        // The bar line becomes the right side of this measure before the measure is closed. A
        // start of repeat then goes onto the new measure's left side.
        setRight(m_measure, c);
        const bool forward = c == u'[' || c == u'?';
        closeMeasure();
        if (forward) {
            m_measure.left.style = BarStyle::HeavyLight;
            m_measure.left.repeat = true;
        }
    }

    void setRight(Measure& m, QChar c)
    {
        // The characters ] and ? both end a repeat. In bar, ? also starts a repeat.
        switch (c.unicode()) {
        case u'{': m.right.style = BarStyle::LightLight; break;
        case u'"': m.right.style = BarStyle::LightHeavy; break;
        case u']':
        case u'?':
            m.right.style = BarStyle::LightHeavy;
            m.right.repeat = true;
            break;
        case u'\u03BC': m.right.style = BarStyle::Dashed; break;
        default: break;
        }
        // An ending marked to stop ends at this bar line, and it is drawn closed only when the bar
        // line is a repeat.
        if (m_endingStops && m_ending) {
            m.right.ending = m_ending;
            m.right.endingStop = m.right.repeat;
            m_ending = 0;
            m_endingStops = false;
        }
    }

    void closeMeasure()
    {
        // An empty measure is not added: its left bar line and ending stay for the notes still to
        // come.
        if (m_measure.notes.empty())
            return;
        // An ending still marked to stop when a measure closes without a bar line (at the end of a
        // line, or before a padding rest) stops here.
        if (m_endingStops && m_ending) {
            m_measure.right.ending = m_ending;
            m_measure.right.endingStop = m_measure.right.repeat;
            m_ending = 0;
            m_endingStops = false;
        }
        m_part.measures.push_back(std::move(m_measure));
        m_measure = Measure();
    }

    void placeEnding()
    {
        if (m_pendingEnding == 0)
            return;
        // The ending goes on the measure's left side only while the measure is empty or has no
        // ending yet. The pending ending is dropped in either case.
        if (m_measure.notes.empty() || m_measure.left.ending == 0) {
            m_measure.left.ending = m_pendingEnding;
            m_ending = m_pendingEnding;
        }
        m_pendingEnding = 0;
    }

    void applySlurs(Note& n)
    {
        // Every mark that is waiting goes to this one note, then the list is emptied.
        for (const SlurMark& s : m_slurs) {
            if (s.start)
                n.slurStarts << s.number;
            else
                n.slurStops << s.number;
        }
        m_slurs.clear();
    }

    void timed(const Token& t, const PitchResult& pitch, const QStringList& lyrics)
    {
        placeEnding();
        // The duration in divisions is units × factorNum × DivisionsPerUnit ÷ factorDen, rounded
        // half to even, so the notes of a tuplet are shortened by its factor.
        const int duration = int(roundHalfEven(qint64(t.units) * t.factorNum * DivisionsPerUnit, t.factorDen));
        Note n;
        n.units = t.units;
        n.duration = duration;
        switch (t.kind) {
        case TokenKind::Dash: {
            Note* before = lastTimedNote();
            // A dash lengthens the note before it only when that note is the last one in the
            // current measure and no tuplet is involved. Otherwise the dash becomes a new note of
            // the same pitches, tied to the one before, or a rest after a rest.
            if (before && !m_tupletStarts && !t.inTuplet && !before->inTuplet && !m_measure.notes.empty()
                && &m_measure.notes.back() == before) {
                before->units += t.units;
                before->duration += duration;
                applySlurs(*before);
                return;
            }
            if (before) {
                n.rest = before->rest;
                n.pitches = before->pitches;
                if (!n.rest) {
                    before->tieStart = true;
                    n.tieStop = true;
                }
            } else {
                // A dash with no earlier note is a rest.
                n.rest = true;
            }
            break;
        }
        case TokenKind::Note:
        case TokenKind::Chord: {
            // The companions come first and the note's own code last. The i-th pitch is spelled
            // with the i-th degree character, and a pitch without one gets degree 0.
            QList<int> midis = pitch.companions;
            if (pitch.code > 0)
                midis << pitch.code;
            std::vector<QChar> degrees;
            if (t.kind == TokenKind::Chord) {
                for (const ChordNote& cn : t.chordNotes)
                    degrees.push_back(cn.note);
            } else {
                degrees.push_back(t.noteChar);
            }
            for (qsizetype i = 0; i < midis.size(); ++i) {
                const int degree = size_t(i) < degrees.size() ? degreeOf(degrees[size_t(i)]) : 0;
                n.pitches.push_back(spellDegree(midis[i], degree, m_key));
            }
            // A note with no pitch at all is written as a rest.
            n.rest = n.pitches.empty();
            n.lyrics = lyrics;
            break;
        }
        case TokenKind::WholeBar:
        case TokenKind::MultiBarRest:
            n.rest = true;
            n.measureRest = true;
            // A whole-bar or multi-bar rest counts its columns, ten to a unit, with at least one
            // unit.
            n.units = std::max(1, t.columns / 10);
            break;
        case TokenKind::Placeholder:
            n.rest = true;
            n.hidden = true;
            break;
        default:
            n.rest = true;
            break;
        }
        // A factor of 2/3, for example, gives three notes in the time of two. When the factor is 1
        // there is no tuplet.
        if (t.inTuplet && t.tupletNumber > 0 && t.factorDen != t.factorNum) {
            n.inTuplet = true;
            n.tuplet.actual = t.factorDen;
            n.tuplet.normal = t.factorNum;
            n.tuplet.start = m_tupletStarts;
            n.tuplet.stop = t.endsTuplet;
        }
        // A tuplet opener belongs only to the first timed note after it.
        m_tupletStarts = false;
        applySlurs(n);
        m_measure.notes.push_back(std::move(n));
    }

    Note* lastTimedNote()
    {
        // The search covers the current measure first, then the last closed one, and skips grace
        // notes. The pointer goes into those vectors and is used before anything more is pushed.
        for (auto it = m_measure.notes.rbegin(); it != m_measure.notes.rend(); ++it) {
            if (!it->grace)
                return &*it;
        }
        if (!m_part.measures.empty()) {
            auto& notes = m_part.measures.back().notes;
            for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
                if (!it->grace)
                    return &*it;
            }
        }
        return nullptr;
    }

    // "!x5x6@" or "#z3$": the degrees inside with their own octave and length marks.
    void graceNotes(const QString& group, bool after)
    {
        // Each degree starts from middle C (60) and a quarter-length (4 units) unless marks before
        // it say otherwise. The marks 8 and 9 raise it by one or two octaves, and the two sets of
        // lowered degree characters drop it by one or two octaves. The marks <, > and | give a
        // sharp, a flat or a natural. All of these are reset after each degree.
        int base = 60;
        int units = 4;
        int accidental = 0;
        bool hasAccidental = false;
        for (const QChar c : group) {
            if (c == u'8')
                base = 72;
            else if (c == u'9')
                base = 84;
            else if (QStringView(u"*%&+vbn").contains(c))
                base = 48;
            else if (QStringView(u"(^)=m,.").contains(c))
                base = 36;
            if (const int u = durationLetterUnits(durationLetterOf(c)))
                units = u;
            if (c == u'<' || c == u'>' || c == u'|') {
                hasAccidental = true;
                accidental = c == u'<' ? 1 : c == u'>' ? -1 : 0;
            }
            const int degree = degreeOf(c);
            if (degree == 0)
                continue;
            // The pitch is worked out like a written degree: the degree's offset above the base,
            // minus 1, moved by the key's offset and any accidental.
            const int midi = base + degreeOffset(c) - 1 + m_keyOffset + (hasAccidental ? accidental : 0);
            Note n;
            n.grace = true;
            n.graceAfter = after;
            n.units = units;
            n.pitches.push_back(spellDegree(midi, degree, m_key));
            m_measure.notes.push_back(std::move(n));
            base = 60;
            units = 4;
            hasAccidental = false;
        }
    }

    // A slur over two neighbouring notes of the same pitch ties them.
    void turnSlursIntoTies()
    {
        std::vector<Note*> notes;
        for (Measure& m : m_part.measures) {
            for (Note& n : m.notes) {
                if (!n.grace)
                    notes.push_back(&n);
            }
        }
        // Only direct neighbours in the part's order of non-grace notes are checked, across
        // measure boundaries.
        for (size_t i = 0; i + 1 < notes.size(); ++i) {
            Note& a = *notes[i];
            for (qsizetype s = 0; s < a.slurStarts.size(); ++s) {
                const int number = a.slurStarts[s];
                Note& b = *notes[i + 1];
                if (!b.slurStops.contains(number) || a.rest || b.rest || a.pitches.size() != b.pitches.size())
                    continue;
                bool same = true;
                for (size_t p = 0; p < a.pitches.size(); ++p)
                    same = same && a.pitches[p].midi == b.pitches[p].midi;
                if (!same)
                    continue;
                // The index steps back after the removal, so the slur start that moved into this
                // slot is checked too.
                a.slurStarts.removeAt(s--);
                b.slurStops.removeOne(number);
                a.tieStart = true;
                b.tieStop = true;
            }
        }
    }

    Part& m_part;
    int m_key = 0;
    int m_keyOffset = 0;
    int m_barUnits = 32;
    Measure m_measure;
    std::vector<SlurMark> m_slurs;
    bool m_tupletStarts = false;
    int m_pendingEnding = 0;
    int m_ending = 0;
    bool m_endingStops = false;
};

} // namespace

Score scoreFromCode(const std::vector<SourceRecord>& records, const ScoreHeader& header)
{
    Score score;
    score.title = header.title;
    score.subtitle = header.subtitle;
    score.credits = header.credits;
    score.keyIndex = header.keyIndex;
    score.beats = header.beats;
    score.beatType = header.beatType;
    score.tempo = header.tempo;

    qsizetype voices = 0;
    // The voice count is the most lines any record has, capped at playback::VoiceCount. Lines
    // beyond the cap are not exported.
    for (const SourceRecord& r : records)
        voices = std::max(voices, std::min<qsizetype>(r.lines.size(), playback::VoiceCount));
    score.parts.resize(size_t(voices));
    std::vector<LineWalk> walks;
    walks.reserve(size_t(voices));
    for (qsizetype v = 0; v < voices; ++v) {
        score.parts[size_t(v)].name = QStringLiteral("Voice %1").arg(v + 1);
        // The bar's length in units is 32 × beats ÷ beat type. For example, 3/4 and 6/8 both give
        // 24.
        walks.emplace_back(score.parts[size_t(v)], header.keyIndex, 32 * header.beats / header.beatType);
    }
    for (const SourceRecord& r : records) {
        int longest = 0;
        // A voice that a record lacks gets an empty line, which walk pads with rests up to the
        // record's longest line.
        std::vector<NotationLine> lines(static_cast<size_t>(voices));
        for (qsizetype v = 0; v < voices && v < r.lines.size(); ++v) {
            lines[size_t(v)] = groupLine(r.lines[v]);
            longest = std::max(longest, lines[size_t(v)].roundedEnd());
        }
        for (qsizetype v = 0; v < voices; ++v) {
            const QStringList verses = size_t(v) < r.verses.size() ? r.verses[size_t(v)] : QStringList();
            walks[size_t(v)].walk(lines[size_t(v)], verses, longest);
        }
    }
    for (LineWalk& w : walks)
        w.finish();
    return score;
}

namespace {

bool isPlayedNoteRecord(const Record& r)
{
    return r.t == int(Layer::Note) && r.note && recordKind(r) == RecordKind::Note;
}

// Where each line of a note record ends, as the layout stacks them: the first
// line's top 0.3 of a line height below the record's top, each line a line height
// and its own gap below the one before. The line height is what the record's stored
// bottom leaves after the gaps, or, for a record never drawn, 20 twips a point.
std::vector<double> lineBottoms(const Record& note, qsizetype lines)
{
    // Each line's gap is read from the LineSpacing list in pixels and turned into twips (×15). An
    // unreadable or non-finite gap counts as 0.
    const PropertyString props(note.exp);
    std::vector<double> gaps;
    double gapSum = 0;
    for (qsizetype i = 0; i < lines; ++i) {
        const double gap = PropertyString::listItem(props.field(PropertyString::LineSpacing), int(i)).trimmed().toDouble();
        gaps.push_back(std::isfinite(gap) ? std::clamp(gap, -100000.0, 100000.0) * 15 : 0);
        gapSum += gaps.back();
    }
    // For example, a record from y 2000 to h 2640 with two lines and no gaps gives 640 ÷ 2.3 ≈
    // 278.3 twips a line. Its line bottoms are then about 2361.7 and 2640.
    double lineHeight = (note.h - note.y - gapSum) / (double(lines) + 0.3);
    const double drawnAtLeast = 0.5 * 20 * std::max<double>(note.fs, 1);
    // A line height below half of 20 twips a point, or one that is NaN, falls back to the full 20
    // twips a point.
    if (!(lineHeight >= drawnAtLeast))
        lineHeight = 20 * std::max<double>(note.fs, 1);
    std::vector<double> bottoms;
    double top = note.y + 0.3 * lineHeight;
    for (qsizetype i = 0; i < lines; ++i) {
        top += lineHeight + gaps[size_t(i)];
        bottoms.push_back(top);
    }
    return bottoms;
}

// The lyric records under a note record: the records of the lyrics layer that follow
// it in the page's order, up to the next note record. Each goes to the line whose
// band (the line and the gap below it) it starts in, as the lyric layout places it;
// below the record, to the last line.
void addLyrics(SourceRecord& source, const Record& note, const QList<Record>& page, qsizetype from)
{
    const qsizetype lines = source.lines.size();
    source.verses.assign(size_t(lines), QStringList());
    if (lines == 0)
        return;
    const std::vector<double> bottoms = lineBottoms(note, lines);
    for (qsizetype i = from; i < page.size(); ++i) {
        const Record& r = page[i];
        if (isPlayedNoteRecord(r))
            break;
        // Records whose text starts with '>' are not verses and are passed over.
        if (r.t != int(Layer::Lyric) || r.note || r.datap.startsWith(u'>'))
            continue;
        // A lyric record below every line's bottom goes to the last line.
        qsizetype line = lines - 1;
        for (qsizetype k = 0; k < lines; ++k)
            if (bottoms[size_t(k)] > r.y) {
                line = k;
                break;
            }
        source.verses[size_t(line)] << splitNoteLines(r.datap);
    }
}

} // namespace

std::vector<SourceRecord> readSourceRecords(TableCursor& cursor, const QList<qint64>& keys)
{
    std::vector<SourceRecord> out;
    const int pages = pageCount(cursor);
    for (int p = 0; p < pages; ++p) {
        const QList<Record> records = pageRecords(cursor, p);
        if (records.isEmpty())
            break; // an empty page ends playing, and so the export
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            // An empty key list takes every played note record; otherwise only records whose bh is
            // in the list are taken.
            if (!isPlayedNoteRecord(r) || (!keys.isEmpty() && !keys.contains(r.bh)))
                continue;
            SourceRecord s;
            s.lines = splitNoteLines(r.datap);
            addLyrics(s, r, records, i + 1);
            out.push_back(std::move(s));
        }
    }
    return out;
}

ScoreHeader readScoreHeader(TableCursor& cursor)
{
    ScoreHeader h;
    // Without a header row every field keeps its default.
    if (!cursor.query(Query::HeaderAll) || cursor.eof())
        return h;
    const QStringList name = splitNoteLines(cursor.text(u"name"));
    h.title = name.value(0).trimmed();
    h.subtitle = name.value(1).trimmed();
    h.credits = cursor.text(u"copyright").trimmed();
    h.keyIndex = std::clamp(cursor.integer(u"diao"), 0, 16);
    // The metre is stored as one number: the tens give the beats minus 1, and the units give the
    // denominator's index. For example, the default 31 gives 4 beats over 2 << 1 = 4, that is 4/4.
    const int jiepai = cursor.integer(u"jiepai", 31);
    h.beats = std::clamp(jiepai / 10 + 1, 1, 12);
    h.beatType = 2 << std::clamp(jiepai % 10, 0, 3);
    const int speed = cursor.integer(u"speed", 120);
    // A tempo of 0 or less falls back to 120.
    h.tempo = speed > 0 ? speed : 120;
    return h;
}

} // namespace kantorel::musicxml
