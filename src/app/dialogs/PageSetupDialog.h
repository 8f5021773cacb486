#pragma once

#include "store/PageSetup.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kantorel {

// The page setup dialog ("Properties"): titles, time signature, key, tempo,
// credit lines, paper size and orientation, automatic braces. It only shows and
// collects the values; checking and writing them is the store's.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    PageSetupDialog(const PageSetupValues& values, Translate tr, QWidget* parent = nullptr);

    // The fields as entered.
    PageSetupValues values() const;

private:
    void paperChosen(int index);
    void orientationChosen(bool landscape);

    PageSetupValues m_values;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_subtitle = nullptr;
    QLineEdit* m_style = nullptr;
    QComboBox* m_beats = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_key = nullptr;
    QComboBox* m_tempoMark = nullptr;
    QLineEdit* m_tempo = nullptr;
    QLineEdit* m_tempoWords = nullptr;
    QPlainTextEdit* m_credits = nullptr;
    QComboBox* m_paper = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QRadioButton* m_landscape = nullptr;
    QRadioButton* m_portrait = nullptr;
    QCheckBox* m_autoBraces = nullptr;
    QCheckBox* m_applyToTitles = nullptr;
};

} // namespace kantorel
