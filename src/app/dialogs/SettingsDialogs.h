#pragma once

#include "app/dialogs/DialogText.h"
#include "store/DialogChoices.h"
#include "store/DocumentSettings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kantorel {

// "CTLPPSetting": the spacings of duration lines, octave dots, slurs, grace
// notes and bar lines. Each number is a spin box named after its language key.
class NotationSpacingDialog : public QDialog {
public:
    NotationSpacingDialog(const DocumentSettings& settings, DialogTranslate tr, QWidget* parent = nullptr);
    // The settings with the dialog's values (a copy of those given).
    DocumentSettings settings() const;

private:
    DocumentSettings m_settings;
    QList<QSpinBox*> m_numbers;
    QList<QCheckBox*> m_flags;
};

// "ChordSet": chord notes scaled ("ChordCom", 0.5 to 1.0) or drawn at a font
// size ("ChordFont", 6 to 60). Controls: the radio buttons "ChordCom" and
// "ChordFont", the list "ChordComValue" and the spin box "ChordFontValue".
class ChordSettingDialog : public QDialog {
public:
    ChordSettingDialog(const DocumentSettings& settings, DialogTranslate tr, QWidget* parent = nullptr);
    DocumentSettings settings() const;

private:
    DocumentSettings m_settings;
    QRadioButton* m_byScale = nullptr;
    QRadioButton* m_bySize = nullptr;
    QComboBox* m_scale = nullptr;
    QSpinBox* m_size = nullptr;
};

// "BarNumSetting": where bar numbers appear, their text, font and border.
// Controls are named after their keys ("BNShowInLineStart", "BarNumText",
// "BNShowInbars", "BNCountFrom", "BNStartFrom", "BNHideTXT", "BarShowBorder"),
// plus "BarNumFont" and "BarNumFontSize". OK refuses values the settings text
// cannot hold, showing the text of "Err_InputInvalid" in the label "problem".
class BarNumberDialog : public QDialog {
public:
    BarNumberDialog(const SettingsValues& values, DialogTranslate tr, QWidget* parent = nullptr);
    SettingsValues values() const;
    void accept() override;

private:
    SettingsValues m_values;
    DialogTranslate m_tr;
    QCheckBox* m_atLineStart = nullptr;
    QLineEdit* m_text = nullptr;
    QSpinBox* m_interval = nullptr;
    QSpinBox* m_countFrom = nullptr;
    QSpinBox* m_startFrom = nullptr;
    QLineEdit* m_hidden = nullptr;
    QComboBox* m_font = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QCheckBox* m_border = nullptr;
    QLabel* m_problem = nullptr; // the reason OK was refused
};

} // namespace kantorel
