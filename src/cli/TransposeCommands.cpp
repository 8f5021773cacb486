/*
 * Adds the transpose command, which shifts every note record of a document by a whole number of
 * semitones. DocumentCopy opens a working copy and a cursor on it. All note record keys are
 * gathered before transposeRecords changes any record. The copy replaces the user's file only when
 * at least one record changed.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"

#include "commands/Transposition.h"
#include "store/DocumentFile.h"
#include "store/TableCursor.h"

namespace kantorel::cli {

namespace {

// Far beyond any note's range, as the transposition dialog takes it.
constexpr int kMostSemitones = 1000;

Outcome cmdTranspose(const QStringList& a)
{
    QStringList args = a;
    const QString amount = takeOption(args, QStringLiteral("--semitones"));
    // takeFlag removes every --flats from args, leaving only the document to count.
    const bool flats = takeFlag(args, QStringLiteral("--flats"));
    if (args.size() != 1 || amount.isEmpty())
        return Outcome::fail(QStringLiteral("expects a document and --semitones N"));
    // Semitones are whole numbers: "1.5" or "nan" is refused, not rounded.
    bool whole = false;
    // Spaces around the number are allowed, so " -7 " reads as -7.
    const int semitones = amount.trimmed().toInt(&whole);
    if (!whole || semitones < -kMostSemitones || semitones > kMostSemitones)
        return Outcome::fail(QStringLiteral("--semitones expects a whole number from -%1 to %1").arg(kMostSemitones));
    DocumentCopy doc;
    Outcome o = doc.open(args[0]);
    if (o.code)
        return o;
    // A failed query leaves keys empty rather than failing the command.
    QList<qint64> keys;
    if (doc.cursor.query(Query::MemNotes)) {
        for (; !doc.cursor.eof(); doc.cursor.moveNext())
            keys << doc.cursor.key();
    }
    commands::TranspositionState state;
    state.speller.setPreference(flats ? commands::Spelling::Flats : commands::Spelling::Sharps);
    const commands::RecordTransposition r = commands::transposeRecords(doc.cursor, keys, semitones, state);
    // The cursor is unbound before the working copy is copied over the document.
    doc.cursor.unbind();
    QString out;
    for (const qint64 key : r.outOfRange)
        out += QStringLiteral("record %1 left unchanged: a note would leave the range that can be written\n").arg(key);
    // Nothing changed because every record refused: the command did not do what was asked.
    if (r.changed == 0 && !r.outOfRange.isEmpty())
        return Outcome::fail(out + QStringLiteral("nothing was transposed: every note record would leave the range that can be written; %1 was not changed")
                                       .arg(args[0]));
    // When no record changed and none was refused, the user's file is left as it was and the
    // command still succeeds with 0 records.
    if (r.changed > 0) {
        const Status st = copyFileAtomically(doc.path, args[0]);
        if (!st)
            return Outcome::fail(st.message);
    }
    return Outcome::ok(out + QStringLiteral("transposed %1 note record(s) of %2\n").arg(r.changed).arg(args[0]));
}

} // namespace

void addTransposeCommands(QList<Command>& commands)
{
    commands.append({"transpose", cmdTranspose, false});
}

} // namespace kantorel::cli
