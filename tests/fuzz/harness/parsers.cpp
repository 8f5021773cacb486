// The small parsers of stored and typed texts, each given the whole input:
// property strings, line looks and titles, the view state, the settings'
// `sign` and `ver`, ending texts, staff group strings, delimited fields,
// numbers typed into dialogs, quoted excerpts, track names and play positions.
// Where a text is written back, writing what was read and reading it again
// must give the same text: a document opened and saved keeps its settings.
//
// Input: an option byte (the line count for the line looks, modulo 8), then
// the text.

#include "fuzz/FuzzSupport.h"

#include "midiimport/MidiFileReader.h"
#include "notation/jianpu/Endings.h"
#include "playback/PlayPositions.h"
#include "services/DelimitedFieldReader.h"
#include "services/Language.h"
#include "staff/GroupString.h"
#include "store/Conversion.h"
#include "store/DocumentSettings.h"
#include "store/LineSettings.h"
#include "store/NumberText.h"
#include "store/PropertyString.h"
#include "store/ViewState.h"

#include <QtEndian>

#include <cmath>

using namespace kantorel;

namespace {

void propertyStrings(const fuzz::Input& in)
{
    const QString once = PropertyString(in.text).write();
    fuzz::require(PropertyString(once).write() == once, "a property string changes when written again");

    const int lines = in.options & 7;
    const QList<LineLook> looks = readLineLooks(in.text, lines);
    fuzz::require(looks.size() == lines, "line looks for another count of lines");
    // Only the fields are padded to nine.
    fuzz::require(PropertyString(applyLineLooks(in.text, looks, looks)).write() == once,
                  "unchanged line looks change the property string");
    for (const LineLook& look : looks)
        lineLookProblem(look);

    const LineTitle title = LineTitle::read(in.text);
    fuzz::require(LineTitle::read(title.write()) == title, "a line title reads back differently");
}

void settingsTexts(const fuzz::Input& in)
{
    DocumentSettings s;
    s.readSign(in.text);
    const QString sign = s.writeSign();
    DocumentSettings again;
    again.readSign(sign);
    fuzz::require(again.writeSign() == sign, "a settings text changes when written again");

    DocumentSettings v;
    v.readVer(in.text);
    const QString ver = v.writeVer();
    DocumentSettings vAgain;
    vAgain.readVer(ver);
    fuzz::require(vAgain.writeVer() == ver, "a version text changes when written again");

    const QString view = ViewState::parse(in.text).format();
    fuzz::require(ViewState::parse(view).format() == view, "a view state changes when written again");
}

void entryLists(const fuzz::Input& in)
{
    const notation::EndingText ending = notation::EndingText::parse(in.text);
    fuzz::require(!fuzz::isBad(ending.size) && !fuzz::isBad(ending.textOffsetX) && !fuzz::isBad(ending.textOffsetY)
                      && !fuzz::isBad(ending.bracketOffsetX) && !fuzz::isBad(ending.bracketOffsetY),
                  "an ending text reads a number that is none");
    for (const staff::StaffEntry& e : staff::readGroupString(in.text)) {
        fuzz::require(!fuzz::isBad(e.x) && !fuzz::isBad(e.y), "a group entry's place is not a number");
        staff::entryText(e);
    }
    for (const staff::SlurEntry& e : staff::readSlurString(in.text))
        fuzz::require(!fuzz::isBad(e.x) && !fuzz::isBad(e.y), "a slur entry's place is not a number");

    for (const QString& field : DelimitedFieldReader::parse(in.text)) {
        fuzz::require(!field.isEmpty(), "an empty field is read");
        if (DelimitedFieldReader::canWrite(field))
            fuzz::require(DelimitedFieldReader::parse(DelimitedFieldReader::formatField(field)) == QStringList{field},
                          "a written field reads back differently");
    }
}

void typedTexts(const fuzz::Input& in)
{
    if (const std::optional<double> n = numberFromText(in.text))
        fuzz::require(std::isfinite(*n), "a typed number is not finite");

    const int limit = in.options % 50;
    const QString excerpt = quotedExcerpt(in.text, limit);
    fuzz::require(excerpt.size() <= limit + 1, "an excerpt is longer than its limit");
    for (QChar c : excerpt)
        fuzz::require(c.category() != QChar::Other_Control, "an excerpt holds a control character");

    Language::fillPlaceholders(in.text, {{QStringLiteral("[V1]"), in.text}, {QStringLiteral("[P]"), QStringLiteral("p")}});
    for (QChar c : in.text)
        oldSpacingCode(c);
    midiimport::decodeTrackName(in.rest);
}

void playPositions(const fuzz::Input& in)
{
    // The offset is the first eight bytes, any 64-bit value.
    if (in.rest.size() < 8)
        return;
    const qint64 offset = qFromLittleEndian<qint64>(in.rest.constData());
    const QByteArray file = in.rest.mid(8);
    playback::PlayPosition p;
    if (playback::decodePlayPosition(file, offset, p))
        fuzz::require(playback::encodePlayPosition(p) == file.mid(offset, playback::PlayPositionSize),
                      "a play position encodes to other bytes");
}

} // namespace

KANTOREL_FUZZ_TARGET(parsers)
{
    const fuzz::Input in(data, size);
    propertyStrings(in);
    settingsTexts(in);
    entryLists(in);
    typedTexts(in);
    playPositions(in);
}
