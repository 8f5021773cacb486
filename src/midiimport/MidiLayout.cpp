#include "midiimport/MidiLayout.h"

#include "notation/draw/TextMeasurer.h"
#include "store/BlankDocument.h"
#include "store/DocumentSession.h"
#include "store/Record.h"
#include "store/TableCursor.h"

namespace kantorel::midiimport {

namespace {

constexpr double MeasureSize = 20;
constexpr double TopOfPage = 2000;
constexpr double RecordFontSize = 16;

struct PageSize {
    double width = kDefaultPageWidth;
    double height = kDefaultPageHeight;
};

PageSize pageSize(TableCursor& cursor)
{
    PageSize size;
    if (cursor.query(Query::HeaderAll) && !cursor.eof()) {
        const double w = cursor.number(u"picw");
        const double h = cursor.number(u"pich");
        if (w > 0)
            size.width = w;
        if (h > 0)
            size.height = h;
    }
    return size;
}

// The next bar of a track: up to and including the next "/", or the rest of the text.
QString takeBar(const QString& text, qsizetype& at)
{
    if (at >= text.size())
        return {};
    const qsizetype bar = text.indexOf(QLatin1Char('/'), at);
    const qsizetype end = bar < 0 ? text.size() : bar + 1;
    const QString piece = text.mid(at, end - at);
    at = end;
    return piece;
}

Status addRecord(TableCursor& cursor, const Record& r)
{
    Status st = cursor.query(Query::MemTop1);
    if (st)
        st = cursor.addNew();
    if (!st)
        return st;
    writeRecordFields(cursor, r);
    return cursor.update();
}

} // namespace

QString chordsAsOneNote(const QString& text)
{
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

MidiLayoutResult LoadMidiStr(TableCursor& cursor, const std::vector<MidiTrack>& tracks,
                             const notation::TextMeasurer& measurer, const MidiLayoutOptions& options)
{
    MidiLayoutResult result;
    std::vector<size_t> chosen;
    for (size_t i = 0; i < tracks.size() && i < size_t(MaxImportedTracks); ++i) {
        if (tracks[i].selected)
            chosen.push_back(i);
    }
    if (chosen.empty())
        return result;

    const double lineHeight = measurer.height(MeasureSize);
    const PageSize page = pageSize(cursor);
    const double width = 0.8 * page.width;
    const double left = (page.width - width) / 2;
    const double right = left + width;
    const double maxLineWidth = 0.6 * width;

    std::vector<qsizetype> at(chosen.size(), 0);
    std::vector<QString> buffers(chosen.size());
    int pageIndex = 0;
    double y = TopOfPage;
    int bars = 0;

    Database& db = cursor.database();
    const bool transaction = bool(db.begin());
    for (;;) {
        ++bars;
        bool exhausted = true;
        for (size_t k = 0; k < chosen.size(); ++k) {
            const QString& text = tracks[chosen[k]].text;
            buffers[k] += takeBar(text, at[k]);
            if (at[k] < text.size())
                exhausted = false;
        }

        bool full = false;
        if (options.barsPerLine > 0) {
            full = bars >= options.barsPerLine;
        } else {
            for (const QString& buffer : buffers) {
                if (measurer.width(chordsAsOneNote(buffer), MeasureSize) > maxLineWidth) {
                    full = true;
                    break;
                }
            }
        }
        if (exhausted && !full)
            full = std::any_of(buffers.begin(), buffers.end(), [](const QString& b) { return !b.isEmpty(); });

        if (full) {
            QStringList lines;
            for (size_t k = 0; k < chosen.size(); ++k) {
                if (!tracks[chosen[k]].text.isEmpty())
                    lines << buffers[k];
                buffers[k].clear();
            }
            if (!lines.isEmpty()) {
                const double height = lines.size() * lineHeight;
                if (y + height > page.height) {
                    ++pageIndex;
                    y = TopOfPage;
                }
                Record r;
                r.t = int(Layer::Note);
                r.x = float(left);
                r.y = float(y);
                r.w = float(right);
                r.h = float(y + lineHeight);
                r.fn = options.noteFont;
                r.fs = RecordFontSize;
                r.fc = options.textColour;
                r.datap = lines.join(QStringLiteral("\r\n"));
                r.exp = QString();
                r.p = pageIndex;
                r.note = true;
                const Status st = addRecord(cursor, r);
                if (!st) {
                    // Records added so far stay.
                    result.status = st;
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
    if (transaction)
        db.commit();
    return result;
}

MidiLayoutResult LoadMidiData(DocumentSession& session, const std::vector<MidiTrack>& tracks,
                              const notation::TextMeasurer& measurer, const MidiLayoutOptions& options)
{
    MidiLayoutResult result;
    if (!session.newDocument()) {
        result.status = Status::failure(QStringLiteral("no new document"));
        return result;
    }
    result = LoadMidiStr(session.cursor(), tracks, measurer, options);
    if (result.records > 0)
        session.loaddata(session.workingCopy());
    return result;
}

} // namespace kantorel::midiimport
