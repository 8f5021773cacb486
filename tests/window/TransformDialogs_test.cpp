#include "app/dialogs/AutoLayoutDialog.h"
#include "app/dialogs/TranspositionDialog.h"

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

QString key(const QString& k) { return k; }

template <typename W>
W* find(QWidget& parent, const char* name)
{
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

    find<QPushButton>(dlg, "cmdJianDiao")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    TranspositionChoice c = dlg.choice();
    EXPECT_FALSE(c.byKey);
    EXPECT_FALSE(c.up);
    EXPECT_EQ(c.amount, QStringLiteral("5"));

    TranspositionDialog keys(initial, {QStringLiteral("1=C"), QStringLiteral("1=D")}, key);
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
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << "an unreadable gap keeps the dialog open";
    EXPECT_EQ(dlg.fields().gaps[2], QStringLiteral("eight"));

    gap->setText(QStringLiteral("8"));
    find<QCheckBox>(dlg, "chkOnlyCurPage")->setChecked(false);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.fields().onlyCurrentPage);
}

