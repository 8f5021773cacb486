// Transposition, voice copy and automatic layout driven through the window.
#include "FlowHelpers.h"

#include "store/BlankDocument.h"
#include "store/DocumentSettings.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::test {

namespace {

struct Placed {
    int layer;
    int page;
    float y;
    const char* text;
    float height = 700;
};

} // namespace

class TransformFlow : public WindowTest {
protected:
    // Writes a document with the records given and opens it in the window.
    void openDocument(const QList<Placed>& placed, const QString& kind = {})
    {
        const QString path = program.newDocument(QStringLiteral("transform.krm"));
        {
            TableCursor c;
            ASSERT_TRUE(c.bind(path));
            for (const Placed& p : placed) {
                Record r;
                r.t = p.layer;
                r.p = p.page;
                r.x = 1500;
                r.y = p.y;
                r.w = 7500;
                r.h = p.y + p.height;
                r.note = p.layer == 1;
                r.fn = p.layer == 1 ? QStringLiteral("KRss_A") : QStringLiteral("SimSun");
                r.fs = p.layer == 1 ? 20 : 11;
                r.bak = p.layer == 1 ? kind : QString();
                r.datap = QString::fromUtf8(p.text);
                ASSERT_TRUE(c.query(Query::MemTop1));
                ASSERT_TRUE(c.addNew());
                writeRecordFields(c, r);
                ASSERT_TRUE(c.update());
            }
        }
        ui.openFiles.push_back(path);
        trigger("actOpen");
        ASSERT_EQ(window->session().currentPath(), path) << ui.messages.join(QLatin1Char('\n')).toStdString();
        ui.messages.clear(); // a font of this machine standing in for one the document names
    }
    QPoint centreOf(const Record& r)
    {
        return window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized()).center();
    }
    void selectByClick(const Record& r)
    {
        window->setTool(MainWindow::Tool::Select);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, centreOf(r));
        ASSERT_EQ(window->selection(), QList<qint64>{r.bh});
    }
    // Every laid-out record of the document in flow order (page, then top).
    QList<Record> flowRecords()
    {
        QList<Record> out;
        TableCursor& c = window->session().cursor();
        for (int p = 0; p < pageCount(c); ++p)
            for (const Record& r : pageRecords(c, p))
                if ((r.t == 1 || r.t == 2) && recordKind(r) != RecordKind::BarCount)
                    out << r;
        return out;
    }
};

// The user's path: a melody in C transposed to D through the panel, undone;
// then spelled with flats, and a key that is no key refused.
TEST_F(TransformFlow, TransposeTheSelectedRecordFromCToDAndUndo)
{
    openDocument({{1, 0, 3000, "1 2 3 4 / 5 6 7 81 /"}});
    const Record melody = records().first();
    selectByClick(melody);

    TranspositionChoice toD;
    toD.byKey = true;
    toD.fromKey = QStringLiteral("1=C");
    toD.toKey = QStringLiteral("1=D");
    toD.keepDegrees = false; // the notes move; their degrees are rewritten
    ui.transpositions.push_back(toD);
    trigger("actTranspose");
    Record now = records().first();
    EXPECT_EQ(now.datap, QStringLiteral("2 3 <4 5 / 6 7 <81 82 /")) << "F and C become sharps in D";
    EXPECT_FALSE(now.draw.isEmpty()) << "the page was drawn again";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();

    trigger("actUndo");
    EXPECT_EQ(records().first().datap, melody.datap);

    // The spelling preference: the menu entry says what it switches to.
    QAction* flats = window->action(QStringLiteral("actFlats"));
    EXPECT_EQ(flats->text(), QStringLiteral("ReduceSemitone"));
    trigger("actFlats");
    EXPECT_EQ(flats->text(), QStringLiteral("IncreaseSemitone"));
    selectByClick(records().first());
    TranspositionChoice up1;
    up1.amount = QStringLiteral("1");
    ui.transpositions.push_back(up1);
    trigger("actTranspose");
    EXPECT_EQ(records().first().datap, QStringLiteral(">2 >3 4 >5 / >6 >7 81 >82 /"));
    trigger("actFlats");
    EXPECT_EQ(flats->text(), QStringLiteral("ReduceSemitone"));
    trigger("actUndo");
    EXPECT_EQ(records().first().datap, melody.datap);

    // Bad input: nothing selected, a key that is none, an amount that is no
    // number, and notes pushed out of range: a message each, the record as it
    // was, no undo step.
    ASSERT_TRUE(window->selection().isEmpty());
    ui.transpositions.push_back(toD);
    trigger("actTranspose");
    ASSERT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_SelectNoteRecord")});
    ui.messages.clear();
    selectByClick(records().first());
    const bool undoBefore = window->action(QStringLiteral("actUndo"))->isEnabled();
    const QString before = records().first().datap;
    TranspositionChoice toH = toD;
    toH.toKey = QStringLiteral("1=H");
    TranspositionChoice words;
    words.amount = QStringLiteral("many");
    ui.transpositions.push_back(toH);
    ui.transpositions.push_back(words);
    trigger("actTranspose");
    trigger("actTranspose");
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], QStringLiteral("Msg_Tips|Err_KeyTextInvalid"));
    EXPECT_EQ(ui.messages[1], QStringLiteral("Msg_Tips|Err_InputInvalid"));
    TranspositionChoice far;
    far.amount = QStringLiteral("12");
    ui.transpositions.push_back(far);
    ui.transpositions.push_back(far);
    trigger("actTranspose");
    trigger("actTranspose"); // the second would put 81 above the range
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Msg_Tips|Err_NoteOutOfRange"));
    EXPECT_EQ(records().first().datap, QStringLiteral("81 82 83 84 / 85 86 87 91 /"));
    trigger("actUndo");
    EXPECT_EQ(records().first().datap, before);
    EXPECT_EQ(window->action(QStringLiteral("actUndo"))->isEnabled(), undoBefore);
}

// Movable do: from 1=C to 1=D on the whole score the digits stay, the header
// and the title block say 1=D, and the staff line is drawn in D major at once.
TEST_F(TransformFlow, AKeyChangeOfTheWholeScoreKeepsTheDegrees)
{
    const QString path = program.newDocument(QStringLiteral("key.krm"));
    {
        TableCursor c;
        ASSERT_TRUE(c.bind(path));
        ASSERT_TRUE(c.query(Query::HeaderAll));
        ASSERT_TRUE(c.edit());
        c.setField(u"sign", signWithStaffInKey(c.text(u"sign"), true));
        ASSERT_TRUE(c.update());
        Record r;
        r.t = 1;
        r.x = 1500;
        r.y = 3000;
        r.w = 9000;
        r.h = 4500;
        r.note = true;
        r.fn = QStringLiteral("KRss_A");
        r.fs = 20;
        r.exp = QStringLiteral("0,1,,,,,,,WuXianPu|,");
        r.datap = QStringLiteral("1 1 5 5 / 6 6 5 : /");
        ASSERT_TRUE(c.query(Query::MemTop1));
        ASSERT_TRUE(c.addNew());
        writeRecordFields(c, r);
        ASSERT_TRUE(c.update());
        r.t = 0;
        r.note = false;
        r.y = 1000;
        r.h = 1400;
        r.exp = QStringLiteral("0,1,");
        r.bak = QStringLiteral("JJ0,BT,dpai");
        r.fn = QStringLiteral("KRss");
        r.datap = QStringLiteral("1=C   fb");
        ASSERT_TRUE(c.query(Query::MemTop1));
        ASSERT_TRUE(c.addNew());
        writeRecordFields(c, r);
        ASSERT_TRUE(c.update());
    }
    ui.openFiles.push_back(path);
    trigger("actOpen");
    ui.messages.clear();
    auto staffLine = [this] {
        for (const Record& r : records())
            if (r.note)
                return r;
        return Record{};
    };
    auto sharpsDrawn = [](const Record& r) {
        int n = 0;
        for (const auto& t : textItems(r.draw))
            n += t.first == QStringLiteral("!") ? 1 : 0;
        return n;
    };
    ASSERT_FALSE(staffLine().draw.isEmpty());
    EXPECT_EQ(sharpsDrawn(staffLine()), 0) << "C major";

    TranspositionChoice toD;
    toD.byKey = true;
    toD.toKey = QStringLiteral("1=D");
    ASSERT_TRUE(toD.keepDegrees) << "changing the key is what the panel offers first";
    ui.transpositions.push_back(toD);
    trigger("actTranspose");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(staffLine().datap, QStringLiteral("1 1 5 5 / 6 6 5 : /"));
    EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=D"));
    TableCursor& c = window->session().cursor();
    ASSERT_TRUE(c.query(Query::HeaderAll));
    EXPECT_EQ(c.integer(u"diao"), 3);
    bool titleSaysD = false;
    for (const Record& r : records())
        titleSaysD = titleSaysD || r.datap == QStringLiteral("1=D   fb");
    EXPECT_TRUE(titleSaysD);
    EXPECT_EQ(sharpsDrawn(staffLine()), 2) << "the staff's key signature: F and C sharp";
    EXPECT_TRUE(window->session().isModified());

    trigger("actUndo");
    EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=C"));
}

// Text selected in the open editor is transposed there, and only that text.
TEST_F(TransformFlow, TransposeTheTextSelectedInTheEditor)
{
    openDocument({{1, 0, 3000, "1 2 3"}});
    const Record r = records().first();
    selectByClick(r);
    window->setTool(MainWindow::Tool::Input);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, centreOf(r));
    ASSERT_TRUE(editor()->isVisible());
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("1 2 3"));
    QTextCursor cur = editor()->textCursor();
    cur.setPosition(2);
    cur.setPosition(5, QTextCursor::KeepAnchor); // "2 3"
    editor()->setTextCursor(cur);
    TranspositionChoice down;
    down.amount = QStringLiteral("2");
    down.up = false;
    ui.transpositions.push_back(down);
    trigger("actTranspose");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1 1 2"));
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("1 2"));
    EXPECT_EQ(records().first().datap, QStringLiteral("1 2 3")) << "the record changes when the editor stores";

    // The note before the caret: an octave up, then a semitone down.
    cur = editor()->textCursor();
    cur.setPosition(1);
    editor()->setTextCursor(cur);
    trigger("actNoteOctaveUp");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("81 1 2"));
    trigger("actNoteSemitoneDown");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("7 1 2"));
}

TEST_F(TransformFlow, VoiceCopyPutsTheChosenLinesInTheClipboardAndPasteGivesThemBack)
{
    openDocument({{1, 0, 3000, "1 2 3 /\r\n3 4 5 /\r\n5 6 7 /"}}, QStringLiteral("JLabc"));
    const Record three = records().first();
    selectByClick(three);
    ASSERT_TRUE(window->action(QStringLiteral("actVoiceCopy"))->isEnabled());

    ui.texts.push_back(QStringLiteral("3,1"));
    trigger("actVoiceCopy");
    EXPECT_EQ(ui.asked.last(), QStringLiteral("Msg_VoiceCopy|Msg_VoiceCopy"));
    const QString clip = window->recordClipboard().text();
    EXPECT_TRUE(clip.contains(QStringLiteral("BAK(JLca)=DATAP(5 6 7 /\r\n1 2 3 /)="))) << clip.toStdString();

    trigger("actPaste");
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    const Record copy = recs[0].bh == three.bh ? recs[1] : recs[0];
    EXPECT_EQ(copy.datap, QStringLiteral("5 6 7 /\r\n1 2 3 /"));
    EXPECT_EQ(copy.bak, QStringLiteral("JLca"));
    EXPECT_FLOAT_EQ(copy.x, three.x);
    EXPECT_EQ(window->selection(), QList<qint64>{copy.bh});

    // A list without a line number is refused and the clipboard kept.
    ui.texts.push_back(QStringLiteral("none"));
    trigger("actVoiceCopy");
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Msg_Tips|Err_InputInvalid"));
    EXPECT_EQ(window->recordClipboard().text(), clip);
}

// The key signature dialog: a key change from C to G pivoting on 5 = 1 becomes
// a title-layer record in the symbol font; undo takes it away.
TEST_F(TransformFlow, KeySignatureDialogAddsTheKeyChangeRecord)
{
    openDocument({{1, 0, 3000, "1 2 3"}});
    ui.keySignatures.push_back(std::nullopt);
    trigger("actKeySignature");
    EXPECT_EQ(records().size(), 1) << "a cancelled dialog adds nothing";

    KeySignatureRequest g;
    g.keyIndex = 10; // "G"
    g.keyChange = true;
    g.front.degree = 5;
    g.back.degree = 1;
    ui.keySignatures.push_back(g);
    trigger("actKeySignature");
    QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    const Record key = recs[0].datap == QStringLiteral("1 2 3") ? recs[1] : recs[0];
    EXPECT_EQ(key.datap, QStringLiteral(";1=GK?5=@1L"));
    EXPECT_EQ(key.t, 0);
    EXPECT_EQ(key.fn, QStringLiteral("KRss_A"));
    EXPECT_EQ(key.fs, 11);
    EXPECT_TRUE(key.bak.isEmpty());
    EXPECT_FALSE(editor()->isVisible());

    KeySignatureRequest flatB;
    flatB.keyIndex = 15; // "bB"
    ui.keySignatures.push_back(flatB);
    trigger("actKeySignature");
    recs = records();
    ASSERT_EQ(recs.size(), 3);
    EXPECT_TRUE(std::any_of(recs.begin(), recs.end(), [](const Record& r) { return r.datap == QStringLiteral("1=.B"); }));
    trigger("actUndo");
    trigger("actUndo");
    EXPECT_EQ(records().size(), 1);
}

// A three-page document laid out as a whole: the records stack with their gaps,
// centred at one width, and flow from page to page; one undo restores them.
TEST_F(TransformFlow, AutoAlignStacksAndFlowsAThreePageDocument)
{
    QList<Placed> placed;
    for (int page = 0; page < 3; ++page)
        for (int i = 0; i < 4; ++i) {
            placed.append({1, page, float(1000 + 3800 * i), "1 2 3 4 / 5 6 7 81 /"});
            placed.append({2, page, float(2500 + 3800 * i), "la la la la"});
        }
    openDocument(placed);
    ASSERT_EQ(window->session().pageCount(), 3);
    const QList<Record> before = flowRecords();
    ASSERT_EQ(before.size(), 24);

    // An unreadable width brings the dialog back; closing it changes nothing.
    AutoLayoutFields bad;
    bad.width = QStringLiteral("wide");
    bad.gaps = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    ui.autoLayouts.push_back(bad);
    ui.autoLayouts.push_back(std::nullopt);
    trigger("actAutoAlign");
    ASSERT_EQ(ui.autoLayoutsShown.size(), 2);
    EXPECT_EQ(ui.autoLayoutsShown[0].width, QStringLiteral("60")) << "the widest record of the page, in hundreds";
    EXPECT_TRUE(ui.autoLayoutsShown[0].onlyCurrentPage);
    EXPECT_EQ(ui.autoLayoutsShown[1].width, QStringLiteral("wide")) << "what was typed comes back";
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_InputInvalid")});

    // The heights the layout works from: page 1 as drawn, the others as stored.
    QHash<qint64, float> heights;
    for (const Record& r : flowRecords())
        heights.insert(r.bh, r.h - r.y);

    AutoLayoutFields fields;
    fields.width = QStringLiteral("90");
    fields.gaps = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    fields.onlyCurrentPage = false;
    ui.autoLayouts.push_back(fields);
    trigger("actAutoAlign");

    const double pw = kDefaultPageWidth, ph = kDefaultPageHeight;
    const QList<Record> after = flowRecords();
    ASSERT_EQ(after.size(), 24);
    // The flow keeps the order the records had: page by page, top to bottom.
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].bh, before[i].bh) << i;
    EXPECT_FLOAT_EQ(after[0].y, before[0].y) << "the first record keeps its top";
    int pageStarts = 0;
    for (int i = 0; i < after.size(); ++i) {
        const Record& r = after[i];
        EXPECT_FLOAT_EQ(r.x, float((pw - 9000) / 2)) << i;
        EXPECT_FLOAT_EQ(r.w, float((pw - 9000) / 2 + 9000)) << i;
        EXPECT_LE(r.h, ph) << i << " ends on its page";
        if (i == 0)
            continue;
        const Record& prev = after[i - 1];
        const int gap = prev.t == 1 ? (r.t == 2 ? 200 : 500) : (r.t == 2 ? 300 : 400);
        if (r.p == prev.p) {
            EXPECT_FLOAT_EQ(r.y, float(std::nearbyint(std::nearbyint(prev.y + heights[prev.bh]) + gap))) << i;
        } else {
            ++pageStarts;
            EXPECT_EQ(r.p, prev.p + 1) << i;
            EXPECT_FLOAT_EQ(r.y, float(std::nearbyint(ph / 20))) << i << " starts the next page";
            EXPECT_GT(std::nearbyint(prev.y + heights[prev.bh]) + gap + heights[r.bh], ph) << i << " did not fit";
        }
    }
    EXPECT_GE(pageStarts, 1) << "the records flowed onto a following page";
    EXPECT_LT(after.last().p, 2) << "closer stacking needs fewer pages";
    EXPECT_EQ(window->session().pageCount(), after.last().p + 1);

    trigger("actUndo");
    const QList<Record> undone = flowRecords();
    ASSERT_EQ(undone.size(), 24);
    for (int i = 0; i < undone.size(); ++i) {
        EXPECT_EQ(undone[i].p, before[i].p) << i;
        EXPECT_FLOAT_EQ(undone[i].y, before[i].y) << i;
        EXPECT_FLOAT_EQ(undone[i].x, before[i].x) << i;
    }
}

// A lyric record taller than a page (as a damaged or hand-made document may
// hold) is laid out without a hang or an empty page, and the user is told.
TEST_F(TransformFlow, AutoAlignOfARecordTallerThanAPageSaysSo)
{
    openDocument({{1, 0, 1000, "1 2 3 4 /"}, {2, 1, 500, "la", float(3 * kDefaultPageHeight)}, {1, 1, 900000, "5 6 7 /"}});
    AutoLayoutFields fields;
    fields.width = QStringLiteral("90");
    fields.gaps = {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")};
    fields.onlyCurrentPage = false;
    ui.autoLayouts.push_back(fields);
    trigger("actAutoAlign");
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_RecordTallerThanPage")});
    const QList<Record> after = flowRecords();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].p, 0);
    EXPECT_EQ(after[1].p, 1) << "the tall lyric starts the next page";
    EXPECT_EQ(after[2].p, 2) << "and what follows it, the page after";
    EXPECT_EQ(window->session().pageCount(), 3);
}

} // namespace kantorel::test
