/*
 * Turns a Score into MusicXML 4.0 score-partwise text, and exports a document's note records as
 * such a file. XmlOut appends tags straight into one QByteArray. It keeps a stack of open element
 * names and one pending open tag, so attributes can still be added after start or empty. Writer
 * walks the header, the part list, then each part measure by measure and note by note through
 * XmlOut. Every part gets as many measures as the longest part, and a note whose length no single
 * note type has is split into tied pieces. exportMusicXml builds the Score from the records,
 * counts what it holds and writes the bytes atomically.
 */
#include "musicxml/MusicXmlWriter.h"

#include "musicxml/CodeToScore.h"

#include <QRegularExpression>
#include "store/AtomicFile.h"


namespace kantorel::musicxml {

namespace {

// A small XML writer for the one shape written here: elements, attributes and
// escaped text in UTF-8, one note a line, indented by depth. QXmlStreamWriter
// writes a character at a time through a device and is several times slower.
class XmlOut {
public:
    // Appends to out, which must outlive the writer; out is never cleared, so any text already in
    // it stays in front.
    explicit XmlOut(QByteArray& out) : m_out(out) {}

    // Written as is, with no escaping and without closing a pending tag; it is called only for the
    // prolog before the first element and for the final line break.
    void raw(const char* text) { m_out += text; }
    // Leaves the tag open ("<name" with no ">") so attr calls can follow; the next start, chars,
    // text or end closes it. Only the pointer goes on the name stack, so name must be a literal or
    // must otherwise outlive the element.
    void start(const char* name)
    {
        closeTag();
        newline();
        m_out += '<';
        m_out += name;
        m_names.push_back(name);
        m_open = true;
    }
    // An element with no content. Its name is popped at once, so no end call belongs to it, and
    // m_empty makes the next closeTag finish it with "/>" after any attr calls.
    void empty(const char* name)
    {
        start(name);
        m_names.pop_back();
        m_empty = true;
    }
    // Valid only while a tag is still open, right after start or empty; after text or chars the
    // attribute would land in the content.
    void attr(const char* name, const QString& value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        escape(value, true);
        m_out += '"';
    }
    // Start, content and close in one call. Below a note the element stays on its parent's line,
    // because start skips the line break at that depth.
    void text(const char* name, const QString& value)
    {
        start(name);
        m_out += '>';
        m_open = false;
        escape(value, false);
        m_out += "</";
        m_out += name;
        m_out += '>';
        m_names.pop_back();
    }
    // Text directly inside the open element. m_inline stops end from putting the closing tag on a
    // new line, so no whitespace is added to the text.
    void chars(const QString& value)
    {
        if (m_open) {
            m_out += '>';
            m_open = false;
        }
        escape(value, false);
        m_inline = true;
    }
    // Closes the innermost open element. If its tag is still open and no child was written, it
    // collapses to "<name .../>"; otherwise a pending empty child is finished first. Elements
    // opened at depth 0 to 2, such as score-partwise, part and measure, get their closing tag on a
    // new line; from depth 3 on (a note and everything in it) the closing tag stays on the current
    // line.
    void end()
    {
        const char* name = m_names.back();
        m_names.pop_back();
        if (m_open && !m_empty) {
            m_out += "/>";
            m_open = false;
            return;
        }
        closeTag();
        if (!m_inline && m_names.size() < 3)
            newline();
        m_inline = false;
        m_out += "</";
        m_out += name;
        m_out += '>';
    }

private:
    // Finishes a pending open tag with "/>" for an element from empty or ">" for one that takes
    // content. Both flags are reset either way.
    void closeTag()
    {
        if (m_open)
            m_out += m_empty ? "/>" : ">";
        m_open = false;
        m_empty = false;
    }
    // A line for everything down to the notes; a note's own elements stay on its
    // line, which halves the text a reader has to go through.
    void newline()
    {
        // Depth is the number of open names before the push. A note opens at depth 3, so it starts
        // a line indented by three spaces, while its children at depth 4 and deeper stay on that
        // line.
        if (m_names.size() > 3)
            return;
        m_out += '\n';
        m_out.append(qsizetype(m_names.size()), ' ');
    }
    // Works byte by byte on UTF-8. Every byte of a multi-byte character is 0x80 or above as uchar,
    // so those bytes pass through whole. Markup characters are escaped, and control bytes other
    // than tab, LF and CR are dropped. A double quote is escaped only in attributes, which attr
    // always wraps in double quotes.
    void escape(const QString& value, bool attribute)
    {
        const QByteArray utf8 = value.toUtf8();
        for (const char c : utf8) {
            switch (c) {
            case '&': m_out += "&amp;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '"':
                if (attribute)
                    m_out += "&quot;";
                else
                    m_out += c;
                break;
            default:
                // Control characters other than tab and line breaks cannot stand in XML.
                if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    break;
                m_out += c;
            }
        }
    }

    QByteArray& m_out;
    // Elements opened by start and not yet ended; the stack's size is the depth used for
    // indentation.
    std::vector<const char*> m_names;
    // "<name" has been written without its ">" or "/>".
    bool m_open = false;
    // The open tag comes from empty and closes with "/>".
    bool m_empty = false;
    // The current element got text through chars, so its closing tag follows that text directly.
    bool m_inline = false;
};

// Indexed by SpelledPitch::step, 0 C to 6 B.
const char* const StepNames[] = {"C", "D", "E", "F", "G", "A", "B"};

QString barStyleName(BarStyle s)
{
    switch (s) {
    case BarStyle::LightLight: return QStringLiteral("light-light");
    case BarStyle::LightHeavy: return QStringLiteral("light-heavy");
    case BarStyle::HeavyLight: return QStringLiteral("heavy-light");
    case BarStyle::Dashed: return QStringLiteral("dashed");
    default: return QStringLiteral("regular");
    }
}

// Writes nothing for a barline whose present() is false. A repeat on a regular line becomes
// heavy-light on the left and light-heavy on the right. On the left an ending always starts; on
// the right it stops when endingStop is set and is written "discontinue" otherwise. Children
// follow MusicXML's order: bar-style, ending, repeat.
void writeBarline(XmlOut& w, const Barline& b, bool left)
{
    if (!b.present())
        return;
    w.start("barline");
    w.attr("location", left ? QStringLiteral("left") : QStringLiteral("right"));
    BarStyle style = b.style;
    if (b.repeat && style == BarStyle::Regular)
        style = left ? BarStyle::HeavyLight : BarStyle::LightHeavy;
    w.text("bar-style", barStyleName(style));
    if (b.ending) {
        w.empty("ending");
        w.attr("number", QString::number(b.ending));
        w.attr("type",
                         left ? QStringLiteral("start") : b.endingStop ? QStringLiteral("stop") : QStringLiteral("discontinue"));
    }
    if (b.repeat) {
        w.empty("repeat");
        w.attr("direction", left ? QStringLiteral("forward") : QStringLiteral("backward"));
    }
    w.end();
}

// Pieces of a length no single note has: the longest written lengths first.
std::vector<int> splitUnits(int units)
{
    std::vector<int> out;
    QString type;
    int dots = 0;
    // Greedy: each piece is the longest length, up to what is left, that noteType accepts. A piece
    // of 1 is taken without asking, so the loop always ends. 40 units count down to 32 (a whole)
    // and leave 8 (a quarter); 9 gives 8 then 1. Zero or negative units give no pieces.
    while (units > 0) {
        int piece = units;
        while (piece > 1 && !noteType(piece, type, dots))
            --piece;
        out.push_back(piece);
        units -= piece;
    }
    return out;
}

// Writes one Score through XmlOut in document order. score must be called once per output, because
// the prolog, the header and the closing of score-partwise all come from that call.
class Writer {
public:
    explicit Writer(QByteArray& out) : w(out) {}

    void score(const Score& s)
    {
        w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
              "\"http://www.musicxml.org/dtds/partwise.dtd\">");
        w.start("score-partwise");
        w.attr("version", QStringLiteral("4.0"));
        if (!s.title.isEmpty()) {
            w.start("work");
            w.text("work-title", s.title);
            w.end();
        }
        w.start("identification");
        // Credits are one per line, and blank lines are skipped. A line that starts with 词 or
        // contains "yric" (Lyrics, lyricist) becomes a lyricist creator; every other line becomes
        // a composer.
        const QStringList credits = s.credits.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString& c : credits) {
            w.start("creator");
            w.attr("type", c.startsWith(u'词') || c.contains(QStringLiteral("yric"))
                                                         ? QStringLiteral("lyricist")
                                                         : QStringLiteral("composer"));
            w.chars(c);
            w.end();
        }
        w.start("encoding");
        w.text("software", QStringLiteral("Kantorel"));
        w.end();
        w.end();
        // Title, subtitle and each credit line are also written as visible credits on page 1;
        // every credit line goes out there as credit-type composer.
        credit(s.title, QStringLiteral("title"), 1);
        credit(s.subtitle, QStringLiteral("subtitle"), 1);
        for (const QString& c : credits)
            credit(c, QStringLiteral("composer"), 1);

        w.start("part-list");
        for (size_t p = 0; p < s.parts.size(); ++p) {
            w.start("score-part");
            // Part ids P1, P2 … follow the order of s.parts. writePart uses the same numbering, so
            // each part refers back to its score-part.
            w.attr("id", QStringLiteral("P%1").arg(p + 1));
            w.text("part-name", s.parts[p].name);
            // Voice k plays on MIDI channel k, as in playback (channel 10, the drums, passed over).
            const QString instrument = QStringLiteral("P%1-I1").arg(p + 1);
            w.start("score-instrument");
            w.attr("id", instrument);
            w.text("instrument-name", QStringLiteral("Piano"));
            w.end();
            w.start("midi-instrument");
            w.attr("id", instrument);
            // p counts from 0, so channels run 1 to 9 and then skip 10: the tenth part (p = 9)
            // gets 11, the fifteenth gets 16, and every later part also gets 16.
            const int channel = std::min<int>(16, int(p) + 1 + (p >= 9 ? 1 : 0));
            w.text("midi-channel", QString::number(channel));
            w.text("midi-program", QStringLiteral("1"));
            w.end();
            w.end();
        }
        w.end();

        // Every part is written with as many measures as the longest one; writePart fills the
        // measures a part lacks with whole-bar rests.
        size_t measures = 0;
        for (const Part& part : s.parts)
            measures = std::max(measures, part.measures.size());
        for (size_t p = 0; p < s.parts.size(); ++p)
            writePart(s, s.parts[p], int(p), measures);
        w.end();
        w.raw("\n");
    }

private:
    void credit(const QString& text, const QString& type, int page)
    {
        if (text.isEmpty())
            return;
        w.start("credit");
        w.attr("page", QString::number(page));
        w.text("credit-type", type);
        w.text("credit-words", text);
        w.end();
    }

    void writePart(const Score& s, const Part& part, int index, size_t measures)
    {
        w.start("part");
        w.attr("id", QStringLiteral("P%1").arg(index + 1));
        int low = 0;
        int count = 0;
        for (const Measure& m : part.measures)
            for (const Note& n : m.notes)
                for (const SpelledPitch& p : n.pitches) {
                    low += p.midi < 57 ? 1 : 0;
                    ++count;
                }
        const bool bass = count > 0 && low * 2 > count;
        // The time in force, carried from measure to measure so the first measure's time signature
        // and an empty measure's rest can use it; a measure with beats > 0 replaces it.
        int beats = s.beats;
        int beatType = s.beatType;
        for (size_t m = 0; m < measures; ++m) {
            w.start("measure");
            w.attr("number", QString::number(m + 1));
            const Measure empty;
            const Measure& measure = m < part.measures.size() ? part.measures[m] : empty;
            if (measure.beats > 0) {
                beats = measure.beats;
                beatType = measure.beatType;
            }
            // The first measure gets divisions, a key that is always major, the time and the clef.
            // Later, attributes are written only where a measure sets a time, and then hold just
            // that time.
            if (m == 0 || measure.beats > 0) {
                w.start("attributes");
                if (m == 0) {
                    w.text("divisions", QString::number(Divisions));
                    w.start("key");
                    w.text("fifths", QString::number(keyFifths(s.keyIndex)));
                    w.text("mode", QStringLiteral("major"));
                    w.end();
                }
                w.start("time");
                w.text("beats", QString::number(beats));
                w.text("beat-type", QString::number(beatType));
                w.end();
                if (m == 0) {
                    w.start("clef");
                    w.text("sign", bass ? QStringLiteral("F") : QStringLiteral("G"));
                    w.text("line", bass ? QStringLiteral("4") : QStringLiteral("2"));
                    w.end();
                }
                w.end();
                // The tempo mark goes out once, in the first measure of the first part, after its
                // attributes.
                if (m == 0 && index == 0)
                    tempo(s.tempo);
            }
            writeBarline(w, measure.left, true);
            // A measure with no notes, whether padded or empty, becomes one whole-bar rest of 32 ×
            // beats / beatType thirty-seconds. For 3/4 that is 24 units, and 24 × 105 = 2520
            // divisions, three quarters of 840.
            if (measure.notes.empty()) {
                Note rest;
                rest.rest = true;
                rest.measureRest = true;
                rest.units = 32 * beats / beatType;
                note(rest, rest.units * DivisionsPerUnit);
            }
            for (const Note& n : measure.notes)
                note(n, n.duration);
            writeBarline(w, measure.right, false);
            w.end();
        }
        w.end();
    }

    // A metronome mark in quarters per minute to be seen, and a sound tempo for playback, both
    // taken from bpm.
    void tempo(int bpm)
    {
        w.start("direction");
        w.attr("placement", QStringLiteral("above"));
        w.start("direction-type");
        w.start("metronome");
        w.text("beat-unit", QStringLiteral("quarter"));
        w.text("per-minute", QString::number(bpm));
        w.end();
        w.end();
        w.empty("sound");
        w.attr("tempo", QString::number(bpm));
        w.end();
    }

    // A note whose length no single note has is written as tied pieces.
    void note(const Note& n, int duration)
    {
        QString type;
        int dots = 0;
        // Grace notes and whole-bar rests are never split, even when noteType knows no type for
        // their units; piece then writes them without a type.
        if (n.grace || n.measureRest || noteType(n.units, type, dots)) {
            piece(n, n.units, duration, true, true);
            return;
        }
        // The pieces share the duration in proportion to their units, computed in 64 bits. The
        // last piece takes whatever is left, so the sum is exactly duration. Units 9 at 945
        // divisions give pieces 8 and 1 with 840 and 105; in a triplet at 630 divisions they get
        // 560 and 70.
        const std::vector<int> pieces = splitUnits(n.units);
        int left = duration;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const bool last = i + 1 == pieces.size();
            const int d = last ? left : int(qint64(duration) * pieces[i] / n.units);
            left -= d;
            piece(n, pieces[i], d, i == 0, last);
        }
    }

    // Writes one piece as one note element per chord tone (a rest as one), with children in
    // MusicXML's note order; chord tones after the first carry chord. Tuplet marks, slurs and
    // lyrics go only on the first chord tone, starts only on the first piece and stops only on the
    // last.
    void piece(const Note& n, int units, int duration, bool first, bool last)
    {
        // A rest is written once, even when pitches is not empty.
        const size_t chordNotes = n.rest ? 1 : std::max<size_t>(1, n.pitches.size());
        for (size_t c = 0; c < chordNotes; ++c) {
            w.start("note");
            if (n.hidden)
                w.attr("print-object", QStringLiteral("no"));
            if (n.grace) {
                w.empty("grace");
                if (n.graceAfter)
                    w.attr("steal-time-previous", QStringLiteral("10"));
            }
            if (c > 0)
                w.empty("chord");
            if (n.rest) {
                w.empty("rest");
                if (n.measureRest)
                    w.attr("measure", QStringLiteral("yes"));
            } else {
                const SpelledPitch& p = n.pitches[c];
                w.start("pitch");
                w.text("step", QLatin1String(StepNames[p.step]));
                if (p.alter)
                    w.text("alter", QString::number(p.alter));
                w.text("octave", QString::number(p.octave));
                w.end();
            }
            // Grace notes take no time, so they carry no duration element.
            if (!n.grace)
                w.text("duration", QString::number(duration));
            // Every piece but the first stops a tie, and every piece but the last starts one, so
            // the pieces of one note are tied together; the note's own tieStop and tieStart are
            // added on top. With three pieces, the middle one both stops and starts. Rests are
            // never tied.
            const bool tieStop = !n.rest && (n.tieStop || !first);
            const bool tieStart = !n.rest && (n.tieStart || !last);
            if (tieStop) {
                w.empty("tie");
                w.attr("type", QStringLiteral("stop"));
            }
            if (tieStart) {
                w.empty("tie");
                w.attr("type", QStringLiteral("start"));
            }
            QString type;
            int dots = 0;
            // Whole-bar rests get no type, and neither does a grace note whose units have none.
            if (!n.measureRest && noteType(units, type, dots)) {
                w.text("type", type);
                for (int d = 0; d < dots; ++d)
                    w.empty("dot");
            }
            if (n.inTuplet) {
                w.start("time-modification");
                w.text("actual-notes", QString::number(n.tuplet.actual));
                w.text("normal-notes", QString::number(n.tuplet.normal));
                w.end();
            }
            const bool tupletStart = n.inTuplet && n.tuplet.start && first;
            const bool tupletStop = n.inTuplet && n.tuplet.stop && last;
            const bool slurs = c == 0 && ((first && !n.slurStarts.isEmpty()) || (last && !n.slurStops.isEmpty()));
            // notations is opened only when at least one of its children will be written.
            if (tieStop || tieStart || (c == 0 && (tupletStart || tupletStop)) || slurs) {
                w.start("notations");
                if (tieStop) {
                    w.empty("tied");
                    w.attr("type", QStringLiteral("stop"));
                }
                if (tieStart) {
                    w.empty("tied");
                    w.attr("type", QStringLiteral("start"));
                }
                // Slur stops come before slur starts, so a number that ends on this note and
                // starts again here appears in that order.
                if (c == 0 && last)
                    for (int s : n.slurStops) {
                        w.empty("slur");
                        w.attr("type", QStringLiteral("stop"));
                        w.attr("number", QString::number(s));
                    }
                if (c == 0 && first)
                    for (int s : n.slurStarts) {
                        w.empty("slur");
                        w.attr("type", QStringLiteral("start"));
                        w.attr("number", QString::number(s));
                    }
                if (c == 0 && tupletStart) {
                    w.empty("tuplet");
                    w.attr("type", QStringLiteral("start"));
                }
                if (c == 0 && tupletStop) {
                    w.empty("tuplet");
                    w.attr("type", QStringLiteral("stop"));
                }
                w.end();
            }
            if (c == 0 && first) {
                // Verse v becomes lyric number v + 1 even when earlier verses are skipped as
                // empty, so each syllable keeps its verse number; every syllable is written as
                // single.
                for (qsizetype v = 0; v < n.lyrics.size(); ++v) {
                    if (n.lyrics[v].isEmpty())
                        continue;
                    w.start("lyric");
                    w.attr("number", QString::number(v + 1));
                    w.text("syllabic", QStringLiteral("single"));
                    w.text("text", n.lyrics[v]);
                    w.end();
                }
            }
            w.end();
        }
    }

    XmlOut w;
};

} // namespace

QByteArray writeMusicXml(const Score& score)
{
    QByteArray out;
    // 1 MB is reserved up front, so a score up to that size is written without the buffer growing.
    out.reserve(1 << 20);
    Writer(out).score(score);
    return out;
}

ExportResult exportMusicXml(TableCursor& cursor, const QString& path, const QList<qint64>& keys)
{
    ExportResult r;
    // The Score is built from the source records and the score header, both read through cursor.
    const Score score = scoreFromCode(readSourceRecords(cursor, keys), readScoreHeader(cursor));
    r.parts = int(score.parts.size());
    if (score.parts.empty()) {
        // A score without parts is no MusicXML a staff editor opens; the file is not written.
        r.error = QStringLiteral("the document holds no note record to export");
        return r;
    }
    // The counts describe the score as written: measures are those of the longest part, and notes
    // are the Notes that are not rests, so a chord counts once.
    for (const Part& p : score.parts) {
        r.measures = std::max(r.measures, int(p.measures.size()));
        for (const Measure& m : p.measures)
            r.notes += int(std::count_if(m.notes.begin(), m.notes.end(), [](const Note& n) { return !n.rest; }));
    }
    // When the write fails, its status message is returned and ok stays false; the counts already
    // filled in are kept.
    if (const Status st = writeBytesAtomically(path, writeMusicXml(score)); !st) {
        r.error = st.message;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace kantorel::musicxml
