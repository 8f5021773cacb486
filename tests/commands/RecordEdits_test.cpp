/*
 * Tests EditNeedChg, which empties the draw caches that depend on an edited record, and delrecord,
 * which deletes the selected records under one snapshot. DependentCaches builds one page with two
 * note records and the pictures, texts, lyrics and symbol around them, plus a title and a lyric on
 * page 1. It saves every draw cache in caches; refill restores them before each case, and emptied
 * lists the keys whose cache is empty.
 */
#include "commands/RecordFixture.h"

#include "FakeUi.h"
#include "commands/RecordEdits.h"
#include "commands/Selection.h"

#include <algorithm>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

// One page with two note records, the records that hang on them, and a record
// of another page; every cache filled.
class DependentCaches : public test::RecordDocument {
protected:
    void SetUp() override
    {
        RecordDocument::SetUp();
        const QString cache = QStringLiteral("TX;1");
        // Note records span y 1000–2000 and 4000–5000. The lyric at 2100 and the symbol at 2500
        // lie below the first one, lyricOfNext lies below the second, and pictureInNote and
        // textInNote lie inside the first one's box.
        note = add(1000, 1000, 9000, 2000, 1, 0, {}, QStringLiteral("1 2"), cache);
        pictureInNote = add(1000, 1500, 2000, 1800, 3, 0, {}, QStringLiteral(">img1a.png"), QStringLiteral("DI;a.png"));
        textInNote = add(3000, 1500, 4000, 1800, 3, 0, {}, QStringLiteral("f"), cache);
        lyric = add(1000, 2100, 9000, 2400, 2, 0, {}, QStringLiteral("la"), cache);
        symbol = add(1000, 2500, 1500, 2700, 3, 0, {}, QStringLiteral("x"), cache);
        nextNote = add(1000, 4000, 9000, 5000, 1, 0, {}, QStringLiteral("3"), cache);
        lyricOfNext = add(1000, 5100, 9000, 5400, 2, 0, {}, QStringLiteral("lo"), cache);
        title = add(1000, 100, 9000, 500, 0, 0, {}, QStringLiteral("Song"), cache);
        // Same height as the things inside the first note record, but on page 1. No case empties
        // it.
        otherPage = add(1000, 1500, 9000, 1800, 2, 1, {}, QStringLiteral("la"), QStringLiteral("DI;b.png"));
        cursor.query(Query::MemAll);
        for (; !cursor.eof(); cursor.moveNext())
            caches.insert(cursor.key(), cursor.text(u"draw"));
    }

    // Every cache as it was made.
    void refill()
    {
        for (auto it = caches.cbegin(); it != caches.cend(); ++it) {
            cursor.query(Query::MemByKey, {it.key()});
            cursor.edit();
            cursor.setField(u"draw", it.value());
            ASSERT_TRUE(cursor.update());
        }
    }

    QList<qint64> emptied()
    {
        QList<qint64> out;
        cursor.query(Query::MemOrderByY);
        for (; !cursor.eof(); cursor.moveNext())
            if (cursor.text(u"draw").isEmpty())
                out << cursor.key();
        // Sorted by key, so the comparison does not depend on the y order of the query.
        std::sort(out.begin(), out.end());
        return out;
    }

public:
    // Public, so that the cases can name them as members.
    qint64 note = 0, pictureInNote = 0, textInNote = 0, lyric = 0, symbol = 0, nextNote = 0, lyricOfNext = 0,
           title = 0, otherPage = 0;
    QHash<qint64, QString> caches;
};

} // namespace

TEST_F(DependentCaches, EditNeedChgEmptiesWhatDependsOnTheRecord)
{
    const struct {
        const char* what;
        int layer;
        // Pointers to members let the cases name the fixture's keys before SetUp has filled them
        // in. this->* reads the values inside the loop.
        qint64 DependentCaches::*key;
        QList<qint64 DependentCaches::*> expected;
    } cases[] = {
        {"a note record: the pictures inside it", 1, &DependentCaches::note,
         {&DependentCaches::note, &DependentCaches::pictureInNote}},
        {"a lyric: the note record above it", 2, &DependentCaches::lyric,
         {&DependentCaches::note, &DependentCaches::lyric}},
        {"a lyric under the second note record", 2, &DependentCaches::lyricOfNext,
         {&DependentCaches::nextNote, &DependentCaches::lyricOfNext}},
        {"a symbol of layer 3: the note record above it", 3, &DependentCaches::symbol,
         {&DependentCaches::note, &DependentCaches::symbol}},
        {"a note record being deleted: its lyrics down to the next note record", 3, &DependentCaches::note,
         {&DependentCaches::note, &DependentCaches::lyric}},
        {"a title: only itself", 0, &DependentCaches::title, {&DependentCaches::title}},
    };
    // The layer argument, not the record's stored layer, picks which records are emptied. Passing
    // layer 1 for the note record empties the picture inside it but not the text "f". Passing
    // layer 3 for the same key empties the note record and its lyric instead.
    for (const auto& c : cases) {
        refill();
        const qint64 key = this->*c.key;
        // Arguments are the layer, the record's top edge and its key.
        ASSERT_TRUE(EditNeedChg(cursor, c.layer, record(key).y, key)) << c.what;
        EXPECT_EQ(cursor.key(), key) << "the cursor ends on the record";
        QList<qint64> expected;
        for (auto member : c.expected)
            expected << this->*member;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(emptied(), expected) << c.what;
    }
    // An unknown key returns false.
    EXPECT_FALSE(EditNeedChg(cursor, 1, 0, 99999));
}

TEST_F(DependentCaches, DeleteStopsAtALinkRecordAndKeepsWhatWasDeleted)
{
    const qint64 link = add(0, 6000, 1000, 6500, 3, 0, QStringLiteral("LINKhttp://example.org"));
    const qint64 after = add(0, 7000, 1000, 7500, 3);
    test::FakeUi ui;
    Notifier notify(ui, test::keyAsText);
    Selection sel;
    sel.toggle(record(note));
    sel.toggle(record(link));
    sel.toggle(record(after));
    // Deletion stops at the link record. The note record before it is deleted, while the link and
    // the record after it remain even though they were selected. One message is shown, and the
    // selection is emptied.
    const DeleteResult r = delrecord(cursor, sel, snapshot(), notify);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.refusedLink, link);
    EXPECT_FALSE(exists(note));
    EXPECT_TRUE(exists(link));
    EXPECT_TRUE(exists(after));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Err_OprNotAllowed|Err_CannotDel")});
    EXPECT_TRUE(sel.isEmpty());
    // The lyrics of the deleted note record are drawn anew; the next note record's are not.
    EXPECT_TRUE(record(lyric).draw.isEmpty());
    EXPECT_FALSE(record(lyricOfNext).draw.isEmpty());
}

TEST_F(DependentCaches, DeleteNeedsASnapshot)
{
    Selection sel;
    sel.toggle(record(title));
    snapshotSucceeds = false;
    const DeleteResult r = delrecord(cursor, sel, snapshot(), Notifier());
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(exists(title));
    EXPECT_EQ(sel.count(), 1);

    snapshotSucceeds = true;
    sel.toggle(record(symbol));
    // Title and symbol are both deleted under one snapshot. The nine records from SetUp drop to
    // seven.
    EXPECT_EQ(delrecord(cursor, sel, snapshot(), Notifier()).deleted, 2);
    EXPECT_FALSE(exists(title));
    EXPECT_FALSE(exists(symbol));
    EXPECT_EQ(recordCount(), 7);
}
