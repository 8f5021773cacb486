/*
 * Checks the page-setup logic: parsing the paper list, loading dialog values from the header row
 * and the title records, writing them back on OK, and the command loop that re-shows the dialog.
 * The session is built with translate, which supplies the paper list and font names and returns
 * any other key unchanged, so refused-value messages appear as their keys. applyPageSetup writes
 * the header fields and lays out title records on page 0, and loadPageSetup reads them back, with
 * title records taking the place of header values. PageSetupUi answers from a queue of replies and
 * records what it showed, so tests can follow the dialog's loop.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "store/DocumentSession.h"
#include "store/PageSetup.h"
#include "store/Record.h"
#include "measure/TextMeasure.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Cfg_Papers holds name:width:height entries split by "|": "Bad:1" has too few numbers, and "Twin"
// carries two sizes.
QString translate(const QString& key)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("Cfg_Papers"), QStringLiteral("A4:210:297|Bad:1|Twin:100:200:150:250|A5:148:210")},
        {QStringLiteral("SysFont"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("TitleFont"), QStringLiteral("DejaVu Serif")},
        {QStringLiteral("StyleFont"), QStringLiteral("DejaVu Sans")},
    };
    return texts.value(key, key);
}

class PageSetupUi : public test::FakeUi {
public:
    std::deque<PageSetupValues> replies;
    QList<PageSetupValues> shown;
    bool editPageSetup(PageSetupValues& v) override
    {
        // Stored before the reply overwrites v, so a test sees exactly what each showing of the
        // dialog held.
        shown << v;
        if (replies.empty())
            return false;
        v = replies.front();
        replies.pop_front();
        return true;
    }
};

struct Fixture {
    test::TempProgramFolder folder;
    PageSetupUi ui;
    DocumentSession session{folder.folder(), ui, translate};

    Fixture() { session.startWithCommandLine(QString()); }

    // Starts from the loaded defaults, so fields not set here, such as paper size and braces, keep
    // their loaded values.
    PageSetupValues song()
    {
        PageSetupValues v = loadPageSetup(session);
        v.title = QStringLiteral("Song");
        v.subtitle = QStringLiteral("Sub");
        v.style = QStringLiteral("Choir");
        v.beatsIndex = 2;     // 3
        v.beatUnitIndex = 2;  // 8
        v.keyIndex = 5;       // bE
        v.tempoMarkIndex = 2; // "k "
        v.tempo = QStringLiteral("96");
        v.tempoWords = QStringLiteral("Slowly");
        v.credits = QStringLiteral("W: A\nM: B");
        return v;
    }
    QVariantList header()
    {
        TableCursor& c = session.cursor();
        c.query(Query::HeaderAll);
        // Returned as one list so a test can compare whole headers; callers index it by position,
        // 0 the name up to 6 pich.
        return {c.text(u"name"), c.integer(u"jiepai"), c.integer(u"diao"), c.integer(u"speed"),
                c.text(u"copyright"), c.number(u"picw"), c.number(u"pich")};
    }
    QHash<QString, Record> titles()
    {
        QHash<QString, Record> out;
        TableCursor& c = session.cursor();
        for (c.query(Query::MemTitles); !c.eof(); c.moveNext()) {
            const Record r = readRecord(c);
            // Keys records by role: bak is "JJ0,BT," plus the role, and mid(7) cuts those seven
            // characters off; records off page 0 get "@page", so a stray title on page 2 reads
            // "title@2" and a lookup of "title" misses it.
            out.insert(r.bak.mid(7) + (r.p ? QStringLiteral("@") + QString::number(r.p) : QString()), r);
        }
        return out;
    }
    // Writes a bare title record with the same bak form that titles() parses; every other field
    // keeps Record's defaults.
    void addTitle(int page, const QString& role, const QString& text)
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemTop1);
        c.addNew();
        Record r;
        r.p = page;
        r.bak = QStringLiteral("JJ0,BT,") + role;
        r.datap = text;
        writeRecordFields(c, r);
        c.update();
    }
};

} // namespace

TEST(PageSetup, PaperListSizesAndOrientation)
{
    const QList<Paper> papers = parsePapers(translate(QStringLiteral("Cfg_Papers")));
    ASSERT_EQ(papers.size(), 3); // "Bad:1" has too few parts
    EXPECT_EQ(papers[1].name, QStringLiteral("Twin"));
    // Twin's four numbers pair up as width 100:150 and height 200:250.
    EXPECT_EQ(papers[1].width, QStringLiteral("100:150"));
    EXPECT_EQ(papers[1].height, QStringLiteral("200:250"));
    // findPaper matches a listed size in either orientation and returns its index in the parsed
    // list, where A5 is 2 once Bad is dropped; a Twin size finds nothing.
    EXPECT_EQ(findPaper(papers, 210, 297), 0);
    EXPECT_EQ(findPaper(papers, 297, 210), 0);
    EXPECT_EQ(findPaper(papers, 210, 148), 2);
    EXPECT_EQ(findPaper(papers, 150, 250), -1);

    PageSetupValues v;
    v.papers = papers;
    v.width = QStringLiteral("123");
    v.height = QStringLiteral("456");
    // Setting landscape swaps the two boxes.
    setLandscape(v, true);
    EXPECT_EQ(v.width, QStringLiteral("456"));
    EXPECT_EQ(v.height, QStringLiteral("123"));
    // An A4 entry in landscape puts the larger number into the width box.
    choosePaper(v, 0);
    EXPECT_EQ(v.width, QStringLiteral("297"));
    EXPECT_EQ(v.height, QStringLiteral("210"));
    choosePaper(v, 1);
    EXPECT_EQ(v.width, QStringLiteral("200:250"));
    // The custom entry keeps what is in the boxes.
    choosePaper(v, int(papers.size()));
    EXPECT_EQ(v.width, QStringLiteral("200:250"));
    EXPECT_EQ(v.paperIndex, 3);
    // Leaving landscape swaps back, so the width box again holds Twin's smaller pair.
    setLandscape(v, false);
    EXPECT_EQ(v.width, QStringLiteral("100:150"));
}

TEST(PageSetup, LoadsTheHeaderAndShowsDefaultsForEmptyTexts)
{
    Fixture f;
    PageSetupValues v = loadPageSetup(f.session);
    // An empty header shows the default title rather than a hint.
    EXPECT_EQ(v.title, QStringLiteral("无标题"));
    // Sample texts are hints: the boxes are empty, so nothing of them is stored.
    EXPECT_TRUE(v.subtitle.isEmpty());
    EXPECT_TRUE(v.style.isEmpty());
    EXPECT_TRUE(v.tempoWords.isEmpty());
    EXPECT_EQ(v.subtitleHint, QStringLiteral("文档副标题"));
    EXPECT_EQ(v.styleHint, QStringLiteral("合唱、领唱"));
    EXPECT_EQ(v.tempoWordsHint, QStringLiteral("坚定、有力地"));
    // The default credits keep their CRLF line break.
    EXPECT_EQ(v.credits, QStringLiteral("词:\r\n曲:"));
    EXPECT_EQ(v.beatsIndex, 3); // 4/4 is stored as 31
    EXPECT_EQ(v.beatUnitIndex, 1);
    EXPECT_EQ(v.keyIndex, 0);
    EXPECT_EQ(v.tempoMarkIndex, 1);
    EXPECT_EQ(v.tempo, QStringLiteral("120"));
    EXPECT_EQ(v.width, QStringLiteral("210"));
    EXPECT_EQ(v.height, QStringLiteral("297"));
    EXPECT_EQ(v.paperIndex, 0);
    EXPECT_FALSE(v.landscape);
    EXPECT_TRUE(v.autoBraces);
    EXPECT_TRUE(v.applyToTitles);

    // A wide page of no listed size: landscape, the custom entry.
    TableCursor& c = f.session.cursor();
    c.query(Query::HeaderAll);
    c.edit();
    // picw and pich hold the box value times 56.7; 300 by 200 is wider than tall and matches no
    // listed paper.
    c.setField(u"picw", 56.7 * 300);
    c.setField(u"pich", 56.7 * 200);
    c.update();
    v = loadPageSetup(f.session);
    EXPECT_TRUE(v.landscape);
    EXPECT_EQ(v.width, QStringLiteral("300"));
    // 3 is the custom entry, one past the three parsed papers.
    EXPECT_EQ(v.paperIndex, 3);
}

TEST(PageSetup, SampleTextsLeftAsHintsAreNeitherStoredNorPrinted)
{
    Fixture f;
    PageSetupValues v = loadPageSetup(f.session); // OK straight away, as a hurried user does
    ASSERT_TRUE(applyPageSetup(f.session, v));
    // Neither the header name nor the title records may pick up a sample text; of the roles, only
    // the title is present.
    const QString name = f.header()[0].toString();
    for (const char* sample : {"文档副标题", "合唱、领唱", "坚定、有力地"})
        EXPECT_FALSE(name.contains(QString::fromUtf8(sample))) << sample;
    const auto t = f.titles();
    EXPECT_TRUE(t.contains(QStringLiteral("title")));
    for (const char* role : {"subtitle", "style", "speedstr"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(role))) << role;
}

TEST(PageSetup, OkWritesTheHeaderAndLaysOutTheTitles)
{
    Fixture f;
    PageSetupValues v = f.song();
    v.subtitle.clear(); // an empty text makes no record
    // Of a "250:148" width box, only the first number reaches picw, and loading back shows just
    // "250".
    v.width = QStringLiteral("250:148");
    v.autoBraces = false;
    ASSERT_TRUE(applyPageSetup(f.session, v));

    const double pw = 56.7 * 250, ph = 56.7 * 297;
    const QVariantList h = f.header();
    // The name joins title, subtitle, style, tempo mark and tempo words, each followed by CRLF;
    // the cleared subtitle leaves an empty line.
    EXPECT_EQ(h[0].toString(), QStringLiteral("Song\r\n\r\nChoir\r\nk \r\nSlowly\r\n"));
    // 22 for beatsIndex 2 and beatUnitIndex 2 follows the same pattern as the 31 stored for
    // indexes 3 and 1.
    EXPECT_EQ(h[1].toInt(), 22);
    EXPECT_EQ(h[2].toInt(), 5);
    EXPECT_EQ(h[3].toInt(), 96);
    // Credits entered with \n are stored with CRLF.
    EXPECT_EQ(h[4].toString(), QStringLiteral("W: A\r\nM: B"));
    EXPECT_NEAR(h[5].toDouble(), pw, 0.01);
    EXPECT_NEAR(h[6].toDouble(), ph, 0.01);
    EXPECT_EQ(f.session.documentName(), QStringLiteral("Song"));
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(f.session.canUndo());
    // Automatic braces off is "1" in the settings' fourth field.
    TableCursor& c = f.session.cursor();
    c.query(Query::HeaderAll);
    EXPECT_EQ(c.text(u"sign").section(QLatin1Char('|'), 3, 3), QStringLiteral("1"));

    // Margins follow the page size: with pw = 14175, left is lround(1417.5) = 1418 and right
    // lround(12757.5) = 12758; top is 5% of ph = 16839.9, so 842.
    const DocumentSettings& s = f.session.settings();
    EXPECT_EQ(s.marginLeft, std::lround(pw * 0.1));
    EXPECT_EQ(s.marginTop, std::lround(ph * 0.05));
    EXPECT_EQ(s.marginRight, std::lround(pw * 0.9));

    const auto t = f.titles();
    // Six roles remain; the cleared subtitle makes no record.
    EXPECT_EQ(t.size(), 6);
    EXPECT_FALSE(t.contains(QStringLiteral("subtitle")));
    // The title starts ten pixels below the top margin; the style line follows 720 + 460 twips
    // further down, a gap kept even with no subtitle record.
    const double titleY = s.marginTop + 10 * twipsPerPixelY();
    const double styleY = titleY + 720 + 460;
    struct Expect {
        const char* role;
        QString text;
        const char* font;
        double size;
        double y;
        const char* exp;
    };
    const Expect expected[] = {
        {"title", QStringLiteral("Song"), "DejaVu Serif", 20, titleY, "1,1,"},
        {"style", QStringLiteral("Choir"), "DejaVu Sans", 11, styleY, "1,1,"},
        {"dpai", QStringLiteral("1=>E   gc"), "KRss", 13, styleY - 460, "0,1,"},
        {"copyright", QStringLiteral("W: A\r\nM: B"), "DejaVu Sans", 11, styleY - 100, "0,1,"},
        {"speed", QStringLiteral("k =96"), "KRss2", 10, styleY + 600, "0,1,"},
        {"speedstr", QStringLiteral("Slowly"), "DejaVu Sans", 10, styleY + 600, "0,1,"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.role);
        ASSERT_TRUE(t.contains(QString::fromLatin1(e.role)));
        const Record& r = t[QString::fromLatin1(e.role)];
        EXPECT_EQ(r.datap, e.text);
        EXPECT_EQ(r.fn, QString::fromLatin1(e.font));
        EXPECT_DOUBLE_EQ(r.fs, e.size);
        EXPECT_NEAR(r.y, e.y, 0.01);
        EXPECT_EQ(r.exp, QString::fromLatin1(e.exp));
        EXPECT_EQ(r.t, 0);
        EXPECT_EQ(r.p, 0);
        EXPECT_EQ(r.fc, 0);
        EXPECT_FALSE(r.fb);
        EXPECT_FALSE(r.note);
        // The box holds the text in its own font.
        const QFont font = recordFont(r.fn, r.fs, false, false);
        // The box is one line height of its own font per CRLF-separated line, so the two-line
        // credits are two line heights tall.
        EXPECT_NEAR(r.h - r.y, lineHeightTwips(font) * double(r.datap.count(QStringLiteral("\r\n")) + 1), 0.01);
    }
    // The key line and tempo mark start 200 twips right of the left margin, the tempo words 1000.
    EXPECT_NEAR(t[QStringLiteral("dpai")].x, s.marginLeft + 200, 0.01);
    EXPECT_NEAR(t[QStringLiteral("speed")].x, s.marginLeft + 200, 0.01);
    EXPECT_NEAR(t[QStringLiteral("speedstr")].x, s.marginLeft + 1000, 0.01);
    // The credit lines end at the right margin less 350 twips.
    EXPECT_NEAR(t[QStringLiteral("copyright")].w, s.marginRight - 350, 0.01);

    // Opening the dialog again shows what was entered, read back from the records.
    const PageSetupValues back = loadPageSetup(f.session);
    EXPECT_EQ(back.title, QStringLiteral("Song"));
    EXPECT_EQ(back.beatsIndex, 2);
    EXPECT_EQ(back.beatUnitIndex, 2);
    EXPECT_EQ(back.keyIndex, 5);
    EXPECT_EQ(back.tempoMarkIndex, 2);
    EXPECT_EQ(back.tempo, QStringLiteral("96"));
    EXPECT_EQ(back.tempoWords, QStringLiteral("Slowly"));
    EXPECT_EQ(back.credits, QStringLiteral("W: A\r\nM: B"));
    // Only the first number of "250:148" comes back in the width box.
    EXPECT_EQ(back.width, QStringLiteral("250"));
    EXPECT_FALSE(back.autoBraces);
}

TEST(PageSetup, TitleRecordsOverrideTheHeaderAndEndUpOnTheFirstPageOnly)
{
    Fixture f;
    // Title records on other pages are read too: the speed on page 2 sets the tempo, and of the
    // two titles the dialog shows the page 0 one.
    f.addTitle(2, QStringLiteral("title"), QStringLiteral("Stray"));
    f.addTitle(0, QStringLiteral("title"), QStringLiteral("Shown title"));
    f.addTitle(0, QStringLiteral("dpai"), QStringLiteral("1=<F   hb"));
    f.addTitle(2, QStringLiteral("speed"), QStringLiteral("i=72"));
    const PageSetupValues v = loadPageSetup(f.session);
    EXPECT_EQ(v.title, QStringLiteral("Shown title"));
    EXPECT_EQ(v.keyIndex, 8); // #F
    EXPECT_EQ(v.beatsIndex, 3);
    EXPECT_EQ(v.beatUnitIndex, 1);
    EXPECT_EQ(v.tempoMarkIndex, 0);
    EXPECT_EQ(v.tempo, QStringLiteral("72"));

    // Applying puts every title record on page 0, the page 2 ones included.
    ASSERT_TRUE(applyPageSetup(f.session, v));
    const auto t = f.titles();
    for (auto it = t.begin(); it != t.end(); ++it)
        EXPECT_EQ(it->p, 0) << it.key().toStdString();
    // Title, key line, credits and tempo: the sample subtitle, performers and
    // tempo words are hints, so they make no records.
    EXPECT_EQ(t.size(), 4);
    EXPECT_EQ(t[QStringLiteral("title")].datap, QStringLiteral("Shown title"));

    // With "Apply2Title" off the records stay as they are.
    PageSetupValues w = v;
    w.title = QStringLiteral("Header only");
    w.applyToTitles = false;
    ASSERT_TRUE(applyPageSetup(f.session, w));
    EXPECT_EQ(f.titles()[QStringLiteral("title")].datap, QStringLiteral("Shown title"));
    // The header still takes the new title even though the records were left alone.
    EXPECT_TRUE(f.header()[0].toString().startsWith(QStringLiteral("Header only\r\n")));
}

TEST(PageSetup, TitlesAreCentredAndAtLeast3000TwipsWide)
{
    Fixture f;
    const double pw = 56.7 * 210;
    PageSetupValues v = f.song();
    v.title = QStringLiteral("A");
    ASSERT_TRUE(applyPageSetup(f.session, v));
    Record r = f.titles()[QStringLiteral("title")];
    // A one-letter title gets the 3000 twip minimum, centred: x = (11907 - 3000) / 2 = 4453.5.
    EXPECT_NEAR(r.w - r.x, 3000, 0.01);
    EXPECT_NEAR(r.x, (pw - 3000) / 2, 0.01);

    v.title = QStringLiteral("A very long title that is certainly wider than three thousand twips");
    ASSERT_TRUE(applyPageSetup(f.session, v));
    r = f.titles()[QStringLiteral("title")];
    // A wider text takes its own measured width in the title font and is still centred on pw / 2.
    const double width = textWidthTwips(recordFont(QStringLiteral("DejaVu Serif"), 20, false, false), v.title);
    ASSERT_GT(width, 3000);
    EXPECT_NEAR(r.w - r.x, width, 0.01);
    EXPECT_NEAR(r.x + (r.w - r.x) / 2, pw / 2, 0.01);
}

TEST(PageSetup, RefusedValuesChangeNothing)
{
    struct Case {
        const char* what;
        // Each case spoils one value of the sample song before applying it.
        std::function<void(PageSetupValues&)> spoil;
        const char* message;
    };
    // A title or credits made only of spaces and line breaks counts as empty; a non-number width,
    // a zero height and a non-number tempo give the input-invalid message.
    const Case cases[] = {
        {"empty title", [](PageSetupValues& v) { v.title = QStringLiteral("  "); }, "Msg_Tips|Err_TitleEmpty"},
        {"empty credits", [](PageSetupValues& v) { v.credits = QStringLiteral(" \r\n"); }, "Msg_Tips|Err_CopyRTxtREmpty"},
        {"width", [](PageSetupValues& v) { v.width = QStringLiteral("wide"); }, "Kantorel|Err_InputInvalid"},
        {"height", [](PageSetupValues& v) { v.height = QStringLiteral("0"); }, "Kantorel|Err_InputInvalid"},
        {"tempo", [](PageSetupValues& v) { v.tempo = QStringLiteral("fast"); }, "Kantorel|Err_InputInvalid"},
    };
    Fixture f;
    const QVariantList before = f.header();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageSetupValues v = f.song();
        c.spoil(v);
        f.ui.messages.clear();
        EXPECT_FALSE(applyPageSetup(f.session, v));
        EXPECT_EQ(f.ui.messages, QStringList{QString::fromUtf8(c.message)});
    }
    // After all five refusals the header, title records, modified flag and undo history are as
    // before.
    EXPECT_EQ(f.header(), before);
    EXPECT_TRUE(f.titles().isEmpty());
    EXPECT_FALSE(f.session.isModified());
    EXPECT_FALSE(f.session.canUndo());
}

TEST(PageSetup, TheCommandShowsTheDialogAgainUntilTheValuesPass)
{
    Fixture f;
    PageSetupValues bad = f.song();
    bad.title.clear();
    PageSetupValues good = bad;
    good.title = QStringLiteral("Fixed");
    // The first reply has an empty title and is refused, so the dialog is shown again with what
    // was entered.
    f.ui.replies = {bad, good};
    ASSERT_TRUE(runPageSetup(f.session, f.ui));
    ASSERT_EQ(f.ui.shown.size(), 2);
    // The first showing holds the loaded default title.
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("无标题"));
    EXPECT_EQ(f.ui.shown[1].subtitle, QStringLiteral("Sub")); // as entered
    EXPECT_EQ(f.session.documentName(), QStringLiteral("Fixed"));

    // Cancel leaves the document alone.
    const QVariantList before = f.header();
    // With the reply queue empty the dialog cancels, and false comes back.
    EXPECT_FALSE(runPageSetup(f.session, f.ui));
    EXPECT_EQ(f.header(), before);
}
