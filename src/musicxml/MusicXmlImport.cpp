/*
 * Lays a parsed Score into the bound document. partToCode turns each chosen part into notation
 * code bar by bar, and the header row takes the title, key, metre, tempo and credits. A title
 * record is added when the score has one, and midiimport::laySystems places every chosen voice's
 * bars as note records over pages, with the first chosen part's verses as lyric records. All
 * writes run inside one database transaction when one can be begun. importIntoNewDocument wraps
 * layScore with a fresh document and reloads it afterwards.
 */
#include "musicxml/MusicXmlImport.h"

#include "midiimport/MidiLayout.h"
#include "midiimport/SystemLayout.h"
#include "musicxml/ScoreToCode.h"
#include "notation/draw/TextMeasurer.h"
#include "store/BlankDocument.h"
#include "store/DocumentSession.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <algorithm>

namespace kantorel::musicxml {

using midiimport::addRecord;

namespace {

// The title, centred at the top of the first page.
void addTitle(TableCursor& cursor, const QString& text, const QString& font, const notation::TextMeasurer& measurer)
{
    // The page width comes from the header's picw field when a header row exists and the field is
    // positive; otherwise the default is used.
    double pageWidth = kDefaultPageWidth;
    if (cursor.query(Query::HeaderAll) && !cursor.eof() && cursor.number(u"picw") > 0)
        pageWidth = cursor.number(u"picw");
    // The title may use the middle 80% of the page. Example: a page 10000 wide gives left 1000 and
    // right 9000, and a title 3000 wide is centred at x 3500. Then w becomes min(9000, 3500 + 3000
    // + 100) = 6600, so w is a right edge clipped to the margin, not a width.
    const double width = 0.8 * pageWidth;
    const double left = (pageWidth - width) / 2;
    const double right = left + width;
    Record title;
    title.t = int(Layer::Title);
    const double titleWidth = measurer.widthIn(font, 20, true, false, text);
    title.x = float(std::max(left, (pageWidth - titleWidth) / 2));
    title.y = 900;
    title.w = float(std::min(right, title.x + titleWidth + 100));
    title.h = 1500;
    title.fn = font;
    title.fs = 20;
    title.fb = true;
    title.bak = QStringLiteral("JJ0,BT,title");
    title.exp = QStringLiteral("0,1,");
    title.datap = text;
    addRecord(cursor, title);
}

// Writes the score's header fields into the header row. With no header row it writes nothing and
// returns the query's status unchanged.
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
    // Beat types 2, 4 and 8 map to 0, 1 and 2, and anything else maps to 3. This is packed with
    // the beat count: 3/4 gives 10 * 2 + 1 = 21, and 6/8 gives 52.
    const int unit = score.beatType == 2 ? 0 : score.beatType == 4 ? 1 : score.beatType == 8 ? 2 : 3;
    cursor.setField(u"jiepai", 10 * (score.beats - 1) + unit);
    cursor.setField(u"speed", score.tempo);
    // Credits are held with \n line ends and stored with CRLF ones, like the name field above.
    cursor.setField(u"copyright", QString(score.credits).replace(QStringLiteral("\n"), crlf));
    if (lyrics) {
        // The lyric records are laid one word under each note: lyrics follow their
        // notes, and notes make room for long words.
        QStringList sign = cursor.text(u"sign").split(u'|');
        // The sign field is left alone unless it holds at least five |-separated fields, and only
        // fields 0 and 4 are changed.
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

    // Part numbers in the options are 1-based, and numbers outside the score are dropped without
    // error. An empty list takes the parts in order, up to the import limit.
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
    // If no transaction can be begun, the writes still go ahead on their own and the commit is
    // skipped.
    const bool transaction = bool(db.begin());
    // A failed header write is recorded but does not stop the records from being laid; a later
    // layout failure replaces it in the result.
    if (Status st = writeHeader(cursor, score, parts.front().verses > 0); !st)
        result.status = st;

    if (!score.title.isEmpty())
        addTitle(cursor, score.title, options.lyricFont, measurer);

    std::vector<std::vector<QString>> voices;
    voices.reserve(parts.size());
    for (const CodePart& part : parts) {
        std::vector<QString> bars;
        bars.reserve(part.bars.size());
        for (const CodeBar& bar : part.bars)
            bars.push_back(bar.code);
        voices.push_back(std::move(bars));
    }
    // The lyrics of the first chosen part, a verse a line, under the systems.
    const CodePart& first = parts.front();
    midiimport::SystemLyrics lyrics;
    if (first.verses > 0) {
        // laySystems calls this for each system with the half-open bar range it holds. It gathers
        // the anchors of those bars and returns one text per verse, dropping trailing empty
        // verses, so a system without words gets no lyric lines. It captures the first part by
        // reference and is only valid while layScore runs.
        lyrics = [&first](size_t from, size_t to) {
            std::vector<QStringList> anchors;
            for (size_t b = from; b < to; ++b)
                anchors.insert(anchors.end(), first.bars[b].anchors.begin(), first.bars[b].anchors.end());
            QStringList verses;
            for (int v = 0; v < first.verses; ++v)
                verses << verseText(anchors, v);
            while (!verses.isEmpty() && verses.back().isEmpty())
                verses.removeLast();
            return verses;
        };
    }
    midiimport::SystemLayoutOptions layout;
    layout.noteFont = options.noteFont;
    layout.textColour = options.textColour;
    layout.barsPerLine = options.barsPerLine;
    layout.lyricFont = options.lyricFont;
    layout.lyricSize = options.lyricSize;
    const midiimport::SystemLayoutResult laid = midiimport::laySystems(cursor, voices, measurer, layout, lyrics);
    if (!laid.status)
        result.status = laid.status;
    result.records = laid.records;
    result.lyricRecords = laid.lyricRecords;
    result.pages = laid.pages;
    if (transaction)
        db.commit();
    return result;
}

ImportResult importIntoNewDocument(DocumentSession& session, const Score& score, const notation::TextMeasurer& measurer,
                                   const ImportOptions& options)
{
    ImportResult result;
    if (!session.newDocument()) {
        result.status = Status::failure(QStringLiteral("no new document"));
        return result;
    }
    result = layScore(session.cursor(), score, measurer, options);
    // The working copy is reloaded into the session only when at least one note record was
    // written.
    if (result.records > 0)
        session.loaddata(session.workingCopy());
    return result;
}

} // namespace kantorel::musicxml
