/*
 * Converts a document's drawing settings between the header row's two texts and the
 * DocumentSettings fields, and reads the header's key and time signature alongside them.
 * loadSettings and saveSettings both find the header row with the same query, then hand the `sign`
 * and `ver` texts to the struct's read and write methods. Reading starts from a default-built
 * instance, so empty or unreadable fields fall back to the defaults. Saving writes both texts back
 * and then empties the drawing caches. plainNumber formats every fractional value that goes into
 * either text.
 */
#include "store/DocumentSettings.h"

#include "store/TableCursor.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>

namespace kantorel {

// Tries precisions 1 to 17 and keeps the first 'g' text that parses back to the value. If that
// text is in exponent form, it writes fixed-point with 9 or 17 decimals instead and trims trailing
// zeros and the point. For example, 1e20 gives "1e+20" at precision 1 and so becomes
// "100000000000000000000".
QString plainNumber(double v)
{
    // The shortest decimal text that reads back as the same value (as a single
    // when the value is one), never in exponent form.
    const bool single = v == double(float(v));
    for (int prec = 1; prec <= 17; ++prec) {
        const QString g = QString::number(v, 'g', prec);
        const bool same = single ? g.toFloat() == float(v) : g.toDouble() == v;
        if (same) {
            if (!g.contains(QLatin1Char('e')))
                return g;
            break;
        }
    }
    QString s = QString::number(v, 'f', single ? 9 : 17);
    while (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

namespace {

// Pads the split with empty entries so that indexes up to count − 1 exist; a longer text keeps its
// extra entries.
QStringList padded(const QString& text, QChar sep, int count)
{
    QStringList f = text.split(sep);
    while (f.size() < count)
        f.append(QString());
    return f;
}

// Parses as a double, so "3.6" reads 4. Empty, non-numeric or NaN text gives the default, and
// values beyond the int range are clamped before the cast.
int toInt(const QString& s, int def)
{
    if (s.isEmpty())
        return def;
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (!ok || std::isnan(d))
        return def;
    return int(std::clamp(std::round(d), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

float toSingle(const QString& s, float def)
{
    if (s.isEmpty())
        return def;
    bool ok = false;
    float f = s.trimmed().toFloat(&ok);
    return ok ? f : def;
}

// Any non-empty text other than "1", such as "True", reads as off.
bool toFlag(const QString& s, bool def) { return s.isEmpty() ? def : s == QLatin1String("1"); }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString trueFalse(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// The padding to 41 entries lets the two optional trailing fields be indexed even in a 39-field
// sign. Fields 5 and 7 are not read.
void DocumentSettings::readSign(const QString& sign)
{
    const DocumentSettings d; // defaults
    const QStringList f = padded(sign, QLatin1Char('|'), kSignFields + 2);
    lyricsAutoAlign = toFlag(f[0], d.lyricsAutoAlign);
    // The spacing is taken only when its text is one of the digit runs; a sign
    // or anything else reads as 0.
    bracesSpacing = !f[1].isEmpty() && QStringLiteral("0123456789").contains(f[1]) ? f[1].toInt() : 0;
    slursAsShapes = toFlag(f[2], d.slursAsShapes);
    // Stored inverted, so an empty or missing field reads as on.
    autoBraces = f[3] != QLatin1String("1");
    wordAutoWidth = toFlag(f[4], d.wordAutoWidth);
    allBarsEqual = toFlag(f[6], d.allBarsEqual);
    timeLineToNote = toInt(f[8], d.timeLineToNote);
    timeLineToTimeLine = toInt(f[9], d.timeLineToTimeLine);
    timeLineToDot = toInt(f[10], d.timeLineToDot);
    octaveDotRadius = toInt(f[11], d.octaveDotRadius);
    octaveDotSpacing = toInt(f[12], d.octaveDotSpacing);
    octaveDotToNote = toInt(f[13], d.octaveDotToNote);
    slurToNote1 = toInt(f[14], d.slurToNote1);
    slurToNote2 = toInt(f[15], d.slurToNote2);
    lowerDotToNote = toInt(f[16], d.lowerDotToNote);
    graceX = toInt(f[17], d.graceX);
    graceY = toInt(f[18], d.graceY);
    octaveDotType = toInt(f[19], d.octaveDotType);
    for (int i = 0; i < 4; ++i)
        noteWidth[i] = toSingle(f[20 + i], d.noteWidth[i]);
    slurType = toInt(f[24], d.slurType);
    timeLineLeftCut = toSingle(f[25], d.timeLineLeftCut);
    timeLineRightCut = toSingle(f[26], d.timeLineRightCut);
    barNumbersAtLineStart = toInt(f[27], d.barNumbersAtLineStart);
    barNumberText = f[28].isEmpty() ? d.barNumberText : f[28];
    barNumberInterval = toInt(f[29], d.barNumberInterval);
    barNumberCountFrom = toInt(f[30], d.barNumberCountFrom);
    barNumberStartFrom = toInt(f[31], d.barNumberStartFrom);
    barNumberHideText = f[32];
    showBarNumbers = toFlag(f[33], d.showBarNumbers);
    barNumberFont = f[34];
    barNumberFontSize = toInt(f[35], d.barNumberFontSize);
    barLineTop = toInt(f[36], d.barLineTop);
    barLineBottom = toInt(f[37], d.barLineBottom);
    barLineOne = toInt(f[38], d.barLineOne);
    // Only an exact "1" turns these on, so a sign without the fields reads off.
    staffInKey = f[kStaffInKeyField] == QLatin1String("1");
    lyricsSkipHeld = f[kLyricsSkipHeldField] == QLatin1String("1");
}

// Starts from 39 empty slots, which leaves field 5 empty on every write. Field 7 is always "1".
QString DocumentSettings::writeSign() const
{
    QStringList f;
    f.reserve(kSignFields);
    for (int i = 0; i < kSignFields; ++i)
        f.append(QString());
    f[0] = flag(lyricsAutoAlign);
    f[1] = QString::number(bracesSpacing);
    f[2] = flag(slursAsShapes);
    f[3] = autoBraces ? QStringLiteral("0") : QStringLiteral("1");
    f[4] = flag(wordAutoWidth);
    f[6] = flag(allBarsEqual);
    f[7] = QStringLiteral("1");
    // The order of this array must match fields 8 to 19 as readSign reads them.
    const int ints[] = {timeLineToNote, timeLineToTimeLine, timeLineToDot, octaveDotRadius, octaveDotSpacing,
                        octaveDotToNote, slurToNote1, slurToNote2, lowerDotToNote, graceX, graceY, octaveDotType};
    for (int i = 0; i < 12; ++i)
        f[8 + i] = QString::number(ints[i]);
    for (int i = 0; i < 4; ++i)
        f[20 + i] = plainNumber(noteWidth[i]);
    f[24] = QString::number(slurType);
    f[25] = plainNumber(timeLineLeftCut);
    f[26] = plainNumber(timeLineRightCut);
    f[27] = QString::number(barNumbersAtLineStart);
    f[28] = barNumberText;
    f[29] = QString::number(barNumberInterval);
    f[30] = QString::number(barNumberCountFrom);
    f[31] = QString::number(barNumberStartFrom);
    f[32] = barNumberHideText;
    f[33] = flag(showBarNumbers);
    f[34] = barNumberFont;
    f[35] = QString::number(barNumberFontSize);
    f[36] = QString::number(barLineTop);
    f[37] = QString::number(barLineBottom);
    f[38] = QString::number(barLineOne);
    // The later fields are written only while on, so that a document with
    // them off keeps its 39 fields; a field before one that is on says "0".
    if (staffInKey || lyricsSkipHeld)
        f.append(flag(staffInKey));
    if (lyricsSkipHeld)
        f.append(QStringLiteral("1"));
    // Every field, the last included, is followed by "|", so splitting the output gives one empty
    // entry past the fields.
    QString out;
    for (const QString& s : f)
        out += s + QLatin1Char('|');
    return out;
}

// Only the version comes from the text. The frame, threshold and chord spacing are reset, and the
// margins are left to deriveMargins. Any field 6 other than "False", an empty one included, turns
// arcToFlat on. With 15 twips per pixel the threshold is 900.
void DocumentSettings::readVer(const QString& ver, int twipsPerPixel)
{
    const QStringList f = padded(ver, QLatin1Char(';'), kVerFields);
    bool ok = false;
    double v = f[0].trimmed().toDouble(&ok);
    version = ok ? v : 0;
    showFrame = true;
    arcToFlat = f[6] != QLatin1String("False");
    arcToFlatThreshold = 60 * twipsPerPixel;
    chordSpacing = 0.5f;
}

// Always writes kFormatVersion, not the version that was read.
QString DocumentSettings::writeVer() const
{
    QStringList f = {plainNumber(kFormatVersion),
                     trueFalse(showFrame),
                     QString::number(marginLeft),
                     QString::number(marginTop),
                     QString::number(marginRight),
                     QString::number(marginBottom),
                     trueFalse(arcToFlat),
                     QString::number(arcToFlatThreshold),
                     plainNumber(chordSpacing)};
    QString out;
    for (const QString& s : f)
        out += s + QLatin1Char(';');
    return out;
}

// Right and bottom are positions measured from the page's left and top edges. For example, a 12000
// × 16000 page gives 1200, 800, 10800 and 15200.
void DocumentSettings::deriveMargins(double pageWidth, double pageHeight)
{
    marginLeft = int(std::lround(pageWidth * 0.1));
    marginTop = int(std::lround(pageHeight * 0.05));
    marginRight = int(std::lround(pageWidth * 0.9));
    marginBottom = int(std::lround(pageHeight * 0.95));
}

// For example, index 5 gives "1=bE"; 17 or any negative index gives an empty text.
QString keyTextOfIndex(int diao)
{
    static const char* const Keys[] = {"C",  "#C", "bD", "D",  "#D", "bE", "E",  "F", "#F",
                                       "bG", "G",  "#G", "bA", "A",  "#A", "bB", "B"};
    if (diao < 0 || diao >= int(std::size(Keys)))
        return {};
    return QStringLiteral("1=") + QLatin1String(Keys[diao]);
}

// For example, 31 gives beats 3 + 1 = 4 and unit 2 << 1 = 4, so 4/4, and 22 gives 3/8. A negative
// value gives 0 and 0. A unit digit above 3, as in 35, keeps the beats but sets the unit to 0.
void readHeaderKeyAndMetre(DocumentSettings& s, int diao, int jiepai)
{
    s.keyText = keyTextOfIndex(diao);
    // 10 × (beats − 1) + the unit's index in 2, 4, 8, 16; anything else reads 0 (no time signature).
    const int unitIndex = jiepai % 10;
    s.metreBeats = jiepai >= 0 ? jiepai / 10 + 1 : 0;
    s.metreUnit = jiepai >= 0 && unitIndex >= 0 && unitIndex <= 3 ? 2 << unitIndex : 0;
}

// Leaves the text untouched when field 39 already holds something. Otherwise it pads with empty
// fields up to field 39, keeps any fields after it, and always ends the result with "|".
QString signWithStaffInKey(const QString& sign, bool on)
{
    QStringList f = sign.split(QLatin1Char('|'));
    // A text ending in "|" splits into one empty entry more than it has fields.
    if (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    if (f.size() > DocumentSettings::kStaffInKeyField && !f[DocumentSettings::kStaffInKeyField].isEmpty())
        return sign;
    while (f.size() <= DocumentSettings::kStaffInKeyField)
        f.append(QString());
    f[DocumentSettings::kStaffInKeyField] = on ? QStringLiteral("1") : QStringLiteral("0");
    QString out;
    for (const QString& field : f)
        out += field + QLatin1Char('|');
    return out;
}

// Writes nothing when the sign already states the field, which is when signWithStaffInKey returns
// the same text.
Status setStaffInKeyWhereUnset(TableCursor& c)
{
    Status st = c.query(Query::HeaderAll);
    if (!st)
        return st;
    if (c.eof())
        return Status::failure(QStringLiteral("the document has no header row"));
    const QString sign = c.text(u"sign");
    const QString on = signWithStaffInKey(sign, true);
    if (on == sign)
        return Status::success();
    c.edit();
    c.setField(u"sign", on);
    return c.update();
}

// readVer runs before deriveMargins, so the margins always come from the page size and never from
// `ver`. A missing `jiepai` reads as 31, which is 4/4.
Status loadSettings(TableCursor& c, DocumentSettings& s, int twipsPerPixel)
{
    Status st = c.query(Query::HeaderAll);
    if (!st)
        return st;
    if (c.eof())
        return Status::failure(QStringLiteral("the document has no header row"));
    s.readSign(c.text(u"sign"));
    s.readVer(c.text(u"ver"), twipsPerPixel);
    s.deriveMargins(c.number(u"picw"), c.number(u"pich"));
    readHeaderKeyAndMetre(s, c.integer(u"diao"), c.integer(u"jiepai", 31));
    return Status::success();
}

// The caches are emptied only after the header update has succeeded, because drawings cached under
// the old settings would no longer match.
Status saveSettings(TableCursor& c, const DocumentSettings& s)
{
    Status st = c.query(Query::HeaderAll);
    if (!st)
        return st;
    if (c.eof())
        return Status::failure(QStringLiteral("the document has no header row"));
    c.edit();
    c.setField(u"sign", s.writeSign());
    c.setField(u"ver", s.writeVer());
    st = c.update();
    if (!st)
        return st;
    return clearDrawCaches(c);
}

// Page 0 or a negative page clears every page's cache.
Status clearDrawCaches(TableCursor& c, int page)
{
    if (page <= 0)
        return c.execute(Statement::ClearAllCaches);
    return c.execute(Statement::ClearPageCaches, {page});
}

} // namespace kantorel
