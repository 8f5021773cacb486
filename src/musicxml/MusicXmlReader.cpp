/*
 * Turns MusicXML, given as bytes, as an .mxl zip archive or as a file of either, into the Score
 * model, refusing entity declarations, oversized input and archive paths that leave their folder.
 * Reader walks the score-partwise tree once: each part is read measure by measure into Frames of
 * Placed notes on one clock in model divisions, then splitIntoLines makes each staff and voice its
 * own Part, with every measure built by voiceMeasure. The element handlers share the measure clock
 * (m_cursor, m_frame) and the per-part divisions, transposition and voices. Header values come
 * from the first part, and losses gather in m_unsupported and m_counts.
 */
#include "musicxml/MusicXmlReader.h"

#include <QBuffer>
#include <QMap>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>

namespace kantorel::musicxml {

namespace {

// Semitones above C of the steps C to B, indexed by stepIndex's result.
constexpr std::array<int, 7> StepSemitones{0, 2, 4, 5, 7, 9, 11};
// The longest note in thirty-seconds: 32 per whole note times 16, or sixteen whole notes.
constexpr qint64 MaxNoteUnits = 32 * 16;

// Gives index 0 to 6 for a single step letter in either case, and -1 for anything else, including
// empty or longer text.
int stepIndex(QStringView s)
{
    static constexpr QStringView Steps = u"CDEFGAB";
    return s.size() == 1 ? int(Steps.indexOf(s.at(0).toUpper())) : -1;
}

// A transposing instrument's interval from written to concert pitch.
struct Transpose {
    int chromatic = 0, diatonic = 0, octaves = 0;
    // Moves a written pitch to concert pitch, keeping its letter spelling when the diatonic part
    // agrees. Example: chromatic -2, diatonic -1 takes written C4 (step 0, midi 60) to steps -1,
    // so octave 4 + (-7)/7 = 3 and step 6 (B). With midi 58, alter is 58 - (48 + 11) = -1, giving
    // B-flat 3.
    SpelledPitch apply(SpelledPitch p) const
    {
        if (chromatic == 0 && diatonic == 0 && octaves == 0)
            return p;
        p.midi += chromatic + 12 * octaves;
        const int steps = p.step + diatonic;
        // Floor division for negative steps, so step -1 falls into the octave below instead of
        // truncating towards zero.
        p.octave += octaves + (steps >= 0 ? steps / 7 : (steps - 6) / 7);
        p.step = ((steps % 7) + 7) % 7;
        p.alter = p.midi - (12 * (p.octave + 1) + StepSemitones[size_t(p.step)]);
        // An alteration beyond a double sharp or double flat means the chromatic and diatonic
        // parts disagree.
        if (p.alter < -2 || p.alter > 2) {
            // An interval given without its letters: spelled from the pitch alone.
            p.octave = p.midi / 12 - 1;
            p.step = 0;
            p.alter = 0;
            // Takes the highest step at or below the pitch class, so black keys come out sharp:
            // midi 61 gives C with alter 1.
            for (int s = 6; s >= 0; --s)
                if (StepSemitones[size_t(s)] <= p.midi % 12) {
                    p.step = s;
                    p.alter = p.midi % 12 - StepSemitones[size_t(s)];
                    break;
                }
        }
        return p;
    }
};

// A note as read, with the staff and voice it belongs to and its onset in the measure.
struct Placed {
    int staff = 1;
    int voice = 0; // index into the part's voice names
    qint64 onset = 0;
    Note note;
};

// One measure as read from one part, before it is split into lines. It holds the bar-line and time
// skeleton that every line copies, the furthest time the clock reached, and the notes of every
// staff and voice.
struct Frame {
    Measure skeleton; // bar lines and time signature; notes are per line
    qint64 length = 0;
    std::vector<Placed> notes;
};

class Reader {
public:
    explicit Reader(const QByteArray& xml) : m_bytes(xml), m_buffer(&m_bytes)
    {
        // Through a device the stream reader decodes the text a block at a time;
        // handed the bytes, it would first decode the whole score into one string.
        m_buffer.open(QIODevice::ReadOnly);
        r.setDevice(&m_buffer);
        // MusicXML uses no namespaces.
        r.setNamespaceProcessing(false);
    }

    // Reads up to the root element, refusing DTD entity declarations and entity references on the
    // way, and hands a score-partwise tree to scorePartwise; any other root is an error. A stream
    // error met during parsing replaces the partly read score, and a score with no part is
    // refused.
    ReadResult read()
    {
        ReadResult out;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::DTD) {
                if (!r.entityDeclarations().isEmpty()) {
                    out.error = QStringLiteral("the document type declares entities, which are refused");
                    return out;
                }
                continue;
            }
            if (token == QXmlStreamReader::EntityReference) {
                out.error = QStringLiteral("an entity reference is refused");
                return out;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"score-timewise") {
                out.error = QStringLiteral("score-timewise is not read; save the score as score-partwise");
                return out;
            }
            if (r.name() != u"score-partwise") {
                out.error = QStringLiteral("not a MusicXML score (the root element is <%1>)").arg(r.name().toString());
                return out;
            }
            scorePartwise();
            break;
        }
        if (r.hasError()) {
            out.error = QStringLiteral("not well-formed XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString());
            return out;
        }
        if (m_score.parts.empty()) {
            out.error = QStringLiteral("the score holds no part");
            return out;
        }
        // Losses reported once come first, followed by the counted ones as "what (count)" in the
        // map's key order.
        for (const QString& u : m_unsupported)
            if (!m_score.unsupported.contains(u))
                m_score.unsupported << u;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            m_score.unsupported << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        out.ok = true;
        out.score = std::move(m_score);
        return out;
    }

private:
    void unsupported(const QString& what)
    {
        if (!m_unsupported.contains(what))
            m_unsupported << what;
    }

    // A loss counted note by note, reported once with its count.
    void count(const QString& what) { ++m_counts[what]; }

    // Returns the element's text with child elements skipped and trimmed, leaving the reader on
    // the end tag.
    QString text() { return r.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    // The text of a short element, seen without copying; valid until the next read.
    template <typename F>
    auto view(F use)
    {
        // An empty element gives an empty view. After a text token the reader is skipped to the
        // end tag, so callers are left in the same place text() would leave them.
        QStringView v;
        if (r.readNext() == QXmlStreamReader::Characters)
            v = r.text().trimmed();
        auto result = use(v);
        if (r.tokenType() != QXmlStreamReader::EndElement)
            r.skipCurrentElement();
        return result;
    }

    // The whole number an element holds, read without building a string: most of
    // a score's elements are numbers.
    int number(bool* ok = nullptr)
    {
        // Text that is no whole number gives 0 with *ok false, so a missing value and a written 0
        // can only be told apart through ok.
        int value = 0;
        bool good = false;
        if (r.readNext() == QXmlStreamReader::Characters)
            value = r.text().trimmed().toInt(&good);
        if (r.tokenType() != QXmlStreamReader::EndElement)
            r.skipCurrentElement();
        if (ok)
            *ok = good;
        return value;
    }

    // The title is taken from whichever of work-title, movement-title or a title credit comes
    // first. A part whose id is missing from the part-list is named by its id.
    void scorePartwise()
    {
        while (r.readNextStartElement()) {
            const auto n = r.name();
            if (n == u"work") {
                while (r.readNextStartElement()) {
                    if (r.name() == u"work-title")
                        setTitle(text());
                    else
                        r.skipCurrentElement();
                }
            } else if (n == u"movement-title") {
                setTitle(text());
            } else if (n == u"identification") {
                while (r.readNextStartElement()) {
                    if (r.name() == u"creator")
                        addCredit(text());
                    else
                        r.skipCurrentElement();
                }
            } else if (n == u"credit") {
                credit();
            } else if (n == u"part-list") {
                partList();
            } else if (n == u"part") {
                part(r.attributes().value(QStringLiteral("id")).toString());
            } else {
                r.skipCurrentElement();
            }
        }
    }

    void setTitle(const QString& t)
    {
        if (m_score.title.isEmpty())
            m_score.title = t;
    }
    void addCredit(const QString& c)
    {
        // Ignores empty text and any credit equal to a line already held, so a name given in both
        // identification and credit appears once.
        if (!c.isEmpty() && !m_score.credits.split(u'\n').contains(c))
            m_score.credits += (m_score.credits.isEmpty() ? QString() : QStringLiteral("\n")) + c;
    }

    void credit()
    {
        // All credit-words of one credit are joined with spaces. The credit-type decides where
        // they go; credits of other types are dropped, and only the first subtitle is kept.
        QString type;
        QString words;
        while (r.readNextStartElement()) {
            if (r.name() == u"credit-type")
                type = text();
            else if (r.name() == u"credit-words")
                words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + text();
            else
                r.skipCurrentElement();
        }
        if (type == u"title")
            setTitle(words);
        else if (type == u"subtitle" && m_score.subtitle.isEmpty())
            m_score.subtitle = words;
        else if (type == u"composer" || type == u"lyricist" || type == u"arranger")
            addCredit(words);
    }

    // Part ids and names are kept in two parallel lists, where the same index in each belongs to
    // one score-part.
    void partList()
    {
        while (r.readNextStartElement()) {
            if (r.name() == u"score-part") {
                const QString id = r.attributes().value(QStringLiteral("id")).toString();
                QString name;
                while (r.readNextStartElement()) {
                    if (r.name() == u"part-name")
                        name = text();
                    else
                        r.skipCurrentElement();
                }
                m_partIds << id;
                m_partNames << name;
            } else {
                r.skipCurrentElement();
            }
        }
    }

    // Resets the per-part state first, because divisions, transposition and voice names do not
    // carry from one part to the next.
    void part(const QString& id)
    {
        const qsizetype at = m_partIds.indexOf(id);
        const QString name = at >= 0 ? m_partNames[at] : id;
        m_divisions = 1;
        m_transpose = Transpose();
        m_voices.clear();
        m_frames.clear();
        // True only while the first part element is read. splitIntoLines always pushes at least
        // one line, so the score holds parts from the second part on.
        m_first = m_score.parts.empty();
        while (r.readNextStartElement()) {
            // Measures past MaxMeasures are skipped, and the loss is reported only once.
            if (r.name() == u"measure" && m_frames.size() >= size_t(MaxMeasures)) {
                unsupported(QStringLiteral("measures after the %1th").arg(MaxMeasures));
                r.skipCurrentElement();
            } else if (r.name() == u"measure") {
                measure();
            } else
                r.skipCurrentElement();
        }
        // m_sourcePart numbers the parts from 1 in reading order.
        splitIntoLines(name, ++m_sourcePart);
    }

    // Time within a measure is kept in divisions of the score model, so that every
    // staff and voice of the part is placed against the same clock.
    qint64 toDivisions(qint64 duration) const
    {
        // Scales a duration from the file's divisions to the model's Divisions and clamps it to 0
        // … sixteen whole notes, so a negative duration becomes 0.
        return std::clamp<qint64>(duration * Divisions / m_divisions, 0, MaxNoteUnits * DivisionsPerUnit);
    }

    void measure()
    {
        // The frame lives on this call's stack. m_frame points at it only while its children are
        // read, and it is cleared before the frame is moved into m_frames.
        Frame f;
        m_cursor = 0;
        m_frame = &f;
        while (r.readNextStartElement()) {
            const auto n = r.name();
            if (n == u"attributes")
                attributes(f.skeleton);
            else if (n == u"note")
                note();
            else if (n == u"barline")
                barline(f.skeleton);
            else if (n == u"direction")
                direction();
            else if (n == u"sound")
                sound();
            else if (n == u"forward")
                forward();
            else if (n == u"backup")
                backup();
            else
                r.skipCurrentElement();
        }
        // The length is the furthest point the clock reached, so a final backup does not shorten
        // the measure.
        f.length = std::max(f.length, m_cursor);
        m_frame = nullptr;
        m_frames.push_back(std::move(f));
    }

    // A backup's duration is converted like a note's, so voices that back up land on the shared
    // clock, never before the start of the measure.
    void backup()
    {
        qint64 duration = 0;
        while (r.readNextStartElement()) {
            if (r.name() == u"duration")
                duration = number();
            else
                r.skipCurrentElement();
        }
        m_cursor = std::max<qint64>(0, m_cursor - toDivisions(duration));
    }

    // Time passed over without a note: in a named voice an invisible rest, else
    // only a move of the clock (a direction placed between notes).
    void forward()
    {
        qint64 duration = 0;
        QString voice;
        int staff = 1;
        while (r.readNextStartElement()) {
            if (r.name() == u"duration")
                duration = number();
            else if (r.name() == u"voice")
                voice = text();
            else if (r.name() == u"staff")
                staff = number();
            else
                r.skipCurrentElement();
        }
        const qint64 d = toDivisions(duration);
        // A zero or missing duration changes nothing.
        if (d <= 0)
            return;
        if (!voice.isEmpty()) {
            Note n;
            n.rest = true;
            n.hidden = true;
            n.duration = int(d);
            // The hidden rest fills the voice's time, so voiceMeasure writes this gap as a hidden
            // rest rather than as a visible filling rest.
            place(staff, voice, m_cursor, std::move(n));
        }
        advance(d);
    }

    // Moves the clock forward and stretches the frame's length to it; valid only while m_frame is
    // set.
    void advance(qint64 d)
    {
        m_cursor += d;
        m_frame->length = std::max(m_frame->length, m_cursor);
    }

    // Voices are indexed in the order they first appear in the part, and a note with no voice
    // element joins voice "1". Staff numbers are clamped to 1 … 99.
    void place(int staff, const QString& voice, qint64 onset, Note&& n)
    {
        qsizetype v = m_voices.indexOf(voice.isEmpty() ? QStringLiteral("1") : voice);
        if (v < 0) {
            v = m_voices.size();
            m_voices << (voice.isEmpty() ? QStringLiteral("1") : voice);
        }
        m_frame->notes.push_back({std::clamp(staff, 1, 99), int(v), onset, std::move(n)});
    }

    // A part's staves and voices become lines of their own, staff by staff and
    // voice by voice within a staff (the upper voice first), each measure filled to
    // the part's measure length so that all lines keep their bars together.
    void splitIntoLines(const QString& name, int sourcePart)
    {
        // A voice is one line even where some of its notes stand on the other staff
        // (cross-staff writing); only a voice number used on two staves at once, by
        // editors that number voices per staff, makes a line per staff.
        QSet<int> perStaff;
        // A voice is marked per-staff only when two of its notes share an onset on different
        // staves. Grace notes are left out because they sit at the onset of the note they precede.
        for (const Frame& f : m_frames) {
            QMap<int, QMap<qint64, int>> staffAt; // voice: onset: staff
            for (const Placed& p : f.notes) {
                if (p.note.grace)
                    continue;
                auto& at = staffAt[p.voice];
                const auto it = at.constFind(p.onset);
                if (it != at.constEnd() && it.value() != p.staff)
                    perStaff.insert(p.voice);
                at.insert(p.onset, p.staff);
            }
        }
        QMap<int, QMap<int, int>> staffCounts; // voice: staff: notes
        for (const Frame& f : m_frames)
            for (const Placed& p : f.notes)
                ++staffCounts[p.voice][p.staff];
        // Ties go to the lower staff number, since staves are visited in ascending order and only
        // a strictly larger count replaces the best.
        QMap<int, int> homeStaff; // voice: the staff most of its notes stand on
        for (auto v = staffCounts.cbegin(); v != staffCounts.cend(); ++v) {
            int best = 1;
            int most = -1;
            for (auto st = v->cbegin(); st != v->cend(); ++st)
                if (st.value() > most)
                    best = st.key(), most = st.value();
            homeStaff.insert(v.key(), best);
        }
        // Every note of a voice that is not per-staff moves to that voice's home staff, so
        // cross-staff notes stay in their voice's line.
        for (Frame& f : m_frames)
            for (Placed& p : f.notes)
                if (!perStaff.contains(p.voice))
                    p.staff = homeStaff.value(p.voice, p.staff);

        std::vector<std::pair<int, int>> keys; // staff, voice index
        for (const Frame& f : m_frames)
            for (const Placed& p : f.notes)
                if (std::find(keys.begin(), keys.end(), std::pair(p.staff, p.voice)) == keys.end())
                    keys.emplace_back(p.staff, p.voice);
        // Numeric voice names sort by their number, and other names follow them in the order first
        // met.
        auto voiceOrder = [this](int v) {
            bool ok = false;
            const int n = m_voices.value(v).toInt(&ok);
            return ok ? n : 1000 + v;
        };
        std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            return std::pair(a.first, voiceOrder(a.second)) < std::pair(b.first, voiceOrder(b.second));
        });
        // A part with no notes still yields one line, staff 1 voice "1", because m_voices is empty
        // only when no note was placed.
        if (keys.empty())
            keys.emplace_back(1, 0);
        int staves = 0;
        for (const auto& k : keys)
            staves = std::max(staves, k.first);
        for (const auto& [staff, voice] : keys) {
            Part line;
            line.name = name;
            line.source = sourcePart;
            line.staff = staff;
            line.voice = m_voices.value(voice, QStringLiteral("1"));
            // Names are qualified only when the part splits, and the staff appears only when the
            // part uses more than one staff. Example: voices 1 and 5 on two staves of "Piano" give
            // "Piano (staff 1, voice 1)" and "Piano (staff 2, voice 5)".
            if (keys.size() > 1)
                line.name = staves > 1 ? QStringLiteral("%1 (staff %2, voice %3)").arg(name).arg(staff).arg(line.voice)
                                       : QStringLiteral("%1 (voice %2)").arg(name, line.voice);
            line.measures.reserve(m_frames.size());
            // Each line takes one measure per frame, even where its voice is silent, so all lines
            // of a part keep the same bar count.
            for (const Frame& f : m_frames)
                line.measures.push_back(voiceMeasure(f, staff, voice));
            m_score.parts.push_back(std::move(line));
        }
    }

    // One voice's notes of a measure in time order. Where the written lengths and the
    // voice's time part (notes shorter than a thirty-second, lengths that are no
    // whole number of thirty-seconds, gaps), lengths are rounded to thirty-seconds
    // against the measure's own clock, so that the bar and every later bar keep
    // their places; what was rounded or dropped is counted.
    Measure voiceMeasure(const Frame& f, int staff, int voice)
    {
        // Starts from the skeleton, so the line keeps the measure's bar lines and time signature.
        Measure m = f.skeleton;
        std::vector<const Placed*> notes;
        for (const Placed& p : f.notes)
            if (p.staff == staff && p.voice == voice)
                notes.push_back(&p);
        // The stable sort keeps a grace note ahead of the note at the same onset that followed it
        // in the file.
        std::stable_sort(notes.begin(), notes.end(), [](const Placed* a, const Placed* b) { return a->onset < b->onset; });
        qint64 reached = 0; // where the voice's last note ends, exactly
        qint64 written = 0; // where the code written so far ends
        auto fill = [&](qint64 upTo, bool hidden) {
            // Rounds the gap half up to thirty-seconds, measured from where the written code ends,
            // so earlier rounding is absorbed here rather than carried on.
            const qint64 units = (upTo - written + DivisionsPerUnit / 2) / DivisionsPerUnit;
            if (units <= 0)
                return;
            Note rest;
            rest.rest = true;
            rest.hidden = hidden;
            rest.units = int(units);
            rest.duration = int(units * DivisionsPerUnit);
            written += rest.duration;
            m.notes.push_back(rest);
        };
        for (const Placed* p : notes) {
            Note n = p->note;
            if (n.grace) {
                m.notes.push_back(std::move(n));
                continue;
            }
            qint64 start = p->onset;
            const qint64 end = start + n.duration;
            // A gap before the note becomes a visible rest.
            if (start > reached) {
                fill(start, false);
                reached = start;
            } else if (start < reached) {
                // A note lying wholly inside the one before is dropped, and one that reaches past
                // it is cut to start where that note ended.
                if (end <= reached) {
                    count(QStringLiteral("notes overlapping the note before them in their voice (left out)"));
                    continue;
                }
                count(QStringLiteral("notes overlapping the note before them in their voice (shortened)"));
                start = reached;
            }
            reached = end;
            // A whole tuplet note keeps its printed units when those units, scaled by
            // normal/actual, give exactly its true length. In that case no rounding is needed and
            // the tuplet survives.
            if (n.inTuplet && n.tuplet.actual > 0 && n.units > 0 && end - start == n.duration) {
                const qint64 codeTime = qint64(n.units) * DivisionsPerUnit * n.tuplet.normal / n.tuplet.actual;
                if (codeTime == n.duration) {
                    written += codeTime;
                    m.notes.push_back(std::move(n));
                    continue;
                }
            }
            // Rounded: the note ends at the thirty-second nearest to its true end.
            const qint64 units = std::min<qint64>((end - written + DivisionsPerUnit / 2) / DivisionsPerUnit, MaxNoteUnits);
            if (units <= 0) {
                count(QStringLiteral("notes shorter than a thirty-second (left out; the bar keeps its length)"));
                continue;
            }
            // A tuplet note that reaches this point loses its tuplet marks, since its length is
            // now plain thirty-seconds.
            if (units * DivisionsPerUnit != end - start || n.inTuplet) {
                count(n.inTuplet ? QStringLiteral("notes of tuplets the code cannot write (rounded to thirty-seconds in their beat)")
                                 : QStringLiteral("notes rounded to thirty-seconds in their beat"));
                if (n.inTuplet) {
                    n.inTuplet = false;
                    n.tuplet = Tuplet();
                }
            }
            n.units = int(units);
            n.duration = int(units * DivisionsPerUnit);
            written += n.duration;
            m.notes.push_back(std::move(n));
        }
        // The voice is padded with a visible rest up to the frame's length, so every line of the
        // part ends the bar at the same point.
        fill(f.length, false);
        if (written > f.length + DivisionsPerUnit / 2)
            count(QStringLiteral("bars longer than their measure after rounding"));
        return m;
    }

    void sound()
    {
        // Only the first valid tempo of the first part is taken, rounded to the nearest whole
        // number, so 92.5 becomes 93.
        const auto t = r.attributes().value(QStringLiteral("tempo"));
        if (!t.isEmpty() && m_first && !m_tempoSet) {
            const double bpm = t.toDouble();
            if (bpm > 0 && bpm < 1000) {
                m_score.tempo = int(bpm + 0.5);
                m_tempoSet = true;
            }
        }
        r.skipCurrentElement();
    }

    // Directions are read only for a tempo in a nested sound element and to report dynamics,
    // hairpins and words, which are not carried over.
    void direction()
    {
        while (r.readNextStartElement()) {
            if (r.name() == u"sound")
                sound();
            else if (r.name() == u"direction-type") {
                while (r.readNextStartElement()) {
                    const auto n = r.name();
                    if (n == u"dynamics")
                        unsupported(QStringLiteral("dynamics"));
                    else if (n == u"wedge")
                        unsupported(QStringLiteral("hairpins"));
                    else if (n == u"words")
                        unsupported(QStringLiteral("text directions"));
                    r.skipCurrentElement();
                }
            } else {
                r.skipCurrentElement();
            }
        }
    }

    void attributes(Measure& m)
    {
        while (r.readNextStartElement()) {
            const auto n = r.name();
            // Divisions that are not positive are ignored, and the previous value stays.
            if (n == u"divisions") {
                const int d = number();
                if (d > 0)
                    m_divisions = d;
            } else if (n == u"key") {
                int fifths = 0;
                bool has = false;
                while (r.readNextStartElement()) {
                    if (r.name() == u"fifths") {
                        fifths = number(&has);
                    } else {
                        r.skipCurrentElement();
                    }
                }
                // The first part's first key sets the score's key. Any later key, in any part,
                // that differs from it is reported as a key change and otherwise ignored.
                if (has && m_first && !m_keySet) {
                    m_score.keyIndex = keyIndexOfFifths(fifths);
                    m_keySet = true;
                } else if (has && keyIndexOfFifths(fifths) != m_score.keyIndex) {
                    unsupported(QStringLiteral("key changes"));
                }
            } else if (n == u"time") {
                int beats = 0;
                int type = 0;
                while (r.readNextStartElement()) {
                    if (r.name() == u"beats")
                        beats = number();
                    else if (r.name() == u"beat-type")
                        type = number();
                    else
                        r.skipCurrentElement();
                }
                // Every accepted time signature is stored on this measure's skeleton, but only the
                // first part's first one becomes the score's metre.
                if (beats >= 1 && beats <= 12 && (type == 2 || type == 4 || type == 8 || type == 16)) {
                    if (m_first && !m_timeSet) {
                        m_score.beats = beats;
                        m_score.beatType = type;
                        m_timeSet = true;
                    }
                    m.beats = beats;
                    m.beatType = type;
                } else {
                    unsupported(QStringLiteral("time signatures other than 1 … 12 over 2, 4, 8, 16"));
                }
            } else if (n == u"transpose") {
                // Written pitch to concert pitch: the code is written at concert pitch.
                Transpose t;
                while (r.readNextStartElement()) {
                    if (r.name() == u"chromatic")
                        t.chromatic = std::clamp(number(), -48, 48);
                    else if (r.name() == u"diatonic")
                        t.diatonic = std::clamp(number(), -28, 28);
                    else if (r.name() == u"octave-change")
                        t.octaves = std::clamp(number(), -4, 4);
                    else if (r.name() == u"double")
                        t.octaves -= 1, r.skipCurrentElement();
                    else
                        r.skipCurrentElement();
                }
                m_transpose = t;
            } else {
                r.skipCurrentElement();
            }
        }
    }

    void barline(Measure& m)
    {
        // A barline without location="left" is taken as the right one.
        const bool left = r.attributes().value(QStringLiteral("location")) == u"left";
        Barline& b = left ? m.left : m.right;
        while (r.readNextStartElement()) {
            const auto n = r.name();
            if (n == u"bar-style") {
                const QString s = text();
                if (s == u"light-light")
                    b.style = BarStyle::LightLight;
                else if (s == u"light-heavy")
                    b.style = BarStyle::LightHeavy;
                else if (s == u"heavy-light")
                    b.style = BarStyle::HeavyLight;
                else if (s == u"dashed" || s == u"dotted")
                    b.style = BarStyle::Dashed;
            } else if (n == u"repeat") {
                b.repeat = true;
                r.skipCurrentElement();
            } else if (n == u"ending") {
                const QString number = r.attributes().value(QStringLiteral("number")).toString();
                const QString type = r.attributes().value(QStringLiteral("type")).toString();
                // Only the first number of a list such as "1, 2" counts, and anything but 2 is
                // stored as ending 1. A discontinue type marks the ending as not closed.
                const int e = number.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts).value(0).toInt();
                if (e != 1 && e != 2)
                    unsupported(QStringLiteral("endings other than 1 and 2"));
                b.ending = e == 2 ? 2 : 1;
                b.endingStop = type != u"discontinue";
                r.skipCurrentElement();
            } else {
                r.skipCurrentElement();
            }
        }
    }

    // Reads one note element, then spells and transposes its pitch. It either merges the note into
    // the previous one as a chord member, or gives it a length in units and model divisions and
    // places it at the clock. The clock advances unless the note is a grace note.
    void note()
    {
        Note n;
        // print-object="no" marks the note as hidden.
        n.hidden = r.attributes().value(QStringLiteral("print-object")) == u"no";
        bool chord = false;
        int typeLength = 0;
        bool hasType = false;
        int dots = 0;
        int duration = 0;
        QString voice;
        int staff = 1;
        SpelledPitch pitch;
        bool pitched = false;
        while (r.readNextStartElement()) {
            const auto e = r.name();
            if (e == u"grace") {
                n.grace = true;
                r.skipCurrentElement();
            } else if (e == u"cue") {
                r.skipCurrentElement();
            } else if (e == u"chord") {
                chord = true;
                r.skipCurrentElement();
            } else if (e == u"pitch") {
                int step = -1;
                int alter = 0;
                int octave = 4;
                while (r.readNextStartElement()) {
                    if (r.name() == u"step")
                        step = view([](QStringView v) { return stepIndex(v); });
                    else if (r.name() == u"alter")
                        alter = qRound(text().toDouble());
                    else if (r.name() == u"octave")
                        octave = number();
                    else
                        r.skipCurrentElement();
                }
                if (step >= 0) {
                    pitch.step = step;
                    pitch.alter = alter;
                    pitch.octave = octave;
                    pitch.midi = 12 * (octave + 1) + StepSemitones[size_t(step)] + alter;
                    pitched = true;
                }
            } else if (e == u"unpitched") {
                unsupported(QStringLiteral("unpitched notes (read as rests)"));
                n.rest = true;
                r.skipCurrentElement();
            } else if (e == u"rest") {
                n.rest = true;
                // A rest with measure="yes" is a whole-measure rest.
                n.measureRest = r.attributes().value(QStringLiteral("measure")) == u"yes";
                r.skipCurrentElement();
            } else if (e == u"duration") {
                duration = number();
            } else if (e == u"tie") {
                if (r.attributes().value(QStringLiteral("type")) == u"start")
                    n.tieStart = true;
                else
                    n.tieStop = true;
                r.skipCurrentElement();
            } else if (e == u"voice") {
                view([&](QStringView v) {
                    if (v != voice)
                        voice = v.toString();
                    return 0;
                });
            } else if (e == u"staff") {
                staff = number();
            } else if (e == u"type") {
                typeLength = view([](QStringView v) { return typeUnits(v.toString(), 0); });
                hasType = true;
            } else if (e == u"dot") {
                ++dots;
                r.skipCurrentElement();
            } else if (e == u"time-modification") {
                while (r.readNextStartElement()) {
                    if (r.name() == u"actual-notes")
                        n.tuplet.actual = number();
                    else if (r.name() == u"normal-notes")
                        n.tuplet.normal = number();
                    else
                        r.skipCurrentElement();
                }
                // A time modification counts as a tuplet only when both numbers are positive and
                // differ, so 2:2 stays plain.
                n.inTuplet = n.tuplet.actual > 0 && n.tuplet.normal > 0 && n.tuplet.actual != n.tuplet.normal;
            } else if (e == u"notations") {
                notations(n);
            } else if (e == u"lyric") {
                lyric(n);
            } else if (e == u"beam") {
                // Only cross beams are reported; other beam values are ignored.
                if (text() == u"cross")
                    unsupported(QStringLiteral("cross-staff beams"));
            } else {
                r.skipCurrentElement();
            }
        }
        // A note without a readable pitch becomes a rest.
        if (pitched)
            n.pitches.push_back(m_transpose.apply(pitch));
        else
            n.rest = true;
        if (chord) {
            // A chord note sounds with the note before it in its voice and takes no time.
            Placed* before = lastPlaced(staff, voice);
            // Merging needs an earlier note in the same staff and voice with the same grace
            // status. Otherwise the chord note is placed as a note of its own and takes time.
            if (before && !before->note.grace == !n.grace) {
                Note& b = before->note;
                if (!n.rest) {
                    // A pitched chord note turns a rest it joins into a visible note.
                    if (b.rest) {
                        b.rest = false;
                        b.hidden = false;
                    }
                    b.pitches.insert(b.pitches.end(), n.pitches.begin(), n.pitches.end());
                }
                // A tie starting on any chord member starts on the merged note.
                b.tieStart = b.tieStart || n.tieStart;
                // The chord note's lyrics fill only the verses that the earlier note leaves empty.
                for (qsizetype v = 0; v < n.lyrics.size(); ++v)
                    if (v >= b.lyrics.size() || b.lyrics[v].isEmpty()) {
                        while (b.lyrics.size() <= v)
                            b.lyrics << QString();
                        b.lyrics[v] = n.lyrics[v];
                    }
                return;
            }
        }
        n.units = typeLength;
        // Each dot adds half of the previous addition, for up to three dots: a type worth 8 units
        // gives 12 with one dot and 14 with two.
        for (int d = 0, add = typeLength; d < dots && d < 3; ++d)
            n.units += (add /= 2);
        // The unclamped length is computed only to report notes longer than sixteen whole notes
        // before toDivisions clamps them.
        const qint64 exact = qint64(duration) * Divisions / m_divisions;
        if (exact > MaxNoteUnits * DivisionsPerUnit)
            unsupported(QStringLiteral("notes longer than sixteen whole notes (shortened)"));
        n.duration = int(toDivisions(duration));
        if (n.units == 0 && !n.grace) {
            // No written type: the length from the duration (thirty-seconds), the tuplet undone.
            qint64 u = qint64(duration) * 8 / m_divisions;
            if (n.inTuplet)
                u = u * n.tuplet.actual / n.tuplet.normal;
            n.units = int(std::clamp<qint64>(u, 0, MaxNoteUnits));
        }
        // A grace note without a type is given 4 units. One whose type gives no units is reported
        // and written as 1.
        if (n.grace && n.units == 0)
            n.units = hasType ? 0 : 4;
        if (n.units == 0 && n.grace) {
            unsupported(QStringLiteral("grace notes shorter than a thirty-second"));
            n.units = 1;
        }
        // Grace notes take no time on the clock and sit at the onset of the note that follows
        // them.
        if (n.grace)
            n.duration = 0;
        const qint64 onset = m_cursor;
        if (!n.grace)
            advance(n.duration);
        place(staff, voice, onset, std::move(n));
    }

    // Searches the current measure from the back for the latest note of that staff and voice; a
    // voice not yet met finds nothing.
    Placed* lastPlaced(int staff, const QString& voice)
    {
        const qsizetype v = m_voices.indexOf(voice.isEmpty() ? QStringLiteral("1") : voice);
        for (auto it = m_frame->notes.rbegin(); it != m_frame->notes.rend(); ++it)
            if (it->staff == staff && it->voice == v)
                return &*it;
        return nullptr;
    }

    void notations(Note& n)
    {
        while (r.readNextStartElement()) {
            const auto e = r.name();
            const QString type = r.attributes().value(QStringLiteral("type")).toString();
            if (e == u"slur") {
                // A missing or zero number counts as slur 1.
                const int number = std::max(1, r.attributes().value(QStringLiteral("number")).toInt());
                if (type == u"start")
                    n.slurStarts << number;
                else if (type == u"stop")
                    n.slurStops << number;
                r.skipCurrentElement();
            } else if (e == u"tuplet") {
                if (type == u"start")
                    n.tuplet.start = true;
                else if (type == u"stop")
                    n.tuplet.stop = true;
                r.skipCurrentElement();
            } else if (e == u"tied") {
                r.skipCurrentElement();
            } else {
                if (e == u"articulations")
                    unsupported(QStringLiteral("articulations"));
                else if (e == u"ornaments")
                    unsupported(QStringLiteral("ornaments"));
                else if (e == u"fermata")
                    unsupported(QStringLiteral("fermatas"));
                else if (e == u"dynamics")
                    unsupported(QStringLiteral("dynamics"));
                else if (e == u"arpeggiate")
                    unsupported(QStringLiteral("arpeggios"));
                else if (e == u"glissando" || e == u"slide")
                    unsupported(QStringLiteral("glissandos"));
                r.skipCurrentElement();
            }
        }
    }

    void lyric(Note& n)
    {
        // Verse numbers are clamped to 1 … 20, and a missing number is verse 1.
        const int number = std::clamp(r.attributes().value(QStringLiteral("number")).toInt(), 1, 20);
        QString words;
        QString syllabic;
        while (r.readNextStartElement()) {
            if (r.name() == u"text")
                words += text();
            else if (r.name() == u"elision")
                words += QStringLiteral("_"), r.skipCurrentElement();
            else if (r.name() == u"syllabic")
                syllabic = text();
            else
                r.skipCurrentElement();
        }
        // A lyric with no text leaves the note's verses untouched.
        if (words.isEmpty())
            return;
        // A word broken into syllables keeps its hyphens, as lyrics are written under notes.
        if (syllabic == u"begin" || syllabic == u"middle")
            words += u'-';
        // Earlier verses without text are padded with empty strings, so verse k always sits at
        // index k - 1.
        while (n.lyrics.size() < number)
            n.lyrics << QString();
        n.lyrics[number - 1] = words;
    }

    QByteArray m_bytes; // shares the caller's bytes
    QBuffer m_buffer;
    QXmlStreamReader r;
    Score m_score;
    QStringList m_partIds, m_partNames, m_unsupported;
    int m_divisions = 1;
    Transpose m_transpose;
    QStringList m_voices;     // the voice names met in the part being read
    std::vector<Frame> m_frames; // its measures
    Frame* m_frame = nullptr; // the measure being read
    qint64 m_cursor = 0;      // the time reached in it, in divisions of the score model
    int m_sourcePart = 0;
    QMap<QString, int> m_counts;
    // m_first is reset for each part. The three flags keep the first part's first key, time and
    // tempo from being overwritten later.
    bool m_first = true;
    bool m_keySet = false, m_timeSet = false, m_tempoSet = false;
};

// zip_discard closes the archive without writing anything back.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// True for names that are absolute, hold a colon, or have a .. component once backslashes are read
// as slashes.
bool climbsOut(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return true;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    return parts.contains(QStringLiteral(".."));
}

} // namespace

ReadResult readMusicXml(const QByteArray& xml)
{
    // Larger input is refused before any parsing.
    if (xml.size() > MaxXmlBytes) {
        ReadResult r;
        r.error = QStringLiteral("the MusicXML is larger than %1 MB, which is refused").arg(MaxXmlBytes >> 20);
        return r;
    }
    return Reader(xml).read();
}

ReadResult unpackMxl(const QByteArray& zip, QByteArray& xml)
{
    ReadResult out;
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place (freep 0), so zip must outlive the archive,
    // which it does within this function.
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!source) {
        out.error = QStringLiteral("not a readable zip archive");
        zip_error_fini(&error);
        return out;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // When opening fails, no archive has taken over the source, so it is freed here.
        zip_source_free(source);
        out.error = QStringLiteral("not a readable zip archive: %1").arg(QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return out;
    }
    zip_error_fini(&error);

    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    QStringList names;
    // Every entry name is checked before anything is unpacked, and one bad name refuses the whole
    // archive.
    for (zip_int64_t i = 0; i < entries; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        if (climbsOut(name)) {
            out.error = QStringLiteral("the archive holds a path that leaves its folder (%1), which is refused").arg(name);
            return out;
        }
        names << name;
    }

    auto readEntry = [&](const QString& name, QByteArray& data) -> bool {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive.get(), name.toUtf8().constData(), 0, &st) != 0) {
            out.error = QStringLiteral("the archive has no entry %1").arg(name);
            return false;
        }
        // The size the archive claims is checked first, but the loop below still counts the bytes
        // actually unpacked.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(MaxXmlBytes)) {
            out.error = QStringLiteral("%1 unpacks to more than %2 MB, which is refused").arg(name).arg(MaxXmlBytes >> 20);
            return false;
        }
        const qint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        // The ratio is checked on what is really unpacked, not on the sizes the archive claims.
        const qint64 limit = std::min<qint64>(MaxXmlBytes, std::max<qint64>(packed, 1024) * MaxZipRatio);
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen(archive.get(), name.toUtf8().constData(), 0));
        if (!file) {
            out.error = QStringLiteral("cannot unpack %1").arg(name);
            return false;
        }
        data.clear();
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0) {
                out.error = QStringLiteral("cannot unpack %1: the archive is damaged").arg(name);
                return false;
            }
            if (n == 0)
                break;
            data.append(buffer, qsizetype(n));
            // The limit is checked after each block, so at most one block past it is ever held.
            if (data.size() > limit) {
                out.error = data.size() > MaxXmlBytes
                                ? QStringLiteral("%1 unpacks to more than %2 MB, which is refused").arg(name).arg(MaxXmlBytes >> 20)
                                : QStringLiteral("%1 unpacks to more than %2 times its packed size (a zip bomb?), which is refused")
                                      .arg(name)
                                      .arg(MaxZipRatio);
                return false;
            }
        }
        return true;
    };

    QString root;
    // The first rootfile's full-path in the container names the score.
    if (names.contains(QStringLiteral("META-INF/container.xml"))) {
        QByteArray container;
        if (!readEntry(QStringLiteral("META-INF/container.xml"), container))
            return out;
        QXmlStreamReader r(container);
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::DTD && !r.entityDeclarations().isEmpty()) {
                out.error = QStringLiteral("the container declares entities, which are refused");
                return out;
            }
            if (token == QXmlStreamReader::StartElement && r.name() == u"rootfile") {
                root = r.attributes().value(QStringLiteral("full-path")).toString();
                break;
            }
        }
        if (climbsOut(root)) {
            out.error = QStringLiteral("the container names a path that leaves the archive (%1), which is refused").arg(root);
            return out;
        }
    }
    // With no usable container entry, the first entry in archive order outside META-INF that ends
    // in .musicxml or .xml is taken.
    if (root.isEmpty() || !names.contains(root)) {
        root.clear();
        for (const QString& n : names) {
            if (!n.startsWith(QStringLiteral("META-INF/")) && (n.endsWith(QStringLiteral(".musicxml")) || n.endsWith(QStringLiteral(".xml")))) {
                root = n;
                break;
            }
        }
    }
    if (root.isEmpty()) {
        out.error = QStringLiteral("the archive holds no MusicXML score");
        return out;
    }
    // The score's bytes go to the caller's xml, and parsing is left to readMusicXml.
    if (!readEntry(root, xml))
        return out;
    out.ok = true;
    return out;
}

ReadResult readMusicXmlFile(const QString& path)
{
    ReadResult out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return out;
    }
    if (file.size() > MaxXmlBytes) {
        out.error = QStringLiteral("%1 is larger than %2 MB, which is refused").arg(path).arg(MaxXmlBytes >> 20);
        return out;
    }
    // Reading one byte past the limit catches a file that grew after its size was checked.
    const QByteArray bytes = file.read(MaxXmlBytes + 1);
    if (bytes.size() > MaxXmlBytes) {
        out.error = QStringLiteral("%1 is larger than %2 MB, which is refused").arg(path).arg(MaxXmlBytes >> 20);
        return out;
    }
    // Bytes starting with the zip local-header signature are unpacked as .mxl, and anything else
    // is parsed as MusicXML.
    if (bytes.startsWith("PK\x03\x04")) {
        QByteArray xml;
        out = unpackMxl(bytes, xml);
        if (!out.ok)
            return out;
        return readMusicXml(xml);
    }
    return readMusicXml(bytes);
}

} // namespace kantorel::musicxml
