/*
 * Tests the transposition and auto-layout dialogs on their own, with no main window. Each test
 * builds a dialog from an initial choice, finds its child widgets by object name, clicks or types
 * into them, and then checks the dialog's result and the choice or fields it hands back. Every
 * dialog is given the identity lookup below, so its texts equal the language keys the tests
 * compare against.
 */
#include "app/dialogs/AutoLayoutDialog.h"
#include "app/dialogs/TranspositionDialog.h"
#include "services/Language.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Identity lookup: a dialog given this shows each language key unchanged, so option texts such as
// "TransposeKeepDegrees" can be compared with the key itself.
QString key(const QString& k) { return k; }

template <typename W>
W* find(QWidget& parent, const char* name)
{
    // findChild searches all descendants by objectName. EXPECT_NE records a failure naming the
    // widget but lets the test go on, so callers still ASSERT on the pointer before they use it.
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(TransformDialogs, TranspositionPanelTellsAmountDirectionAndKeys)
{
    TranspositionChoice initial;
    initial.amount = QStringLiteral("5");
    TranspositionDialog dlg(initial, {QStringLiteral("1=C"), QStringLiteral("1=D")}, key);
    auto* amount = find<QComboBox>(dlg, "cboZhuanDiao");
    auto* from = find<QComboBox>(dlg, "cboFromKey");
    ASSERT_TRUE(amount && from);
    EXPECT_EQ(amount->currentText(), QStringLiteral("5"));
    EXPECT_EQ(amount->count(), 12);
    EXPECT_FALSE(from->isEnabled()) << "the key lists wait for their option";

    // This click accepts the dialog, and the choice then reads as a lowering by the amount "5"
    // shown in the combo, not by key.
    find<QPushButton>(dlg, "cmdJianDiao")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    TranspositionChoice c = dlg.choice();
    EXPECT_FALSE(c.byKey);
    EXPECT_FALSE(c.up);
    EXPECT_EQ(c.amount, QStringLiteral("5"));

    TranspositionDialog keys(initial, {QStringLiteral("1=C"), QStringLiteral("1=D")}, key);
    // Picking the key option enables both key lists, which start disabled as checked above.
    find<QRadioButton>(keys, "optKeys")->click();
    auto* to = find<QComboBox>(keys, "cboToKey");
    ASSERT_TRUE(to);
    EXPECT_TRUE(to->isEnabled());
    to->setCurrentText(QStringLiteral("1=H")); // typed; the command refuses it with a message
    find<QPushButton>(keys, "cmdZengDiao")->click();
    c = keys.choice();
    EXPECT_TRUE(c.byKey);
    EXPECT_TRUE(c.up);
    EXPECT_EQ(c.toKey, QStringLiteral("1=H"));
}

// A move between keys names its two ways plainly: the key changes and the
// degrees stay (one OK), or the notes move and their degrees change (raise or
// lower to the new key).
TEST(TransformDialogs, AKeyMoveOffersChangingTheKeyOrMovingTheNotes)
{
    TranspositionChoice initial;
    initial.byKey = true;
    initial.fromKey = QStringLiteral("1=C");
    initial.toKey = QStringLiteral("1=D");
    TranspositionDialog dlg(initial, {QStringLiteral("1=C"), QStringLiteral("1=D")}, key);
    // show() is needed because isVisible() is only true for widgets whose window is shown; the
    // button visibility checks below depend on it.
    dlg.show();
    auto* keep = find<QRadioButton>(dlg, "optKeepDegrees");
    auto* move = find<QRadioButton>(dlg, "optMoveNotes");
    ASSERT_TRUE(keep && move);
    EXPECT_TRUE(keep->isChecked()) << "a key change is what a jianpu reader means first";
    EXPECT_EQ(keep->text(), QStringLiteral("TransposeKeepDegrees"));
    EXPECT_EQ(move->text(), QStringLiteral("TransposeMoveNotes"));
    EXPECT_FALSE(keep->toolTip().isEmpty());
    EXPECT_TRUE(find<QPushButton>(dlg, "cmdChangeKey")->isVisible());
    EXPECT_FALSE(find<QPushButton>(dlg, "cmdZengDiao")->isVisible());
    EXPECT_FALSE(find<QComboBox>(dlg, "cboFromKey")->isEnabled()) << "the score's own key is the start";
    // For the documentation: the panel in the shipped English texts.
    const QString shots = qEnvironmentVariable("KANTOREL_SHOTS");
    // A screenshot is taken only when KANTOREL_SHOTS names a directory. A separate dialog with the
    // English lookup is grabbed, so dlg keeps the identity texts.
    if (!shots.isEmpty()) {
        Language english;
        english.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
        TranspositionDialog shown(initial, {QStringLiteral("1=C"), QStringLiteral("1=D")},
                                  [&english](const QString& k) { return english.lookup(k); });
        shown.show();
        shown.grab().save(shots + QStringLiteral("/transpose-dialog.png"));
    }

    // Moving the notes swaps the visible buttons and unlocks the from-key list that the
    // keep-degrees way holds fixed.
    move->click();
    EXPECT_FALSE(find<QPushButton>(dlg, "cmdChangeKey")->isVisible());
    EXPECT_TRUE(find<QPushButton>(dlg, "cmdJianDiao")->isVisible());
    EXPECT_TRUE(find<QComboBox>(dlg, "cboFromKey")->isEnabled());
    find<QPushButton>(dlg, "cmdJianDiao")->click();
    TranspositionChoice c = dlg.choice();
    EXPECT_TRUE(c.byKey);
    EXPECT_FALSE(c.keepDegrees);
    EXPECT_FALSE(c.up);

    // The semitone mode has no key ways.
    TranspositionDialog semis(TranspositionChoice{}, {QStringLiteral("1=C")}, key);
    // A default-constructed choice opens in semitone mode, where the keep-degrees option stays
    // disabled.
    EXPECT_FALSE(find<QRadioButton>(semis, "optKeepDegrees")->isEnabled());
}

TEST(TransformDialogs, AutoLayoutDialogKeepsItsFieldsUntilTheyCanBeRead)
{
    AutoLayoutFields f;
    f.width = QStringLiteral("90");
    f.gaps = {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10")};
    AutoLayoutDialog dlg(f, key);
    auto* gap = find<QLineEdit>(dlg, "txtGap2");
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->text(), QStringLiteral("8"));
    EXPECT_TRUE(find<QCheckBox>(dlg, "chkOnlyCurPage")->isChecked());

    gap->setText(QStringLiteral("eight"));
    // The refusal's message box is answered as soon as it shows.
    QTimer::singleShot(0, [] {
        // A zero timer fires only once an event loop runs, here the message box's own modal loop
        // entered during accept(), so the box is then the active modal widget and is closed
        // without blocking the test.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << "an unreadable gap keeps the dialog open";
    // After the refusal, fields() still returns the typed text "eight" rather than the initial
    // "8".
    EXPECT_EQ(dlg.fields().gaps[2], QStringLiteral("eight"));

    gap->setText(QStringLiteral("8"));
    find<QCheckBox>(dlg, "chkOnlyCurPage")->setChecked(false);
    // With a readable gap, the same accept() now closes the dialog, and fields() reflects the
    // unchecked page box.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.fields().onlyCurrentPage);
}

