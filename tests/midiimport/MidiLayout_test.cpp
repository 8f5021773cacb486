#include "midiimport/MidiLayout.h"
#include "notation/draw/TextMeasurer.h"
#include "store/Database.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include "TestSupport.h"

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::midiimport;

namespace {

// Every character 100 twips wide at the measuring size, lines 500 twips high.
class CharCountMeasurer : public notation::TextMeasurer {
public:
    double width(const QString& text, double) const override { return 100.0 * text.size(); }
    double height(double) const override { return 500; }
    double widthIn(const QString&, double, bool, bool, const QString& text) const override { return 100.0 * text.size(); }
    double heightIn(const QString&, double, bool, bool) const override { return 500; }
    bool hasFace(const QString&) const override { return true; }
};

// Each track is named t plus its index, and it is selected only if that index is in the list.
std::vector<MidiTrack> tracks(const QStringList& texts, const QList<int>& selected)
{
    std::vector<MidiTrack> out;
    for (qsizetype i = 0; i < texts.size(); ++i)
        out.push_back({QStringLiteral("t%1").arg(i), texts[i], selected.contains(int(i))});
    return out;
}

struct Laid {
    QString text;
    int page;
    float y;
};

QList<Laid> laidOut(TableCursor& c)
{
    QList<Laid> out;
    c.query(Query::MemOrderByY);
    QList<Record> records;
    for (; !c.eof(); c.moveNext())
        records << readRecord(c);
    // y starts over on every page, so ordering by y alone would mix records from different pages.
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.p != b.p ? a.p < b.p : a.y < b.y;
    });
    for (const Record& r : records)
        out.append({r.datap, r.p, r.y});
    return out;
}

QStringList texts(const QList<Laid>& laid)
{
    QStringList out;
    for (const Laid& l : laid)
        out << l.text;
    return out;
}

} // namespace

TEST(MidiLayout, BarsPerLineAndExhaustedTracks)
{
    test::TempProgramFolder folder;
    TableCursor c;
    ASSERT_TRUE(c.bind(folder.newDocument(QStringLiteral("m.krm"))));
    CharCountMeasurer m;
    MidiLayoutOptions options;
    options.barsPerLine = 2;
    // Track 3 is not selected and appears nowhere. Tracks 0 to 2 each take one line per record.
    const auto t = tracks({"1 1 1 1/2 2 2 2/3 3 3 3/4 4 4 4/5", "5 5 5 5/6 6 6 6/", "", "7 7 7 7/"}, {0, 1, 2});
    const MidiLayoutResult r = LoadMidiStr(c, t, m, options);
    ASSERT_TRUE(r.status.ok) << r.status.message.toStdString();
    // Track 0's four bars at two per line, plus its trailing 5, give three records.
    EXPECT_EQ(r.records, 3);
    // The empty track gets no line; the shorter one leaves empty lines; the last
    // bar without a bar line ends the last record.
    EXPECT_EQ(texts(laidOut(c)), QStringList({"1 1 1 1/2 2 2 2/\r\n5 5 5 5/6 6 6 6/", "3 3 3 3/4 4 4 4/\r\n", "5\r\n"}));

    c.query(Query::MemOrderByY);
    const Record first = readRecord(c);
    EXPECT_FLOAT_EQ(first.x, float(0.1 * 56.7 * 210));
    EXPECT_FLOAT_EQ(first.w, float(0.9 * 56.7 * 210));
    EXPECT_FLOAT_EQ(first.y, 2000);
    EXPECT_FLOAT_EQ(first.h, 2500);
    EXPECT_EQ(first.fn, QStringLiteral("musicsignvtd"));
    EXPECT_EQ(first.fs, 16);
    EXPECT_EQ(first.t, 1);
    EXPECT_TRUE(first.note);
    EXPECT_EQ(first.bak, QString());
    c.moveNext();
    EXPECT_FLOAT_EQ(readRecord(c).y, 3000); // two lines of 500 below
}

TEST(MidiLayout, BarsFitTheLineWidthAndPagesFill)
{
    test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("m.krm"));
    {
        Database db;
        ASSERT_TRUE(db.open(doc));
        // A page 10,000 twips wide (line 8,000, bars measured up to 4,800) and 3,300 high.
        ASSERT_TRUE(db.exec("update header set picw = 10000, pich = 3300"));
    }
    TableCursor c;
    ASSERT_TRUE(c.bind(doc));
    CharCountMeasurer m;
    // Bars of 16 characters (1,600 twips): the line is full at the fourth bar (6,400 > 4,800).
    const QString bar = QStringLiteral("1 2 3 4 5 6 7 1/");
    // A chord counts as one note.
    const QString chordBar = QStringLiteral("q135wq135w/");
    // Nine plain bars and forty chord bars. Counted as one note per chord, each chord bar is 11/,
    // three characters.
    const auto t = tracks({bar.repeated(9) + chordBar.repeated(40)}, {0});
    const MidiLayoutResult r = LoadMidiStr(c, t, m, {});
    ASSERT_TRUE(r.status.ok);
    const QList<Laid> laid = laidOut(c);
    ASSERT_EQ(laid.size(), 5);
    EXPECT_EQ(laid[0].text, bar.repeated(4));
    EXPECT_EQ(laid[1].text, bar.repeated(4));
    EXPECT_EQ(laid[2].text, bar + chordBar.repeated(11)); // 16 + 11 × 3 = 49 characters > 48
    EXPECT_EQ(laid[3].text, chordBar.repeated(17));       // 51 > 48
    EXPECT_EQ(laid[4].text, chordBar.repeated(12));
    // 2000 and 2500 on page 0; a record that would reach below 3,300 starts a page.
    const QList<int> pages = {laid[0].page, laid[1].page, laid[2].page, laid[3].page, laid[4].page};
    EXPECT_EQ(pages, QList<int>({0, 0, 1, 1, 2}));
    EXPECT_EQ(laid[2].y, 2000);
    // Two records fit on each of the first two pages and one on the third.
    EXPECT_EQ(r.pages, 3);
}

TEST(MidiLayout, NothingSelectedAddsNothing)
{
    test::TempProgramFolder folder;
    TableCursor c;
    ASSERT_TRUE(c.bind(folder.newDocument(QStringLiteral("m.krm"))));
    CharCountMeasurer m;
    // A track that is not selected adds no record.
    EXPECT_EQ(LoadMidiStr(c, tracks({"1 2 3 4/"}, {}), m, {}).records, 0);
    // A 21st track cannot be laid out.
    QStringList many(21, QString());
    many[20] = QStringLiteral("1/");
    // This track is selected and holds a bar, so only its place as the 21st keeps it out.
    EXPECT_EQ(LoadMidiStr(c, tracks(many, {20}), m, {}).records, 0);
    c.query(Query::MemAll);
    // Neither call wrote any record.
    EXPECT_TRUE(c.eof());
}

TEST(MidiLayout, ChordsCountAsOneNote)
{
    // Each q...w chord becomes 1, and the other notes stay as they are.
    EXPECT_EQ(chordsAsOneNote(QStringLiteral("q135w 2 q5w")), QStringLiteral("1 2 1"));
    EXPECT_EQ(chordsAsOneNote(QStringLiteral("1 q35")), QStringLiteral("1 q35")); // no closing "w"
}
