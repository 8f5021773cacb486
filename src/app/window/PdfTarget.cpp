/*
 * Asks for a PDF path with the save dialog, adds the extension where it is missing, and confirms
 * before an existing file is replaced.
 */
#include "app/window/PdfTarget.h"

#include <QFileInfo>

namespace kantorel {

std::optional<QString> choosePdfTarget(UiPort& ui, const std::function<QString(const QString&)>& tr,
                                       const QString& title, const QString& proposed)
{
    const auto choice = ui.chooseSaveFile(title, QStringLiteral("PDF(*.pdf)|*.pdf"), proposed,
                                          QStringLiteral("*.pdf"), 0);
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    QString path = choice->path;
    // The extension check ignores case: "score" becomes "score.pdf", while "A.PDF" is kept as
    // typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // The warning is only shown when the file exists, and any answer other than Yes gives up.
    if (QFileInfo::exists(path)
        && ui.ask(tr(QStringLiteral("Msg_OverwriteFiles")) + path, tr(QStringLiteral("Msg_Tips")),
                  UiPort::Buttons::YesNo, UiPort::Icon::Warning)
               != UiPort::Answer::Yes)
        return std::nullopt;
    return path;
}

} // namespace kantorel
