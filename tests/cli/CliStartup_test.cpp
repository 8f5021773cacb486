// How kantorel-cli starts: it hands every command to the program beside it that
// runs it, commands that draw nothing need no GUI platform, and normal use
// writes nothing but the command's own output.

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

test::CliResult runWith(const QStringList& args, const QString& platform)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (platform.isEmpty())
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KANTOREL_CLI), args);
    if (!p.waitForFinished(60'000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliStartup, CommandsThatDrawNothingNeedNoGuiPlatform)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("a.krm"));
    const QString text = dir.filePath(QStringLiteral("a.txt"));
    const QString midi = dir.filePath(QStringLiteral("a.mid"));
    // A platform that does not exist stops any command that starts the GUI platform.
    const QString none = QStringLiteral("no-such-platform");
    const QList<QStringList> cases = {
        {QStringLiteral("--help")},
        {QStringLiteral("new"), doc},
        {QStringLiteral("info"), doc},
        {QStringLiteral("export-text"), doc, text},
        {QStringLiteral("import-text"), text, doc, QStringLiteral("--replace")},
        {QStringLiteral("export-midi"), QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), midi},
        {QStringLiteral("transpose"), doc, QStringLiteral("--semitones"), QStringLiteral("2")},
        // The imports lay music out, measuring text from the font files.
        {QStringLiteral("import-midi"), midi, dir.filePath(QStringLiteral("m.krm"))},
        {QStringLiteral("import-musicxml"), QStringLiteral(KANTOREL_SOURCE_DIR "/tests/musicxml/data/two-part-song.mxl"),
         dir.filePath(QStringLiteral("x.krm"))},
    };
    for (const QStringList& args : cases) {
        const test::CliResult r = runWith(args, none);
        EXPECT_EQ(r.code, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err, QString()) << args.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(runWith({QStringLiteral("--help")}, none).out.startsWith(QStringLiteral("usage: kantorel-cli")));
    // Conversion of an older document measures its records' text; with the
    // normal platform set it is as quiet.
    const test::CliResult converted = runWith({QStringLiteral("convert"), doc}, QString());
    EXPECT_EQ(converted.code, 0) << converted.err.toStdString();
    EXPECT_EQ(converted.err, QString());
    // Drawing still works, and says nothing on stderr even without XDG_RUNTIME_DIR.
    const test::CliResult render = runWith({QStringLiteral("render"), QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"),
                                            QStringLiteral("--out"), dir.filePath(QStringLiteral("p.png"))},
                                           QString());
    EXPECT_EQ(render.code, 0) << render.err.toStdString();
    EXPECT_EQ(render.err, QString());
}

TEST(CliStartup, MistakesShowTheUsageOnStderrWithAnErrorCode)
{
    const test::CliResult none = runWith({}, QStringLiteral("offscreen"));
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("usage: kantorel-cli")));
    const test::CliResult unknown = runWith({QStringLiteral("no-such-command")}, QStringLiteral("offscreen"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("unknown command \"no-such-command\"")));
    EXPECT_TRUE(unknown.out.isEmpty());
}

TEST(CliStartup, EveryListedCommandReachesTheProgramThatRunsIt)
{
    // Each command of the usage, given no arguments, is answered by the command
    // itself ("kantorel-cli NAME: expects ..."), never as an unknown command, so the
    // list and the programs that run the commands agree.
    const test::CliResult help = runWith({QStringLiteral("--help")}, QStringLiteral("offscreen"));
    ASSERT_EQ(help.code, 0);
    QStringList names;
    for (const QString& line : help.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        names << line.trimmed().section(QLatin1Char(' '), 1, 1);
    // One command of each program at least.
    for (const char* listed : {"info", "render", "export", "import-midi", "play"})
        ASSERT_TRUE(names.contains(QLatin1String(listed))) << listed << " in " << help.out.toStdString();
    for (const QString& name : names) {
        const test::CliResult r = runWith({name}, QStringLiteral("offscreen"));
        EXPECT_EQ(r.code, 1) << name.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("kantorel-cli %1: expects").arg(name))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << name.toStdString();
    }
}

TEST(CliStartup, CommandsThatLayOutOrConvertLoadNoGuiLibrary)
{
    // The dynamic loader lists every library a process maps; none of these
    // commands may map Qt's GUI or widget libraries, even while they measure text.
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("a.krm"));
    const QString midi = dir.filePath(QStringLiteral("a.mid"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), doc));
    QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(test::runCli({QStringLiteral("export-midi"), doc, midi}).code, 0);
    const QList<QStringList> cases = {
        {QStringLiteral("info"), doc},
        {QStringLiteral("convert"), doc},
        {QStringLiteral("transpose"), doc, QStringLiteral("--semitones"), QStringLiteral("-3")},
        {QStringLiteral("import-midi"), midi, dir.filePath(QStringLiteral("m.krm"))},
        {QStringLiteral("import-musicxml"), QStringLiteral(KANTOREL_SOURCE_DIR "/tests/musicxml/data/two-part-song.mxl"),
         dir.filePath(QStringLiteral("x.krm"))},
    };
    for (const QStringList& args : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KANTOREL_CLI), args);
        ASSERT_TRUE(p.waitForFinished(60'000));
        const QString loaded = QString::fromUtf8(p.readAllStandardError());
        const std::string what = args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitCode(), 0) << what;
        // The loader's list is there (the check would pass vacuously otherwise).
        ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so"))) << what;
        for (const char* gui : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6Svg.so", "libQt6DBus.so"})
            EXPECT_FALSE(loaded.contains(QLatin1String(gui))) << what << " loads " << gui;
    }
}
