/*
 * Works out where a page lands on the paper when printed and how the print dialog's preview shows
 * it, all in twips. printPlacement places the page in paper twips. previewOutline scales the paper
 * into the fixed preview area, and previewPicture maps the page into that outline by the same
 * stretch and centre rules.
 */
#include "output/PrintLayout.h"

#include <algorithm>

namespace kantorel::output {

QRectF printPlacement(const QSizeF& page, const QSizeF& paper, bool suitPaper, bool centre)
{
    // Without suitPaper each side is clamped on its own, so a 12000 x 16000 page on 11907 x 16839
    // paper becomes 11907 x 16000.
    QSizeF size = suitPaper ? paper
                            : QSizeF(std::min(page.width(), paper.width()), std::min(page.height(), paper.height()));
    QPointF at(0, 0);
    if (centre)
        at = QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2);
    return QRectF(at, size);
}

QRectF previewOutline(const QSizeF& paper)
{
    QSizeF size;
    // Paper without a positive size gets a 2500-twip square, so the preview still has an outline.
    if (paper.width() <= 0 || paper.height() <= 0)
        size = QSizeF(2500, 2500);
    else if (paper.height() < paper.width())
        size = QSizeF(2500, 2500 * paper.height() / paper.width());
    else
        size = QSizeF(3255 * paper.width() / paper.height(), 3255);
    return QRectF(QPointF((kPreviewAreaWidth - size.width()) / 2, (kPreviewAreaHeight - size.height()) / 2), size);
}

QRectF previewPicture(const QRectF& outline, const QSizeF& page, const QSizeF& paper, bool suitPaper, bool centre)
{
    QSizeF size = outline.size();
    if (!suitPaper && paper.width() > 0 && paper.height() > 0)
        size = QSizeF(page.width() * outline.width() / paper.width(), page.height() * outline.height() / paper.height());
    QPointF at = outline.topLeft();
    if (centre)
        at += QPointF((outline.width() - size.width()) / 2, (outline.height() - size.height()) / 2);
    return QRectF(at, size);
}

} // namespace kantorel::output
