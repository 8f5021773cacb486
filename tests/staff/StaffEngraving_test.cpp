// What a staff line draws keeps clear of what it does not join, at the sizes a
// score is printed at: augmentation dots of the staff lines, tuplet numbers of
// the beams, accidentals of the heads and stems beside them, ending brackets of
// the notes under them, ties of the staff lines they would run along, rests of
// the beams over them, the clef, key and time signatures of each other; stems
// of notes far outside the staff reach its middle line, and a record of staves
// alone gives long notes less than their time's share. Every mark is checked
// against the ink of the staff face's outlines (at least a pixel apart at zoom 1).

#include "StaffInk.h"

#include "notation/text/Lyrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kantorel::staff::test {
namespace {

constexpr int Sizes[] = {12, 16, 24};

DocumentSettings inKey(const char* key, int beats = 4, int unit = 4)
{
    DocumentSettings s;
    s.staffInKey = true;
    s.keyText = QString::fromUtf8(key);
    s.metreBeats = beats;
    s.metreUnit = unit;
    return s;
}

// Every pair of a mark picked by `mark` and ink picked by `other` keeps `gap`.
void expectApart(const Engraved& e, const std::function<bool(const Ink&)>& mark,
                 const std::function<bool(const Ink&)>& other, double gap = Gap)
{
    int checked = 0;
    for (const Ink* a : e.where(mark)) {
        ++checked;
        for (const Ink* b : e.where(other)) {
            if (a != b && tooClose(*a, *b, gap))
                ADD_FAILURE() << "size " << e.size << ": " << pairText(*a, *b);
        }
    }
    EXPECT_GT(checked, 0) << "size " << e.size << ": nothing to check";
}

// A record whose width is its notes' natural width (the room every token asks
// for, no more): the densest the layout draws without squeezing.
Engraved engraveTight(const QString& code, int size, const DocumentSettings& s)
{
    const notation::NoteLayout wide = engrave(code, size, s).painted.result.layout;
    double natural = wide.notesStartX();
    for (int j = 0; j < wide.recordLength - 80; ++j)
        natural += wide.columns[size_t(j)].measured + wide.columns[size_t(j)].leadIn;
    return engrave(code, size, s, QStringLiteral("WuXianPu|"), natural + 15);
}

bool isStaffGlyph(const Ink& i) { return i.kind == u"DT" && i.font == u"KRWX"; }
// Augmentation dots: filled circles, or the dot glyph.
bool isDot(const Ink& i) { return i.kind == u"FE" || i.isGlyph(u":"); }
bool isAccidental(const Ink& i) { return i.isGlyph(u"!\"#"); }

TEST(StaffEngraving, AugmentationDotsStandInSpaces)
{
    const char* codes[] = {
        "z1;x1 z2;x2 z3;x3 z4;x4/z5;x5 z6;x6 z7;x7 z81;x81/",
        "1; 2; 3; 4;/5; 6; 7; 81;/82; 83; 84; 85;/",
        "2 : : 3 : : /82 : : 83 : : /*5 : : *6 : : /",
        "0; 1 0;; /z0;x1 1/",
    };
    for (int size : Sizes) {
        for (const char* code : codes) {
            SCOPED_TRACE(code);
            const Engraved e = engrave(QString::fromUtf8(code), size);
            // Clear of the staff and ledger lines and of every glyph (heads, stems, flags, rests).
            expectApart(e, isDot, [&](const Ink& i) { return e.isStaffOrLedgerLine(i) || isStaffGlyph(i); });
        }
    }
}

TEST(StaffEngraving, TupletNumbersStandClearOfTheirBeam)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1=G", "Tz3z4Vz5 T8z1z7Vz6 T8z18z2V8z3 1/"}, // stems down in G: the number under the beam
        {"1=C", "Tz3z4Vz5 T8z1z7Vz6 T8z18z2V8z3 1/"}, // stems up and down in C
        {"1=C", "Tx1x2Vx3 Tc81c82Vc83 Tz0z4Vz5 Tz85z86Vz0 1/"}, // two and three beams, rests at either end
    };
    const auto isNumber = [](const Ink& i) { return i.kind == u"DT" && i.font != u"KRWX" && i.text.toInt() > 0; };
    for (int size : Sizes) {
        for (const auto& [key, code] : cases) {
            SCOPED_TRACE(testing::Message() << key << " " << code);
            const Engraved e = engrave(QString::fromUtf8(code), size, inKey(key));
            expectApart(e, isNumber, [&](const Ink& i) { return e.isBeam(i) || e.isStem(i) || isStaffGlyph(i); });
        }
    }
}

TEST(StaffEngraving, AccidentalsTakeRoomOfTheirOwn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1=bB", "8x2<8x18x28x1x7x6 x3<x4x5<x5x6x7 Zx6<x5x6x78x1V8x2 x4|x4 1/"},
        {"1=C", "<5 >82 |4 z<1z<2 z>81z>82 x<5x>6x|7x<81 1/"},
        {"1=C", "z7z<6z85z>84 x82x<82x>83x|83 1/"},
    };
    for (int size : Sizes) {
        for (const auto& [key, code] : cases) {
            SCOPED_TRACE(testing::Message() << key << " " << code);
            // As narrow a record as the notes fit in: they stand as close as their room lets them.
            const Engraved e = engraveTight(QString::fromUtf8(code), size, inKey(key));
            // Clear of every head, stem, flag and beam, its own note's included.
            expectApart(e, isAccidental, [&](const Ink& i) {
                return (isStaffGlyph(i) && !isAccidental(i)) || e.isStem(i) || e.isBeam(i);
            });
        }
    }
}

TEST(StaffEngraving, EndingBracketsClearTheNotesUnderThem)
{
    const char* codes[] = {
        "5 6 7 81/r`82 83 z84z85 z86z87 y]r~2t:t1y{",
        "1 2 3 4/r`91 : 87 86 y]r~z85z86z87z91 92 : y{",
        "85 84 83 82/r`x83x84x85x86 z87z91 92 y]r~2 3 4 5 y{",
    };
    for (int size : Sizes) {
        for (const char* code : codes) {
            SCOPED_TRACE(code);
            const Engraved e = engrave(QString::fromUtf8(code), size);
            const double staffTop = e.staffLineY(3);
            // The bracket: its top lines (long, above the staff), the hooks hanging
            // from them, and the labels "1." and "2." of the record's face.
            std::vector<double> tops;
            for (const Ink& i : e.inks) {
                if (i.horizontal() && i.width == 1 && !e.isStaffLine(i) && i.line.y1() < staffTop - 0.1
                    && i.line.length() > 3 * e.A)
                    tops.push_back(i.line.y1());
            }
            ASSERT_FALSE(tops.empty()) << [&] {
                std::string lines;
                for (const Ink& i : e.inks) {
                    if (i.isLine() && !e.isStaffLine(i))
                        lines += i.what + "\n";
                }
                return lines;
            }();
            const auto isBracket = [&](const Ink& i) {
                if (i.kind == u"DT" && (i.text == u"`" || i.text == u"~"))
                    return true;
                if (!i.isLine() || e.isStaffLine(i))
                    return false;
                for (double y : tops) {
                    if (std::abs(std::min(i.line.y1(), i.line.y2()) - y) < 1e-6 && (i.horizontal() ? i.line.length() > 3 * e.A : true))
                        return true;
                }
                return false;
            };
            expectApart(e, isBracket,
                        [&](const Ink& i) { return !isBracket(i) && (isStaffGlyph(i) || e.isStem(i) || e.isBeam(i)); });
        }
    }
}

TEST(StaffEngraving, StemsOfNotesFarOutsideTheStaffReachTheMiddleLine)
{
    // Two ledger lines or more: steps 15 and above, -1 and below.
    const char* codes[] = {"91 : / 92 / *3 / (5 / z92 82 / x93 1/ z(5 1/"};
    for (int size : Sizes) {
        for (const char* code : codes) {
            SCOPED_TRACE(code);
            const Engraved e = engrave(QString::fromUtf8(code), size);
            const double middle = e.staffLineY(5);
            int far = 0;
            for (size_t k = 0; k < e.inks.size(); ++k) {
                const Ink& head = e.inks[k];
                if (!head.isGlyph(u"sABCDEQRSTU{"))
                    continue;
                // The head's centre lies 3.5 S below where its glyph is drawn.
                const double centre = e.painted.items[k].n(2) / Px + 3.5 * e.S;
                const bool above = centre < e.staffLineY(3) - 1.9 * e.S;
                const bool below = centre > e.staffLineY(7) + 1.9 * e.S;
                if (!above && !below)
                    continue;
                ++far;
                // Stem ink from the head to the middle line: a stem line, or the glyph's own.
                bool reaches = head.box.top() <= middle && head.box.bottom() >= middle;
                for (const Ink& l : e.inks) {
                    if (l.vertical() && l.box.left() >= head.box.left() - 1.5 && l.box.right() <= head.box.right() + 1.5
                        && l.box.top() <= middle + 0.5 && l.box.bottom() >= middle - 0.5)
                        reaches = true;
                }
                EXPECT_TRUE(reaches) << "size " << size << ": " << head.what << " head " << head.box.left() << ".."
                                     << head.box.right() << " centre " << centre << " middle " << middle << [&] {
                                            std::string near;
                                            for (const Ink& l : e.inks) {
                                                if (l.vertical() && std::abs(l.box.left() - head.box.left()) < 20)
                                                    near += "\n  " + l.what;
                                            }
                                            return near;
                                        }();
            }
            EXPECT_GE(far, 6);
        }
    }
}

// The extent of a curve's crescent at its middle: the band [top, bottom] it
// covers in a strip one pixel wide around its middle point.
QRectF middleOfCurve(const Ink& curve, const Item& item)
{
    const double x = item.n(2) / Px;
    QPainterPath strip;
    strip.addRect(QRectF(x - 0.5, curve.box.top() - 5, 1, curve.box.height() + 10));
    return curve.path.intersected(strip).boundingRect();
}

TEST(StaffEngraving, TiesAndSlursDoNotRunAlongStaffLines)
{
    std::vector<std::pair<const char*, QString>> cases = {
        {"1=F", QStringLiteral("Zx1x2Vz3 Z5/V5 0/Zz6Vz5 1/")},
    };
    // A tie on every step of the staff and just outside it, stems up and down.
    QString ties;
    for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "81", "82", "83", "84", "85", "86"})
        ties += QStringLiteral("Z%1 V%1 ").arg(QString::fromLatin1(n));
    cases.push_back({"1=C", ties + QStringLiteral("1/")});
    for (int size : Sizes) {
        for (const auto& [key, code] : cases) {
            SCOPED_TRACE(testing::Message() << key << " " << code.toStdString());
            const Engraved e = engrave(code, size, inKey(key));
            int curves = 0;
            for (size_t k = 0; k < e.inks.size(); ++k) {
                const Ink& c = e.inks[k];
                if (c.kind != u"DB")
                    continue;
                ++curves;
                const QRectF mid = middleOfCurve(c, e.painted.items[k]);
                for (int line = 3; line <= 7; ++line) {
                    const double y = e.staffLineY(line);
                    // The staff line is a band a pixel high above its y.
                    const bool touches = mid.bottom() > y - 1 - Gap && mid.top() < y + Gap;
                    EXPECT_FALSE(touches) << "size " << size << ": the middle of " << c.what << " (" << mid.top()
                                          << " to " << mid.bottom() << ") on staff line " << line << " at " << y;
                }
            }
            EXPECT_GE(curves, 3);
        }
    }
}

// The lengths of the stems drawn as lines, in order: vertical lines of width 1
// other than the bar lines (four spaces long).
std::vector<double> stemLengths(const Engraved& e)
{
    std::vector<double> out;
    for (const Ink& i : e.inks) {
        if (i.vertical() && i.width == 1 && std::abs(i.line.length() - 4 * e.S) > 0.05)
            out.push_back(i.line.length());
    }
    return out;
}

TEST(StaffEngraving, ARestInABeamKeepsTheStemsAndTheBeamClear)
{
    const std::pair<const char*, const char*> cases[] = {
        {"z5z0z5 5;/", "z5z5z5 5;/"},
        {"z82z0z82 1/", "z82z82z82 1/"},
        {"x4x0x0x4 1/", "x4x4x4x4 1/"},
        {"x84x0x0x84 1/", "x84x84x84x84 1/"},
    };
    for (int size : Sizes) {
        for (const auto& [withRest, plain] : cases) {
            SCOPED_TRACE(withRest);
            const Engraved e = engrave(QString::fromUtf8(withRest), size);
            const Engraved p = engrave(QString::fromUtf8(plain), size);
            const std::vector<double> stems = stemLengths(e);
            const std::vector<double> plainStems = stemLengths(p);
            ASSERT_GE(stems.size(), 2u);
            ASSERT_GE(plainStems.size(), 2u);
            // The notes' stems as long as without the rest between them.
            EXPECT_NEAR(stems.front(), plainStems.front(), 0.01) << "size " << size;
            EXPECT_NEAR(stems.back(), plainStems.back(), 0.01) << "size " << size;
            expectApart(e, [](const Ink& i) { return i.isGlyph(u"cde"); }, [&](const Ink& i) { return e.isBeam(i); });
        }
    }
}

TEST(StaffEngraving, ClefKeyAndTimeSignaturesKeepTheirDistances)
{
    const std::tuple<const char*, int, int> keys[] = {
        {"1=C", 4, 4}, {"1=G", 3, 4}, {"1=D", 2, 4}, {"1=F", 6, 8}, {"1=bB", 12, 8}, {"1=bE", 3, 4}, {"1=E", 2, 2},
    };
    for (int size : Sizes) {
        for (const auto& [key, beats, unit] : keys) {
            for (const char* code : {"<5 6 7 81/", "[:1 2 3 4/", "z1z2 3 4/"}) {
                SCOPED_TRACE(testing::Message() << key << " " << beats << "/" << unit << " " << code);
                const Engraved e = engrave(QString::fromUtf8(code), size, inKey(key, beats, unit));
                const auto glyphs = e.where([](const Ink& i) { return i.kind == u"DT" && i.font == u"KRWX"; });
                ASSERT_FALSE(glyphs.empty());
                const Ink* clef = glyphs.front();
                ASSERT_TRUE(clef->text == u"&" || clef->text == u"?");
                // The heading: the glyphs up to the last digit of the time signature.
                std::vector<const Ink*> keySig, metre, rest;
                for (size_t i = 1; i < glyphs.size(); ++i) {
                    const Ink* g = glyphs[i];
                    if (rest.empty() && metre.empty() && isAccidental(*g))
                        keySig.push_back(g);
                    else if (rest.empty() && g->text.toInt() > 0)
                        metre.push_back(g);
                    else
                        rest.push_back(g);
                }
                int digits = 0;
                for (const Ink* m : metre)
                    digits += int(m->text.size());
                ASSERT_EQ(digits, beats >= 10 ? 3 : 2);
                const double S = e.S;
                double right = clef->box.right();
                if (!keySig.empty()) {
                    EXPECT_GE(keySig.front()->box.left() - right, 0.7 * S) << "clef to key, size " << size;
                    for (const Ink* k : keySig)
                        right = std::max(right, k->box.right());
                }
                double metreLeft = 1e9, metreRight = -1e9;
                for (const Ink* m : metre) {
                    metreLeft = std::min(metreLeft, m->box.left());
                    metreRight = std::max(metreRight, m->box.right());
                }
                EXPECT_GE(metreLeft - right, 0.8 * S) << "to the time signature, size " << size;
                // What follows the time signature: the first note, accidental or bar line.
                double next = 1e9;
                for (const Ink* g : rest)
                    next = std::min(next, g->box.left());
                for (const Ink& l : e.inks) {
                    if (l.vertical() && l.box.left() > metreRight - 0.5)
                        next = std::min(next, l.box.left());
                }
                EXPECT_GE(next - metreRight, 1.0 * S) << "after the time signature, size " << size;
            }
        }
    }
}

// The x of the bar lines of a staff: vertical lines four spaces long.
std::vector<double> barLines(const Engraved& e)
{
    std::vector<double> out;
    for (const Ink& i : e.inks) {
        if (i.vertical() && std::abs(i.line.length() - 4 * e.S) < 0.05 && (out.empty() || i.box.left() - out.back() > 2))
            out.push_back(i.box.left());
    }
    return out;
}

TEST(StaffEngraving, StavesAloneGiveLongNotesLessThanTheirTime)
{
    for (int size : Sizes) {
        SCOPED_TRACE(size);
        // A whole note, four quarters, a half and two quarters.
        const Engraved e = engrave(QStringLiteral("1 : : : /2 3 4 5/6 : 7 81/"), size);
        const std::vector<double> bars = barLines(e);
        ASSERT_GE(bars.size(), 3u);
        const double wholeBar = bars[0] - e.painted.result.layout.notesStartX() / Px;
        const double quarterBar = bars[1] - bars[0];
        EXPECT_LT(wholeBar, 0.75 * quarterBar);
        EXPECT_GT(wholeBar, 0.35 * quarterBar);
        // Beside a numbered line the columns stay shared and proportional.
        const Engraved mixed = engrave(QStringLiteral("1 : : : /2 3 4 5/6 : 7 81/\r\n1 : : : /2 3 4 5/6 : 7 81/"), size,
                                       DocumentSettings(), QStringLiteral("WuXianPu|JianPu|"));
        const std::vector<double> mixedBars = barLines(mixed);
        ASSERT_GE(mixedBars.size(), 2u);
        EXPECT_NEAR(mixedBars[0] - mixed.painted.result.layout.notesStartX() / Px, mixedBars[1] - mixedBars[0],
                    0.15 * (mixedBars[1] - mixedBars[0]));
    }
}

} // namespace
} // namespace kantorel::staff::test

namespace kantorel::staff::test {
namespace {

struct LyricPage {
    Engraved notes;
    std::vector<Ink> words; // the lyric record's words, in order
    double space = 0;       // the width of a space in the lyric's font, pixels
};

// A note record (its lines' styles given) with a lyric record under its last
// line, the words measured into the layout ("WordAutoWidth") and laid under the
// notes; the record as narrow as its notes and words fit in.
LyricPage withLyrics(const QString& code, const QString& styles, const QString& words, int size, bool wholeWords)
{
    registerFaces();
    DocumentSettings s;
    s.wordAutoWidth = true;
    s.lyricsAutoAlign = true;
    const std::unique_ptr<notation::TextMeasurer> m = notation::makeFontMeasurer(QStringLiteral("musicsignvtd"), false, false);
    Record lyric;
    lyric.t = 2;
    lyric.x = 0;
    lyric.w = 10000;
    lyric.h = 600;
    lyric.fn = QStringLiteral("DejaVu Sans");
    lyric.fs = 11;
    lyric.exp = wholeWords ? QStringLiteral("1,") : QStringLiteral("0,");
    lyric.datap = words;
    const std::unique_ptr<notation::TextMeasurer> lm = notation::makeFontMeasurer(lyric.fn, false, false);

    const auto paintOnce = [&](double width, double lyricY) {
        Record r = notation::test::noteRecord(code, QStringLiteral("0,1,,,,|40|40,,,") + styles + u',');
        r.w = width;
        r.fs = size;
        lyric.y = lyricY;
        QList<Record> page{r, lyric};
        notation::DrawingSpanHooks hooks(s, *m);
        hooks.setLyricSource(&page, 0, nullptr);
        WuXianPuPainter staff;
        notation::NoteRenderOptions options;
        options.measurer = m.get();
        options.hooks = &hooks;
        options.staffPainter = &staff;
        Engraved e;
        e.painted = notation::test::paint(r, s, options);
        for (const Item& i : e.painted.items)
            e.inks.push_back(inkOf(i));
        e.y0 = e.painted.result.layout.lines.front().top / Px;
        e.S = staffMetrics(size, size, Px, Px).S / Px;
        e.size = size;
        return e;
    };
    // Where the last line's band lies, then the words inside it, under the staff.
    Engraved first = paintOnce(20000, 0);
    const notation::LineLayout& last = first.painted.result.layout.lines.back();
    const double y = last.top + 7.5 * first.S * Px;
    first = paintOnce(20000, y);
    const notation::NoteLayout& wide = first.painted.result.layout;
    double natural = wide.notesStartX();
    for (int j = 0; j < wide.recordLength - 80; ++j)
        natural += wide.columns[size_t(j)].measured + wide.columns[size_t(j)].leadIn;
    LyricPage out;
    out.notes = paintOnce(natural + 15, y);
    lyric.y = y;
    Primitives p;
    p.startRecording();
    notation::layLyrics(p, *lm, lyric, out.notes.painted.result.anchors);
    for (const QStringList& f : displaylist::items(p.takeRecording()))
        out.words.push_back(inkOf({f.value(0), f.mid(1)}));
    out.space = lm->width(QStringLiteral(" "), 11) / Px;
    return out;
}

TEST(StaffEngraving, LyricWordsKeepASpaceAndStartRightOfTheBracket)
{
    const QString words = QStringLiteral("Come ye heav'n- ly cho- rus, sing the ev- 'ning song,");
    for (int size : Sizes) {
        for (bool whole : {false, true}) {
            SCOPED_TRACE(testing::Message() << "size " << size << (whole ? " whole words centred" : " first letters centred"));
            // Under a staff line: words at least half a space apart.
            const LyricPage page = withLyrics(QStringLiteral("5 z6z5/z3;x2 1/z2z3 z5z3/2 : /"), QStringLiteral("WuXianPu|"),
                                              words, size, whole);
            ASSERT_EQ(page.words.size(), 11u);
            for (size_t k = 0; k + 1 < page.words.size(); ++k)
                EXPECT_GE(page.words[k + 1].box.left() - page.words[k].box.right(), 0.5 * page.space)
                    << page.words[k].what << " / " << page.words[k + 1].what;
            // Under a braced system of two numbered lines: the first word right of the bracket.
            const LyricPage braced = withLyrics(QStringLiteral("3 3 4 5/5 4 3 2/\r\n1 1 *7 1/2 2 1 *7/"),
                                                QStringLiteral("JianPu|JianPu|"),
                                                QStringLiteral("Everlasting praise to thee, who keeps us ever"), size, whole);
            ASSERT_FALSE(braced.words.empty());
            EXPECT_GE(braced.words.front().box.left(), braced.notes.painted.result.layout.lineStartX / Px)
                << braced.words.front().what;
        }
    }
}

} // namespace
} // namespace kantorel::staff::test
