/*
 * Draws one record that is not a note record: TxtToPic2 saves the primitives' drawing state, picks
 * a measurer and sends the record down one of three paths. A text starting with ">" is an object
 * (a picture or a line object), aligned lyrics go under the anchors' notes, and anything else is
 * drawn as plain lines of words. Each path fills one TextRecordResult with the edges it decided
 * and whether the drawing may be cached. The saved state is put back on every return.
 */
#include "notation/text/TextRecord.h"

#include "notation/lines/LineObjects.h"
#include "notation/layout/LineTitle.h"
#include "notation/text/Lyrics.h"
#include "notation/text/Pictures.h"
#include "notation/draw/Primitives.h"
#include "notation/lines/Slurs.h"
#include "notation/text/TextLines.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/text/TextWords.h"
#include "store/DocumentSettings.h"
#include "store/PropertyString.h"
#include "store/Record.h"

#include <QFileInfo>

#include <memory>

namespace kantorel::notation {

namespace {

// The primitives' drawing state as the record found it.
struct StateScope {
    Primitives& p;
    int drawingSwitch, textStyle;
    double drawWidth;
    explicit StateScope(Primitives& prim)
        : p(prim), drawingSwitch(prim.drawingSwitch), textStyle(prim.textStyle), drawWidth(prim.drawWidth)
    {
    }
    // Running in the destructor, this hands the primitives back with their switch, style and width
    // as found, whichever return TxtToPic2 takes.
    ~StateScope()
    {
        p.drawingSwitch = drawingSwitch;
        p.textStyle = textStyle;
        p.drawWidth = drawWidth;
    }
};

void drawPicture(Primitives& p, const TextRecordInput& in, const PictureRef& ref, TextRecordResult& result)
{
    const Record& r = in.record;
    const QString file = resolvePicturePath(ref, in.wmfFolder, in.picFolder);
    // Neither x nor w is set here, so the caller keeps the stored edges.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        // Nothing to draw now; without a cache the record is tried again on the next drawing.
        result.cacheable = false;
        return;
    }
    double x = r.x;
    const double width = r.width(), height = r.height();
    // Records of kind "DQN", and pages with no anchors, keep their stored x. As an example, a
    // first overlapping note at x 100 with width 20 and a picture 40 wide gives x = 100 + 10 − 20
    // = 90 and w = 130. When no note overlaps, x and w stay unset.
    if (r.bak != u"DQN" && !in.anchors.empty()) {
        // Centred on the first note of its note line that the picture overlaps.
        const int line = lyricLineFor(in.anchors, r.y);
        for (const LyricAnchor& a : in.anchors.lines[size_t(line)].anchors) {
            // Overlap between the note's span and the record's span from x to its right edge w.
            if (a.x < r.w && a.x + a.width > r.x) {
                x = a.x + a.width / 2 - width / 2;
                result.x = x;
                result.w = x + width;
                break;
            }
        }
    }
    p.picture(file, x, r.y, width, height);
}

void drawObject(Primitives& p, const TextMeasurer& m, const TextRecordInput& in, TextRecordResult& result)
{
    const Record& r = in.record;
    // A picture text is tried first, so a text that parses as a picture never reaches
    // drawLineObject.
    if (const std::optional<PictureRef> ref = parsePictureText(r.datap)) {
        drawPicture(p, in, *ref, result);
        return;
    }
    LineObjectContext c;
    // The box runs corner to corner from (x, y) to (w, h).
    c.box = QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h));
    c.kind = r.bak;
    c.properties = r.exp;
    c.fontName = r.fn;
    c.fontSize = drawnTextSize(r.fs);
    c.bold = r.fb;
    c.italic = r.fi;
    c.colour = r.fc;
    drawLineObject(p, m, SlurSettings::from(in.settings), r.datap.trimmed(), c);
}

// Titles, remarks and unaligned lyrics: each line's words one after the other,
// spread over the record's width when sub-field 0 asks for it.
double drawPlainLines(Primitives& p, const TextMeasurer& m, const Record& r, TextRecordResult& result)
{
    const PropertyString props(r.exp);
    // Only an exact "1" in sub-field 0 turns spreading on.
    const bool spread = props.field(0) == u"1";
    const FaceMeasure font(m, r.fn, r.fb, r.fi);
    const QString pageNumber = QString::number(r.p + 1);
    double y = r.y;
    const QStringList lines = textRecordLines(r.datap);
    for (int i = 0; i < int(lines.size()); ++i) {
        // Each line reads its own entry of the property lists, so each line can differ in size,
        // gap and title.
        const TextLineFormat format = textLineFormat(props, i, r.fs, p.twipsPerPixelY);
        const double height = font.height(format.size);
        // No line title is drawn when r.t is 2, the value cutWords is told is the lyrics layer.
        if (r.t != 2)
            ShowLineTitle(p, m, {double(r.x), y, height, format.title, i + 1, r.fc, false});
        QString line = lines[i];
        // The number shown is r.p plus one and depends on where the record is drawn, so the
        // drawing must not be cached.
        if (line.contains(QLatin1String("%page%"))) {
            line.replace(QLatin1String("%page%"), pageNumber);
            result.cacheable = false;
        }
        const std::vector<TextWord> words = cutWords(line, r.t == 2);
        std::vector<double> widths;
        double total = 0;
        for (const TextWord& w : words) {
            widths.push_back(font.width(w.prefix + w.text, format.size));
            total += widths.back();
        }
        // The spare width is shared among the gaps between words. For example, a width of 300,
        // words totalling 240 and 4 words give 20 extra per gap. With one word, or with spreading
        // off, nothing is added.
        const double extra = spread && words.size() >= 2 ? (r.width() - total) / double(words.size() - 1) : 0;
        double x = r.x;
        for (size_t k = 0; k < words.size(); ++k) {
            const QString shown = words[k].prefix + words[k].text;
            // Blank words draw nothing but still move x on.
            if (!shown.trimmed().isEmpty())
                p.text(shown, x, y, 1, 1, r.fn, format.size, r.fc);
            x += widths[k] + extra;
        }
        y += height + format.gap;
    }
    // The bottom of the last line, which TxtToPic2 stores as the record's h.
    return y;
}

} // namespace

TextRecordResult TxtToPic2(Primitives& p, const TextRecordInput& in)
{
    const Record& r = in.record;
    std::unique_ptr<TextMeasurer> own;
    const TextMeasurer* m = in.measurer;
    // With no measurer from the caller, one is built from the record's face and style, and `own`
    // keeps it alive until the return.
    if (!m) {
        own = makeFontMeasurer(r.fn, r.fb, r.fi);
        m = own.get();
    }
    StateScope state(p);
    p.drawingSwitch = 1;
    p.drawWidth = 1;
    // Bold adds 1 and italic adds 2, so bold italic text has style 3.
    p.textStyle = (r.fb ? 1 : 0) + (r.fi ? 2 : 0);

    TextRecordResult result;
    if (r.datap.startsWith(u'>')) {
        drawObject(p, *m, in, result);
        return result;
    }
    // All three conditions are needed: the lyrics layer, the auto-align setting and anchors left
    // by a note record. Anything else falls through to plain lines.
    if (r.t == 2 && in.settings.lyricsAutoAlign && !in.anchors.empty()) {
        const LyricResult lyrics = layLyrics(p, *m, r, in.anchors, in.settings.lyricsSkipHeld);
        result.unplacedSyllables = lyrics.unplaced;
        // The horizontal edges are taken only when the lyric layout found them; h is always taken.
        if (lyrics.hasEdges) {
            result.x = lyrics.x;
            result.w = lyrics.w;
        }
        result.h = lyrics.h;
        return result;
    }
    result.h = drawPlainLines(p, *m, r, result);
    return result;
}

} // namespace kantorel::notation
