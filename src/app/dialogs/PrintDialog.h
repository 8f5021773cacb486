#pragma once

#include "app/dialogs/DialogText.h"
#include "output/PrintLayout.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;

namespace kantorel {

// The print settings dialog ("PrintSetting", `frmPrnSetup`): the printer's
// name, paper and orientation, "printerSetting", the options "SuitPaper" and
// "MidAlignPager", the page list (all checked), a preview of the page last
// clicked on the paper, and the two print buttons.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(output::PrintSetup& setup, DialogTranslate tr, QWidget* parent = nullptr);

    // What the user asked for; valid after the dialog was accepted.
    output::PrintRequest request() const { return m_request; }
    int previewedPage() const { return m_page; }

private:
    class Preview;
    void showPrinter();
    void finish(output::PrintRequest::Kind kind);

    output::PrintSetup& m_setup;
    DialogTranslate m_tr;
    output::PrintRequest m_request;
    int m_page = 0;
    QLabel* m_printer = nullptr;
    QLabel* m_height = nullptr;
    QLabel* m_width = nullptr;
    QLabel* m_direction = nullptr;
    QCheckBox* m_suit = nullptr;
    QCheckBox* m_centre = nullptr;
    QListWidget* m_pages = nullptr;
    Preview* m_preview = nullptr;
};

} // namespace kantorel
