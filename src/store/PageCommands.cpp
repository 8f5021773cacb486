/*
 * Carries out the page commands on a DocumentSession. Each command settles a pending edit,
 * snapshots for undo, then moves, deletes or adds records with the bulk statements, and sets the
 * session's page count and current page to match. A page-number record's text depends on its page,
 * so the drawing caches of those records on the shown page are emptied after each change.
 * insertPageNumbers rebuilds every page-number record in one transaction and sizes each record by
 * measuring its text.
 */
#include "store/NumberText.h"
#include "store/PageCommands.h"

#include "store/DocumentSession.h"
#include "store/Record.h"
#include "store/TextScore.h"
#include "measure/TextMeasure.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace kantorel {

namespace {

// Empties the drawing caches of a page's page-number records: their number
// depends on the page they stand on.
void clearPageNumberCaches(DocumentSession& s, int page)
{
    // Only the caches are emptied; the records themselves stay.
    s.cursor().execute(Statement::ClearPageNumberCaches, {page});
}

// Copies the records of the page template onto a page.
void addTemplateRecords(DocumentSession& s, int page)
{
    TableCursor& c = s.cursor();
    // With no template row, or a null or empty template, the new page stays empty.
    if (!c.query(Query::TemplateAll) || c.eof() || c.isNull(u"templatedata"))
        return;
    const QString text = c.text(u"templatedata");
    if (text.isEmpty())
        return;
    TXTToDB(c, text, true, page);
}

bool addPage(DocumentSession& s, bool after)
{
    if (!s.settlePendingEdit())
        return false;
    const int c = s.currentPage();
    // The snapshot comes before any statement, so undo restores the page numbering as it was.
    s.undoSave();
    // Frees a page index by moving pages up one. With current page 2, "after" shifts the pages
    // above 2, so index 3 is free. "Before" shifts pages 2 and up, so index 2 is free.
    s.cursor().execute(after ? Statement::ShiftPagesAfter : Statement::ShiftPagesFrom, {c});
    const int page = after ? c + 1 : c;
    addTemplateRecords(s, page);
    // The statements change only records; the session's page count and current page are set here
    // to match.
    s.setPageCount(s.pageCount() + 1);
    s.setCurrentPage(page);
    clearPageNumberCaches(s, page);
    return true;
}

std::optional<double> number(const QString& text) { return numberFromText(text); }

struct PageNumberValues {
    double size = 11;
    int first = 1;
    double oddX = 0, oddY = 0, evenX = 0, evenY = 0;
};

std::optional<PageNumberValues> parseOptions(const PageNumberOptions& o)
{
    PageNumberValues v;
    const auto size = number(o.size);
    const auto first = number(o.firstNumber);
    const auto ox = number(o.oddX), oy = number(o.oddY), ex = number(o.evenX), ey = number(o.evenY);
    // The size must lie in (0, 1000], and the first number within ±1e6 so that its rounded value
    // fits an int. Positions may be any finite number, negative ones included.
    if (!size || *size <= 0 || *size > 1000 || !first || std::abs(*first) > 1e6 || !ox || !oy || !ex || !ey)
        return std::nullopt;
    v.size = *size;
    v.first = int(std::lround(*first));
    v.oddX = *ox;
    v.oddY = *oy;
    v.evenX = *ex;
    v.evenY = *ey;
    return v;
}

} // namespace

bool goToPage(DocumentSession& s, int page)
{
    // Requests out of range are pulled to the first or last page. The equality test comes before
    // settling, so asking for the page already shown never prompts.
    page = std::clamp(page, 0, s.pageCount() - 1);
    if (page == s.currentPage())
        return false;
    if (!s.settlePendingEdit())
        return false;
    s.setCurrentPage(page);
    clearPageNumberCaches(s, page);
    return true;
}

bool addPageAfter(DocumentSession& s) { return addPage(s, true); }
bool addPageBefore(DocumentSession& s) { return addPage(s, false); }

bool deleteCurrentPage(DocumentSession& s)
{
    if (!s.settlePendingEdit())
        return false;
    // Checked before the snapshot, so refusing leaves the document unmodified.
    if (s.pageCount() < 2) {
        s.ui().messageWindow(s.tr(QStringLiteral("Msg_OprTips")), s.tr(QStringLiteral("Err_PageRemoveError")));
        return false;
    }
    const int c = s.currentPage();
    s.undoSave();
    // The page's records go first, then every later page moves down one to close the gap. With
    // pages 0..3 and page 1 deleted, the old pages 2 and 3 become 1 and 2.
    s.cursor().execute(Statement::DeletePage, {c});
    s.cursor().execute(Statement::PullPagesAfter, {c});
    s.setPageCount(s.pageCount() - 1);
    // Deleting the last page shows the one before it: with 3 pages and current page 2, page 1
    // becomes current.
    s.setCurrentPage(std::min(c, s.pageCount() - 1));
    clearPageNumberCaches(s, s.currentPage());
    return true;
}

bool clearLayer(DocumentSession& s, int layer)
{
    // A layer index outside 0..kLayerCount-1 changes nothing and takes no snapshot.
    if (layer < 0 || layer >= kLayerCount)
        return false;
    if (!s.settlePendingEdit())
        return false;
    s.undoSave();
    s.cursor().execute(Statement::DeleteLayerOnPage, {layer, s.currentPage()});
    return true;
}

QList<int> pageNumberXPresets(double pageWidth)
{
    // The page size is in twips and the presets are in pixels. At 15 twips per pixel, a width of
    // 11906 twips gives 79, 397 and 714.
    const double tppx = twipsPerPixelX();
    return {int(std::lround(pageWidth * 0.1 / tppx)), int(std::lround(pageWidth * 0.5 / tppx)),
            int(std::lround(pageWidth * 0.9 / tppx))};
}

QList<int> pageNumberYPresets(double pageHeight)
{
    const double tppy = twipsPerPixelY();
    return {int(std::lround(pageHeight * 0.05 / tppy)), int(std::lround(pageHeight * 0.5 / tppy)),
            int(std::lround(pageHeight * 0.95 / tppy))};
}

PageNumberOptions defaultPageNumberOptions(const DocumentSession& s, double pageWidth, double pageHeight)
{
    PageNumberOptions o;
    o.font = s.tr(QStringLiteral("SysFont"));
    o.text = s.tr(QStringLiteral("Msg_PageNumTxt"));
    o.xPresets = pageNumberXPresets(pageWidth);
    o.yPresets = pageNumberYPresets(pageHeight);
    // Both positions start at the centre preset across and the bottom preset down.
    o.oddX = o.evenX = QString::number(o.xPresets[1]);
    o.oddY = o.evenY = QString::number(o.yPresets[2]);
    return o;
}

bool insertPageNumbers(DocumentSession& s, const PageNumberOptions& o)
{
    const auto v = parseOptions(o);
    if (!v) {
        s.ui().message(s.tr(QStringLiteral("Err_InputInvalid")), s.tr(QStringLiteral("Msg_Tips")),
                       UiPort::Icon::Warning);
        return false;
    }
    s.undoSave();
    TableCursor& c = s.cursor();
    Database& db = c.database();
    db.begin();
    // The old page numbers are deleted in the same transaction that adds the new ones, so a
    // failure on any page rolls back to the old set.
    c.execute(Statement::DeletePageNumbers);

    // The record a page number gets is the one the in-place editor would store
    // when opened with this font and text and centred on the position: the
    // editor is as wide as the widest line plus an "a" (at least 900 twips) and
    // one line of "A" plus 400 twips high; the stored bottom is one line below
    // the top.
    QStringList lines = QString(o.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    bool any = false;
    for (QString& l : lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
        any = any || !l.trimmed().isEmpty();
    }
    // When only blank lines remain, the deletion is committed alone: an empty text removes every
    // page number.
    if (!any) {
        db.commit();
        return true;
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    const TextFace font{o.font, v->size, false, false};
    double widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, textWidthTwips(font, l));
    const double lineHeight = lineHeightTwips(font);
    const double editorWidth = std::max(900.0, widest + textWidthTwips(font, QStringLiteral("a")));
    // One line gives lineHeight + 400. Two lines at a line height of 240 give 240 × 3 + 400 =
    // 1120.
    const double editorHeight =
        lines.size() == 1 ? lineHeight + 400 : lineHeight * double(lines.size() + 1) + 400;
    const double tppx = twipsPerPixelX(), tppy = twipsPerPixelY();

    // MemTop1 supplies the cursor that addNew appends through.
    if (!c.query(Query::MemTop1)) {
        db.rollback();
        return false;
    }
    for (int page = 0; page < s.pageCount(); ++page) {
        // The parity of page index plus first number decides. Page 0 with first number 1 is odd. A
        // negative sum's remainder is -1, which is not zero, so it also counts as odd.
        const bool odd = (page + v->first) % 2 != 0;
        const double cx = odd ? v->oddX : v->evenX;
        const double cy = odd ? v->oddY : v->evenY;
        Record r;
        r.t = int(Layer::Title);
        // The dialog's positions are pixels; they are turned into twips before the editor box is
        // centred on them.
        r.x = float(cx * tppx - editorWidth / 2);
        r.y = float(cy * tppy - editorHeight / 2);
        r.w = float(r.x + editorWidth);
        r.h = float(r.y + lineHeight);
        r.fn = o.font;
        r.fs = v->size;
        r.datap = text;
        r.p = page;
        r.bak = QStringLiteral("YM");
        r.exp = QString();
        c.addNew();
        writeRecordFields(c, r);
        if (!c.update()) {
            db.rollback();
            s.ui().messageWindow(s.tr(QStringLiteral("Msg_OprTips")), s.tr(QStringLiteral("Err_RecordCreatFail")));
            return false;
        }
    }
    db.commit();
    return true;
}

bool runInsertPageNumbers(DocumentSession& s, UiPort& ui)
{
    if (!s.settlePendingEdit())
        return false;
    TableCursor& c = s.cursor();
    double pw = 0, ph = 0;
    // Without a header row the page size stays 0, so every preset is 0.
    if (c.query(Query::HeaderAll) && !c.eof()) {
        pw = c.number(u"picw");
        ph = c.number(u"pich");
    }
    PageNumberOptions o = defaultPageNumberOptions(s, pw, ph);
    // A false return from editPageNumbers is the user's cancel.
    while (ui.editPageNumbers(o)) {
        if (insertPageNumbers(s, o))
            return true;
        // Values that parse mean the failure came from the store. Values that do not parse were
        // already warned about, and the loop shows the dialog again with the entry kept.
        if (parseOptions(o))
            return false; // a store failure, already reported
    }
    return false;
}

} // namespace kantorel
