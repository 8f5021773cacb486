/*
 * Shows printer details, the paper-fit options, a checkable page list and a scaled preview, and
 * turns the user's choice into a print request. The dialog holds the print setup by reference. The
 * printer setup button replaces the setup's printer with whatever the setupPrinter callback
 * returns. The nested Preview widget repaints from that setup, the two check boxes and the page
 * last made current. Either print button passes its kind to finish, which records the options and
 * checked pages in m_request and accepts the dialog; Cancel rejects it and leaves m_request at its
 * default.
 */
#include "app/dialogs/PrintDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kantorel {

// The preview area: the paper outline with the page painted in it as it
// will stand on the sheet.
class PrintDialog::Preview : public QWidget {
public:
    Preview(PrintDialog* dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("picPreview"));
        // The preview area is measured in twips, and dividing by 15 gives one pixel for every 15
        // twips.
        setFixedSize(int(output::kPreviewAreaWidth / 15), int(output::kPreviewAreaHeight / 15));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const output::PrintSetup& s = m_dialog->m_setup;
        const QSizeF paper(s.printer.paperWidth, s.printer.paperHeight);
        // Twips of the preview area to pixels of this widget.
        const double k = width() / output::kPreviewAreaWidth;
        auto px = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
        const QRectF outline = output::previewOutline(paper);
        p.fillRect(px(outline), Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(px(outline));
        // Without a page painter, only the blank paper outline is drawn.
        if (!s.paintPage)
            return;
        // The page rectangle is placed in preview-area units from the outline, the page, the paper
        // and the two options, then scaled with px like the outline.
        const QRectF picture = output::previewPicture(outline, s.page, paper, m_dialog->m_suit->isChecked(),
                                                      m_dialog->m_centre->isChecked());
        p.save();
        // The clip keeps a page larger than the sheet inside the outline; save and restore end the
        // clip and antialiasing with this drawing.
        p.setClipRect(px(outline));
        p.setRenderHint(QPainter::Antialiasing);
        s.paintPage(p, px(picture), m_dialog->m_page);
        p.restore();
    }

private:
    PrintDialog* m_dialog;
};

PrintDialog::PrintDialog(output::PrintSetup& setup, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_tr(std::move(tr))
{
    setObjectName(QStringLiteral("frmPrnSetup"));
    setWindowTitle(dialogText(m_tr, QStringLiteral("PrintSetting")));
    auto* grid = new QGridLayout(this);

    auto* info = new QVBoxLayout;
    m_printer = new QLabel(this);
    m_printer->setObjectName(QStringLiteral("labPrinter"));
    m_height = new QLabel(this);
    m_width = new QLabel(this);
    m_direction = new QLabel(this);
    for (QLabel* l : {m_printer, m_height, m_width, m_direction})
        info->addWidget(l);
    auto* setupButton = new QPushButton(dialogText(m_tr, QStringLiteral("printerSetting")), this);
    setupButton->setObjectName(QStringLiteral("printerSetting"));
    info->addWidget(setupButton);
    m_suit = new QCheckBox(dialogText(m_tr, QStringLiteral("SuitPaper")), this);
    m_suit->setObjectName(QStringLiteral("SuitPaper"));
    m_centre = new QCheckBox(dialogText(m_tr, QStringLiteral("MidAlignPager")), this);
    m_centre->setObjectName(QStringLiteral("MidAlignPager"));
    info->addWidget(m_suit);
    info->addWidget(m_centre);
    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("lstPages"));
    info->addWidget(m_pages, 1);
    grid->addLayout(info, 0, 0);

    m_preview = new Preview(this);
    grid->addWidget(m_preview, 0, 1, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    auto* current = new QPushButton(dialogText(m_tr, QStringLiteral("PrintCurPage")), this);
    current->setObjectName(QStringLiteral("PrintCurPage"));
    auto* multi = new QPushButton(dialogText(m_tr, QStringLiteral("MultiPagePrint")), this);
    multi->setObjectName(QStringLiteral("MultiPagePrint"));
    auto* cancel = new QPushButton(dialogText(m_tr, QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch(1);
    buttons->addWidget(current);
    buttons->addWidget(multi);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // The page list, all checked, filled before it reacts to clicks.
    for (int i = 0; i < setup.pageCount; ++i) {
        // The caption is the Cap_PageNum text with [VAL] replaced by the one-based page number,
        // while rows and m_page stay zero-based.
        auto* item = new QListWidgetItem(dialogText(m_tr, QStringLiteral("Cap_PageNum")).replace(
                                             QStringLiteral("[VAL]"), QString::number(i + 1)),
                                         m_pages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Row 0 is made current before the signal is connected, so m_page keeps its initial 0 without
    // running the handler; with no pages nothing becomes current.
    m_pages->setCurrentRow(0);
    // A row of -1, when the list loses its current item, keeps the last previewed page; the
    // preview is redrawn either way.
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_page = row;
        m_preview->update();
    });
    // Does nothing without a setupPrinter callback, and a callback that returns no printer leaves
    // the setup as it was; a chosen printer is written into the caller's setup through the
    // reference and shown at once.
    connect(setupButton, &QPushButton::clicked, this, [this] {
        if (!m_setup.setupPrinter)
            return;
        if (const std::optional<output::PrinterInfo> chosen = m_setup.setupPrinter()) {
            m_setup.printer = *chosen;
            showPrinter();
            m_preview->update();
        }
    });
    connect(current, &QPushButton::clicked, this, [this] { finish(output::PrintRequest::Kind::CurrentPage); });
    connect(multi, &QPushButton::clicked, this, [this] { finish(output::PrintRequest::Kind::CheckedPages); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    showPrinter();
}

void PrintDialog::showPrinter()
{
    const output::PrinterInfo& p = m_setup.printer;
    // Converts twips to whole millimetres at 56.7 twips per millimetre, so a height of 16838 twips
    // shows as 297.
    auto mm = [](double twips) { return QString::number(std::lround(twips / 56.7)); };
    m_printer->setText(dialogText(m_tr, QStringLiteral("Cap_Printer")) + p.name);
    m_height->setText(dialogText(m_tr, QStringLiteral("Cap_Height")) + mm(p.paperHeight)
                      + dialogText(m_tr, QStringLiteral("mm")));
    m_width->setText(dialogText(m_tr, QStringLiteral("Cap_Width")) + mm(p.paperWidth)
                     + dialogText(m_tr, QStringLiteral("mm")));
    // Orientation 1 gets the vertical caption; any other value gets the horizontal one.
    m_direction->setText(dialogText(m_tr, QString::fromLatin1(p.orientation == 1 ? "Cap_VerDir" : "Cap_HorDir")));
}

void PrintDialog::finish(output::PrintRequest::Kind kind)
{
    // The request is reset so nothing from an earlier call remains.
    m_request = output::PrintRequest();
    m_request.kind = kind;
    m_request.page = m_page;
    m_request.suitPaper = m_suit->isChecked();
    m_request.centre = m_centre->isChecked();
    // The checked rows are collected whatever the kind, as zero-based indices: with pages 1 and 3
    // checked, the list is {0, 2}.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->item(i)->checkState() == Qt::Checked)
            m_request.checked << i;
    accept();
}

} // namespace kantorel
