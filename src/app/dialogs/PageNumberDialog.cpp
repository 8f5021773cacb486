/*
 * Shows page-number options as a font list, an editable size list, text and first-number fields
 * and two position groups, one for odd pages and one for even. It hands them back through
 * options() as the stored options with the edited fields replaced. Each position pairs preset
 * combo boxes with free line edits. Picking a preset writes its number into the edit, and only the
 * edits' texts are read back, so the combo boxes serve as shortcuts.
 */
#include "app/dialogs/PageNumberDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// A preset list: the language text's entries separated by "|".
QComboBox* presetList(QWidget* parent, const QString& name, const QString& texts, const QList<int>& values,
                      const QString& current)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Labels and values pair by position; where the text has fewer labels than there are values,
    // the value's number becomes the label, so values {0, 720} with the text "Left" give "Left"
    // and "720".
    const QStringList labels = texts.split(QLatin1Char('|'));
    for (int i = 0; i < values.size(); ++i)
        c->addItem(labels.value(i, QString::number(values[i])), values[i]);
    // The current text, trimmed and read as an integer, selects the preset with that value; with
    // no match indexOf gives -1 and no entry is selected, and text that is not a number reads as
    // 0.
    c->setCurrentIndex(int(values.indexOf(current.trimmed().toInt())));
    return c;
}

} // namespace

PageNumberDialog::PageNumberDialog(const PageNumberOptions& options, Translate tr, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("frmInsertPageNum"));
    setWindowTitle(tr(QStringLiteral("InsertPageNum")));
    auto* form = new QFormLayout;

    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("cboFont"));
    m_font->addItems(QFontDatabase::families());
    // A font not found in the list is put at the top, so the stored name is still shown and
    // returned as it was.
    int at = m_font->findText(options.font);
    if (at < 0) {
        m_font->insertItem(0, options.font);
        at = 0;
    }
    m_font->setCurrentIndex(at);
    form->addRow(tr(QStringLiteral("Font")), m_font);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cboSize"));
    m_size->setEditable(true);
    // Sizes 6 to 60 are offered, but the box is editable and its text is returned as typed, so
    // other sizes pass through.
    for (int s = 6; s <= 60; ++s)
        m_size->addItem(QString::number(s));
    m_size->setCurrentText(options.size);
    form->addRow(tr(QStringLiteral("Dlg_FontSize")), m_size);

    m_text = new QLineEdit(options.text, this);
    m_text->setObjectName(QStringLiteral("txtText"));
    form->addRow(tr(QStringLiteral("Dlg_PageNumText")), m_text);
    m_first = new QLineEdit(options.firstNumber, this);
    m_first->setObjectName(QStringLiteral("txtFirstNum"));
    form->addRow(tr(QStringLiteral("Dlg_FirstPageNum")), m_first);

    auto* odd = new QGroupBox(tr(QStringLiteral("Dlg_OddPages")), this);
    odd->setObjectName(QStringLiteral("grpOdd"));
    // m_odd and m_even are filled by positionBox; the prefix goes into each control's object name,
    // giving names such as cboAcrossOdd and txtYEven.
    odd->setLayout(positionBox(m_odd, options.oddX, options.oddY, "Odd", tr));
    auto* even = new QGroupBox(tr(QStringLiteral("Dlg_EvenPages")), this);
    even->setObjectName(QStringLiteral("grpEven"));
    even->setLayout(positionBox(m_even, options.evenX, options.evenY, "Even", tr));

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // OK is the default button, so Enter accepts the dialog.
    auto* ok = buttons->addButton(tr(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addButton(tr(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(odd);
    column->addWidget(even);
    column->addWidget(buttons);
}

// Creates the four controls of one position, stores them in p, and returns an unparented form
// layout with the vertical rows first and then the horizontal ones.
QLayout* PageNumberDialog::positionBox(Position& p, const QString& x, const QString& y, const char* prefix,
                                       const Translate& tr)
{
    // The layout is handed to a group box, which takes the controls over.
    auto* form = new QFormLayout;
    const QString pre = QString::fromLatin1(prefix);
    p.across = presetList(this, QStringLiteral("cboAcross") + pre, tr(QStringLiteral("Cap_AbscissaType")),
                          m_options.xPresets, x);
    p.x = new QLineEdit(x, this);
    p.x->setObjectName(QStringLiteral("txtX") + pre);
    p.down = presetList(this, QStringLiteral("cboDown") + pre, tr(QStringLiteral("Cap_OrdinateType")),
                        m_options.yPresets, y);
    p.y = new QLineEdit(y, this);
    p.y->setObjectName(QStringLiteral("txtY") + pre);
    form->addRow(tr(QStringLiteral("Dlg_Down")), p.down);
    form->addRow(QString(), p.y);
    form->addRow(tr(QStringLiteral("Dlg_Across")), p.across);
    form->addRow(QString(), p.x);
    QLineEdit* xEdit = p.x;
    QLineEdit* yEdit = p.y;
    QComboBox* across = p.across;
    QComboBox* down = p.down;
    // Only activated, a user's pick, copies a preset into its edit, so the index set in presetList
    // leaves the given text alone; picking a preset of value 720 writes "720".
    connect(across, &QComboBox::activated, this,
            [xEdit, across](int i) { xEdit->setText(QString::number(across->itemData(i).toInt())); });
    connect(down, &QComboBox::activated, this,
            [yEdit, down](int i) { yEdit->setText(QString::number(down->itemData(i).toInt())); });
    return form;
}

PageNumberOptions PageNumberDialog::options() const
{
    // Starting from the stored options keeps every field that has no control here, such as the
    // preset lists.
    PageNumberOptions o = m_options;
    o.font = m_font->currentText();
    o.size = m_size->currentText();
    o.text = m_text->text();
    o.firstNumber = m_first->text();
    o.oddX = m_odd.x->text();
    o.oddY = m_odd.y->text();
    o.evenX = m_even.x->text();
    o.evenY = m_even.y->text();
    return o;
}

} // namespace kantorel
