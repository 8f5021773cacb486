#include "musicxml/MusicXmlWriter.h"

#include "musicxml/CodeToScore.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace kantorel::musicxml {

namespace {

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

void writeBarline(QXmlStreamWriter& w, const Barline& b, bool left)
{
    if (!b.present())
        return;
    w.writeStartElement(QStringLiteral("barline"));
    w.writeAttribute(QStringLiteral("location"), left ? QStringLiteral("left") : QStringLiteral("right"));
    BarStyle style = b.style;
    if (b.repeat && style == BarStyle::Regular)
        style = left ? BarStyle::HeavyLight : BarStyle::LightHeavy;
    w.writeTextElement(QStringLiteral("bar-style"), barStyleName(style));
    if (b.ending) {
        w.writeEmptyElement(QStringLiteral("ending"));
        w.writeAttribute(QStringLiteral("number"), QString::number(b.ending));
        w.writeAttribute(QStringLiteral("type"),
                         left ? QStringLiteral("start") : b.endingStop ? QStringLiteral("stop") : QStringLiteral("discontinue"));
    }
    if (b.repeat) {
        w.writeEmptyElement(QStringLiteral("repeat"));
        w.writeAttribute(QStringLiteral("direction"), left ? QStringLiteral("forward") : QStringLiteral("backward"));
    }
    w.writeEndElement();
}

// Pieces of a length no single note has: the longest written lengths first.
std::vector<int> splitUnits(int units)
{
    std::vector<int> out;
    QString type;
    int dots = 0;
    while (units > 0) {
        int piece = units;
        while (piece > 1 && !noteType(piece, type, dots))
            --piece;
        out.push_back(piece);
        units -= piece;
    }
    return out;
}

class Writer {
public:
    explicit Writer(QByteArray* out) : w(out) { w.setAutoFormatting(true); w.setAutoFormattingIndent(1); }

    void score(const Score& s)
    {
        w.writeStartDocument();
        w.writeDTD(QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                                  "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
        w.writeStartElement(QStringLiteral("score-partwise"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
        if (!s.title.isEmpty()) {
            w.writeStartElement(QStringLiteral("work"));
            w.writeTextElement(QStringLiteral("work-title"), s.title);
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("identification"));
        const QStringList credits = s.credits.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString& c : credits) {
            w.writeStartElement(QStringLiteral("creator"));
            w.writeAttribute(QStringLiteral("type"), c.startsWith(u'词') || c.contains(QStringLiteral("yric"))
                                                         ? QStringLiteral("lyricist")
                                                         : QStringLiteral("composer"));
            w.writeCharacters(c);
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("encoding"));
        w.writeTextElement(QStringLiteral("software"), QStringLiteral("Kantorel"));
        w.writeEndElement();
        w.writeEndElement();
        credit(s.title, QStringLiteral("title"), 1);
        credit(s.subtitle, QStringLiteral("subtitle"), 1);
        for (const QString& c : credits)
            credit(c, QStringLiteral("composer"), 1);

        w.writeStartElement(QStringLiteral("part-list"));
        for (size_t p = 0; p < s.parts.size(); ++p) {
            w.writeStartElement(QStringLiteral("score-part"));
            w.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(p + 1));
            w.writeTextElement(QStringLiteral("part-name"), s.parts[p].name);
            // Voice k plays on MIDI channel k, as in playback (channel 10, the drums, passed over).
            const QString instrument = QStringLiteral("P%1-I1").arg(p + 1);
            w.writeStartElement(QStringLiteral("score-instrument"));
            w.writeAttribute(QStringLiteral("id"), instrument);
            w.writeTextElement(QStringLiteral("instrument-name"), QStringLiteral("Piano"));
            w.writeEndElement();
            w.writeStartElement(QStringLiteral("midi-instrument"));
            w.writeAttribute(QStringLiteral("id"), instrument);
            const int channel = std::min<int>(16, int(p) + 1 + (p >= 9 ? 1 : 0));
            w.writeTextElement(QStringLiteral("midi-channel"), QString::number(channel));
            w.writeTextElement(QStringLiteral("midi-program"), QStringLiteral("1"));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();

        size_t measures = 0;
        for (const Part& part : s.parts)
            measures = std::max(measures, part.measures.size());
        for (size_t p = 0; p < s.parts.size(); ++p)
            writePart(s, s.parts[p], int(p), measures);
        w.writeEndElement();
        w.writeEndDocument();
    }

private:
    void credit(const QString& text, const QString& type, int page)
    {
        if (text.isEmpty())
            return;
        w.writeStartElement(QStringLiteral("credit"));
        w.writeAttribute(QStringLiteral("page"), QString::number(page));
        w.writeTextElement(QStringLiteral("credit-type"), type);
        w.writeTextElement(QStringLiteral("credit-words"), text);
        w.writeEndElement();
    }

    void writePart(const Score& s, const Part& part, int index, size_t measures)
    {
        w.writeStartElement(QStringLiteral("part"));
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(index + 1));
        int low = 0;
        int count = 0;
        for (const Measure& m : part.measures)
            for (const Note& n : m.notes)
                for (const SpelledPitch& p : n.pitches) {
                    low += p.midi < 57 ? 1 : 0;
                    ++count;
                }
        const bool bass = count > 0 && low * 2 > count;
        int beats = s.beats;
        int beatType = s.beatType;
        for (size_t m = 0; m < measures; ++m) {
            w.writeStartElement(QStringLiteral("measure"));
            w.writeAttribute(QStringLiteral("number"), QString::number(m + 1));
            const Measure empty;
            const Measure& measure = m < part.measures.size() ? part.measures[m] : empty;
            if (measure.beats > 0) {
                beats = measure.beats;
                beatType = measure.beatType;
            }
            if (m == 0 || measure.beats > 0) {
                w.writeStartElement(QStringLiteral("attributes"));
                if (m == 0) {
                    w.writeTextElement(QStringLiteral("divisions"), QString::number(Divisions));
                    w.writeStartElement(QStringLiteral("key"));
                    w.writeTextElement(QStringLiteral("fifths"), QString::number(keyFifths(s.keyIndex)));
                    w.writeTextElement(QStringLiteral("mode"), QStringLiteral("major"));
                    w.writeEndElement();
                }
                w.writeStartElement(QStringLiteral("time"));
                w.writeTextElement(QStringLiteral("beats"), QString::number(beats));
                w.writeTextElement(QStringLiteral("beat-type"), QString::number(beatType));
                w.writeEndElement();
                if (m == 0) {
                    w.writeStartElement(QStringLiteral("clef"));
                    w.writeTextElement(QStringLiteral("sign"), bass ? QStringLiteral("F") : QStringLiteral("G"));
                    w.writeTextElement(QStringLiteral("line"), bass ? QStringLiteral("4") : QStringLiteral("2"));
                    w.writeEndElement();
                }
                w.writeEndElement();
                if (m == 0 && index == 0)
                    tempo(s.tempo);
            }
            writeBarline(w, measure.left, true);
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
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    void tempo(int bpm)
    {
        w.writeStartElement(QStringLiteral("direction"));
        w.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        w.writeStartElement(QStringLiteral("direction-type"));
        w.writeStartElement(QStringLiteral("metronome"));
        w.writeTextElement(QStringLiteral("beat-unit"), QStringLiteral("quarter"));
        w.writeTextElement(QStringLiteral("per-minute"), QString::number(bpm));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEmptyElement(QStringLiteral("sound"));
        w.writeAttribute(QStringLiteral("tempo"), QString::number(bpm));
        w.writeEndElement();
    }

    // A note whose length no single note has is written as tied pieces.
    void note(const Note& n, int duration)
    {
        QString type;
        int dots = 0;
        if (n.grace || n.measureRest || noteType(n.units, type, dots)) {
            piece(n, n.units, duration, true, true);
            return;
        }
        const std::vector<int> pieces = splitUnits(n.units);
        int left = duration;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const bool last = i + 1 == pieces.size();
            const int d = last ? left : int(qint64(duration) * pieces[i] / n.units);
            left -= d;
            piece(n, pieces[i], d, i == 0, last);
        }
    }

    void piece(const Note& n, int units, int duration, bool first, bool last)
    {
        const size_t chordNotes = n.rest ? 1 : std::max<size_t>(1, n.pitches.size());
        for (size_t c = 0; c < chordNotes; ++c) {
            w.writeStartElement(QStringLiteral("note"));
            if (n.hidden)
                w.writeAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
            if (n.grace) {
                w.writeEmptyElement(QStringLiteral("grace"));
                if (n.graceAfter)
                    w.writeAttribute(QStringLiteral("steal-time-previous"), QStringLiteral("10"));
            }
            if (c > 0)
                w.writeEmptyElement(QStringLiteral("chord"));
            if (n.rest) {
                w.writeEmptyElement(QStringLiteral("rest"));
                if (n.measureRest)
                    w.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
            } else {
                const SpelledPitch& p = n.pitches[c];
                w.writeStartElement(QStringLiteral("pitch"));
                w.writeTextElement(QStringLiteral("step"), QLatin1String(StepNames[p.step]));
                if (p.alter)
                    w.writeTextElement(QStringLiteral("alter"), QString::number(p.alter));
                w.writeTextElement(QStringLiteral("octave"), QString::number(p.octave));
                w.writeEndElement();
            }
            if (!n.grace)
                w.writeTextElement(QStringLiteral("duration"), QString::number(duration));
            const bool tieStop = !n.rest && (n.tieStop || !first);
            const bool tieStart = !n.rest && (n.tieStart || !last);
            if (tieStop) {
                w.writeEmptyElement(QStringLiteral("tie"));
                w.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
            }
            if (tieStart) {
                w.writeEmptyElement(QStringLiteral("tie"));
                w.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
            }
            QString type;
            int dots = 0;
            if (!n.measureRest && noteType(units, type, dots)) {
                w.writeTextElement(QStringLiteral("type"), type);
                for (int d = 0; d < dots; ++d)
                    w.writeEmptyElement(QStringLiteral("dot"));
            }
            if (n.inTuplet) {
                w.writeStartElement(QStringLiteral("time-modification"));
                w.writeTextElement(QStringLiteral("actual-notes"), QString::number(n.tuplet.actual));
                w.writeTextElement(QStringLiteral("normal-notes"), QString::number(n.tuplet.normal));
                w.writeEndElement();
            }
            const bool tupletStart = n.inTuplet && n.tuplet.start && first;
            const bool tupletStop = n.inTuplet && n.tuplet.stop && last;
            const bool slurs = c == 0 && ((first && !n.slurStarts.isEmpty()) || (last && !n.slurStops.isEmpty()));
            if (tieStop || tieStart || (c == 0 && (tupletStart || tupletStop)) || slurs) {
                w.writeStartElement(QStringLiteral("notations"));
                if (tieStop) {
                    w.writeEmptyElement(QStringLiteral("tied"));
                    w.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                }
                if (tieStart) {
                    w.writeEmptyElement(QStringLiteral("tied"));
                    w.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                }
                if (c == 0 && last)
                    for (int s : n.slurStops) {
                        w.writeEmptyElement(QStringLiteral("slur"));
                        w.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                        w.writeAttribute(QStringLiteral("number"), QString::number(s));
                    }
                if (c == 0 && first)
                    for (int s : n.slurStarts) {
                        w.writeEmptyElement(QStringLiteral("slur"));
                        w.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                        w.writeAttribute(QStringLiteral("number"), QString::number(s));
                    }
                if (c == 0 && tupletStart) {
                    w.writeEmptyElement(QStringLiteral("tuplet"));
                    w.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                }
                if (c == 0 && tupletStop) {
                    w.writeEmptyElement(QStringLiteral("tuplet"));
                    w.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                }
                w.writeEndElement();
            }
            if (c == 0 && first) {
                for (qsizetype v = 0; v < n.lyrics.size(); ++v) {
                    if (n.lyrics[v].isEmpty())
                        continue;
                    w.writeStartElement(QStringLiteral("lyric"));
                    w.writeAttribute(QStringLiteral("number"), QString::number(v + 1));
                    w.writeTextElement(QStringLiteral("syllabic"), QStringLiteral("single"));
                    w.writeTextElement(QStringLiteral("text"), n.lyrics[v]);
                    w.writeEndElement();
                }
            }
            w.writeEndElement();
        }
    }

    QXmlStreamWriter w;
};

} // namespace

QByteArray writeMusicXml(const Score& score)
{
    QByteArray out;
    Writer(&out).score(score);
    return out;
}

ExportResult exportMusicXml(TableCursor& cursor, const QString& path, const QList<qint64>& keys)
{
    ExportResult r;
    const Score score = scoreFromCode(readSourceRecords(cursor, keys), readScoreHeader(cursor));
    r.parts = int(score.parts.size());
    for (const Part& p : score.parts) {
        r.measures = std::max(r.measures, int(p.measures.size()));
        for (const Measure& m : p.measures)
            r.notes += int(std::count_if(m.notes.begin(), m.notes.end(), [](const Note& n) { return !n.rest; }));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return r;
    }
    file.write(writeMusicXml(score));
    if (!file.commit()) {
        r.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace kantorel::musicxml
