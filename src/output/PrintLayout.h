#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace kantorel::output {

// The current printer as the print settings show it.
struct PrinterInfo {
    QString name;
    double paperWidth = 11907;  // twips, the unprintable margins included
    double paperHeight = 16839;
    int orientation = 1;        // 1 portrait, 2 landscape
    bool toFile = false;        // a PDF printer: the pages go to a file
};

// Where a page stands on the paper when it is printed (twips of the paper):
// stretched to the paper with "SuitPaper", else at its own size but never
// larger than the paper in either direction (squeezed, not cropped); centred
// with "MidAlignPager", else at the top-left corner.
QRectF printPlacement(const QSizeF& page, const QSizeF& paper, bool suitPaper, bool centre);

// The print dialog's preview area (2895 x 3495 twips) and the paper outline
// inside it: 2500 twips wide for landscape paper, 3255 high otherwise, in the
// paper's proportions, centred in the area.
inline constexpr double kPreviewAreaWidth = 2895, kPreviewAreaHeight = 3495;
QRectF previewOutline(const QSizeF& paper);
// The page's picture inside that outline.
QRectF previewPicture(const QRectF& outline, const QSizeF& page, const QSizeF& paper, bool suitPaper, bool centre);

// What the print settings dialog is shown with.
struct PrintSetup {
    PrinterInfo printer;
    int pageCount = 1;
    QSizeF page{11907, 16839}; // twips
    // Paints a page (index from 0) into a box of a painter: the preview.
    std::function<void(QPainter& painter, const QRectF& box, int page)> paintPage;
    // "printerSetting": the system's print dialog on the current printer;
    // the printer as chosen, or nothing when cancelled.
    std::function<std::optional<PrinterInfo>()> setupPrinter;
};

// What the user asked the print settings dialog for.
struct PrintRequest {
    enum class Kind { CurrentPage, CheckedPages };
    Kind kind = Kind::CurrentPage;
    int page = 0;          // "PrintCurPage": the entry last clicked
    QList<int> checked;    // "MultiPagePrint": the checked entries in list order
    bool suitPaper = false;
    bool centre = false;
    // The pages that get a sheet each, in order.
    QList<int> pages() const { return kind == Kind::CurrentPage ? QList<int>{page} : checked; }
};

} // namespace kantorel::output
