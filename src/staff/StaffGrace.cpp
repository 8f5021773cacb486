#include "staff/StaffGrace.h"

#include "staff/GroupString.h"
#include "notation/draw/Primitives.h"
#include "staff/StaffGroups.h"

namespace kantorel::staff {

namespace {

// Grace duration letters: the flags of the next grace note, and with the
// one- and two-dot letters its octave below.
struct GraceLetter {
    QString type;
    int octave = 0; // only for letters that carry dots
    bool setsOctave = false;
};

bool graceLetter(QChar c, GraceLetter& out)
{
    static constexpr QStringView Plain = u"zBxNcM";
    static constexpr QStringView OneDot = u"vbn";
    static constexpr QStringView TwoDots = u"m,.";
    if (const qsizetype i = Plain.indexOf(c); i >= 0) {
        out = {QString::number(i / 2 + 1), 0, false};
        return true;
    }
    if (const qsizetype i = OneDot.indexOf(c); i >= 0) {
        out = {QString::number(i + 1), 1, true};
        return true;
    }
    if (const qsizetype i = TwoDots.indexOf(c); i >= 0) {
        out = {QString::number(i + 1), 2, true};
        return true;
    }
    return false;
}

// Short ledger lines beside a grace note, at the line's own staff spacing. Each
// range takes in the nearest staff line too, which is simply drawn over.
void graceLedgers(const StaffPen& small, double x, double y, int np)
{
    const double S = small.metrics.S;
    const double w = small.width(QStringLiteral("s"));
    int from, to;
    if (np > 6) {
        from = 3;
        to = 9 - floorHalf(np) - np % 2;
    } else {
        from = 8 - floorHalf(np);
        to = 7;
    }
    for (int k = from; k >= to; --k)
        small.line(x - 0.3 * w, y + k * S, x + 1.3 * w, y + k * S);
}

} // namespace

double WXYY(const StaffPen& pen, const QString& grace, double x, double y, GraceKind kind, const GraceKey* inKey)
{
    const double S = pen.metrics.S;
    StaffPen small = pen;
    small.metrics.size = 0.6 * pen.metrics.size;
    small.metrics.A = small.width(QStringLiteral("1"));
    small.metrics.stemLength = 2 * S;
    const double A = small.metrics.A;

    double penX = x - 1.5 * A;
    int octave = 0;
    QString type;
    QString accidental;
    QString group;
    double lastOffset = 0;
    bool anyNote = false;
    for (QChar c : grace) {
        GraceLetter letter;
        if (c == u'8' || c == u'9' || c == u'*' || c == u'(') {
            octave = octaveCodeOf(c);
        } else if (graceLetter(c, letter)) {
            type = letter.type;
            if (letter.setsOctave)
                octave = letter.octave;
        } else if (c == u'<' || c == u'>' || c == u'|') {
            accidental = QString(c);
        } else if (c >= u'0' && c <= u'7') {
            const int d = c.digitValue();
            int np = staffStep(d, octave);
            if (inKey && d != 0) {
                const int alteration = accidental == u"<" ? 1 : accidental == u">" ? -1 : 0;
                const SpelledNote n = spellDegree(inKey->key, d, octave, alteration);
                np = n.step + clefShift(inKey->clef);
                // A grace note shows what the key signature does not give it.
                BarAccidentals none;
                accidental = none.shownAccidental(inKey->key, n);
            }
            const double offset = (12 - np) * S / 2 + 0.3 * S;
            if (d != 0) {
                graceLedgers(small, penX, y, np);
                anyNote = true;
            }
            // Written as step 4, so that every grace note gets its stem up.
            group += type + entryFields(4, penX, y + offset, c, accidental);
            type.clear();
            accidental.clear();
            lastOffset = offset;
            octave = 0;
            penX += 1.5 * small.width(QString(c));
        }
    }
    if (group.isEmpty())
        return 0;
    ProcWXJsxStr_f(small, group);

    if (anyNote) {
        const double middleX = x + (penX - x) / 2;
        Primitives& p = pen.primitives;
        if (kind == GraceKind::Before)
            p.curve({x - A, y + lastOffset + 2.8 * S}, {middleX, y + lastOffset + 300 + 2.8 * S},
                    {penX + 2.8 * A, y + lastOffset + 2 * S}, pen.colour);
        else
            p.curve({x - 4 * A, y + lastOffset + 3.3 * S}, {middleX, y + lastOffset + 300 + 2.8 * S},
                    {penX, y + lastOffset + 2 * S}, pen.colour);
    }
    return penX - x + pen.metrics.A / 2;
}

} // namespace kantorel::staff
