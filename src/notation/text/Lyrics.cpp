#include "notation/text/Lyrics.h"

#include "notation/layout/LineTitle.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/draw/Primitives.h"
#include "notation/text/TextLines.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/text/TextWords.h"
#include "store/PropertyString.h"
#include "store/Record.h"

#include <algorithm>

namespace kantorel::notation {

namespace {

const QString HideMark = QStringLiteral("<H>");
const QString ShowMark = QStringLiteral("<S>");

// The first character of a word, a character outside the BMP whole.
QString firstCharacter(const QString& word)
{
    if (word.isEmpty())
        return {};
    const qsizetype n = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(n);
}

// A word of a script written with spaces between words (Latin, Greek,
// Cyrillic letters or digits), not one syllable per character.
bool spellsWithSpaces(const QString& word)
{
    for (QChar c : word) {
        if (c.isLetterOrNumber() && c.unicode() < 0x2E80)
            return true;
    }
    return false;
}

} // namespace

int lyricLineFor(const LyricAnchors& anchors, double y)
{
    const int count = int(anchors.lines.size());
    for (int i = 0; i < count; ++i) {
        if (anchors.lines[size_t(i)].bottom > y)
            return i;
    }
    return count - 1;
}

LyricResult layLyrics(Primitives& p, const TextMeasurer& m, const Record& record, const LyricAnchors& anchors,
                      bool skipHeld)
{
    LyricResult result;
    const PropertyString props(record.exp);
    const bool centreWholeWord = props.field(0) == u"1";
    const FaceMeasure font(m, record.fn, record.fb, record.fi);
    const int lineIndex = lyricLineFor(anchors, record.y);
    static const std::vector<LyricAnchor> none;
    const std::vector<LyricAnchor>& notes = lineIndex >= 0 ? anchors.lines[size_t(lineIndex)].anchors : none;

    double y = record.y;
    const QStringList lines = textRecordLines(record.datap);
    for (int i = 0; i < int(lines.size()); ++i) {
        const TextLineFormat format = textLineFormat(props, i, record.fs, p.twipsPerPixelY);
        const double inkShift = primitivetext::originOffset(format.size) * p.twipsPerPixelX;
        size_t next = 0;
        bool titleDrawn = false;
        for (const TextWord& word : cutWords(lines[i], true)) {
            if (word.text == HideMark && word.prefix.isEmpty()) {
                p.drawingSwitch = 0;
                continue;
            }
            if (word.text == ShowMark && word.prefix.isEmpty()) {
                p.drawingSwitch = 1;
                continue;
            }
            if (word.isSpace())
                continue;
            while (skipHeld && next < notes.size() && !notes[next].syllable)
                ++next;
            if (next >= notes.size()) {
                if (!word.isSkip())
                    ++result.unplaced;
                continue;
            }
            const LyricAnchor& note = notes[next++];
            // A skip mark only uses up its note.
            if (word.isSkip())
                continue;
            const QString centred = centreWholeWord ? withoutTrailingPunctuation(word.text) : firstCharacter(word.text);
            // The text primitive sets every text its origin offset left of its
            // position; the notation faces take that back in their glyphs, text
            // faces do not. Moving the word right by it centres its ink, not its
            // origin, under the note's.
            double x = note.x + note.width / 2 - font.width(centred, format.size) / 2
                       - font.width(word.prefix, format.size) + inkShift;
            // The first word of a line starts right of the system's bracket.
            if (!titleDrawn && lineIndex >= 0)
                x = std::max(x, anchors.lines[size_t(lineIndex)].left + inkShift);
            if (!titleDrawn) {
                titleDrawn = true;
                // The verse number stands a space before the first syllable.
                ShowLineTitle(p, m, {x, y, font.height(format.size), format.title, i + 1, record.fc, false, true});
            }
            QString shown = word.prefix + word.text;
            shown.replace(u'`', u' ');
            p.text(shown, x, y, 1, 1, record.fn, format.size, record.fc);
        }
        y += font.height(format.size) + format.gap;
    }
    if (!notes.empty()) {
        result.hasEdges = true;
        result.x = notes.front().x;
        result.w = notes.back().x + notes.back().width;
    }
    result.h = y;
    return result;
}

std::vector<double> lyricWordWidths(const std::vector<const Record*>& lyrics, const TextMeasurer& m,
                                    double twipsPerPixelY)
{
    std::vector<double> widest;
    for (const Record* r : lyrics) {
        const PropertyString props(r->exp);
        const FaceMeasure font(m, r->fn, r->fb, r->fi);
        const QStringList lines = textRecordLines(r->datap);
        for (int i = 0; i < int(lines.size()); ++i) {
            const double size = textLineFormat(props, i, r->fs, twipsPerPixelY).size;
            const bool centreWholeWord = props.field(0) == u"1";
            std::vector<double> widths;
            // Words of letters keep a space of their font between them: the room a
            // word asks of its note reaches from its note to where the next word
            // may start, each word standing about its note as layLyrics sets it.
            struct Reach {
                bool spaced = false;
                double left = 0, right = 0; // ink left and right of the note's centre
            };
            std::vector<Reach> reach;
            for (const TextWord& word : cutWords(lines[i], true)) {
                // An opening mark widens the word before it a little.
                if (!word.prefix.isEmpty() && !widths.empty())
                    widths.back() += 0.3 * font.width(word.prefix, size);
                if (word.prefix.isEmpty() && (word.isSpace() || word.text == HideMark || word.text == ShowMark))
                    continue;
                if (word.text.isEmpty())
                    continue;
                double w = 0;
                Reach r;
                if (word.text == u"/" || word.text == QStringView(u"\uFF0F")) {
                    w = 1.5 * font.width(QStringLiteral("/"), size);
                } else {
                    for (qsizetype k = 0; k < word.text.size(); ++k) {
                        const QChar c = word.text.at(k);
                        if (kTrailingPunctuation.contains(c))
                            continue;
                        const qsizetype n = c.isHighSurrogate() && k + 1 < word.text.size() ? 2 : 1;
                        w += font.width(word.text.mid(k, n), size);
                        k += n - 1;
                    }
                    if (spellsWithSpaces(word.text)) {
                        const double centred = font.width(centreWholeWord ? withoutTrailingPunctuation(word.text)
                                                                          : firstCharacter(word.text), size);
                        r.spaced = true;
                        r.left = centred / 2 + font.width(word.prefix, size);
                        r.right = font.width(word.text, size) - centred / 2;
                    }
                }
                widths.push_back(w);
                reach.push_back(r);
            }
            const double space = font.width(QStringLiteral(" "), size);
            for (size_t k = 0; k < reach.size(); ++k) {
                if (!reach[k].spaced)
                    continue;
                const double next = k + 1 < reach.size() && reach[k + 1].spaced ? reach[k + 1].left : 0;
                widths[k] = std::max(widths[k], reach[k].right + next + space);
            }
            if (widths.size() > widest.size())
                widest.resize(widths.size(), 0);
            for (size_t k = 0; k < widths.size(); ++k)
                widest[k] = std::max(widest[k], widths[k]);
        }
    }
    return widest;
}

} // namespace kantorel::notation
