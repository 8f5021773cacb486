/*
 * Builds each settings dialog, the start dialog, the shortcut key dialog and the language chooser
 * with a translate function, sets controls found by object name, presses OK or keys, and checks
 * what the dialog hands back. Most tests pass keyAsText, so every caption the dialogs show is its
 * own key, and the expected texts below are keys. The last test instead translates through both
 * language files and collects every key that has no entry in its table.
 */
#include "app/dialogs/LanguageChooser.h"
#include "app/dialogs/LineSettingsDialog.h"
#include "app/dialogs/SettingsDialogs.h"
#include "app/dialogs/ShortcutKeyDialog.h"
#include "app/dialogs/StartDialog.h"
#include "commands/SettingsCommands.h"
#include "services/Language.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Translate function that returns the key unchanged, so a dialog's title or label equals the key
// it looked up, as with "CTLPPSetting" below.
QString keyAsText(const QString& key) { return key; }

// Finds a child widget by object name; a missing one records a failure that names the control and
// returns null, so a renamed widget is reported by name.
template <typename W> W* control(QWidget& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A real mouse click on the button named "ok", so the dialog's own checks run before it accepts,
// as they would for the user.
void clickOk(QDialog& dialog) { QTest::mouseClick(control<QPushButton>(dialog, "ok"), Qt::LeftButton); }

} // namespace

TEST(SettingsDialogs, NotationDialogReturnsTheValuesSetAndKeepsTheRest)
{
    DocumentSettings s;
    s.timeLineLeftCut = 0.125f; // shown as 13 %: untouched it stays
    s.graceX = 250;             // beyond the control's own range: kept
    s.barNumberText = QStringLiteral("Bar %BN%");
    // Values the user leaves alone must come back from settings() unchanged, which the left cut
    // and the grace value below check.
    NotationSpacingDialog dlg(s, keyAsText);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("CTLPPSetting"));
    EXPECT_EQ(control<QSpinBox>(dlg, "CTLLeftCt")->value(), 13);
    EXPECT_EQ(control<QSpinBox>(dlg, "GraceX2Note")->value(), 250);
    control<QSpinBox>(dlg, "CTLNoteSpa")->setValue(6);
    control<QSpinBox>(dlg, "CTLRightCt")->setValue(25);
    control<QCheckBox>(dlg, "PPType")->setChecked(false);
    control<QCheckBox>(dlg, "BarLineOne")->setChecked(true);
    clickOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    const DocumentSettings out = dlg.settings();
    EXPECT_EQ(out.timeLineToNote, 6);
    // The right cut set as 25 in the percent box is stored as the fraction 0.25.
    EXPECT_FLOAT_EQ(out.timeLineRightCut, 0.25f);
    EXPECT_FLOAT_EQ(out.timeLineLeftCut, 0.125f);
    EXPECT_EQ(out.graceX, 250);
    // Check boxes are stored as integers: the cleared PPType gives 0 and the checked BarLineOne
    // gives 1.
    EXPECT_EQ(out.octaveDotType, 0);
    EXPECT_EQ(out.barLineOne, 1);
    EXPECT_EQ(out.barNumberText, QStringLiteral("Bar %BN%"));
}

TEST(SettingsDialogs, ChordDialogStoresAScaleOrAFontSize)
{
    DocumentSettings s; // 0.5: the first scale
    {
        ChordSettingDialog dlg(s, keyAsText);
        EXPECT_TRUE(control<QRadioButton>(dlg, "ChordCom")->isChecked());
        EXPECT_FALSE(control<QSpinBox>(dlg, "ChordFontValue")->isEnabled());
        // Choosing the font button enables the size box; a size of 14 is then stored in the same
        // chordSpacing field, as 11.4.
        control<QRadioButton>(dlg, "ChordFont")->setChecked(true);
        control<QSpinBox>(dlg, "ChordFontValue")->setValue(14);
        EXPECT_FLOAT_EQ(dlg.settings().chordSpacing, 11.4f);
    }
    {
        ChordSettingDialog dlg(s, keyAsText);
        // A scale chosen from the list is stored as it is; index 2 gives 0.7.
        control<QComboBox>(dlg, "ChordComValue")->setCurrentIndex(2);
        EXPECT_FLOAT_EQ(dlg.settings().chordSpacing, 0.7f);
    }
}

TEST(SettingsDialogs, BarNumberDialogRefusesASeparatorAndReturnsTheBorder)
{
    // SettingsValues carries the document settings and also values outside them, such as the
    // bar-number border read back below.
    SettingsValues v;
    v.settings.barNumberFont = QString(); // the interface font
    BarNumberDialog dlg(v, keyAsText);
    EXPECT_EQ(control<QComboBox>(dlg, "BarNumFont")->currentText(), QString());
    // The '|' in this text is refused: OK leaves the dialog unaccepted and shows the problem label
    // with the Err_InputInvalid key.
    control<QLineEdit>(dlg, "BarNumText")->setText(QStringLiteral("[%BN|%]"));
    clickOk(dlg);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(control<QLabel>(dlg, "problem")->isHidden());
    EXPECT_EQ(control<QLabel>(dlg, "problem")->text(), QStringLiteral("Err_InputInvalid"));

    control<QLineEdit>(dlg, "BarNumText")->setText(QStringLiteral("[%BN%]"));
    control<QLineEdit>(dlg, "BNHideTXT")->setText(QStringLiteral("1, 13"));
    control<QSpinBox>(dlg, "BNShowInbars")->setValue(4);
    control<QCheckBox>(dlg, "BNShowInLineStart")->setChecked(false);
    control<QCheckBox>(dlg, "BarShowBorder")->setChecked(true);
    control<QSpinBox>(dlg, "BarNumFontSize")->setValue(10);
    clickOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const SettingsValues out = dlg.values();
    EXPECT_EQ(out.settings.barNumberText, QStringLiteral("[%BN%]"));
    EXPECT_EQ(out.settings.barNumberHideText, QStringLiteral("1, 13"));
    EXPECT_EQ(out.settings.barNumberInterval, 4);
    // The cleared BNShowInLineStart check box is stored as 0.
    EXPECT_EQ(out.settings.barNumbersAtLineStart, 0);
    EXPECT_EQ(out.settings.barNumberFontSize, 10);
    EXPECT_EQ(out.settings.barNumberFont, QString());
    EXPECT_TRUE(out.barNumberBorder);

    // A size the document cannot use is offered as the size drawn.
    SettingsValues odd;
    odd.settings.barNumberFontSize = 0;
    odd.settings.barNumberInterval = -2;
    BarNumberDialog oddDialog(odd, keyAsText);
    EXPECT_EQ(control<QSpinBox>(oddDialog, "BarNumFontSize")->value(), 8);
    clickOk(oddDialog);
    EXPECT_EQ(oddDialog.result(), QDialog::Accepted);
    // The interval box was never touched, so -2 comes back as given even though the dialog shows
    // something else for odd values.
    EXPECT_EQ(oddDialog.values().settings.barNumberInterval, -2);
}

TEST(SettingsDialogs, LineSettingsDialogKeepsEachLinesValuesWhileSwitchingLines)
{
    // Three default lines; only the third gets a title, so switching to it shows whether each
    // line's own values are loaded.
    QList<LineLook> lines(3);
    lines[2].title.text = QStringLiteral("Bass");
    LineSettingsDialog dlg(lines, keyAsText);
    auto* list = control<QListWidget>(dlg, "lines");
    ASSERT_EQ(list->count(), 3);
    // The clef is a staff line's choice: offered once the line is shown as a staff.
    EXPECT_FALSE(control<QComboBox>(dlg, "StaffClef")->isEnabled());
    list->setCurrentRow(1);
    control<QComboBox>(dlg, "ShowAs")->setCurrentIndex(1);
    ASSERT_TRUE(control<QComboBox>(dlg, "StaffClef")->isEnabled());
    control<QComboBox>(dlg, "StaffClef")->setCurrentIndex(2);
    control<QLineEdit>(dlg, "lineFontSize")->setText(QStringLiteral("15"));
    // Leaving row 1 must keep its show-as, clef and font size; out[1] below checks that they
    // survived the switch.
    list->setCurrentRow(2);
    // Row 2 was never made a staff, so its clef box is disabled again.
    EXPECT_FALSE(control<QComboBox>(dlg, "StaffClef")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(dlg, "LineTitle")->text(), QStringLiteral("Bass"));
    control<QCheckBox>(dlg, "TTShow")->setChecked(true);
    // A comma cannot be stored: OK is refused and the line is shown.
    control<QLineEdit>(dlg, "LineTitle")->setText(QStringLiteral("Bass, Tenor"));
    clickOk(dlg);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(control<QLabel>(dlg, "problem")->isHidden());
    control<QLineEdit>(dlg, "LineTitle")->setText(QStringLiteral("Bass+Tenor"));
    clickOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    const QList<LineLook> out = dlg.lines();
    // The untouched first line must still equal a default LineLook.
    EXPECT_EQ(out[0], LineLook());
    EXPECT_TRUE(out[1].staff);
    // Clef index 2 is read back as Clef::Bass.
    EXPECT_EQ(out[1].clef, LineLook::Clef::Bass);
    EXPECT_EQ(out[1].fontSize, QStringLiteral("15"));
    EXPECT_EQ(out[2].title.text, QStringLiteral("Bass+Tenor"));
    EXPECT_TRUE(out[2].title.shown);
    EXPECT_FALSE(out[2].staff);
}

TEST(StartDialogWindow, OffersRecentDocumentsAndCommands)
{
    // The first path holds a space; its button shows only the name, without folder or extension,
    // and the full path as its tooltip.
    const QStringList recent = {QStringLiteral("/scores/Jasmine Flower.krm"), QStringLiteral("/scores/b.krm")};
    {
        // With false, command2 and command3 are disabled; with true, command3 is enabled and gives
        // ImportMidi.
        StartDialog dlg(recent, false, keyAsText);
        auto* first = control<QPushButton>(dlg, "recent0");
        EXPECT_EQ(first->text(), QStringLiteral("Jasmine Flower"));
        EXPECT_EQ(first->toolTip(), recent[0]);
        EXPECT_FALSE(control<QPushButton>(dlg, "command2")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(dlg, "command3")->isEnabled());
        QTest::mouseClick(control<QPushButton>(dlg, "recent1"), Qt::LeftButton);
        EXPECT_EQ(dlg.choice(), (StartChoice{StartChoice::Kind::OpenRecent, recent[1]}));
    }
    {
        StartDialog dlg(recent, true, keyAsText);
        EXPECT_TRUE(control<QPushButton>(dlg, "command3")->isEnabled());
        QTest::mouseClick(control<QPushButton>(dlg, "command3"), Qt::LeftButton);
        EXPECT_EQ(dlg.choice().kind, StartChoice::Kind::ImportMidi);
    }
    {
        StartDialog dlg(recent, true, keyAsText);
        // Closing without a click leaves the choice at None.
        dlg.reject();
        EXPECT_EQ(dlg.choice().kind, StartChoice::Kind::None);
    }
    {
        // Pointing at a command makes it the choice that Enter confirms; a
        // disabled command cannot be pointed at.
        StartDialog dlg(recent, false, keyAsText);
        const auto point = [&](const char* name) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(control<QPushButton>(dlg, name), &enter);
        };
        point("command1");
        // command2 is disabled here, so this enter event is ignored and command1 stays the choice
        // that Enter confirms, giving OpenDocument.
        point("command2");
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_EQ(dlg.choice().kind, StartChoice::Kind::OpenDocument);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST(ShortcutKeyDialogWindow, KeysPressedChangeTheTable)
{
    ShortcutKeys keys;
    // The dialog writes into the keys object it is given, so each key press is seen in keys at
    // once, without OK.
    ShortcutKeyDialog dlg(keys, 81, keyAsText); // D by default
    auto* text = control<QLabel>(dlg, "keyText");
    EXPECT_EQ(text->text(), QStringLiteral("D:SCKeyIs"));
    QTest::keyClick(&dlg, Qt::Key_K);
    EXPECT_EQ(text->text(), QStringLiteral("K:SCKeyIs"));
    EXPECT_EQ(keys.symbolFor(QChar(u'K')), 80);
    // A digit is refused with Err_KeyInvalid and also drops the mapping of K, which then gives -1.
    QTest::keyClick(&dlg, Qt::Key_5);
    EXPECT_EQ(text->text(), QStringLiteral("Err_KeyInvalid"));
    EXPECT_EQ(keys.symbolFor(QChar(u'K')), -1);
    // Reset brings back the default table, and changed() reports the dialog changed the keys.
    QTest::mouseClick(control<QPushButton>(dlg, "ResetAllSkeys"), Qt::LeftButton);
    EXPECT_EQ(text->text(), QStringLiteral("SCKResetOK"));
    EXPECT_EQ(keys, ShortcutKeys());
    EXPECT_TRUE(dlg.changed());
}

TEST(LanguageChooserWindow, ChoosesTheSelectedFolder)
{
    // The list shows the first field of each choice; the other two are left empty.
    const QList<LanguageFolders::Choice> languages = {{QStringLiteral("en"), QString(), QString()},
                                                      {QStringLiteral("zh_CN"), QString(), QString()}};
    LanguageChooser dlg(languages, keyAsText);
    auto* list = control<QListWidget>(dlg, "languages");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("zh_CN"));
    list->setCurrentRow(1);
    EXPECT_EQ(dlg.chosen(), std::optional<QString>(QStringLiteral("zh_CN")));
    // With no languages there is nothing to choose, so chosen() is nullopt.
    LanguageChooser empty({}, keyAsText);
    EXPECT_EQ(empty.chosen(), std::nullopt);
}

TEST(SettingsDialogs, EveryCaptionIsInBothLanguageFiles)
{
    for (const char* language : {"en", "zh_CN"}) {
        Language lang;
        ASSERT_TRUE(lang.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini")
                                  .arg(QLatin1String(language))));
        QStringList missing;
        // A key is missing when its table has no entry for it (an English text may
        // equal its key, so the lookup alone cannot tell).
        const DialogTranslate tr = [&](const QString& key) {
            // Prefixing '#' lets the first entry match the same "#key=" pattern as the rest, and
            // the leading '#' keeps a key from matching the tail of a longer one.
            const QString table = QLatin1Char('#') + lang.table(Language::tableFor(key));
            // Empty keys are skipped, and each missing key is listed only once however often it is
            // looked up.
            if (!key.isEmpty() && !table.contains(QLatin1Char('#') + key + QLatin1Char('=')) && !missing.contains(key))
                missing << key;
            return lang.lookup(key);
        };
        ShortcutKeys keys;
        SettingsValues v;
        {
            NotationSpacingDialog a(v.settings, tr);
            ChordSettingDialog b(v.settings, tr);
            BarNumberDialog c(v, tr);
            LineSettingsDialog d(QList<LineLook>(1), tr);
            StartDialog e({QStringLiteral("/a.krm")}, true, tr);
            LanguageChooser f({}, tr);
            ShortcutKeyDialog g(keys, 80, tr);
            // The texts the dialogs show later.
            ShortcutKeyEditor editor(keys, 80);
            editor.pressKey(QChar(u'1'));
            editor.text(tr);
            editor.resetAll();
            editor.text(tr);
            tr(QString::fromLatin1(kShortcutFileDamagedKey));
            SettingsValues bad;
            bad.settings.barNumberText = QStringLiteral("|");
            // The problem text for a '|' in the bar-number text is looked up directly, because no
            // dialog here shows it until OK is refused.
            tr(settingsProblem(bad));
        }
        EXPECT_TRUE(missing.isEmpty()) << language << ": " << missing.join(QStringLiteral(", ")).toStdString();
    }
}
