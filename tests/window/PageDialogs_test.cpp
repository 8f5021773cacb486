/*
 * Tests three dialogs built on their own, without the main window: page setup, history and page
 * number. Each test fills a value struct, builds the dialog with a lookup function for captions,
 * finds child widgets by object name, and drives them with clicks, typed text or emitted signals.
 * It then checks the boxes the dialog filled and the values it reads back, including fields the
 * user never touched.
 */
#include "app/dialogs/HistoryDialog.h"
#include "app/dialogs/PageNumberDialog.h"
#include "app/dialogs/PageSetupDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Identity lookup handed to the dialogs in place of a language, so every caption equals its key.
QString key(const QString& k) { return k; }

template <typename W>
W* find(QWidget& parent, const char* name)
{
    // A missing widget records a failure naming it but still returns null, so callers assert
    // before using the result.
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(PageDialogs, PageSetupPaperAndOrientationFillTheSizeBoxes)
{
    PageSetupValues v;
    // Two papers plus the custom text give three entries, so index 2 selects "Custom" and the
    // boxes keep 123 by 456. Twin's four numbers show in portrait as "100:150" and in landscape as
    // "200:250".
    v.papers = parsePapers(QStringLiteral("A4:210:297|Twin:100:200:150:250"));
    v.customPaperText = QStringLiteral("Custom");
    v.paperIndex = 2;
    v.title = QStringLiteral("Song");
    v.credits = QStringLiteral("W\r\nM");
    v.width = QStringLiteral("123");
    v.height = QStringLiteral("456");
    PageSetupDialog dlg(v, key);

    auto* paper = find<QComboBox>(dlg, "cmbpaper");
    auto* width = find<QLineEdit>(dlg, "txtwidth");
    auto* height = find<QLineEdit>(dlg, "txtheight");
    auto* hor = find<QRadioButton>(dlg, "HorDir");
    ASSERT_TRUE(paper && width && height && hor);
    EXPECT_EQ(paper->count(), 3);
    EXPECT_EQ(paper->currentText(), QStringLiteral("Custom"));

    // Landscape swaps the custom size: width 456, height 123.
    hor->click();
    EXPECT_EQ(width->text(), QStringLiteral("456"));
    EXPECT_EQ(height->text(), QStringLiteral("123"));
    paper->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, a user-only signal, so the test emits it to
    // make the dialog fill the boxes.
    Q_EMIT paper->activated(0);
    // A4 is 210 by 297, turned to landscape.
    EXPECT_EQ(width->text(), QStringLiteral("297"));
    EXPECT_EQ(height->text(), QStringLiteral("210"));
    paper->setCurrentIndex(1);
    Q_EMIT paper->activated(1);
    EXPECT_EQ(width->text(), QStringLiteral("200:250"));
    find<QRadioButton>(dlg, "VerDir")->click();
    EXPECT_EQ(width->text(), QStringLiteral("100:150"));

    find<QComboBox>(dlg, "cbojiepai")->setCurrentIndex(2);
    find<QComboBox>(dlg, "cbojiepai2")->setCurrentIndex(2);
    find<QPlainTextEdit>(dlg, "copy")->setPlainText(QStringLiteral("Words\nMusic"));
    const PageSetupValues out = dlg.values();
    EXPECT_EQ(out.beatsIndex, 2);
    EXPECT_EQ(out.beatUnitIndex, 2);
    // The editor's line feeds come back as CR LF, the same form as the credits passed in.
    EXPECT_EQ(out.credits, QStringLiteral("Words\r\nMusic"));
    EXPECT_EQ(out.width, QStringLiteral("100:150"));
    EXPECT_FALSE(out.landscape);
    EXPECT_EQ(out.paperIndex, 1);
    EXPECT_EQ(out.title, QStringLiteral("Song"));
}

TEST(PageDialogs, HistoryShowsBothOrdersAndLoadsTheClickedEntry)
{
    QStringList loaded;
    // The first list is in name order and the second in time order; SortByTime makes the widget
    // show the second.
    HistoryDialog dlg({QStringLiteral("t0_0.udo | 1"), QStringLiteral("t0_1.udo | 2")},
                      {QStringLiteral("t0_1.udo | 2"), QStringLiteral("t0_0.udo | 1")},
                      [&](const QString& e) {
                          loaded << e;
                          return true;
                      },
                      key);
    auto* list = find<QListWidget>(dlg, "lstHistory");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("t0_0.udo | 1"));
    find<QRadioButton>(dlg, "SortByTime")->click();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("t0_1.udo | 2"));
    // In time order, row 1 is t0_0, so that entry text reaches the loader.
    Q_EMIT list->itemClicked(list->item(1));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("t0_0.udo | 1")});
}

TEST(PageDialogs, PageNumberPresetsFillThePixelBoxes)
{
    PageNumberOptions o;
    o.font = QStringLiteral("No Such Face");
    o.text = QStringLiteral("%page%");
    // The across box picks the preset that equals oddX: 397 is index 1, "C". evenX 5 matches no
    // preset, so the even box stays at -1.
    o.xPresets = {79, 397, 714};
    o.yPresets = {56, 561, 1067};
    o.oddX = QStringLiteral("397");
    o.oddY = QStringLiteral("1067");
    o.evenX = QStringLiteral("5");
    o.evenY = QStringLiteral("6");
    PageNumberDialog dlg(o, [](const QString& k) {
        // The caption key is split on '|' into the three choices L, C and R.
        return k == QLatin1String("Cap_AbscissaType") ? QStringLiteral("L|C|R") : k;
    });
    auto* across = find<QComboBox>(dlg, "cboAcrossOdd");
    ASSERT_TRUE(across);
    EXPECT_EQ(across->currentText(), QStringLiteral("C"));
    EXPECT_EQ(find<QComboBox>(dlg, "cboAcrossEven")->currentIndex(), -1);
    across->setCurrentIndex(2);
    Q_EMIT across->activated(2);
    EXPECT_EQ(find<QLineEdit>(dlg, "txtXOdd")->text(), QStringLiteral("714"));
    // Text that is not a number is handed back exactly as typed.
    find<QLineEdit>(dlg, "txtYEven")->setText(QStringLiteral("abc"));
    const PageNumberOptions out = dlg.options();
    EXPECT_EQ(out.font, QStringLiteral("No Such Face"));
    EXPECT_EQ(out.oddX, QStringLiteral("714"));
    EXPECT_EQ(out.evenY, QStringLiteral("abc"));
    // The size comes back as "11" although the options never set it.
    EXPECT_EQ(out.size, QStringLiteral("11"));
}
