#include "midiimport/SystemLayout.h"

#include "notation/draw/TextMeasurer.h"
#include "store/Pages.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::midiimport {

namespace {

constexpr double MeasureSize = 20;
constexpr double TopOfPage = 2000;
constexpr double RecordFontSize = 16;
constexpr double TwipsPerPixel = 15;

// The widest line of a system decides whether it is full.
bool wider(const std::vector<QString>& buffers, const notation::TextMeasurer& measurer, double limit)
{
    return std::any_of(buffers.begin(), buffers.end(), [&](const QString& b) {
        return measurer.width(chordsAsOneNote(b), MeasureSize) > limit;
    });
}

} // namespace

QString chordsAsOneNote(const QString& text)
{
    // Most lines hold no chord: they are measured as they are.
    if (!text.contains(u'q'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'q') {
            const qsizetype close = text.indexOf(QLatin1Char('w'), i + 1);
            if (close >= 0) {
                out += QLatin1Char('1');
                i = close;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

SystemLayoutResult laySystems(TableCursor& cursor, const std::vector<std::vector<QString>>& voices,
                              const notation::TextMeasurer& measurer, const SystemLayoutOptions& options,
                              const SystemLyrics& lyrics)
{
    SystemLayoutResult result;
    if (voices.empty())
        return result;

    const PaperSize page = paperSize(cursor);
    const double lineHeight = measurer.height(MeasureSize);
    const double noteHeight = measurer.height(RecordFontSize);
    const double lyricHeight = lyrics ? measurer.heightIn(options.lyricFont, options.lyricSize, false, false) : 0;
    const double width = 0.8 * page.width;
    const double left = (page.width - width) / 2;
    const double right = left + width;
    const double maxLineWidth = 0.6 * width;

    std::vector<std::size_t> at(voices.size(), 0);
    std::vector<QString> buffers(voices.size());
    std::size_t systemStart = 0; // the first voice's first bar in the system being filled
    int pageIndex = 0;
    double y = TopOfPage;
    int bars = 0;
    for (;;) {
        ++bars;
        bool exhausted = true;
        for (std::size_t k = 0; k < voices.size(); ++k) {
            if (at[k] < voices[k].size())
                buffers[k] += voices[k][at[k]++];
            if (at[k] < voices[k].size())
                exhausted = false;
        }

        bool full = options.barsPerLine > 0 ? bars >= options.barsPerLine : wider(buffers, measurer, maxLineWidth);
        if (exhausted && !full)
            full = std::any_of(buffers.begin(), buffers.end(), [](const QString& b) { return !b.isEmpty(); });

        if (full) {
            QStringList lines;
            for (std::size_t k = 0; k < voices.size(); ++k) {
                if (!voices[k].empty())
                    lines << buffers[k];
                buffers[k].clear();
            }
            const QStringList verses = lyrics ? lyrics(systemStart, at[0]) : QStringList();
            systemStart = at[0];
            // The lyrics sit under the first line: that line is given room below it.
            const double lyricRoom = verses.isEmpty() ? 0 : verses.size() * lyricHeight + 4 * TwipsPerPixel;
            if (!lines.isEmpty()) {
                const double height = lines.size() * lineHeight + lyricRoom;
                if (y + height > page.height) {
                    ++pageIndex;
                    y = TopOfPage;
                }
                Record r;
                r.t = int(Layer::Note);
                r.x = float(left);
                r.y = float(y);
                r.w = float(right);
                // A system with lyrics stores the bottom its drawing will have (the
                // lines stacked from 0.3 of a line below the top, and the lyrics'
                // room): what reads the record before it is first drawn (the
                // MusicXML export, placing lyrics on their line) sees where each
                // line stands.
                r.h = float(lyricRoom > 0 ? y + (double(lines.size()) + 0.3) * noteHeight + lyricRoom : y + lineHeight);
                r.fn = options.noteFont;
                r.fs = RecordFontSize;
                r.fc = options.textColour;
                r.datap = lines.join(QStringLiteral("\r\n"));
                if (lyricRoom > 0)
                    r.exp = QStringLiteral("0,1,,,,%1|,,,,").arg(int(std::ceil(lyricRoom / TwipsPerPixel)));
                r.p = pageIndex;
                r.note = true;
                Status st = addRecord(cursor, r);
                if (st && lyricRoom > 0) {
                    Record l;
                    l.t = int(Layer::Lyric);
                    l.x = float(left);
                    l.y = float(y + 1.3 * noteHeight + 2 * TwipsPerPixel);
                    l.w = float(right);
                    l.h = float(l.y + verses.size() * lyricHeight);
                    l.fn = options.lyricFont;
                    l.fs = options.lyricSize;
                    l.datap = verses.join(QStringLiteral("\r\n"));
                    l.exp = QStringLiteral("1,");
                    l.p = pageIndex;
                    st = addRecord(cursor, l);
                    if (st)
                        ++result.lyricRecords;
                }
                if (!st) {
                    result.status = st; // records added so far stay
                    break;
                }
                ++result.records;
                result.pages = pageIndex + 1;
                y += height;
            }
            bars = 0;
        }
        if (exhausted)
            break;
    }
    return result;
}

Status addRecord(TableCursor& cursor, const Record& r)
{
    // Not MemTop1: its row may be a record with a long text, read again for every record.
    Status st = cursor.query(Query::MemForAppend);
    if (st)
        st = cursor.addNew();
    if (!st)
        return st;
    writeRecordFields(cursor, r);
    return cursor.update();
}

} // namespace kantorel::midiimport
