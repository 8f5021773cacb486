#include "musicxml/Score.h"

#include <array>
#include <cstdlib>

namespace kantorel::musicxml {

namespace {

// Semitones of the naturals C D E F G A B above C.
constexpr std::array<int, 7> StepSemitones{0, 2, 4, 5, 7, 9, 11};

struct KeyInfo {
    int fifths, step, alter;
};
// C, #C, bD, D, #D (as bE), bE, E, F, #F, bG, G, #G (as bA), bA, A, #A (as bB), bB, B.
constexpr std::array<KeyInfo, 17> Keys{{{0, 0, 0},   {7, 0, 1},   {-5, 1, -1}, {2, 1, 0},  {-3, 2, -1}, {-3, 2, -1},
                                        {4, 2, 0},   {-1, 3, 0},  {6, 3, 1},   {-6, 4, -1}, {1, 4, 0},  {-4, 5, -1},
                                        {-4, 5, -1}, {3, 5, 0},   {-2, 6, -1}, {-2, 6, -1}, {5, 6, 0}}};

int clampKey(int keyIndex) { return keyIndex < 0 || keyIndex > 16 ? 0 : keyIndex; }

SpelledPitch onStep(int midi, int step)
{
    SpelledPitch p;
    p.midi = midi;
    p.step = step;
    const int guess = midi / 12 - 1;
    for (int octave = guess - 1; octave <= guess + 1; ++octave) {
        const int alter = midi - (12 * (octave + 1) + StepSemitones[size_t(step)]);
        if (alter >= -2 && alter <= 2) {
            p.octave = octave;
            p.alter = alter;
            return p;
        }
    }
    p.octave = guess;
    return p;
}

} // namespace

int keyFifths(int keyIndex) { return Keys[size_t(clampKey(keyIndex))].fifths; }

int keyIndexOfFifths(int fifths)
{
    switch (fifths) {
    case 1: return 10;  // G
    case 2: return 3;   // D
    case 3: return 13;  // A
    case 4: return 6;   // E
    case 5: return 16;  // B
    case 6: return 8;   // #F
    case 7: return 1;   // #C
    case -1: return 7;  // F
    case -2: return 15; // bB
    case -3: return 5;  // bE
    case -4: return 12; // bA
    case -5: return 2;  // bD
    case -6: return 9;  // bG
    case -7: return 16; // bC sounds as B
    default: return 0;
    }
}

void keyTonic(int keyIndex, int& step, int& alter)
{
    const KeyInfo& k = Keys[size_t(clampKey(keyIndex))];
    step = k.step;
    alter = k.alter;
}

SpelledPitch spellDegree(int midi, int degree, int keyIndex)
{
    int step = 0;
    int alter = 0;
    keyTonic(keyIndex, step, alter);
    if (degree < 1 || degree > 7)
        return spellPitch(midi, keyIndex);
    SpelledPitch p = onStep(midi, (step + degree - 1) % 7);
    if (p.alter < -2 || p.alter > 2)
        return spellPitch(midi, keyIndex);
    return p;
}

SpelledPitch spellPitch(int midi, int keyIndex)
{
    int tonicStep = 0;
    int tonicAlter = 0;
    keyTonic(keyIndex, tonicStep, tonicAlter);
    const int tonic = StepSemitones[size_t(tonicStep)] + tonicAlter;
    const int rel = ((midi - tonic) % 12 + 12) % 12;
    // Degrees 1 … 7 of the major scale; a black key is the sharp of the degree
    // below, or in a flat key the flat of the degree above.
    static constexpr std::array<int, 12> SharpDegree{1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7};
    static constexpr std::array<int, 12> FlatDegree{1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7};
    const int degree = keyFifths(keyIndex) < 0 ? FlatDegree[size_t(rel)] : SharpDegree[size_t(rel)];
    return onStep(midi, (tonicStep + degree - 1) % 7);
}

bool noteType(int units, QString& type, int& dots)
{
    static const struct {
        int units;
        const char* type;
    } Types[] = {{128, "long"}, {64, "breve"}, {32, "whole"}, {16, "half"}, {8, "quarter"},
                 {4, "eighth"}, {2, "16th"},   {1, "32nd"}};
    for (const auto& t : Types) {
        int total = t.units;
        int add = t.units;
        for (int d = 0; d <= 3; ++d) {
            if (total == units) {
                type = QString::fromLatin1(t.type);
                dots = d;
                return true;
            }
            add /= 2;
            if (add == 0)
                break;
            total += add;
        }
    }
    return false;
}

int typeUnits(const QString& type, int dots)
{
    static const struct {
        const char* type;
        int units;
    } Types[] = {{"long", 128}, {"breve", 64}, {"whole", 32}, {"half", 16}, {"quarter", 8},
                 {"eighth", 4}, {"16th", 2},   {"32nd", 1}};
    for (const auto& t : Types) {
        if (type == QLatin1String(t.type)) {
            int total = t.units;
            int add = t.units;
            for (int d = 0; d < dots && d < 3; ++d) {
                add /= 2;
                total += add;
            }
            return total;
        }
    }
    return 0;
}

} // namespace kantorel::musicxml
