// Text records and lyrics drawn by the page loop with the program's renderers:
// lyrics follow their notes, caches and edges are kept, and every slur kind and
// line object on one page.

#include "TestSupport.h"
#include "notation/PaintFixture.h"

#include "notation/lines/LineObjects.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/text/TextRecord.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/fonts/FontList.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

struct TextPage {
    test::TempProgramFolder folder;
    TableCursor cursor;
    DocumentSettings settings;
    DrawingSurface piczoom;
    Primitives primitives;
    DefaultRecordRenderer renderer;
    PageDrawing drawing{cursor, piczoom, primitives, renderer, settings};

    TextPage()
    {
        notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
        EXPECT_TRUE(cursor.bind(folder.newDocument(QStringLiteral("t.krm"))));
        drawing.setSystemFont(QStringLiteral("DejaVu Sans"));
        settings.lyricsAutoAlign = true;
    }

    qint64 add(int layer, float x, float y, float w, float h, const QString& text, const QString& kind = QString(),
               const QString& exp = QStringLiteral("0,"))
    {
        Record r;
        r.t = layer;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.note = layer == 1;
        r.fn = r.note ? QStringLiteral("musicsignvtd") : QStringLiteral("DejaVu Sans");
        r.fs = r.note ? 16 : 12;
        r.datap = text;
        r.bak = r.note ? QStringLiteral("JJ") : kind;
        r.exp = exp;
        cursor.query(Query::MemTop1);
        cursor.addNew();
        writeRecordFields(cursor, r);
        EXPECT_TRUE(cursor.update());
        return cursor.database().lastInsertRowId();
    }

    Record record(qint64 key)
    {
        cursor.query(Query::MemByKey, {key});
        cursor.moveFirst();
        return readRecord(cursor);
    }

    void clearCache(qint64 key) { cursor.execute(Statement::ClearRecordCache, {key}); }

    PageDrawResult draw()
    {
        PageDrawOptions o;
        o.pageWidth = 11907;
        o.pageHeight = 8000;
        o.showFrame = false;
        return drawing.printdata(o);
    }
};

// The x of each text item of a display list, by its text.
std::vector<std::pair<QString, double>> textsOf(const QString& list)
{
    std::vector<std::pair<QString, double>> out;
    for (const QStringList& f : displaylist::items(list)) {
        if (f.value(0) == u"DT")
            out.emplace_back(f.value(1), displaylist::toNumber(f.value(2)));
    }
    return out;
}

} // namespace

TEST(TextPage, LyricsFollowTheirNotes)
{
    TextPage pg;
    const qint64 notes = pg.add(1, 1000, 1000, 9000, 2000, u"1 2 3 4/"_qs);
    const qint64 lyrics = pg.add(2, 1000, 2000, 9000, 2400, u"天 地 / 人"_qs);
    ASSERT_TRUE(pg.draw().status.ok);
    const notation::LyricAnchors anchors = pg.renderer.lyricAnchors();
    ASSERT_EQ(anchors.lines.size(), 1u);
    ASSERT_EQ(anchors.lines[0].anchors.size(), 4u);

    const Record lyric = pg.record(lyrics);
    const auto drawn = textsOf(lyric.draw);
    ASSERT_EQ(drawn.size(), 3u); // the third note has no syllable
    const int notesOf[] = {0, 1, 3};
    const auto m = notation::makeFontMeasurer(QString(), false, false);
    for (size_t k = 0; k < drawn.size(); ++k) {
        const notation::LyricAnchor& a = anchors.lines[0].anchors[size_t(notesOf[k])];
        const double half = m->widthIn(u"DejaVu Sans"_qs, 12, false, false, drawn[k].first.left(1)) / 2;
        // Centred, its ink moved back by the text primitive's origin offset.
        EXPECT_NEAR(drawn[k].second, a.x + a.width / 2 - half + primitivetext::originOffset(12) * 15, 1e-6) << k;
    }
    // Its box now spans the note line and its height is one verse.
    EXPECT_NEAR(lyric.x, anchors.lines[0].anchors.front().x, 0.01);
    EXPECT_NEAR(lyric.w, anchors.lines[0].anchors.back().x + anchors.lines[0].anchors.back().width, 0.01);
    EXPECT_NEAR(lyric.h, 2000 + m->heightIn(u"DejaVu Sans"_qs, 12, false, false), 0.01);
    EXPECT_FALSE(pg.record(notes).draw.isEmpty());
}

TEST(TextPage, LyricsRedrawnUnderCachedNotesStayInPlace)
{
    TextPage pg;
    const qint64 notes = pg.add(1, 1000, 1000, 9000, 2000, u"1 2 3 4/"_qs);
    const qint64 lyrics = pg.add(2, 1000, 2000, 9000, 2400, u"天 地 人 和"_qs);
    pg.draw();
    const QString first = pg.record(lyrics).draw;
    ASSERT_FALSE(first.isEmpty());

    // Only the lyric record changed: the notes are replayed, the lyrics find them again.
    DefaultRecordRenderer fresh;
    PageDrawing drawing(pg.cursor, pg.piczoom, pg.primitives, fresh, pg.settings);
    pg.clearCache(lyrics);
    PageDrawOptions o;
    o.pageWidth = 11907;
    o.pageHeight = 8000;
    const PageDrawResult r = drawing.printdata(o);
    EXPECT_EQ(r.replayed, 1);
    EXPECT_EQ(r.rendered, 1);
    EXPECT_EQ(pg.record(lyrics).draw, first);

    // The notes laid out again empty the caches of the lyrics below them.
    pg.clearCache(notes);
    const PageDrawResult again = pg.draw();
    EXPECT_EQ(again.rendered, 2);
    EXPECT_EQ(pg.record(lyrics).draw, first);
}

TEST(TextPage, LongWordsWidenTheirNotes)
{
    // "WordAutoWidth": a long word under the second note moves the third note right.
    auto thirdNoteX = [](bool autoWidth, double y) {
        TextPage pg;
        pg.settings.wordAutoWidth = autoWidth;
        pg.add(1, 1000, 1000, 9000, 2000, u"1 2 3 4 5 6 7 1 2 3 4 5/"_qs);
        pg.add(2, 1000, y, 9000, y + 400, u"a |extraordinarily| b"_qs);
        pg.draw();
        const auto& line = pg.renderer.lyricAnchors().lines.at(0).anchors;
        return std::make_pair(line.at(1).x, line.at(2).x);
    };
    const auto plain = thirdNoteX(false, 2000);
    const auto widened = thirdNoteX(true, 2000);
    EXPECT_GT(widened.second - widened.first, plain.second - plain.first + 100);
    // Lyrics below the note line's band are not measured.
    const auto far = thirdNoteX(true, 6000);
    EXPECT_NEAR(far.second - far.first, plain.second - plain.first, 0.01);
}

TEST(TextPage, EverySlurAndLineObjectOnOnePage)
{
    TextPage pg;
    pg.settings.arcToFlat = false;
    // Note records: a closed slur, a numbered line, a slur open at the line end,
    // one coming from the previous line, a slur of the second kind.
    struct NoteCase {
        QString text;
        QStringList slurs; // display-list kinds of the slur items, in order
    };
    const std::vector<NoteCase> noteCases = {
        {u"Z1 2V3 4/"_qs, {u"DB"_qs}},
        {u"zT1zX2zV3 4/"_qs, {u"FNLL"_qs}},
        {u"1 Z2/3 4"_qs, {u"FNLL"_qs}},
        {u"X1V2 3 4/"_qs, {u"FNLL"_qs}},
        {u"Q1W2R3 4/"_qs, {u"DB"_qs}},
    };
    std::vector<qint64> noteKeys;
    float y = 500;
    for (const NoteCase& c : noteCases) {
        noteKeys.push_back(pg.add(1, 1000, y, 5000, y + 900, c.text));
        y += 1000;
    }
    // Every line object, each in its own box.
    struct ObjectCase {
        QString text;
        QString kind;
        QString kinds; // of its items
    };
    const std::vector<ObjectCase> objects = {
        {u">jianqiang"_qs, {}, u"DL,DL"_qs},   {u">jianqiang2"_qs, {}, u"DL,DL"_qs},
        {u">jianruo"_qs, {}, u"DL,DL"_qs},     {u">jianruo2"_qs, {}, u"DL,DL"_qs},
        {u">zhixian1"_qs, {}, u"DL"_qs},       {u">zhixian2"_qs, {}, u"DL,DL"_qs},
        {u">zhixian3"_qs, {}, u"DL,DL,DL"_qs}, {u">shux"_qs, {}, u"DL"_qs},
        {u">lianyinxian1"_qs, {}, u"DB"_qs},   {u">lianyinxian2"_qs, {}, u"DB"_qs},
        {u">lianyinxian3"_qs, {}, u"DB"_qs},   {u">lianyinxian1"_qs, u"DLY3"_qs, u"FNLL,DT"_qs},
        {u">pdlyx1"_qs, {}, u"FNLL"_qs},       {u">pdlyx2"_qs, {}, u"FNLL"_qs},
        {u">pdlyx3"_qs, {}, u"FNLL"_qs},       {u">yueduanxian1"_qs, {}, u"DL,DL,DL"_qs},
        {u">yueduanxian2"_qs, {}, u"DL,DL"_qs}, {u">yueduanxian3"_qs, {}, u"DL,DL"_qs},
        {u">yueduanxian4"_qs, {}, u"DL,DL,DL,DL,DT"_qs}, {u">zpkh"_qs, {}, u"DT,DT,FR,DL"_qs},
        {u">dkh"_qs, {}, u"DT,DL"_qs},
    };
    std::vector<qint64> objectKeys;
    for (size_t i = 0; i < objects.size(); ++i) {
        const float ox = 6500 + float(i % 3) * 1800, oy = 500 + float(i / 3) * 700;
        objectKeys.push_back(pg.add(3, ox, oy, ox + 1500, oy + 300, objects[i].text, objects[i].kind));
    }
    // The wavy lines, with their glyph counts.
    const qint64 horizontal = pg.add(3, 1000, 6000, 4000, 6300, u">BLX1"_qs);
    const qint64 vertical = pg.add(3, 4500, 6000, 4800, 7500, u">BLX2"_qs);

    ASSERT_TRUE(pg.draw().status.ok);
    const QImage first = pg.piczoom.image().copy();

    auto kindsOf = [](const QString& list, bool slursOnly) {
        QStringList k;
        for (const QStringList& f : displaylist::items(list)) {
            if (!slursOnly || f.value(0) == u"DB" || f.value(0) == u"FNLL")
                k << f.value(0);
        }
        return k;
    };
    for (size_t i = 0; i < noteCases.size(); ++i)
        EXPECT_EQ(kindsOf(pg.record(noteKeys[i]).draw, true), noteCases[i].slurs) << noteCases[i].text.toStdString();

    Primitives direct;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Record r = pg.record(objectKeys[i]);
        EXPECT_EQ(kindsOf(r.draw, false).join(u','), objects[i].kinds) << objects[i].text.toStdString();
        // What the page stored is what the object draws by itself.
        direct.startRecording();
        notation::TxtToPic2(direct, {r, pg.settings, notation::LyricAnchors(), {}, {}, nullptr});
        EXPECT_EQ(r.draw, direct.takeRecording()) << objects[i].text.toStdString();
    }
    const QStringList waves = kindsOf(pg.record(horizontal).draw, false);
    EXPECT_GT(waves.size(), 5);
    EXPECT_EQ(waves.count(u"DT"_qs), waves.size());
    EXPECT_GT(kindsOf(pg.record(vertical).draw, false).size(), 5);

    // Replaying the stored lists draws the same page.
    const PageDrawResult again = pg.draw();
    EXPECT_EQ(again.rendered, 0);
    EXPECT_EQ(pg.piczoom.image(), first);
}

TEST(TextPage, PicturesThatCannotBeDrawnDoNotStopThePage)
{
    TextPage pg;
    const QString pic = pg.folder.path(u"pic"_qs);
    QDir().mkpath(pic);
    test::writeAll(pic + u"/bad.png"_qs, "not a picture");
    pg.renderer.setPictureFolders(pg.folder.path(u"wmf"_qs), pic);
    pg.add(3, 1000, 500, 3000, 1500, u">img2missing.png"_qs, u"DQN"_qs);
    pg.add(3, 1000, 1600, 3000, 2600, u">img2bad.png"_qs, u"DQN"_qs);
    const qint64 after = pg.add(0, 1000, 2700, 6000, 3000, u"Still drawn"_qs);
    const PageDrawResult r = pg.draw();
    ASSERT_TRUE(r.status.ok);
    EXPECT_EQ(r.rendered, 3);
    EXPECT_TRUE(pg.record(after).draw.contains(u"Still"_qs));
}
