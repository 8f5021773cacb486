// Every command kantorel-cli lists, run as a user runs it (through the launcher,
// in a process of its own) on a document written by an older version of the
// program with note, text and picture records: each must end well and leave
// its output. A command whose program lacks something it needs (an
// application object, a library, a file beside it) fails here.

#include "TestSupport.h"

#include "store/Database.h"

#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// A format-4 document: the settings in their old one-character form, records
// in the old spacing code ("JJ27"), note records told by their font alone, the
// old marks "f" and "d", a turned record, and a picture placed from a file.
QString olderDocument(const test::TempProgramFolder& f)
{
    const QString picture = f.path(QStringLiteral("dot.png"));
    QImage dot(40, 30, QImage::Format_RGB32);
    dot.fill(Qt::darkBlue);
    dot.save(picture);

    const QString path = f.newDocument(QStringLiteral("older.krm"));
    Database db;
    EXPECT_TRUE(db.open(path));
    EXPECT_TRUE(db.exec("update header set ver = '4.0;', sign = '0300101', diao = 3, jiepai = 21"));
    const auto add = [&db](int t, double y, const QString& fn, const QString& bak, const QString& datap, int angle) {
        EXPECT_TRUE(db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle, draw)"
                            " values (?, 600, ?, 10000, ?, ?, 16, ?, 0, ?, NULL, 0, ?, NULL)",
                            {t, y, y + 700, fn, datap, bak, angle}));
    };
    add(0, 300, QStringLiteral("DejaVu Sans"), QStringLiteral("JJ0,BT,"), QStringLiteral("An older song"), 0);
    add(1, 1500, QStringLiteral("musicsignvtd"), QStringLiteral("JJ27"), QStringLiteral("1f 2 3 4/5d 6 7 i/\r\n1 - 5 -/1 - - -/"), 0);
    add(2, 2600, QStringLiteral("DejaVu Sans"), QStringLiteral("JJ4"), QStringLiteral("la la la la so la ti do"), 0);
    add(3, 3600, QStringLiteral("DejaVu Sans"), QStringLiteral("JJ3"), QStringLiteral("a turned remark"), 30);
    add(0, 5000, QStringLiteral("DejaVu Sans"), QStringLiteral("DQN"), QStringLiteral(">img1") + picture, 0);
    return path;
}

test::CliResult run(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KANTOREL_CLI), args);
    if (!p.waitForFinished(120'000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("did not end within two minutes")};
    }
    // A crash or an abort is no exit code of the command's.
    const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {code, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

qint64 sizeOf(const QString& path) { return QFileInfo(path).size(); }

} // namespace

TEST(EveryCommand, RunsThroughTheLauncherOnAnOlderDocument)
{
    test::TempProgramFolder f;
    const QString older = olderDocument(f);
    const auto out = [&f](const char* name) { return f.path(QString::fromLatin1(name)); };
    // A copy of the older document for a command that takes one (several write into it).
    int copies = 0;
    const auto copy = [&] {
        const QString p = f.path(QStringLiteral("copy%1.krm").arg(++copies));
        QFile::copy(older, p);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    };
    // The command line reads an older document as it is, where only its font
    // tells a note record: the commands that look for note records (a line's
    // style, MusicXML) are given it as `convert` leaves it.
    const QString converted = copy();
    ASSERT_EQ(run({QStringLiteral("convert"), converted}).code, 0);
    Database db;
    ASSERT_TRUE(db.open(converted));
    std::vector<QVariantList> rows;
    ASSERT_TRUE(db.select("select bh from mem where note <> 0", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    const QString noteKey = rows.front().value(0).toString();
    db.close();
    const auto convertedCopy = [&] {
        const QString p = f.path(QStringLiteral("converted%1.krm").arg(++copies));
        QFile::copy(converted, p);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    };

    struct Step {
        QStringList args;
        QString output;  // the file it writes (empty: what it prints is its output)
    };
    // In an order where the imports read what the exports wrote.
    const QList<QPair<QString, Step>> steps = {
        {"new", {{"new", out("new.krm")}, out("new.krm")}},
        {"make-blank", {{"make-blank", out("data.dat")}, out("data.dat")}},
        {"info", {{"info", copy()}, {}}},
        {"convert", {{"convert", copy()}, {}}},
        {"export-text", {{"export-text", copy(), out("score.txt")}, out("score.txt")}},
        {"import-text", {{"import-text", out("score.txt"), out("from-text.krm")}, out("from-text.krm")}},
        {"render", {{"render", copy(), "--out", out("page.png")}, out("page.png")}},
        {"display-list", {{"display-list", copy()}, {}}},
        {"export", {{"export", copy(), "--format", "pdf", "--out", out("pages")}, out("pages.pdf")}},
        {"font-chart", {{"font-chart", "musicsignvtd", out("chart.png")}, out("chart.png")}},
        {"export-midi", {{"export-midi", copy(), out("song.mid")}, out("song.mid")}},
        {"import-midi", {{"import-midi", out("song.mid"), out("from-midi.krm")}, out("from-midi.krm")}},
        {"transpose", {{"transpose", copy(), "--semitones", "2"}, {}}},
        {"play", {{"play", copy(), "--wav", out("song.wav")}, out("song.wav")}},
        {"set-line-style",
         {{"set-line-style", convertedCopy(), "--record", noteKey, "--line", "1", "staff"}, {}}},
        {"export-musicxml", {{"export-musicxml", convertedCopy(), out("song.musicxml")}, out("song.musicxml")}},
        {"import-musicxml",
         {{"import-musicxml", out("song.musicxml"), out("from-musicxml.krm")}, out("from-musicxml.krm")}},
    };

    const test::CliResult help = run({QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0) << help.err.toStdString();
    QStringList listed;
    for (const QString& line : help.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        listed << line.trimmed().section(QLatin1Char(' '), 1, 1);
    ASSERT_FALSE(listed.isEmpty()) << help.out.toStdString();
    QStringList covered;
    for (const auto& [name, step] : steps)
        covered << name;
    for (const QString& name : listed)
        EXPECT_TRUE(covered.contains(name)) << "no step runs the listed command " << name.toStdString();

    for (const auto& [name, step] : steps) {
        if (!listed.contains(name))
            continue; // a step for a command no longer listed is not this test's to run
        const test::CliResult r = run(step.args);
        EXPECT_EQ(r.code, 0) << name.toStdString() << ": " << r.err.toStdString();
        if (step.output.isEmpty())
            EXPECT_FALSE(r.out.trimmed().isEmpty()) << name.toStdString() << " printed nothing";
        else
            EXPECT_GT(sizeOf(step.output), 0) << name.toStdString() << " wrote no " << step.output.toStdString();
    }
}
