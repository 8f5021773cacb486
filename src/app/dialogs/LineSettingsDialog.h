#pragma once

#include "app/dialogs/DialogText.h"
#include "store/LineSettings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kantorel {

// "LineSetting": per line of a record its font size, row title, broken bar
// lines and notation style. The list "lines" picks the line; the controls
// below edit it: "lineFontSize", "LineTitle", "LineTitleFont",
// "LineTitleSize", "TTShow", "Bold", "Italic", "BreakBarLine", "ShowAs"
// (0 numbered, 1 staff notation) and "StaffClef" (0 chosen from the line's
// notes, 1 treble, 2 bass; for staves shown in the score's key). OK refuses a line whose values the
// property string cannot hold, naming the problem in the label "problem".
class LineSettingsDialog : public QDialog {
public:
    LineSettingsDialog(const QList<LineLook>& lines, DialogTranslate tr, QWidget* parent = nullptr);
    QList<LineLook> lines() const;
    void accept() override;

private:
    LineLook shownLook() const; // the current line as the controls show it
    void store();               // the controls into the current line
    void showLine(int line);

    QList<LineLook> m_lines;
    DialogTranslate m_tr;
    int m_current = -1;
    QListWidget* m_list = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_titleFont = nullptr;
    QLineEdit* m_titleSize = nullptr;
    QCheckBox* m_shown = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_breakBars = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_clef = nullptr;  // automatic, treble, bass
    QLabel* m_problem = nullptr;
};

} // namespace kantorel
