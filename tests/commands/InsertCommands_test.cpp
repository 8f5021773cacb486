/*
 * Tests the insert commands that add layer-3 records at a clicked point through a command cursor,
 * a snapshot callback and a notifier. The tests cover menu items and dynamics with their faces,
 * sizes and boxes, and keeping boxes on the page. They also cover emptying the draw cache of the
 * note record above, extended slur kinds, and pictures from files or the picture library. Every
 * refusal must happen before a snapshot is taken or a record is added. Free helpers follow:
 * composing font symbols, scaling glyph cells, and building key signature texts.
 */
#include "commands/RecordFixture.h"

#include "FakeUi.h"
#include "commands/FontSymbols.h"
#include "commands/InsertCommands.h"
#include "commands/KeySignatureInsert.h"
#include "commands/PictureInsert.h"
#include "measure/TextMeasure.h"

#include <QDir>
#include <QImage>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

class InsertTest : public test::RecordDocument {
protected:
    // Builds a place on page 1 with colour 255, the system face, editor size 18 and a page of
    // 11907 by 16839 twips. Tests change single fields of the result.
    PlaceContext place(QPointF at = QPointF(2000, 3000))
    {
        PlaceContext p;
        p.at = at;
        p.page = 1;
        p.colour = 255;
        p.systemFont = QStringLiteral("DejaVu Sans");
        p.editorFontSize = 18;
        p.pageWidth = 11907;
        p.pageHeight = 16839;
        return p;
    }
    // Messages reach the fake UI as "title|text" keys, which the expected message lists below rely
    // on.
    Notifier notifier() { return Notifier(ui, test::keyAsText); }
    test::FakeUi ui;
};

} // namespace

TEST_F(InsertTest, MenuItemsMakeLayerThreeRecordsOfTheirTextFaceAndBox)
{
    // Each case gives the record text, face and size, and the box size added to the click point to
    // form its right and bottom edges.
    const struct {
        InsertItem item;
        const char* text;
        const char* face; // empty: the system font
        double size;      // 0: the editor's size
        float width, height;
    } cases[] = {
        {InsertItem::Crescendo, ">jianqiang", "", 10, 1500, 105},
        {InsertItem::Crescendo2, ">jianqiang2", "", 10, 1500, 255},
        {InsertItem::Diminuendo2, ">jianruo2", "", 10, 1500, 255},
        {InsertItem::ThirtySecondLines, ">zhixian3", "", 10, 1500, 300},
        {InsertItem::FlatSlurRight, ">pdlyx3", "", 10, 1500, 105},
        {InsertItem::ExtendedSlur, ">lianyinxian1", "", 0, 1500, 105},
        {InsertItem::EndingFermata, ">yueduanxian4", "", 10, 1500, 105},
        {InsertItem::ScoreBrace, ">zpkh", "", 16, 300, 1500},
        {InsertItem::WavyLineVertical, ">BLX2", "", 10, 200, 1500},
        {InsertItem::VerticalBar, ">shux", "", 10, 300, 1500},
    };
    // Every item takes one snapshot, lands at (2000, 3000) on layer 3, page 1, and shows no
    // message.
    for (const auto& c : cases) {
        snapshots = 0;
        const AddResult r = insertItem(cursor, c.item, place(), snapshot(), notifier());
        ASSERT_TRUE(r.status) << c.text;
        ASSERT_GE(r.key, 0) << c.text;
        EXPECT_EQ(snapshots, 1);
        const Record rec = record(r.key);
        EXPECT_EQ(rec.datap, QString::fromLatin1(c.text));
        EXPECT_EQ(rec.fn, *c.face ? QString::fromLatin1(c.face) : QStringLiteral("DejaVu Sans")) << c.text;
        // ExtendedSlur has size 0 in its case, so it takes the editor's 18; the others have a
        // fixed size.
        EXPECT_EQ(rec.fs, c.size > 0 ? c.size : 18.0) << c.text;
        EXPECT_EQ(rec.t, 3);
        EXPECT_FALSE(rec.note);
        EXPECT_EQ(rec.p, 1);
        EXPECT_EQ(rec.fc, 255);
        EXPECT_EQ(rec.x, 2000);
        EXPECT_EQ(rec.y, 3000);
        EXPECT_EQ(rec.w, 2000 + c.width) << c.text;
        EXPECT_EQ(rec.h, 3000 + c.height) << c.text;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(InsertTest, DynamicsAreGlyphsOfTheirFaceSizedToTheGlyph)
{
    const QString glyphs = QStringLiteral("abcdefgh");
    // The eight dynamics are consecutive items from DynamicPPP; item i becomes glyph i of
    // "abcdefgh" in KRSS2 at size 14.
    for (int i = 0; i < 8; ++i) {
        const AddResult r = insertItem(cursor, InsertItem(int(InsertItem::DynamicPPP) + i), place(), snapshot(), notifier());
        ASSERT_GE(r.key, 0);
        const Record rec = record(r.key);
        EXPECT_EQ(rec.datap, glyphs.mid(i, 1));
        EXPECT_EQ(rec.fn, QStringLiteral("KRSS2"));
        EXPECT_EQ(rec.fs, 14);
        const QFont f = recordFont(QStringLiteral("KRSS2"), 14, false, false);
        // The box is measured from that glyph: its text width and the font's line height, in
        // twips.
        EXPECT_FLOAT_EQ(rec.w - rec.x, float(textWidthTwips(f, glyphs.mid(i, 1))));
        EXPECT_FLOAT_EQ(rec.h - rec.y, float(lineHeightTwips(f)));
        EXPECT_GT(rec.w, rec.x);
    }
}

TEST_F(InsertTest, ObjectsStayOnThePageAndAPageTooSmallRefusesWithoutAnUndoStep)
{
    // Placed near the bottom right corner, the box moves in just enough.
    const AddResult moved = insertItem(cursor, InsertItem::Crescendo, place(QPointF(11800, 16800)), snapshot(), notifier());
    ASSERT_GE(moved.key, 0);
    const Record rec = record(moved.key);
    EXPECT_EQ(rec.x, 11907 - 1500);
    EXPECT_EQ(rec.y, 16839 - 105);
    EXPECT_EQ(rec.w, 11907);

    // A 1000-twip page cannot hold a 1500-twip box. The insert is refused with one message, and no
    // snapshot is taken or record added.
    PlaceContext tiny = place(QPointF(0, 0));
    tiny.pageWidth = 1000;
    const int before = recordCount();
    snapshots = 0;
    const AddResult refused = insertItem(cursor, InsertItem::Crescendo, tiny, snapshot(), notifier());
    EXPECT_TRUE(refused.noRoom);
    EXPECT_LT(refused.key, 0);
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(recordCount(), before);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_NoPageRoom")});

    // A failed snapshot also adds no record.
    snapshotSucceeds = false;
    const AddResult noSnapshot = insertItem(cursor, InsertItem::Brace, place(), snapshot(), notifier());
    EXPECT_LT(noSnapshot.key, 0);
    EXPECT_EQ(recordCount(), before);
}

TEST_F(InsertTest, AnInsertedSymbolEmptiesTheCacheOfTheNoteRecordAboveIt)
{
    // The record at y 1000–1800 on layer 1, page 1 lies above the click at y 2500. The record at
    // 6000 lies below it.
    const qint64 above = add(500, 1000, 9000, 1800, 1, 1, {}, QStringLiteral("123"), QStringLiteral("DT;cached"));
    const qint64 below = add(500, 6000, 9000, 6800, 1, 1, {}, QStringLiteral("456"), QStringLiteral("DT;cached"));
    ASSERT_GE(insertItem(cursor, InsertItem::DynamicF, place(QPointF(1000, 2500)), snapshot(), notifier()).key, 0);
    // Only the record above loses its cached draw text.
    EXPECT_TRUE(record(above).draw.isEmpty());
    EXPECT_EQ(record(below).draw, QStringLiteral("DT;cached"));
}

TEST_F(InsertTest, ExtendedSlursKeepTheirNumberInTheKind)
{
    // The number is trimmed and appended to "DLY".
    EXPECT_EQ(extendedSlurKind(QStringLiteral(" 5 ")), QStringLiteral("DLY5"));
    PlaceContext p = place();
    p.kind = extendedSlurKind(QStringLiteral("3"));
    // The kind travels in the place context and ends up in the record's bak field.
    const AddResult r = insertItem(cursor, InsertItem::ExtendedSlur, p, snapshot(), notifier());
    EXPECT_EQ(record(r.key).bak, QStringLiteral("DLY3"));
}

TEST_F(InsertTest, PicturesAreCheckedBeforeAnythingChanges)
{
    const int before = recordCount();
    // A missing file is refused with Err_FileNotExist.
    const AddResult missing = insertPicture(cursor, PictureSource::File, QStringLiteral("/nowhere/x.png"),
                                            QStringLiteral("/nowhere/x.png"), place(), snapshot(), notifier());
    EXPECT_LT(missing.key, 0);
    const QString notPicture = folder.path(QStringLiteral("notes.jpg"));
    test::writeAll(notPicture, "this is no picture");
    // A file whose bytes are no image is refused with Err_PictureUnreadable, whatever its
    // extension.
    const AddResult unreadable =
        insertPicture(cursor, PictureSource::File, notPicture, notPicture, place(), snapshot(), notifier());
    EXPECT_LT(unreadable.key, 0);
    // Both refusals happen before any snapshot, and the messages come in call order.
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(recordCount(), before);
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("Msg_Tips|Err_FileNotExist"),
                                        QStringLiteral("Msg_Tips|Err_PictureUnreadable")}));
}

TEST_F(InsertTest, PicturesTakeTheirOwnSizeShrunkToThePage)
{
    const QString small = folder.path(QStringLiteral("small.png"));
    QImage(20, 10, QImage::Format_RGB32).save(small);
    const AddResult file = insertPicture(cursor, PictureSource::File, small, small, place(), snapshot(), notifier());
    ASSERT_GE(file.key, 0);
    Record rec = record(file.key);
    // A picture from a file is stored as ">img1" plus its path, kind "DQN". Its box is the pixel
    // size times twips per pixel.
    EXPECT_EQ(rec.datap, QStringLiteral(">img1") + small);
    EXPECT_EQ(rec.bak, QStringLiteral("DQN"));
    EXPECT_EQ(rec.t, 3);
    EXPECT_EQ(rec.w - rec.x, 20 * twipsPerPixelX());
    EXPECT_EQ(rec.h - rec.y, 10 * twipsPerPixelY());

    const QString wmf = folder.path(QStringLiteral("wmf"));
    QDir().mkpath(wmf + QStringLiteral("/Big"));
    QImage(2000, 500, QImage::Format_RGB32).save(wmf + QStringLiteral("/Big/wide.png"));
    // A library picture is stored by its path relative to the library, after ">img3", kind "DQY".
    const AddResult library = insertPicture(cursor, PictureSource::Library, QStringLiteral("Big/wide.png"),
                                            wmf + QStringLiteral("/Big/wide.png"), place(QPointF()), snapshot(), notifier());
    ASSERT_GE(library.key, 0);
    rec = record(library.key);
    EXPECT_EQ(rec.datap, QStringLiteral(">img3Big/wide.png"));
    EXPECT_EQ(rec.bak, QStringLiteral("DQY"));
    // At 2000 pixels wide the picture is wider than the page, so it shrinks to 0.9 of the page
    // width. Its 500/2000 = 0.25 aspect is kept.
    EXPECT_NEAR(rec.w - rec.x, 11907 * 0.9, 1);
    EXPECT_NEAR((rec.h - rec.y) / (rec.w - rec.x), 0.25, 0.001);
}

TEST_F(InsertTest, ThePictureLibraryListsTheTopLevelThenEachFolder)
{
    const QString wmf = folder.path(QStringLiteral("lib"));
    QDir().mkpath(wmf + QStringLiteral("/Repeats"));
    QDir().mkpath(wmf + QStringLiteral("/Empty"));
    for (const char* name : {"b.png", "a.svg", "readme.txt", "Repeats/coda.svg", "Repeats/Segno.wmf"})
        test::writeAll(wmf + QLatin1Char('/') + QLatin1String(name), "x");
    // Only picture files are listed, so readme.txt is dropped. The empty folder yields no
    // category, and the top level comes first with an empty name.
    const QList<PictureCategory> lib = readPictureLibrary(wmf);
    ASSERT_EQ(lib.size(), 2);
    EXPECT_EQ(lib[0].name, QString());
    EXPECT_EQ(lib[0].pictures, (QStringList{QStringLiteral("a.svg"), QStringLiteral("b.png")}));
    EXPECT_EQ(lib[1].name, QStringLiteral("Repeats"));
    // Folder entries keep their folder prefix. "coda" sorts before "Segno", so the names are
    // compared without regard to case.
    EXPECT_EQ(lib[1].pictures, (QStringList{QStringLiteral("Repeats/coda.svg"), QStringLiteral("Repeats/Segno.wmf")}));
    // A library folder that does not exist gives an empty list.
    EXPECT_TRUE(readPictureLibrary(folder.path(QStringLiteral("none"))).isEmpty());
}

TEST(FontSymbols, ComposedGlyphsBecomeTheRecordTextAndLayer)
{
    EXPECT_EQ(fontSymbolText(QStringLiteral("abc"), false), QStringLiteral("abc"));
    // Vertical composition puts each glyph on its own line, joined by CRLF.
    EXPECT_EQ(fontSymbolText(QStringLiteral("abc"), true), QStringLiteral("a\r\nb\r\nc"));
    // A layer-1 symbol in a face other than the note face moves to layer 3. The same layer keeps 1
    // in the note face, and layer 2 keeps 2.
    EXPECT_EQ(fontSymbolLayer(1, QStringLiteral("KRss2"), QStringLiteral("musicsignvtd")), 3);
    EXPECT_EQ(fontSymbolLayer(1, QStringLiteral("musicsignvtd"), QStringLiteral("musicsignvtd")), 1);
    EXPECT_EQ(fontSymbolLayer(2, QStringLiteral("KRss2"), QStringLiteral("musicsignvtd")), 2);
    const QString chars = fontSymbolCharacters();
    // The characters '!' through '~', 94 in all.
    EXPECT_EQ(chars.size(), 94);
    EXPECT_EQ(chars.front(), QLatin1Char('!'));
    EXPECT_EQ(chars.back(), QLatin1Char('~'));
    // Height decides unless the width is tighter; a glyph without width scales by height.
    EXPECT_DOUBLE_EQ(glyphCellScale(QSizeF(41, 49), QSizeF(10, 98)), 0.5);
    EXPECT_DOUBLE_EQ(glyphCellScale(QSizeF(41, 49), QSizeF(82, 49)), 0.5);
    EXPECT_DOUBLE_EQ(glyphCellScale(QSizeF(41, 49), QSizeF(0, 49)), 1.0);
    // A face that cannot be found is not offered.
    EXPECT_FALSE(fontSymbolFaces({QStringLiteral("No Such Face 123")}).contains(QStringLiteral("No Such Face 123")));
}

TEST(KeySignatureInsert, KeyAndPivotText)
{
    KeySignatureRequest r;
    r.keyIndex = 10; // G
    EXPECT_EQ(keySignatureRecordText(r), QStringLiteral("1=G"));
    // A key change appends the pivot degrees, front then back, to the key text.
    r.keyChange = true;
    r.front.degree = 5;
    r.back.degree = 1;
    EXPECT_EQ(keySignatureRecordText(r), QStringLiteral(";1=GK?5=@1L"));
    r.keyIndex = 15; // bB
    // Setting front up and back octave-down each adds one character before its degree, as the two
    // expected texts show.
    r.front.up = true;
    r.back.octaveDown = true;
    EXPECT_EQ(keySignatureRecordText(r), QStringLiteral(";1=.BK?-5=@:1L"));
}
