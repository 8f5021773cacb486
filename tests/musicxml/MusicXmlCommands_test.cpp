// kantorel-cli export-musicxml and import-musicxml, end to end on the demo score.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one command-line run: the exit code, which stays -1 unless the process reports
// one, and the standard output and error decoded as UTF-8.
struct CliRun {
    int code = -1;
    QString out, err;
};

CliRun cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KANTOREL_CLI), args);
    // Waits up to two minutes; if the run has not ended by then, the code and output are whatever
    // QProcess holds at that moment.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(MusicXmlCommands, DemoTravelsWithItsLyrics)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("demo.musicxml"));
    const CliRun out = cli({QStringLiteral("export-musicxml"), QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), xml});
    ASSERT_EQ(out.code, 0) << out.err.toStdString();
    // Export reports its counts on standard output; the demo score has two parts of eight
    // measures.
    EXPECT_TRUE(out.out.contains(QStringLiteral("2 part(s), 8 measure(s)"))) << out.out.toStdString();
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Every syllable of the demo's four lyric lines is attached to a note.
    EXPECT_EQ(text.count(QStringLiteral("<lyric ")), 9 + 7 + 9 + 7);
    EXPECT_TRUE(text.contains(QStringLiteral("<text>茉</text>")));

    const QString back = dir.filePath(QStringLiteral("back.krm"));
    const CliRun in = cli({QStringLiteral("import-musicxml"), xml, back, QStringLiteral("--parts"), QStringLiteral("2")});
    ASSERT_EQ(in.code, 0) << in.err.toStdString();
    // Success means at least one lyric record was written, as well as the note records.
    EXPECT_TRUE(in.out.contains(QRegularExpression(QStringLiteral("wrote .*: \\d+ record\\(s\\), [1-9]\\d* lyric record"))))
        << in.out.toStdString();
    // The document is never written over without being asked.
    const CliRun again = cli({QStringLiteral("import-musicxml"), xml, back});
    // back.krm exists from the import above, so the second import with the same target must fail
    // instead of replacing it.
    EXPECT_NE(again.code, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already")));
}

TEST(MusicXmlCommands, BadInputGetsOneLineAndWritesNothing)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.musicxml"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The score declares an external entity; the import must refuse it with "declares entities"
    // and not expand it.
    f.write(R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY e SYSTEM "file:///etc/passwd">]><score-partwise>&e;</score-partwise>)");
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.krm"));
    const QString empty = dir.filePath(QStringLiteral("empty.krm"));
    // A document with no records, made by the "new" command, so that exporting it reaches the "no
    // note record" error.
    ASSERT_EQ(cli({QStringLiteral("new"), empty}).code, 0);
    const QString emptyXml = dir.filePath(QStringLiteral("empty.musicxml"));
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{QStringLiteral("import-musicxml"), bad, out}, "declares entities"},
        {{QStringLiteral("import-musicxml"), dir.filePath(QStringLiteral("none.mxl")), out}, "none.mxl"},
        {{QStringLiteral("import-musicxml"), bad, out, QStringLiteral("--transpose"), QStringLiteral("x")}, "--transpose"},
        {{QStringLiteral("export-musicxml"), bad, dir.filePath(QStringLiteral("x.musicxml"))}, "bad.musicxml"},
        {{QStringLiteral("export-musicxml"), empty, emptyXml}, "no note record"},
    };
    // Every case must exit nonzero, name the expected word in standard error and keep that error
    // to one line once trimmed. Neither out.krm nor empty.musicxml may exist afterwards.
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_NE(r.code, 0) << c.says;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(emptyXml));
    }
}
