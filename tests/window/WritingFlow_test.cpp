// Writing a song as a new user would: notes typed by beats, lyrics under them,
// and no drag that changes the music unseen.
#include "FlowHelpers.h"

#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace kantorel::test {

class WritingFlow : public WindowTest {
protected:
    // The shipped English texts, for the screenshots.
    void english()
    {
        language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
        window->retranslate();
    }
    // Opens an editor in a layer at a page point; the keys typed go into it.
    void openEditorAt(int layer, QPointF at)
    {
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(layer);
        clickPage(at);
        ASSERT_TRUE(editor()->isVisible());
    }
    void keys(const QList<int>& ks)
    {
        for (int k : ks)
            QTest::keyClick(editor(), Qt::Key(k));
    }
    void store() { QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier); }
    Record recordIn(int layer)
    {
        for (const Record& r : records())
            if (r.t == layer)
                return r;
        return Record{};
    }
};

TEST_F(WritingFlow, EighthsTypedInFourFourStandInBeatGroups)
{
    english();
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    openEditorAt(1, QPointF(2000, 4000));
    keys({Qt::Key_F2, Qt::Key_5, Qt::Key_5, Qt::Key_4, Qt::Key_4, Qt::Key_Slash, Qt::Key_3, Qt::Key_3, Qt::Key_2,
          Qt::Key_2, Qt::Key_Slash});
    saveShot(QStringLiteral("typing-beat-groups"));
    store();
    EXPECT_EQ(recordIn(1).datap, QStringLiteral("z5z5 z4z4 / z3z3 z2z2 /")) << "two beat groups per bar";
}

// "Twinkle": the lyric stands under the eight notes of each line, no syllable
// under a dash and none dropped.
TEST_F(WritingFlow, TwinkleLyricsSkipTheDashesAndKeepEverySyllable)
{
    ASSERT_TRUE(window->session().settings().lyricsAutoAlign) << "on for a new score";
    english();
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    openEditorAt(1, QPointF(2000, 4000));
    // 1 1 5 5 | 6 6 5 - | 4 4 3 3 | 2 2 1 - |
    keys({Qt::Key_1, Qt::Key_1, Qt::Key_5, Qt::Key_5, Qt::Key_Slash, Qt::Key_6, Qt::Key_6, Qt::Key_5,
          Qt::Key_Semicolon, Qt::Key_Slash, Qt::Key_4, Qt::Key_4, Qt::Key_3, Qt::Key_3, Qt::Key_Slash, Qt::Key_2,
          Qt::Key_2, Qt::Key_1, Qt::Key_Semicolon, Qt::Key_Slash});
    store();
    const Record notes = recordIn(1);
    ASSERT_EQ(notes.datap, QStringLiteral("1155/ 665:/ 4433/ 221:/"));
    openEditorAt(2, QPointF(2000, notes.h + 100));
    const QString words = QStringLiteral("一闪一闪亮晶晶满天都是小星星");
    // Chinese is typed through the input method: the text arrives as a whole.
    editor()->insertPlainText(words);
    store();
    saveShot(QStringLiteral("lyrics-skip-dashes"));

    // Where the digits and the dashes were drawn, and where the syllables were.
    QList<double> digitCentres, dashCentres;
    for (const auto& [text, x] : [&] {
             QList<QPair<QString, double>> out;
             for (const QStringList& item : displaylist::items(notes.draw.isEmpty() ? recordIn(1).draw : notes.draw))
                 if (item.value(0) == QLatin1String("DT"))
                     out.append({item.value(1), displaylist::toNumber(item.value(2))});
             return out;
         }()) {
        if (text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'7')
            digitCentres << x;
        else if (text == QStringLiteral(":"))
            dashCentres << x;
    }
    ASSERT_EQ(digitCentres.size(), 14);
    const Record lyric = recordIn(2);
    ASSERT_FALSE(lyric.draw.isEmpty());
    QString shown;
    QList<double> syllableXs;
    for (const QStringList& item : displaylist::items(lyric.draw))
        if (item.value(0) == QLatin1String("DT")) {
            shown += item.value(1).trimmed();
            syllableXs << displaylist::toNumber(item.value(2));
        }
    EXPECT_EQ(shown, words) << "no syllable dropped";
    ASSERT_EQ(syllableXs.size(), 14);
    // Each syllable stands under its own digit: nearer to it than to any other note.
    for (int i = 0; i < 14; ++i) {
        double nearest = 1e9;
        bool digit = false;
        for (double d : digitCentres)
            if (std::abs(d - syllableXs[i]) < nearest)
                nearest = std::abs(d - syllableXs[i]), digit = std::abs(d - digitCentres[i]) < 1;
        for (double d : dashCentres)
            EXPECT_GT(std::abs(d - syllableXs[i]), nearest) << "syllable " << i << " stands under a dash";
        EXPECT_TRUE(digit) << "syllable " << i << " is not under note " << i;
    }
}

TEST_F(WritingFlow, DraggingASelectedNoteLeavesTheCodeAsItWas)
{
    window->setKeyboardStyle(view::KeyboardStyle::FreeInput);
    openEditorAt(1, QPointF(2000, 4000));
    QTest::keyClicks(editor(), QStringLiteral("81765"));
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("81765"));
    // "6" selected with the mouse, then dragged a few pixels to the right.
    QTextCursor c = editor()->textCursor();
    c.setPosition(3);
    c.setPosition(4, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    const QPoint from = editor()->cursorRect(c).center() - QPoint(2, 0);
    c.setPosition(5);
    const QPoint to = editor()->cursorRect(c).center() + QPoint(4, 0);
    // Should the text box start a drag of its own, its drop ends with this release.
    QTimer::singleShot(300, editor(), [this, to] {
        sendMouse(editor()->viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    });
    dragOn(editor()->viewport(), from, to, {}, 8);
    QTest::qWait(400);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("81765"));
    store();
    EXPECT_EQ(recordIn(1).datap, QStringLiteral("81765"));
}

// Ten arrow presses are one step of Undo, and a hundred edits can be undone.
TEST_F(WritingFlow, NudgesAreOneStepAndAHundredStepsLast)
{
    openEditorAt(0, QPointF(3000, 6000));
    QTest::keyClicks(editor(), QStringLiteral("mark"));
    store();
    const Record placed = recordIn(0);
    ASSERT_EQ(placed.datap, QStringLiteral("mark"));
    window->setTool(MainWindow::Tool::Select);
    clickPage(QPointF((placed.x + placed.w) / 2, (placed.y + placed.h) / 2));
    ASSERT_EQ(window->selection(), QList<qint64>{placed.bh});
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(canvas(), Qt::Key_Right);
    EXPECT_FLOAT_EQ(recordIn(0).x, placed.x + 100);
    trigger("actUndo");
    EXPECT_FLOAT_EQ(recordIn(0).x, placed.x) << "one Undo puts the record back where it started";
    EXPECT_EQ(recordIn(0).datap, QStringLiteral("mark")) << "and the typing before the moves is still there";

    // A hundred edits, each a step of its own, all undone: the key changed to
    // D and back to C, fifty times.
    for (int i = 0; i < 100; ++i) {
        TranspositionChoice key;
        key.byKey = true;
        key.toKey = i % 2 ? QStringLiteral("1=C") : QStringLiteral("1=D");
        ui.transpositions.push_back(key);
        trigger("actTranspose");
    }
    EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=C"));
    int undone = 0;
    while (window->action(QStringLiteral("actUndo"))->isEnabled() && undone < 101) {
        trigger("actUndo");
        ++undone;
        if (undone == 1)
            EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=D"));
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=C"));
    EXPECT_EQ(recordIn(0).datap, QStringLiteral("mark"));

    // The history names the steps.
    bool named = false;
    for (const QString& e : window->session().historyEntries(false))
        named = named || e.endsWith(QStringLiteral(" | Transpose"));
    EXPECT_TRUE(named);
}

// "Fit to window" and the preview show the whole page, its height too.
TEST_F(WritingFlow, FitToWindowAndThePreviewShowTheWholePage)
{
    PageView& view = window->pageView();
    trigger("actActualSize");
    ASSERT_GT(canvas()->height(), view.viewport()->height()) << "an A4 page at actual size is taller than the view";
    trigger("actZoomFit");
    EXPECT_LE(canvas()->height(), view.viewport()->height());
    EXPECT_LE(canvas()->width(), view.viewport()->width());

    trigger("actActualSize");
    trigger("actPreview");
    QTest::qWait(50);
    EXPECT_LE(canvas()->height(), view.viewport()->height());
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

} // namespace kantorel::test
