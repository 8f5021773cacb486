/*
 * Adds the import-midi command, which turns a MIDI file into a new document. Options are read and
 * checked first. The file's own metre and key then fill whatever the command leaves open. The
 * tracks are read, chosen and listed, and the music is laid out into an ImportedDocument that is
 * copied over the output only at the end. Problems in layout or in the header become notes in the
 * listing; only bad options, an unreadable file or a failed save stop the command.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"
#include "cli/ImportedDocument.h"

#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"
#include "midiimport/MidiMeta.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/fonts/FontList.h"
#include "services/Language.h"
#include "services/LanguageSwitch.h"
#include "store/BlankDocument.h"
#include "store/DocumentFile.h"
#include "store/ProgramFolder.h"
#include "store/TableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace kantorel::cli {

namespace {

// Takes each import option out of args and checks its range. An option that is absent leaves its
// default in s, while the four flags always overwrite their fields with whether they were given.
Outcome readImportSettings(QStringList& args, midiimport::ImportSettings& s)
{
    const QString metre = takeOption(args, QStringLiteral("--metre"));
    if (!metre.isEmpty()) {
        const QStringList parts = metre.split(QLatin1Char('/'));
        bool okN = false;
        bool okD = false;
        // Anything but exactly one slash leaves both ok flags false, so "6" or "3/4/2" fail; "3/4"
        // passes and "3/5" fails on the denominator.
        const int n = parts.size() == 2 ? parts[0].toInt(&okN) : 0;
        const int d = parts.size() == 2 ? parts[1].toInt(&okD) : 0;
        if (!okN || !okD || n < 1 || n > 12 || !QList<int>({2, 4, 8, 16}).contains(d))
            return Outcome::fail(QStringLiteral("--metre expects N/D with N from 1 to 12 and D 2, 4, 8 or 16"));
        s.numerator = n;
        s.denominator = d;
    }
    const QString transpose = takeOption(args, QStringLiteral("--transpose"));
    if (!transpose.isEmpty()) {
        bool ok = false;
        s.transposition = transpose.toInt(&ok);
        if (!ok || s.transposition < -48 || s.transposition > 48)
            return Outcome::fail(QStringLiteral("--transpose expects semitones from -48 to 48"));
    }
    const QString bars = takeOption(args, QStringLiteral("--bars-per-line"));
    if (!bars.isEmpty()) {
        bool ok = false;
        s.barsPerLine = bars.toInt(&ok);
        if (!ok || s.barsPerLine < 1 || s.barsPerLine > 64)
            return Outcome::fail(QStringLiteral("--bars-per-line expects a number from 1 to 64"));
    }
    s.ignoreChords = takeFlag(args, QStringLiteral("--ignore-chords"));
    s.ignoreRests = takeFlag(args, QStringLiteral("--ignore-rests"));
    // Ties stay on unless --no-ties is given.
    s.ties = !takeFlag(args, QStringLiteral("--no-ties"));
    if (takeFlag(args, QStringLiteral("--flats")))
        s.spelling = commands::Spelling::Flats;
    return Outcome::ok();
}

// A track without a name is listed as the editor names it: the text of
// "Msg_TrackName" in the program's language, or in the default language while
// none has been chosen. The language files are only read.
QString unnamedTrackText()
{
    const ProgramFolder folder = ProgramFolder::detect(QCoreApplication::applicationDirPath());
    Language language;
    // The default language's file is read both when no language has been chosen yet and when the
    // chosen one fails to load.
    if (LanguageSwitch::needsChoice(folder) || !language.load(folder.languageFile()))
        language.load(QDir(folder.languagesFolder())
                          .filePath(QLatin1String(LanguageSwitch::kDefaultLanguage) + QStringLiteral("/language.ini")));
    return language.lookup(QStringLiteral("Msg_TrackName"));
}

Outcome cmdImportMidi(const QStringList& a)
{
    QStringList args = a;
    const QString trackOption = takeOption(args, QStringLiteral("--tracks"));
    const bool replace = takeFlag(args, QStringLiteral("--replace"));
    midiimport::ImportSettings settings;
    // These are looked for before readImportSettings takes the options out of args; after that
    // call they could no longer be seen.
    const bool metreGiven = args.contains(QStringLiteral("--metre"));
    const bool keyGiven = args.contains(QStringLiteral("--transpose"));
    Outcome o = readImportSettings(args, settings);
    if (o.code)
        return o;
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a MIDI file and a document"));
    // Checked before the MIDI file is read, so a refused output costs no work.
    if (QFileInfo::exists(args[1]) && !replace)
        return Outcome::fail(QStringLiteral("%1 exists already (use --replace)").arg(args[1]));

    // The file's own metre and key are taken unless the command gives them: the
    // notes are then written as degrees of that key, which the header plays.
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::fail(QStringLiteral("%1: %2").arg(args[0], file.errorString()));
    const QByteArray bytes = file.readAll();
    midiimport::MidiMeta meta = midiimport::readMidiMeta(bytes);
    // A metre given on the command line wins: clearing hasMetre keeps the file's metre out of the
    // header written later, and the settings keep the command's values.
    if (metreGiven)
        meta.hasMetre = false;
    else if (meta.hasMetre)
        settings.numerator = meta.numerator, settings.denominator = meta.denominator;
    // The key works the same way: without --transpose, a key in the file sets the transposition to
    // minus its tonic's semitones.
    if (keyGiven)
        meta.hasKey = false;
    else if (meta.hasKey)
        settings.transposition = -midiimport::tonicSemitones(meta.fifths);
    midiimport::MidiReadResult read = midiimport::ReadMidiFile(bytes, settings, unnamedTrackText());
    if (!read.ok)
        return Outcome::fail(QStringLiteral("%1: %2").arg(args[0], read.error));
    QList<qint64> chosen;
    if (!trackOption.isEmpty() && !parseNumberList(trackOption, chosen))
        return Outcome::fail(QStringLiteral("--tracks expects track numbers separated by commas"));
    // Every number is checked against the tracks read and against MaxImportedTracks, so one bad
    // number fails the command before anything is written.
    for (const qint64 n : chosen) {
        if (n < 1 || n > qint64(read.tracks.size()))
            return Outcome::fail(QStringLiteral("track %1 does not exist (the file has %2)").arg(n).arg(read.tracks.size()));
        if (n > midiimport::MaxImportedTracks)
            return Outcome::fail(QStringLiteral("only the first %1 tracks can be imported").arg(midiimport::MaxImportedTracks));
    }
    QString listing;
    for (size_t i = 0; i < read.tracks.size(); ++i) {
        midiimport::MidiTrack& t = read.tracks[i];
        // With no --tracks, every track with text among the first MaxImportedTracks is taken;
        // otherwise exactly the 1-based numbers given, so "--tracks 2,3" selects indexes 1 and 2.
        // The listing marks chosen tracks with an asterisk and cuts names to 15 characters.
        t.selected = chosen.isEmpty() ? (!t.text.isEmpty() && i < size_t(midiimport::MaxImportedTracks))
                                      : chosen.contains(qint64(i) + 1);
        listing += QStringLiteral("%1 track %2 \"%3\": %4 characters\n")
                       .arg(t.selected ? QStringLiteral("*") : QStringLiteral(" "))
                       .arg(i + 1)
                       .arg(t.name.left(15))
                       .arg(t.text.size());
    }
    for (const QString& w : read.warnings)
        listing += QStringLiteral("note: %1\n").arg(w);
    // An empty selection is only noted; the document is still made and saved.
    if (std::none_of(read.tracks.begin(), read.tracks.end(), [](const midiimport::MidiTrack& t) { return t.selected; }))
        listing += QStringLiteral("note: the file holds no note to import\n");

    ImportedDocument doc;
    if (const Outcome o = doc.open(); o.code)
        return o;
    midiimport::MidiLayoutOptions layout;
    layout.barsPerLine = settings.barsPerLine;
    // Text is measured with the note font named in the layout options.
    const auto measurer = notation::makeFontMeasurer(layout.noteFont, false, false);
    const midiimport::MidiLayoutResult laid = midiimport::LoadMidiStr(doc.cursor, read.tracks, *measurer, layout);
    if (!laid.status)
        listing += QStringLiteral("note: %1\n").arg(laid.status.message);
    if (const Status st = midiimport::writeMidiHeader(doc.cursor, meta); !st)
        listing += QStringLiteral("note: %1\n").arg(st.message);
    if (const Status st = doc.saveAs(args[1]); !st)
        return Outcome::fail(st.message);
    // At least one page is reported, even when layout gave none.
    return Outcome::ok(listing + QStringLiteral("wrote %1: %2 record(s) on %3 page(s)\n")
                                     .arg(args[1])
                                     .arg(laid.records)
                                     .arg(std::max(laid.pages, 1)));
}

} // namespace

void addMidiImportCommands(QList<Command>& commands)
{
    commands.append({"import-midi", cmdImportMidi, false});
}

} // namespace kantorel::cli
