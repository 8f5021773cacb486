/*
 * Implements the commands that create documents, describe them and move them to and from text.
 * None of them draws. new and make-blank copy the scratch folder's blank document to the target.
 * info and export-text read a private DocumentCopy, so the user's file is never opened for
 * writing. import-text fills a scratch copy of the blank document through a TableCursor and copies
 * it to the target only once every step has succeeded.
 */
#include "cli/CliCommand.h"
#include "cli/DocumentCopy.h"
#include "cli/ScratchFolder.h"

#include "store/BlankDocument.h"
#include "store/DocumentFile.h"
#include "store/DocumentInfo.h"
#include "store/ProgramFolder.h"
#include "store/TableCursor.h"
#include "store/DocumentSettings.h"
#include "store/TextScore.h"

#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>

namespace kantorel::cli {

namespace {

Outcome cmdNew(const QStringList& a)
{
    // The arguments are copied so that takeFlag can remove "--replace" wherever it stands:
    // "--replace a.krm" leaves ["a.krm"].
    QStringList args = a;
    const bool replace = takeFlag(args, QStringLiteral("--replace"));
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects one file name"));
    // This is checked before any work. Without --replace, an existing file is left untouched and
    // the command fails.
    if (QFileInfo::exists(args[0]) && !replace)
        return Outcome::fail(QStringLiteral("%1 exists already (use --replace)").arg(args[0]));
    // A scratch folder that could not be prepared ends the command with its own message, because
    // the blank document is taken from it.
    Scratch s;
    if (!s.status)
        return Outcome::fail(s.status.message);
    Status st = copyFileAtomically(s.folder.blankDocument(), args[0]);
    if (!st)
        return Outcome::fail(st.message);
    return Outcome::ok(QStringLiteral("created %1\n").arg(args[0]));
}

// Unlike new, it makes no existence check and takes no --replace. On success it prints nothing.
Outcome cmdMakeBlank(const QStringList& args)
{
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects one file name"));
    Scratch s;
    if (!s.status)
        return Outcome::fail(s.status.message);
    Status st = copyFileAtomically(s.folder.blankDocument(), args[0]);
    return st ? Outcome::ok() : Outcome::fail(st.message);
}

Outcome cmdInfo(const QStringList& args)
{
    if (args.size() != 1)
        return Outcome::fail(QStringLiteral("expects one document"));
    // Read from a private copy: the user's file is never opened for writing.
    DocumentCopy doc;
    // A failed open already names the document and the cause, so its outcome is passed on
    // unchanged.
    if (Outcome o = doc.open(args[0]); o.code)
        return o;
    return Outcome::ok(QStringLiteral("file: %1\n").arg(args[0]) + describeDocument(doc.cursor));
}

Outcome cmdExportText(const QStringList& args)
{
    // It takes one or two arguments. With one, the text is printed through the outcome; with two,
    // it is written to the second file and nothing is printed.
    if (args.isEmpty() || args.size() > 2)
        return Outcome::fail(QStringLiteral("expects a document and an optional output file"));
    DocumentCopy doc;
    if (Outcome o = doc.open(args[0]); o.code)
        return o;
    const QString text = DBToTXT(doc.cursor);
    if (args.size() == 1)
        return Outcome::ok(text);
    if (const Status st = writeBytesAtomically(args[1], text.toUtf8()); !st)
        return Outcome::fail(st.message);
    return Outcome::ok();
}

Outcome cmdImportText(const QStringList& a)
{
    QStringList args = a;
    const bool replace = takeFlag(args, QStringLiteral("--replace"));
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a text score and a document"));
    // The existence check is on the output document, the second argument, and is made before the
    // input is read.
    if (QFileInfo::exists(args[1]) && !replace)
        return Outcome::fail(QStringLiteral("%1 exists already (use --replace)").arg(args[1]));
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Outcome::fail(QStringLiteral("cannot read %1: %2").arg(args[0], in.errorString()));
    // The whole score is read as UTF-8 before any scratch folder or working file is made.
    const QString text = QString::fromUtf8(in.readAll());
    Scratch s;
    if (!s.status)
        return Outcome::fail(s.status.message);
    // The import works on a copy of the blank document inside the scratch folder, so a failed
    // import never touches the target.
    const QString work = s.file(QStringLiteral("import.tmp"));
    if (!QFile::copy(s.folder.blankDocument(), work))
        return Outcome::fail(QStringLiteral("cannot make a working copy"));
    TableCursor c;
    Status st = c.bind(work);
    if (!st)
        return Outcome::fail(st.message);
    TextScoreResult r = TXTToDB(c, text);
    // A score that does not say how its staves look is made a new document:
    // staves in its key.
    if (r.status)
        r.status = setStaffInKeyWhereUnset(c);
    // The cursor is unbound before the status is judged, so the working file is released on
    // failure too. The staff setting ran only after a successful import, and its status replaced
    // the import's.
    c.unbind();
    if (!r.status)
        return Outcome::fail(r.status.message);
    st = copyFileAtomically(work, args[1]);
    if (!st)
        return Outcome::fail(st.message);
    // recordsAdded is the count TXTToDB reports, e.g. "12 records read into out.krm".
    return Outcome::ok(QStringLiteral("%1 records read into %2\n").arg(r.recordsAdded).arg(args[1]));
}

} // namespace

void addDocumentCommands(QList<Command>& commands)
{
    // Each command is registered with draws false, so runCommands starts it on a core application
    // without the GUI.
    commands.append({"new", cmdNew, false});
    commands.append({"info", cmdInfo, false});
    commands.append({"export-text", cmdExportText, false});
    commands.append({"import-text", cmdImportText, false});
    commands.append({"make-blank", cmdMakeBlank, false});
}

} // namespace kantorel::cli
