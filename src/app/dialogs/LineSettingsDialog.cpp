/*
 * Edits a working copy of per-line looks one line at a time, through one shared set of controls.
 * m_current names the line the controls hold. store() writes the controls back to that line before
 * showLine() loads another. lines() and accept() lay the controls over the copy, so unsaved edits
 * count. accept() refuses to close while lineLookProblem reports text for any line.
 */
#include "app/dialogs/LineSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kantorel {

namespace {

// Sets a widget's object name and returns the widget, so creating and naming fit in one
// expression.
template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

LineSettingsDialog::LineSettingsDialog(const QList<LineLook>& lines, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_lines(lines), m_tr(tr)
{
    setObjectName(QStringLiteral("LineSetting"));
    setWindowTitle(dialogText(tr, QStringLiteral("LineSetting")));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_list = named(new QListWidget(this), "lines");
    // Rows are numbered from 1, so row i stands for m_lines[i].
    for (int i = 0; i < m_lines.size(); ++i)
        m_list->addItem(QString::number(i + 1));
    m_list->setMaximumWidth(80);
    row->addWidget(m_list);

    auto* form = new QFormLayout;
    m_fontSize = named(new QLineEdit(this), "lineFontSize");
    form->addRow(dialogText(tr, QStringLiteral("lineFontSize")), m_fontSize);
    m_title = named(new QLineEdit(this), "LineTitle");
    form->addRow(dialogText(tr, QStringLiteral("LineTitle")), m_title);
    m_titleFont = named(new QLineEdit(this), "LineTitleFont");
    form->addRow(dialogText(tr, QStringLiteral("LineTitleFont")), m_titleFont);
    m_titleSize = named(new QLineEdit(this), "LineTitleSize");
    form->addRow(dialogText(tr, QStringLiteral("LineTitleSize")), m_titleSize);
    m_shown = named(new QCheckBox(dialogText(tr, QStringLiteral("TTShow")), this), "TTShow");
    m_bold = named(new QCheckBox(dialogText(tr, QStringLiteral("Bold")), this), "Bold");
    m_italic = named(new QCheckBox(dialogText(tr, QStringLiteral("Italic")), this), "Italic");
    auto* titleFlags = new QHBoxLayout;
    titleFlags->addWidget(m_shown);
    titleFlags->addWidget(m_bold);
    titleFlags->addWidget(m_italic);
    form->addRow(titleFlags);
    m_breakBars = named(new QCheckBox(dialogText(tr, QStringLiteral("BreakBarLine")), this), "BreakBarLine");
    form->addRow(m_breakBars);
    m_style = named(new QComboBox(this), "ShowAs");
    m_style->addItem(dialogText(tr, QStringLiteral("JianPu")));
    m_style->addItem(dialogText(tr, QStringLiteral("WuXianPu")));
    form->addRow(dialogText(tr, QStringLiteral("ShowAs")), m_style);
    // The clef of a staff line when the document shows its staves in the score's key.
    m_clef = named(new QComboBox(this), "StaffClef");
    m_clef->addItem(dialogText(tr, QStringLiteral("ClefAuto")));
    m_clef->addItem(dialogText(tr, QStringLiteral("ClefTreble")));
    m_clef->addItem(dialogText(tr, QStringLiteral("ClefBass")));
    form->addRow(dialogText(tr, QStringLiteral("StaffClef")), m_clef);
    // The clef is editable only for staff notation (index 1). showLine() sets the same enabled
    // state directly when it loads a line.
    connect(m_style, &QComboBox::currentIndexChanged, m_clef, [this](int style) { m_clef->setEnabled(style == 1); });
    row->addLayout(form);
    layout->addLayout(row);

    m_problem = named(new QLabel(this), "problem");
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(okCancelButtons(this, tr));

    // Order matters: store() still sees the old m_current, so the line being left keeps its edits
    // before showLine() moves m_current to the new line.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int line) {
        store();
        showLine(line);
    });
    // Selecting row 0 fires the handler above while m_current is still -1, so store() does nothing
    // and showLine(0) fills the controls. With no lines the controls stay empty.
    if (!m_lines.isEmpty())
        m_list->setCurrentRow(0);
}

void LineSettingsDialog::store()
{
    if (m_current >= 0 && m_current < m_lines.size())
        m_lines[m_current] = shownLook();
}

LineLook LineSettingsDialog::shownLook() const
{
    // Starts from the stored look, so any field without a control keeps its value; out of range it
    // starts from a default LineLook.
    LineLook l = m_current >= 0 && m_current < m_lines.size() ? m_lines[m_current] : LineLook();
    l.fontSize = m_fontSize->text().trimmed();
    l.title.text = m_title->text();
    l.title.font = m_titleFont->text().trimmed();
    l.title.size = m_titleSize->text().trimmed();
    l.title.shown = m_shown->isChecked();
    l.title.bold = m_bold->isChecked();
    l.title.italic = m_italic->isChecked();
    l.breakBarLines = m_breakBars->isChecked();
    l.staff = m_style->currentIndex() == 1;
    // Clamped to 0..2 because an empty selection gives -1.
    l.clef = LineLook::Clef(std::clamp(m_clef->currentIndex(), 0, 2));
    return l;
}

void LineSettingsDialog::showLine(int line)
{
    m_current = line;
    // m_current is set even for -1 (no row), so store() and lines() then leave every line
    // untouched.
    if (line < 0 || line >= m_lines.size())
        return;
    const LineLook& l = m_lines[line];
    m_fontSize->setText(l.fontSize);
    m_title->setText(l.title.text);
    m_titleFont->setText(l.title.font);
    m_titleSize->setText(l.title.size);
    m_shown->setChecked(l.title.shown);
    m_bold->setChecked(l.title.bold);
    m_italic->setChecked(l.title.italic);
    m_breakBars->setChecked(l.breakBarLines);
    m_style->setCurrentIndex(l.staff ? 1 : 0);
    m_clef->setCurrentIndex(int(l.clef));
    m_clef->setEnabled(l.staff);
}

QList<LineLook> LineSettingsDialog::lines() const
{
    // Works on a copy because this method is const; the shown line replaces its stored look only
    // in the result.
    QList<LineLook> looks = m_lines;
    if (m_current >= 0 && m_current < looks.size())
        looks[m_current] = shownLook();
    return looks;
}

void LineSettingsDialog::accept()
{
    const QList<LineLook> looks = lines();
    for (int i = 0; i < looks.size(); ++i) {
        const QString problem = lineLookProblem(looks[i]);
        if (!problem.isEmpty()) {
            // E.g. a problem on the third line shows "3: " followed by the translated problem, and
            // the list jumps to that line; the dialog stays open.
            m_problem->setText(QString::number(i + 1) + QStringLiteral(": ") + dialogText(m_tr, problem));
            m_problem->show();
            // Changing the row stores the shown line first, so no edit is lost when the problem
            // line is loaded.
            m_list->setCurrentRow(i);
            return;
        }
    }
    QDialog::accept();
}

} // namespace kantorel
