/*
 * Adds the set-line-style command, which shows one line of a note record either as a staff or as
 * numbered notation. The arguments are checked first. The document is then checked and copied into
 * a private temporary folder, where a TableCursor bound to that copy reads and edits the record.
 * Only after the cursor is unbound does the copy go over the user's file, and every earlier return
 * leaves that file untouched.
 */
#include "cli/CliCommand.h"

#include "notation/code/NotationCode.h"
#include "staff/LineStyle.h"
#include "store/DocumentFile.h"
#include "store/NumberText.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QFile>
#include <QTemporaryDir>

namespace kantorel::cli {

namespace {

// Only text that parses as a 64-bit integer above zero passes, so "0", "-3", "abc" and "" all give
// false. On a parse failure, value holds 0.
bool positiveNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value > 0;
}

// Shows line N of a note record as a staff or as numbered notation. The change
// is made in a working copy, which then replaces the file atomically: a failure
// at any step leaves the file as it was.
Outcome cmdSetLineStyle(const QStringList& a)
{
    QStringList args = a;
    // takeOption removes both the option and its value from args, so afterwards exactly the
    // document and the style must remain. An option that is missing, or given last with no value,
    // comes back empty.
    const QString recordOption = takeOption(args, QStringLiteral("--record"));
    const QString lineOption = takeOption(args, QStringLiteral("--line"));
    if (args.size() != 2 || recordOption.isEmpty() || lineOption.isEmpty())
        return Outcome::fail(QStringLiteral("expects a document, --record BH, --line N and staff or jianpu"));
    const QString path = args[0];
    const QString style = args[1];
    if (style != u"staff" && style != u"jianpu")
        return Outcome::fail(QStringLiteral("the style is staff or jianpu, not \"%1\"").arg(quotedExcerpt(style)));
    qint64 key = 0, line = 0;
    if (!positiveNumber(recordOption, key))
        return Outcome::fail(QStringLiteral("--record expects a record number, not \"%1\"").arg(quotedExcerpt(recordOption)));
    if (!positiveNumber(lineOption, line))
        return Outcome::fail(QStringLiteral("--line expects a line number from 1, not \"%1\"").arg(quotedExcerpt(lineOption)));

    Status st = checkDocumentFile(path);
    if (!st)
        return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
    QTemporaryDir dir;
    if (!dir.isValid())
        return Outcome::fail(QStringLiteral("cannot make a temporary folder"));
    const QString work = dir.filePath(QStringLiteral("work.krm"));
    if (!QFile::copy(path, work))
        return Outcome::fail(QStringLiteral("%1: cannot make a working copy").arg(path));
    // The copy may carry the original's permissions, such as read-only. Owner read and write let
    // the cursor update it.
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);

    TableCursor c;
    if (!(st = c.bind(work)) || !(st = c.query(Query::MemByKey, {key})))
        return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
    if (c.eof())
        return Outcome::fail(QStringLiteral("%1 has no record %2").arg(path).arg(key));
    const Record r = readRecord(c);
    if (!r.note)
        return Outcome::fail(QStringLiteral("record %1 is not a note record").arg(key));
    // The lines are counted as splitNoteLines splits the notation text. Because --line is 1-based,
    // a record with 3 lines accepts 1 to 3 and refuses 4.
    const qsizetype lines = notation::splitNoteLines(r.datap).size();
    if (line > lines)
        return Outcome::fail(QStringLiteral("record %1 has %2 line(s), no line %3").arg(key).arg(lines).arg(line));

    const bool staff = style == u"staff";
    // The record is drawn anew with its new style: its drawing cache goes.
    if (!(st = c.edit()) || !(st = c.setField(u"exp", staff::withLineStyle(r.exp, int(line - 1), staff)))
        || !(st = c.setField(u"draw", QStringLiteral(""))) || !(st = c.update()))
        return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
    // The cursor releases the working copy before copyFileAtomically reads it.
    c.unbind();
    if (!(st = copyFileAtomically(work, path)))
        return Outcome::fail(st.message);
    return Outcome::ok(QStringLiteral("record %1 line %2 shown as %3 in %4\n")
                           .arg(key)
                           .arg(line)
                           .arg(staff ? staff::StaffStyle : staff::NumberedStyle, path));
}

} // namespace

void addStaffCommands(QList<Command>& commands)
{
    // Only the name and the handler are given, so the command's remaining fields keep Command's
    // defaults.
    commands.append({"set-line-style", cmdSetLineStyle});
}

} // namespace kantorel::cli
