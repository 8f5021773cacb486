#include "musicxml/MusicXmlReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <array>
#include <memory>

namespace kantorel::musicxml {

namespace {

constexpr std::array<int, 7> StepSemitones{0, 2, 4, 5, 7, 9, 11};
constexpr qint64 MaxNoteUnits = 32 * 16;

int stepIndex(QStringView s)
{
    static constexpr QStringView Steps = u"CDEFGAB";
    return s.size() == 1 ? int(Steps.indexOf(s.at(0).toUpper())) : -1;
}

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
        for (const QString& u : m_unsupported)
            if (!m_score.unsupported.contains(u))
                m_score.unsupported << u;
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

    QString text() { return r.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    // The text of a short element, seen without copying; valid until the next read.
    template <typename F>
    auto view(F use)
    {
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
        if (!c.isEmpty() && !m_score.credits.split(u'\n').contains(c))
            m_score.credits += (m_score.credits.isEmpty() ? QString() : QStringLiteral("\n")) + c;
    }

    void credit()
    {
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

    void part(const QString& id)
    {
        Part p;
        const qsizetype at = m_partIds.indexOf(id);
        p.name = at >= 0 ? m_partNames[at] : id;
        m_divisions = 1;
        m_voice.clear();
        m_first = m_score.parts.empty();
        while (r.readNextStartElement()) {
            if (r.name() == u"measure" && p.measures.size() >= size_t(MaxMeasures)) {
                unsupported(QStringLiteral("measures after the %1th").arg(MaxMeasures));
                r.skipCurrentElement();
            } else if (r.name() == u"measure") {
                p.measures.push_back(measure());
            } else
                r.skipCurrentElement();
        }
        m_score.parts.push_back(std::move(p));
    }

    Measure measure()
    {
        Measure m;
        while (r.readNextStartElement()) {
            const auto n = r.name();
            if (n == u"attributes")
                attributes(m);
            else if (n == u"note")
                note(m);
            else if (n == u"barline")
                barline(m);
            else if (n == u"direction")
                direction();
            else if (n == u"sound")
                sound();
            else if (n == u"forward")
                forward(m);
            else if (n == u"backup") {
                r.skipCurrentElement();
            } else {
                r.skipCurrentElement();
            }
        }
        return m;
    }

    // Time the read voice passes over without a note: an invisible rest.
    void forward(Measure& m)
    {
        int duration = 0;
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
        if (staff != 1 || (!voice.isEmpty() && !m_voice.isEmpty() && voice != m_voice) || duration <= 0)
            return;
        Note n;
        n.rest = true;
        n.hidden = true;
        n.duration = int(qint64(duration) * Divisions / m_divisions);
        n.units = int(std::clamp<qint64>(qint64(duration) * 8 / m_divisions, 1, MaxNoteUnits));
        m.notes.push_back(n);
    }

    void sound()
    {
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
            } else if (n == u"staves") {
                if (number() > 1)
                    unsupported(QStringLiteral("parts on more than one staff (the first staff's first voice is read)"));
            } else if (n == u"transpose") {
                unsupported(QStringLiteral("transposing instruments (read as written)"));
                r.skipCurrentElement();
            } else {
                r.skipCurrentElement();
            }
        }
    }

    void barline(Measure& m)
    {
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

    void note(Measure& m)
    {
        Note n;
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
                n.inTuplet = n.tuplet.actual > 0 && n.tuplet.normal > 0 && n.tuplet.actual != n.tuplet.normal;
            } else if (e == u"notations") {
                notations(n);
            } else if (e == u"lyric") {
                lyric(n);
            } else if (e == u"beam") {
                if (text() == u"cross")
                    unsupported(QStringLiteral("cross-staff beams"));
            } else {
                r.skipCurrentElement();
            }
        }
        // One voice of the first staff is read: the first voice met in the part.
        if (staff != 1) {
            unsupported(QStringLiteral("notes on a second staff"));
            return;
        }
        if (m_voice.isEmpty())
            m_voice = voice.isEmpty() ? QStringLiteral("1") : voice;
        if (!voice.isEmpty() && voice != m_voice) {
            unsupported(QStringLiteral("a second voice in a part"));
            return;
        }
        if (pitched)
            n.pitches.push_back(pitch);
        else
            n.rest = true;
        if (chord && !m.notes.empty() && !n.rest) {
            Note& before = m.notes.back();
            before.pitches.insert(before.pitches.end(), n.pitches.begin(), n.pitches.end());
            before.tieStart = before.tieStart || n.tieStart;
            for (qsizetype v = 0; v < n.lyrics.size(); ++v)
                if (v >= before.lyrics.size() || before.lyrics[v].isEmpty()) {
                    while (before.lyrics.size() <= v)
                        before.lyrics << QString();
                    before.lyrics[v] = n.lyrics[v];
                }
            return;
        }
        n.units = typeLength;
        for (int d = 0, add = typeLength; d < dots && d < 3; ++d)
            n.units += (add /= 2);
        n.duration = qint64(duration) * Divisions / m_divisions;
        if (n.units == 0 && !n.grace) {
            // No written type: the length from the duration (thirty-seconds), the tuplet undone.
            qint64 u = qint64(duration) * 8 / m_divisions;
            if (n.inTuplet)
                u = u * n.tuplet.actual / n.tuplet.normal;
            // Longer than sixteen whole notes is no note: held to that.
            if (u > MaxNoteUnits)
                unsupported(QStringLiteral("notes longer than sixteen whole notes (shortened)"));
            n.units = int(std::clamp<qint64>(u, 0, MaxNoteUnits));
            if (n.units == 0 && duration > 0)
                unsupported(QStringLiteral("notes shorter than a thirty-second"));
        }
        if (n.grace && n.units == 0)
            n.units = hasType ? 0 : 4;
        if (n.units == 0 && n.grace) {
            unsupported(QStringLiteral("grace notes shorter than a thirty-second"));
            n.units = 1;
        }
        if (!n.grace && n.units == 0)
            return;
        m.notes.push_back(std::move(n));
    }

    void notations(Note& n)
    {
        while (r.readNextStartElement()) {
            const auto e = r.name();
            const QString type = r.attributes().value(QStringLiteral("type")).toString();
            if (e == u"slur") {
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
        if (words.isEmpty())
            return;
        // A word broken into syllables keeps its hyphens, as lyrics are written under notes.
        if (syllabic == u"begin" || syllabic == u"middle")
            words += u'-';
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
    QString m_voice;
    bool m_first = true;
    bool m_keySet = false, m_timeSet = false, m_tempoSet = false;
};

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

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
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!source) {
        out.error = QStringLiteral("not a readable zip archive");
        zip_error_fini(&error);
        return out;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(source);
        out.error = QStringLiteral("not a readable zip archive: %1").arg(QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return out;
    }
    zip_error_fini(&error);

    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    QStringList names;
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
    const QByteArray bytes = file.read(MaxXmlBytes + 1);
    if (bytes.size() > MaxXmlBytes) {
        out.error = QStringLiteral("%1 is larger than %2 MB, which is refused").arg(path).arg(MaxXmlBytes >> 20);
        return out;
    }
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
