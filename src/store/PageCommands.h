#pragma once

#include <QList>
#include <QString>

namespace kantorel {

class DocumentSession;
class UiPort;

// The page commands of the current document. Each returns true when it changed
// the document or the page shown; the window then redraws the page and the page
// list (DocumentSession::pageCount() and currentPage() say what to show).

// Shows page `page`: nothing happens when it is already shown or the user
// cancels settling a pending edit. The page's page-number records are drawn
// anew, because their number depends on the page.
bool goToPage(DocumentSession& session, int page);

// A new page after or before the current one, holding the records of the page
// template. After: the new page becomes current; before: the current index
// stays and now shows the new page.
bool addPageAfter(DocumentSession& session);
bool addPageBefore(DocumentSession& session);
// Deletes the current page and its records; the only page is never deleted.
bool deleteCurrentPage(DocumentSession& session);
// Deletes every record of a layer on the current page.
bool clearLayer(DocumentSession& session, int layer);

// The page-number dialog's fields as entered (numbers are still texts, so a
// bad value can be shown again for correction).
struct PageNumberOptions {
    QString font;
    QString size = QStringLiteral("11");
    QString text;
    QString firstNumber = QStringLiteral("1");
    // Pixel positions of the record's centre, for odd and even page numbers.
    QString oddX, oddY, evenX, evenY;
    // Presets offered by the dialog, in pixels: across (left, centre, right)
    // and down (top, middle, bottom).
    QList<int> xPresets, yPresets;
};

// The dialog's defaults for a page of the given size in twips: the default
// font, size 11, the language's page-number text, first number 1, and both
// positions at the bottom centre.
PageNumberOptions defaultPageNumberOptions(const DocumentSession& session, double pageWidth, double pageHeight);
// Presets across (page width × 0.1, 0.5, 0.9) and down (page height × 0.05,
// 0.5, 0.95), in pixels.
QList<int> pageNumberXPresets(double pageWidth);
QList<int> pageNumberYPresets(double pageHeight);

// Replaces every page-number record of the document by one per page, centred
// on the odd or even position (page index + first number decides which).
// A value that is not a number shows "Err_InputInvalid" and changes nothing.
bool insertPageNumbers(DocumentSession& session, const PageNumberOptions& options);

// The "InsertPageNumber..." command: the dialog, then the records. A bad value
// shows the dialog again with what was entered.
bool runInsertPageNumbers(DocumentSession& session, UiPort& ui);

} // namespace kantorel
