// The staff in the score's key: key texts, spelling at concert pitch, the
// heading (clef, key signature, time signature) and the notes' steps and
// accidentals read back from the display list; bad keys, metres and ranges;
// and the staff in C kept exactly as it was drawn when the setting is off.

#include "StaffFixture.h"

#include "notation/draw/DisplayList.h"
#include "notation/draw/Primitives.h"
#include "staff/StaffKey.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;
const double A = M16.A;

TEST(StaffKey, KeyTexts)
{
    struct Case {
        const char* text;
        bool valid;
        int letter, semitones, fifths;
    };
    const Case cases[] = {
        {"1=C", true, 0, 0, 0},
        {"1=F", true, 3, 5, -1},
        {"1=bE", true, 2, 3, -3},
        {"1=D", true, 1, 2, 2},
        {"1=#F", true, 3, 6, 6},
        {"1=<F", true, 3, 6, 6},     // the title record's sharp
        {"1=-C", true, 0, 1, 7},     // the symbol font's sharp
        {"1=.B", true, 6, 10, -2},   // the symbol font's flat
        {"1=#D", true, 2, 3, -3},    // nine sharps are written as E flat
        {"1=F   4/4", true, 3, 5, -1}, // the title line: the time after the key
        {"1=", false, 0, 0, 0},
        {"1=H", false, 0, 0, 0},
        {"1=#b4", false, 0, 0, 0},
        {"1=#E", false, 0, 0, 0},
        {"1=b", false, 0, 0, 0},
        {"F", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<StaffKey> k = readKeyText(QString::fromUtf8(c.text));
        ASSERT_EQ(k.has_value(), c.valid) << c.text;
        const StaffKey key = keyOfText(QString::fromUtf8(c.text));
        EXPECT_EQ(key.letter, c.letter) << c.text;
        EXPECT_EQ(key.semitones, c.semitones) << c.text;
        EXPECT_EQ(key.fifths, c.fifths) << c.text;
    }
}

TEST(StaffKey, DegreesAreSpelledOnTheKeysLetters)
{
    struct Case {
        const char* key;
        int degree, octaveCode, alteration;
        int step, shown; // treble step (1 = middle C) and alteration
    };
    const Case cases[] = {
        {"1=F", 1, 0, 0, 4, 0},   // F
        {"1=F", 4, 0, 0, 7, -1},  // B flat
        {"1=F", 4, 0, 1, 7, 0},   // sharp 4: B natural
        {"1=D", 4, 0, 1, 5, 1},   // G sharp
        {"1=D", 3, 0, 0, 4, 1},   // F sharp
        {"1=D", 3, 0, 1, 5, 0},   // sharp 3 would be F double sharp: the speller writes G
        {"1=bE", 1, 1, 0, -4, -1}, // one octave down: E flat below middle C
        {"1=bE", 4, 0, 1, 6, 0},  // sharp 4 in E flat: A natural
        {"1=bB", 7, -1, 0, 20, 0}, // one octave up: A
        {"1=#C", 7, 0, 0, 7, 1},  // B sharp, as seven sharps give it
        {"1=C", 1, -2, 0, 15, 0},
        {"1=bG", 4, 2, 0, -6, -1}, // C flat, two octaves down
    };
    for (const Case& c : cases) {
        const StaffKey key = keyOfText(QString::fromUtf8(c.key));
        const SpelledNote n = spellDegree(key, c.degree, c.octaveCode, c.alteration);
        EXPECT_EQ(n.step, c.step) << c.key << ' ' << c.degree;
        EXPECT_EQ(n.alteration, c.shown) << c.key << ' ' << c.degree;
        // Whatever the spelling, it sounds the degree's concert pitch.
        static constexpr int Natural[7] = {0, 2, 4, 5, 7, 9, 11};
        const int letter = ((n.step - 1) % 7 + 7) % 7;
        const int octave = (n.step - 1 - letter) / 7;
        EXPECT_EQ(60 + 12 * octave + Natural[letter] + n.alteration,
                  concertPitch(key, c.degree, c.octaveCode, c.alteration))
            << c.key << ' ' << c.degree;
    }
}

TEST(StaffKey, AccidentalsHoldUntilTheBarLine)
{
    const StaffKey d = keyOfText(QStringLiteral("1=D"));
    BarAccidentals bar;
    // Sharp 4 (G sharp) shows its sharp once; 4 again in the bar is still sharp.
    int a = bar.writtenAlteration(4, 0, QStringLiteral("!"));
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 4, 0, a)), QStringLiteral("!"));
    a = bar.writtenAlteration(4, 0, QString());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 4, 0, a)), QString());
    // The same degree an octave up was not written sharp: G natural, no sign needed.
    a = bar.writtenAlteration(4, -1, QString());
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 4, -1, a)), QString());
    // Flat 3 is F natural against the key's F sharp: a natural sign, once.
    a = bar.writtenAlteration(3, 0, QStringLiteral("\""));
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 3, 0, a)), QStringLiteral("#"));
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 3, 0, bar.writtenAlteration(3, 0, QString()))), QString());
    // A written natural brings back the key's F sharp, which then needs its sharp.
    a = bar.writtenAlteration(3, 0, QStringLiteral("#"));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 3, 0, a)), QStringLiteral("!"));
    bar.clear();
    EXPECT_EQ(bar.writtenAlteration(4, 0, QString()), 0);
    EXPECT_EQ(bar.shownAccidental(d, spellDegree(d, 3, 0, 0)), QString());
}

// ---- Display lists ----

struct InKey {
    QString key = QStringLiteral("1=C");
    int beats = 4, unit = 4;
    bool firstSystem = true;
};

DocumentSettings inKeySettings(const InKey& k)
{
    DocumentSettings s;
    s.staffInKey = true;
    s.keyText = k.key;
    s.metreBeats = k.beats;
    s.metreUnit = k.unit;
    return s;
}

StaffPainted paintInKey(const Record& r, const InKey& k)
{
    WuXianPuPainter staff;
    notation::NoteRenderOptions options;
    options.staffPainter = &staff;
    if (k.firstSystem)
        options.firstBarNumber = 1;
    StaffPainted out;
    out.painted = notation::test::paint(r, inKeySettings(k), options);
    out.y0 = out.painted.result.layout.lines.front().top;
    out.lineStart = out.painted.result.layout.lineStartX;
    return out;
}

// The staff step of a glyph drawn at y on the staff whose line top is y0: the
// inverse of noteGlyphY, after the size's correction.
double stepAt(double y, double y0, double correction = OffY16) { return 12 - 2 * ((y - correction - y0) + S) / S; }

bool isNoteGlyph(const QString& g) { return QStringView(u"BRACDESTUQ@s{").contains(g) && g.size() == 1; }
bool isAccidental(const QString& g) { return g == u"!" || g == u"\"" || g == u"#"; }

struct Heading {
    QString clef;
    std::vector<std::pair<QString, int>> key; // glyph, step
    QString metreTop, metreBottom;
};

struct ShownNote {
    int step = 0;
    QString accidental;
};

// What one staff line (line top y0) shows: its heading (everything left of the
// first column) and its notes in order, with the accidental in front of each.
struct StaffView {
    Heading heading;
    std::vector<ShownNote> notes;
};

StaffView viewOf(const StaffPainted& p, int line)
{
    const auto& layout = p.painted.result.layout;
    const double y0 = layout.lines[size_t(line)].top;
    const double firstColumn = layout.notesStartX();
    StaffView v;
    std::vector<Glyph> accidentals;
    std::map<double, Glyph> notes;
    const bool last = line + 1 == int(layout.lines.size());
    const double upper = last ? 1e300 : layout.lines[size_t(line) + 1].top - 4 * S;
    const double lower = line == 0 ? -1e300 : y0 - 4 * S;
    for (const Glyph& g : p.glyphs()) {
        // Glyphs of this line: from a little above its line top to a little above the next line's.
        if (g.y < lower || g.y >= upper)
            continue;
        if (g.x < firstColumn) {
            if (g.text == u"&" || g.text == u"?") {
                EXPECT_DOUBLE_EQ(g.y, y0) << "clefs are drawn at the line top";
                v.heading.clef = g.text;
            } else if (isAccidental(g.text)) {
                v.heading.key.emplace_back(g.text, int(std::lround(stepAt(g.y, y0))));
            } else if (g.text.at(0).isDigit()) {
                // Numbers centred on the staff's upper (4 S) or lower (6 S) half.
                (std::abs(g.y + 3.5 * S - (y0 + 4 * S)) < 1 ? v.heading.metreTop : v.heading.metreBottom) += g.text;
            }
        } else if (isNoteGlyph(g.text)) {
            notes[g.x] = g;
        } else if (isAccidental(g.text)) {
            accidentals.push_back(g);
        }
    }
    for (const auto& [x, g] : notes) {
        ShownNote n;
        const double step = stepAt(g.y, y0);
        EXPECT_NEAR(step, std::round(step), 1e-6);
        n.step = int(std::lround(step));
        for (const Glyph& a : accidentals) {
            // An accidental stands A and a fifth of a space left of its head.
            if (std::abs(a.x - (x - A - 0.2 * S)) < 0.01 && std::abs(a.y - g.y) < 0.01)
                n.accidental = a.text;
        }
        v.notes.push_back(n);
    }
    return v;
}

TEST(StaffInKey, ClefKeyAndTimeAndEveryHeadAtItsConcertPitch)
{
    // Steps count lines and spaces from middle C = 1 (treble) or, on a bass
    // staff, from the G at its bottom line = 3; "!" sharp, "\"" flat, "#" natural.
    struct LineWant {
        QString clef;
        std::vector<std::pair<QString, int>> key;
        std::vector<ShownNote> notes;
    };
    struct Case {
        const char* name;
        InKey key;
        QString text;
        QString styles;
        QString metreTop, metreBottom;
        std::vector<LineWant> lines;
    };
    const QString flat = QStringLiteral("\"");
    const QString sharp = QStringLiteral("!");
    const QString natural = QStringLiteral("#");
    const std::vector<Case> cases = {
        {"1=F melody: B flat from the key signature",
         {QStringLiteral("1=F"), 4, 4},
         QStringLiteral("1 2 3 4/5 6 7 81/"),
         QStringLiteral("WuXianPu|"),
         QStringLiteral("4"),
         QStringLiteral("4"),
         {{QStringLiteral("&"),
           {{flat, 7}},
           {{4, {}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}, {9, {}}, {10, {}}, {11, {}}}}}},
        {"1=D melody with a sharp 4 that holds to the bar line",
         {QStringLiteral("1=D"), 2, 4},
         QStringLiteral("1 3 <4 4/5 4 7 81/"),
         QStringLiteral("WuXianPu|"),
         QStringLiteral("2"),
         QStringLiteral("4"),
         {{QStringLiteral("&"),
           {{sharp, 11}, {sharp, 8}},
           {{2, {}}, {4, {}}, {5, sharp}, {5, {}}, {6, {}}, {5, {}}, {8, {}}, {9, {}}}}}},
        {"1=bE melody with a bass line",
         {QStringLiteral("1=bE"), 3, 4},
         QStringLiteral("3 5 81/<4 3 :/\r\n*1 *5 (5/*1 *5 :/"),
         QStringLiteral("WuXianPu|WuXianPu|"),
         QStringLiteral("3"),
         QStringLiteral("4"),
         {{QStringLiteral("&"),
           {{flat, 7}, {flat, 10}, {flat, 6}},
           {{5, {}}, {7, {}}, {10, {}}, {6, natural}, {5, {}}}},
          // E flat 3, B flat 3, B flat 2 | E flat 3, B flat 3 on a bass staff.
          {QStringLiteral("?"),
           {{flat, 5}, {flat, 8}, {flat, 4}},
           {{8, {}}, {12, {}}, {5, {}}, {8, {}}, {12, {}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaffPainted p = paintInKey(staffRecord(c.text, c.styles), c.key);
        ASSERT_EQ(p.painted.result.layout.lines.size(), c.lines.size());
        for (size_t l = 0; l < c.lines.size(); ++l) {
            SCOPED_TRACE(l);
            const StaffView v = viewOf(p, int(l));
            EXPECT_EQ(v.heading.clef, c.lines[l].clef);
            EXPECT_EQ(v.heading.key, c.lines[l].key);
            EXPECT_EQ(v.heading.metreTop, c.metreTop);
            EXPECT_EQ(v.heading.metreBottom, c.metreBottom);
            ASSERT_EQ(v.notes.size(), c.lines[l].notes.size());
            for (size_t i = 0; i < v.notes.size(); ++i) {
                EXPECT_EQ(v.notes[i].step, c.lines[l].notes[i].step) << "note " << i;
                EXPECT_EQ(v.notes[i].accidental, c.lines[l].notes[i].accidental) << "note " << i;
            }
        }
    }
}

TEST(StaffInKey, TheHeadingTakesRoomBeforeTheFirstNoteOnEveryLineOfTheSystem)
{
    const QString text = QStringLiteral("1 2 3 4/5 6 7 1/\r\n1 2 3 4/5 6 7 1/");
    const Record r = staffRecord(text, QStringLiteral("WuXianPu|JianPu|"));
    const StaffPainted p = paintInKey(r, {QStringLiteral("1=bA"), 4, 4});
    const auto& layout = p.painted.result.layout;
    EXPECT_GT(layout.leadRoom, 0);
    EXPECT_DOUBLE_EQ(layout.notesStartX(), layout.lineStartX + layout.leadRoom);
    // The fixed measurer gives every staff-face glyph 80 twips; the heading ends
    // before the first head begins.
    double headingRight = 0;
    std::vector<double> staffX;
    for (const Glyph& g : p.glyphs()) {
        if (g.x < layout.notesStartX())
            headingRight = std::max(headingRight, g.x + (g.text == u"&" || g.text == u"?" ? 80 : A));
        else if (isNoteGlyph(g.text))
            staffX.push_back(g.x - OffX16);
    }
    ASSERT_EQ(staffX.size(), 8u);
    EXPECT_LT(headingRight, *std::min_element(staffX.begin(), staffX.end()));
    // The numbered line below leaves the same room: its digits stand at the staff's notes.
    std::vector<double> numberedX;
    for (const Glyph& g : p.glyphs(QStringLiteral("musicsignvtd"))) {
        if (g.text.size() == 1 && g.text.at(0).isDigit() && g.y >= layout.lines[1].top - 1)
            numberedX.push_back(g.x);
    }
    std::sort(staffX.begin(), staffX.end());
    std::sort(numberedX.begin(), numberedX.end());
    EXPECT_EQ(staffX, numberedX);
}

TEST(StaffInKey, TimeSignatureOnTheFirstSystemAndWhereTheMetreChanges)
{
    // Not the first system: clef and key only.
    InKey later{QStringLiteral("1=G"), 3, 4, false};
    StaffView v = viewOf(paintInKey(staffRecord(QStringLiteral("1 2 3/4 5 6/")), later), 0);
    EXPECT_EQ(v.heading.clef, QStringLiteral("&"));
    EXPECT_EQ(v.heading.key.size(), 1u);
    EXPECT_EQ(v.heading.metreTop, QString());

    // A metre written in the line (numerator "Η" 2, denominator "Β" 4) is drawn on the staff.
    const StaffPainted p = paintInKey(staffRecord(QStringLiteral("1 2 3/ΗΒ4 5/")), later);
    int twos = 0, fours = 0;
    for (const Glyph& g : p.glyphs()) {
        if (g.x < p.painted.result.layout.notesStartX())
            continue;
        if (g.text == u"2" && std::abs(g.y + 3.5 * S - (p.y0 + 4 * S)) < 1)
            ++twos;
        if (g.text == u"4" && std::abs(g.y + 3.5 * S - (p.y0 + 6 * S)) < 1)
            ++fours;
    }
    EXPECT_EQ(twos, 1);
    EXPECT_EQ(fours, 1);
    // Not as the numbered glyphs.
    EXPECT_TRUE(p.painted.texts(QStringLiteral("Η")).empty());
}

TEST(StaffInKey, BadKeysMetresAndRangesStillDrawASaneStaff)
{
    struct Case {
        const char* name;
        InKey key;
        QString text;
        QString clef;
        QString metreTop, metreBottom;
        size_t keyAccidentals;
    };
    const std::vector<Case> cases = {
        {"key 1=", {QStringLiteral("1="), 4, 4}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "4", "4", 0},
        {"key 1=H", {QStringLiteral("1=H"), 4, 4}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "4", "4", 0},
        {"key 1=#b4", {QStringLiteral("1=#b4"), 4, 4}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "4", "4", 0},
        {"metre 0/0", {QStringLiteral("1=F"), 0, 0}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "", "", 1},
        {"metre 99/1", {QStringLiteral("1=F"), 99, 1}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "99", "1", 1},
        {"metre 7/3", {QStringLiteral("1=F"), 7, 3}, QStringLiteral("1 2 3 4/"), QStringLiteral("&"), "7", "3", 1},
        {"two octaves up in B", {QStringLiteral("1=B"), 4, 4}, QStringLiteral("97 97 q9797w 97/"), QStringLiteral("&"), "4",
         "4", 5},
        {"two octaves down in C", {QStringLiteral("1=C"), 4, 4}, QStringLiteral("(1 (1 q(1(2w (1/"), QStringLiteral("?"), "4",
         "4", 0},
        {"four octaves apart in one line", {QStringLiteral("1=bB"), 4, 4}, QStringLiteral("(1 97 (1 97/"),
         QStringLiteral("&"), "4", "4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaffPainted p = paintInKey(staffRecord(c.text), c.key);
        const StaffView v = viewOf(p, 0);
        EXPECT_EQ(v.heading.clef, c.clef);
        EXPECT_EQ(v.heading.key.size(), c.keyAccidentals);
        EXPECT_EQ(v.heading.metreTop, c.metreTop);
        EXPECT_EQ(v.heading.metreBottom, c.metreBottom);
        EXPECT_FALSE(v.notes.empty());
        // Every mark lies at a finite place, within a few octaves of its staff.
        for (const Glyph& g : p.glyphs()) {
            EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y));
            EXPECT_LT(std::abs(g.y - p.y0), 40 * S) << g.text.toStdString();
        }
        // The clef of the line stands where a clef of its kind always stands.
        for (const Glyph& g : p.glyphsOf(c.clef))
            EXPECT_DOUBLE_EQ(g.y, p.y0);
    }
}

TEST(StaffInKey, ALinesOwnClefWinsOverTheOneItsNotesWouldChoose)
{
    // The seventh part of a line's title entry holds its clef: "F" makes a high
    // line a bass staff, "G" a low one treble.
    const QString exp =
        QStringLiteral("0,1,,,,,..\\\\10\\TTHide\\0\\0\\F|..\\\\10\\TTHide\\0\\0\\G|,,WuXianPu|WuXianPu|,");
    Record r = notation::test::noteRecord(QStringLiteral("5 6 7 81/\r\n(1 (2 (3 (4/"), exp);
    const StaffPainted p = paintInKey(r, {QStringLiteral("1=C"), 4, 4});
    const StaffView high = viewOf(p, 0);
    const StaffView low = viewOf(p, 1);
    EXPECT_EQ(high.heading.clef, QStringLiteral("?"));
    EXPECT_EQ(low.heading.clef, QStringLiteral("&"));
    ASSERT_EQ(high.notes.size(), 4u);
    EXPECT_EQ(high.notes[0].step, 5 + 12); // G4 on a bass staff: above it
    ASSERT_EQ(low.notes.size(), 4u);
    EXPECT_EQ(low.notes[0].step, 1 - 14); // C2 on a treble staff: far below it
}

// The staff in C as it was drawn before the staff in key existed: the display
// lists of these staff lines (drawn then with the same fixed measurer) must not
// change by a byte while the setting is off.
TEST(StaffInKey, OffDrawsTheStaffInCByteForByteAsBefore)
{
    QFile cases(QStringLiteral(KANTOREL_SOURCE_DIR "/tests/staff/data/staff-off-cases.txt"));
    QFile golden(QStringLiteral(KANTOREL_SOURCE_DIR "/tests/staff/data/staff-off-golden.txt"));
    ASSERT_TRUE(cases.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QString separator = QStringLiteral("\n====\n");
    const QStringList texts = QString::fromUtf8(cases.readAll()).split(separator);
    const QStringList lists = QString::fromUtf8(golden.readAll()).split(separator);
    ASSERT_EQ(texts.size(), 4);
    ASSERT_GE(lists.size(), texts.size());
    DocumentSettings off; // also what a document without the setting reads
    off.readSign(QStringLiteral("0|0|0|0|0||0|1|3|3|1|30|1|3|4|10|2|0|0|1|0|0|0|0|1|0.1|0.1|1|%BN%|0|1|1||1||8|35|80|0|"));
    ASSERT_FALSE(off.staffInKey);
    off.keyText = QStringLiteral("1=bE"); // the key is ignored while off
    off.metreBeats = 3;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const qsizetype nl = texts[i].indexOf(u'\n');
        QString text = texts[i].mid(nl + 1);
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        const Record r = staffRecord(text, texts[i].left(nl));
        static notation::test::FixedMeasurer measurer;
        WuXianPuPainter staff;
        notation::NoteRenderOptions o;
        o.staffPainter = &staff;
        o.measurer = &measurer;
        o.firstBarNumber = 1;
        Primitives p;
        p.showBarNumbers = true;
        p.startRecording();
        notation::txttopic(p, r, off, o);
        EXPECT_EQ(p.takeRecording(), lists[i]) << "case " << i;
    }
}

} // namespace
} // namespace kantorel::staff::test
