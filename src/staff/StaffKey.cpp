/*
 * Turns notation code written in degrees of a key into staff steps and accidentals. readKeyText
 * finds the key in a fixed table. concertPitch and plainStep give a degree's pitch and letter
 * step, and spellDegree keeps the key's letter when the pitch lies within a semitone of it,
 * otherwise falling back to the transposition speller. BarAccidentals holds state across one bar,
 * so its methods must be called in note order and cleared at each bar line. The rest picks a clef
 * from a line's average step, places the key signature and reads time-signature glyphs.
 */
#include "staff/StaffKey.h"

#include "commands/PitchSpeller.h"
#include "notation/code/NotationCode.h"
#include "staff/StaffGeometry.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kantorel::staff {

namespace {

// Semitones above C of the natural letters C … B, indexed by letter or by degree minus one.
constexpr std::array<int, 7> DegreeSemitones = {0, 2, 4, 5, 7, 9, 11};
// Letters in the order the signature adds them: sharps F C G D A E B; flats the reverse.
constexpr std::array<int, 7> SharpOrder = {3, 0, 4, 1, 5, 2, 6};
// Where each of them stands on a treble staff.
constexpr std::array<int, 7> SharpSteps = {11, 8, 12, 9, 6, 10, 7};
// Indexed in flat order, B E A D G C F.
constexpr std::array<int, 7> FlatSteps = {7, 10, 6, 9, 5, 8, 4};

// Rounds towards minus infinity, so steps below middle C fall in the octave below: floorDiv(-1, 7)
// is -1 and floorMod(-1, 7) is 6, B.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floorMod(int a, int b) { return a - b * floorDiv(a, b); }

// Letter steps from middle C (0) to the natural pitch of that letter.
int naturalPitch(int letterSteps)
{
    // Example: step -1 gives 60 − 12 + 11 = 59, the B below middle C.
    return 60 + 12 * floorDiv(letterSteps, 7) + DegreeSemitones[size_t(floorMod(letterSteps, 7))];
}

struct KeyName {
    QChar accidental; // '#', 'b' or none
    QChar letter;
    StaffKey key;
};

// The keys of the key lists, "C" … "B".
const KeyName Keys[] = {
    {QChar(), u'C', {0, 0, 0}},  {u'#', u'C', {0, 1, 7}},   {u'b', u'D', {1, 1, -5}}, {QChar(), u'D', {1, 2, 2}},
    {u'#', u'D', {2, 3, -3}},    {u'b', u'E', {2, 3, -3}},  {QChar(), u'E', {2, 4, 4}}, {QChar(), u'F', {3, 5, -1}},
    {u'#', u'F', {3, 6, 6}},     {u'b', u'G', {4, 6, -6}},  {QChar(), u'G', {4, 7, 1}}, {u'#', u'G', {5, 8, -4}},
    {u'b', u'A', {5, 8, -4}},    {QChar(), u'A', {5, 9, 3}}, {u'#', u'A', {6, 10, -2}}, {u'b', u'B', {6, 10, -2}},
    {QChar(), u'B', {6, 11, 5}},
};

// The spelling of the transposition speller, read back: its degree, octave and accidental.
SpelledNote spellPitch(int pitch, bool flats)
{
    // The speller writes 36 … 95; further pitches are spelled octaves nearer and moved back.
    int octaves = 0;
    // Each octave moved here is counted, so that the step can be moved back seven steps per octave
    // at the end.
    while (pitch < commands::LowestWritablePitch) {
        pitch += 12;
        --octaves;
    }
    while (pitch > commands::HighestWritablePitch) {
        pitch -= 12;
        ++octaves;
    }
    commands::NoteSpeller speller(flats ? commands::Spelling::Flats : commands::Spelling::Sharps);
    const QString code = speller.PitchToCode(pitch, 8);
    SpelledNote n;
    int octaveCode = 0;
    // A '<' or '>' sets the alteration, a digit sets the step with the octave mark read before it,
    // and any other character is taken as an octave mark.
    for (QChar c : code) {
        if (c == u'<')
            n.alteration = 1;
        else if (c == u'>')
            n.alteration = -1;
        else if (c >= u'1' && c <= u'7')
            n.step = staffStep(c.digitValue(), octaveCode);
        else
            octaveCode = octaveCodeOf(c);
    }
    n.step += 7 * octaves;
    return n;
}

} // namespace

// Sharp keys sharpen the first `count` letters in sharp order; flat keys flatten `count` letters
// taken backwards from B. Example: fifths −2 flattens B (6) and E (2).
int StaffKey::alterationOf(int l) const
{
    const int count = std::min(std::abs(fifths), 7);
    for (int i = 0; i < count; ++i) {
        if (fifths > 0 && SharpOrder[size_t(i)] == l)
            return 1;
        if (fifths < 0 && SharpOrder[size_t(6 - i)] == l)
            return -1;
    }
    return 0;
}

std::optional<StaffKey> readKeyText(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("1=")))
        return std::nullopt;
    QStringView name = QStringView(t).mid(2);
    if (const qsizetype space = name.indexOf(u' '); space >= 0)
        name = name.left(space);
    QChar accidental;
    // A two-character name must start with an accepted sharp or flat sign; the letter must then
    // match the table exactly, so a lowercase letter names no key.
    if (name.size() == 2) {
        const QChar a = name.at(0);
        if (a == u'#' || a == u'<' || a == u'-')
            accidental = u'#';
        else if (a == u'b' || a == u'>' || a == u'.')
            accidental = u'b';
        else
            return std::nullopt;
        name = name.mid(1);
    }
    if (name.size() != 1)
        return std::nullopt;
    for (const KeyName& k : Keys) {
        if (k.accidental == accidental && k.letter == name.at(0))
            return k.key;
    }
    return std::nullopt;
}

StaffKey keyOfText(const QString& text) { return readKeyText(text).value_or(StaffKey()); }

int clefShift(Clef c) { return c == Clef::Bass ? 12 : 0; }

int concertPitch(const StaffKey& key, int degree, int octaveCode, int alteration)
{
    // Degrees outside 1 … 7 are clamped, and a positive octave code lowers the pitch. Example: key
    // F (5 semitones), degree 1, octave 0 gives 65.
    return 60 + key.semitones + DegreeSemitones[size_t(std::clamp(degree, 1, 7) - 1)] - 12 * octaveCode + alteration;
}

int plainStep(const StaffKey& key, int degree, int octaveCode)
{
    return std::clamp(degree, 1, 7) + key.letter - 7 * octaveCode;
}

SpelledNote spellDegree(const StaffKey& key, int degree, int octaveCode, int alteration)
{
    const int pitch = concertPitch(key, degree, octaveCode, alteration);
    const int step = plainStep(key, degree, octaveCode);
    // Example: key E, degree 7 sharpened gives pitch 76 on step 9, whose natural D is 74; the gap
    // of 2 goes to the speller, which uses flats only in flat keys.
    const int off = pitch - naturalPitch(step - 1);
    if (off >= -1 && off <= 1)
        return {step, off};
    return spellPitch(pitch, key.fifths < 0);
}

int BarAccidentals::writtenAlteration(int degree, int octaveCode, const QString& written)
{
    const int where = degree - 7 * octaveCode;
    if (written.isEmpty())
        return m_written.value(where, 0);
    const QChar last = written.back();
    // Any last character other than the sharp or flat glyph counts as a natural and still replaces
    // the bar's earlier accidental for this degree and octave.
    const int a = last == u'!' ? 1 : last == u'"' ? -1 : 0;
    m_written.insert(where, a);
    return a;
}

QString BarAccidentals::shownAccidental(const StaffKey& key, const SpelledNote& n)
{
    const auto it = m_shown.constFind(n.step);
    // Without an earlier shown accidental on this step the key signature decides, and another
    // octave of the letter is another step. Example: key F, a B natural on step 7 returns "#" and
    // records 0, so a second one returns nothing.
    const int current = it != m_shown.constEnd() ? *it : key.alterationOf(floorMod(n.step - 1, 7));
    if (n.alteration == current)
        return {};
    m_shown.insert(n.step, n.alteration);
    return n.alteration > 0 ? QStringLiteral("!") : n.alteration < 0 ? QStringLiteral("\"") : QStringLiteral("#");
}

int keySignatureStep(const StaffKey& key, int index, Clef clef)
{
    const size_t i = size_t(std::clamp(index, 0, 6));
    const int step = key.fifths >= 0 ? SharpSteps[i] : FlatSteps[i];
    // On a bass staff every letter stands two steps lower than on a treble staff.
    return clef == Clef::Bass ? step - 2 : step;
}

QString keySignatureGlyph(const StaffKey& key) { return key.fifths >= 0 ? QStringLiteral("!") : QStringLiteral("\""); }

Clef clefForSteps(long long stepSum, int noteCount)
{
    // A sum below the count means an average step below 1, middle C: steps 0, 1 and 1 give sum 2
    // and a bass clef.
    return noteCount > 0 && stepSum < noteCount ? Clef::Bass : Clef::Treble;
}

StepRange lineSteps(const StaffKey& key, const QString& text)
{
    StepRange r;
    int octaveCode = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'T' || c == notation::NumberedLine2Opener) {
            // Skips up to the next 'Y', or to the end when none follows.
            const qsizetype y = text.indexOf(u'Y', i + 1);
            i = y < 0 ? text.size() : y;
        } else if (c == u'q' && i + 1 < text.size() && text.at(i + 1) == u'Y') {
            i += 22; // the chord's parameters
        } else if (c == u'!' || c == u'#') {
            // Skips to the closing character, '@' after '!' and '$' after '#'.
            const qsizetype close = text.indexOf(c == u'!' ? u'@' : u'$', i + 1);
            i = close < 0 ? text.size() : close;
        } else if (c == u'8' || c == u'9' || c == u'*' || c == u'(') {
            // An octave mark holds only for the next degree; a degree or a '0' resets it.
            octaveCode = octaveCodeOf(c);
        } else if (c >= u'1' && c <= u'7') {
            r.sum += plainStep(key, c.digitValue(), octaveCode);
            ++r.count;
            octaveCode = 0;
        } else if (c == u'0') {
            octaveCode = 0;
        }
    }
    return r;
}

int metreNumerator(QChar c)
{
    static constexpr QStringView Numerators = u"ΖΗΙΚΜΝΟΡΥΧΨΩ";
    const qsizetype i = Numerators.indexOf(c);
    // A glyph outside the list gives 0, which Metre::drawable rejects.
    return i < 0 ? 0 : int(i) + 1;
}

int metreDenominator(QChar c)
{
    static constexpr QStringView Denominators = u"ΑΒΔΕ";
    const qsizetype i = Denominators.indexOf(c);
    // Example: the first glyph gives 2 << 0 = 2, the fourth 2 << 3 = 16.
    return i < 0 ? 0 : 2 << i;
}

} // namespace kantorel::staff
