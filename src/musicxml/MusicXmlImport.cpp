#include "musicxml/MusicXmlImport.h"

#include "midiimport/MidiLayout.h"
#include "musicxml/ScoreToCode.h"
#include "notation/draw/TextMeasurer.h"
#include "store/BlankDocument.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <cmath>

namespace kantorel::musicxml {

namespace {

// As the MIDI import lays its tracks.
constexpr double MeasureSize = 20;
constexpr double TopOfPage = 2000;
constexpr double RecordFontSize = 16;
constexpr double TwipsPerPixel = 15;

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

Status writeHeader(TableCursor& cursor, const Score& score, bool lyrics)
{
    Status st = cursor.query(Query::HeaderAll);
    if (!st || cursor.eof())
        return st;
    if (!(st = cursor.edit()))
        return st;
    const QString crlf = QStringLiteral("\r\n");
    cursor.setField(u"name", score.title + crlf + score.subtitle + crlf + crlf + crlf + crlf);
    cursor.setField(u"diao", score.keyIndex);
    const int unit = score.beatType == 2 ? 0 : score.beatType == 4 ? 1 : score.beatType == 8 ? 2 : 3;
    cursor.setField(u"jiepai", 10 * (score.beats - 1) + unit);
    cursor.setField(u"speed", score.tempo);
    cursor.setField(u"copyright", QString(score.credits).replace(QStringLiteral("\n"), crlf));
    if (lyrics) {
        // The lyric records are laid one word under each note: lyrics follow their
        // notes, and notes make room for long words.
        QStringList sign = cursor.text(u"sign").split(u'|');
        if (sign.size() > 4) {
            sign[0] = QStringLiteral("1");
            sign[4] = QStringLiteral("1");
            cursor.setField(u"sign", sign.join(u'|'));
        }
    }
    return cursor.update();
}

} // namespace

QString unsupportedSummary(const QStringList& unsupported)
{
    if (unsupported.isEmpty())
        return {};
    return QStringLiteral("not imported (notation code cannot say it): %1").arg(unsupported.join(QStringLiteral("; ")));
}

ImportResult layScore(TableCursor& cursor, const Score& score, const notation::TextMeasurer& measurer,
                      const ImportOptions& options)
{
    ImportResult result;
    result.unsupported = score.unsupported;

    std::vector<int> chosen;
    if (options.parts.isEmpty()) {
        for (size_t i = 0; i < score.parts.size() && i < size_t(midiimport::MaxImportedTracks); ++i)
            chosen.push_back(int(i));
    } else {
        for (int p : options.parts)
            if (p >= 1 && p <= int(score.parts.size()))
                chosen.push_back(p - 1);
    }
    if (chosen.empty()) {
        result.status = Status::failure(QStringLiteral("no part to import"));
        return result;
    }

    CodeOptions codeOptions;
    codeOptions.transposition = options.transposition;
    std::vector<CodePart> parts;
    for (int p : chosen)
        parts.push_back(partToCode(score, score.parts[size_t(p)], codeOptions, result.unsupported));

    Database& db = cursor.database();
    const bool transaction = bool(db.begin());
    if (Status st = writeHeader(cursor, score, parts.front().verses > 0); !st)
        result.status = st;

    double pageWidth = kDefaultPageWidth;
    double pageHeight = kDefaultPageHeight;
    if (cursor.query(Query::HeaderAll) && !cursor.eof()) {
        if (cursor.number(u"picw") > 0)
            pageWidth = cursor.number(u"picw");
        if (cursor.number(u"pich") > 0)
            pageHeight = cursor.number(u"pich");
    }
    const double lineHeight = measurer.height(MeasureSize);
    const double noteHeight = measurer.height(RecordFontSize);
    const double lyricHeight = measurer.heightIn(options.lyricFont, options.lyricSize, false, false);
    const double width = 0.8 * pageWidth;
    const double left = (pageWidth - width) / 2;
    const double right = left + width;
    const double maxLineWidth = 0.6 * width;

    if (!score.title.isEmpty()) {
        Record title;
        title.t = int(Layer::Title);
        const double titleWidth = measurer.widthIn(options.lyricFont, 20, true, false, score.title);
        title.x = float(std::max(left, (pageWidth - titleWidth) / 2));
        title.y = 900;
        title.w = float(std::min(right, title.x + titleWidth + 100));
        title.h = 1500;
        title.fn = options.lyricFont;
        title.fs = 20;
        title.fb = true;
        title.bak = QStringLiteral("JJ0,BT,title");
        title.exp = QStringLiteral("0,1,");
        title.datap = score.title;
        addRecord(cursor, title);
    }

    std::vector<size_t> at(parts.size(), 0);
    std::vector<QString> buffers(parts.size());
    std::vector<QStringList> anchors; // of the first chosen part in the record being filled
    int pageIndex = 0;
    double y = TopOfPage;
    int bars = 0;
    for (;;) {
        ++bars;
        bool exhausted = true;
        for (size_t k = 0; k < parts.size(); ++k) {
            if (at[k] < parts[k].bars.size()) {
                const CodeBar& bar = parts[k].bars[at[k]++];
                buffers[k] += bar.code;
                if (k == 0)
                    anchors.insert(anchors.end(), bar.anchors.begin(), bar.anchors.end());
            }
            if (at[k] < parts[k].bars.size())
                exhausted = false;
        }
        bool full = false;
        if (options.barsPerLine > 0) {
            full = bars >= options.barsPerLine;
        } else {
            for (const QString& b : buffers)
                if (measurer.width(midiimport::chordsAsOneNote(b), MeasureSize) > maxLineWidth)
                    full = true;
        }
        if (exhausted && !full)
            full = std::any_of(buffers.begin(), buffers.end(), [](const QString& b) { return !b.isEmpty(); });
        if (full) {
            QStringList lines;
            for (size_t k = 0; k < parts.size(); ++k) {
                if (!parts[k].bars.empty())
                    lines << buffers[k];
                buffers[k].clear();
            }
            QStringList verses;
            for (int v = 0; v < parts.front().verses; ++v)
                verses << verseText(std::vector<QStringList>(anchors.begin(), anchors.end()), v);
            while (!verses.isEmpty() && verses.back().isEmpty())
                verses.removeLast();
            anchors.clear();
            // The lyrics sit under the first line: that line is given room below it.
            const double lyricRoom = verses.isEmpty() ? 0 : verses.size() * lyricHeight + 4 * TwipsPerPixel;
            if (!lines.isEmpty()) {
                const double height = lines.size() * lineHeight + lyricRoom;
                if (y + height > pageHeight) {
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
    if (transaction)
        db.commit();
    return result;
}

} // namespace kantorel::musicxml
