// The main window's output commands: pictures of a page (Save As), PDF
// export, printing and its settings, the full-window preview and pictures on
// the clipboard. Each draws through the page loop's metafile output mode or
// its canvas mode (core, `output/`); this file only asks and shows.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "app/window/FullWindowPreview.h"
#include "app/window/PagePrinter.h"
#include "app/window/PdfTarget.h"
#include "output/EnhMeta.h"
#include "output/PageOutput.h"
#include "store/DocumentSettings.h"
#include "view/PainterBackend.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace kantorel {

namespace {

// The hourglass while a page is written.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The temporary metafile of the clipboard commands, in the work folder.
const QString kClipboardMetafile = QStringLiteral("E2R4TYUU5BN78CH.tmp");

// Puts a recorded page's frame (screen pixels) on the clipboard as a bitmap at
// twice the screen's resolution (for programs that take only bitmaps), an SVG
// and the enhanced metafile the program writes, through its temporary file.
void putPictureOnClipboard(const output::PageRecording& rec, const QRect& frame, const QString& workFolder,
                           double tppx, double tppy)
{
    const int left = frame.left(), top = frame.top(), right = frame.right() + 1, bottom = frame.bottom() + 1;
    const QSize size(right - left, bottom - top);
    const QTransform shift = QTransform::fromTranslate(-left, -top);

    // A bitmap at twice the screen's resolution for programs that take only bitmaps.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterBackend backend(&painter);
        rec.replay(backend, shift * QTransform::fromScale(2, 2));
    }
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator gen;
        gen.setOutputDevice(&buffer);
        gen.setSize(size);
        gen.setViewBox(QRect(QPoint(0, 0), size));
        gen.setResolution(96);
        QPainter painter(&gen);
        PainterBackend backend(&painter);
        rec.replay(backend, shift);
    }
    // The enhanced metafile, as the program puts it on the clipboard.
    QByteArray emf;
    const QString temp = QDir(workFolder).filePath(kClipboardMetafile);
    {
        output::EnhMeta meta;
        if (meta.OpenMeta(temp, left, top, right, bottom,
                          output::ReferenceMetrics::fromTwipsPerPixel(tppx, tppy))) {
            rec.replay(meta.device());
            if (meta.CloseMeta()) {
                QFile f(temp);
                if (f.open(QIODevice::ReadOnly))
                    emf = f.readAll();
            }
        }
        QFile::remove(temp);
    }
    auto* mime = new QMimeData;
    mime->setImageData(image);
    mime->setData(QStringLiteral("image/svg+xml"), svg);
    if (!emf.isEmpty()) {
        mime->setData(QStringLiteral("image/emf"), emf);
        mime->setData(QStringLiteral("image/x-emf"), emf);
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

void MainWindow::buildOutput()
{
    m_output = std::make_unique<output::PageOutput>(m_session->cursor(), m_session->settings());
    m_output->setSystemFont(font().family());
    m_output->setPictureFolders(m_folder.wmfFolder(), m_folder.picFolder());
    m_fullPreview = new FullWindowPreview(this);
    m_session->setExportPicture([this](const QString& type, const QString& path) { return exportPicture(type, path); });
    auto on = [this](const char* id, auto f) {
        QAction* a = m_actions.value(QString::fromLatin1(id));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, f);
    };
    on("actPrint", [this] { printCommand(); });
    on("actPreview", [this] { showFullWindowPreview(); });
    on("actExportPdf", [this] { exportPdf(); });
    on("actCopyPicture", [this] { copyPicture(); });
    on("actTextAsCurves", [this](bool on) { m_textAsCurves = on; });
}

QPrinter& MainWindow::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool MainWindow::inFullWindowPreview() const
{
    return m_fullPreview && m_fullPreview->isActive();
}

output::OutputOptions MainWindow::outputOptions() const
{
    output::OutputOptions o;
    o.zoom = m_pageView->zoom();
    o.showGrid = m_pageView->options().showGrid;
    o.thickSlurs = m_pageView->options().thickSlurs;
    o.layerShown = m_pageView->options().layerShown;
    o.textAsCurves = m_textAsCurves;
    return o;
}

Status MainWindow::exportPicture(const QString& type, const QString& path)
{
    const std::optional<output::PictureType> kind = output::pictureTypeFromName(type);
    if (!kind)
        return Status::failure(type);
    Status st;
    {
        WaitCursor wait;
        const int page = m_session->currentPage();
        if (*kind == output::PictureType::Emf) {
            st = m_output->SaveEMF(page, path, outputOptions());
            // The metafile's own words when it cannot be created.
            if (!st && !QFileInfo::exists(path) && st.message.startsWith(QStringLiteral("cannot write")))
                st.message = QStringLiteral("创建EMF文件失败.你可能需要重新运行软件.") + QStringLiteral("\r\n") + st.message;
        } else {
            st = m_output->saveRaster(page, path, *kind, outputOptions());
        }
    }
    // The picture was drawn without the frame and with thick slurs: show the page as the view asks again.
    refreshPage();
    return st;
}

void MainWindow::exportPdf()
{
    if (!settleEdit() || !m_session->cursor().isBound())
        return;
    const QString title = text(QStringLiteral("ExportPDF..."));
    const std::optional<QString> target =
        choosePdfTarget(*m_ui, [this](const QString& key) { return text(key); }, title,
                        DocumentSession::proposedFileName(m_session->documentName()));
    if (!target)
        return;
    const QString path = *target;
    const std::optional<QString> range = m_ui->askText(text(QStringLiteral("Msg_ExportPages")), title, QString());
    if (!range)
        return;
    QString why;
    const std::optional<QList<int>> pages = output::parsePageList(*range, m_session->pageCount(), &why);
    if (!pages) {
        m_ui->message(text(QStringLiteral("Err_ExportPages")) + QStringLiteral("\r\n") + why,
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return;
    }
    Status st;
    {
        WaitCursor wait;
        QProgressDialog progress(text(QStringLiteral("Msg_Exporting")), text(QStringLiteral("Cancel")), 0,
                                 int(pages->size()), this);
        progress.setObjectName(QStringLiteral("dlgExportProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        st = m_output->exportPdf(*pages, path, outputOptions(), [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    }
    if (!st && st.message != QLatin1String(output::kExportCancelled))
        m_ui->messageWindow(text(QStringLiteral("Msg_OprTips")),
                            text(QStringLiteral("Err_ExportFailed")) + QStringLiteral("\r\n") + st.message);
    else if (st)
        m_ui->status(text(QStringLiteral("Msg_Exported")).replace(QStringLiteral("[VAL]"), path));
    refreshPage();
}

void MainWindow::printCommand()
{
    if (!settleEdit() || !m_session->cursor().isBound())
        return;
    QPrinter& p = printer();
    if (!p.isValid()) {
        m_ui->messageWindow(text(QStringLiteral("Err_PrinterNotReady")), text(QStringLiteral("Err_PrinterErrTips")));
        return;
    }
    output::PrintSetup setup;
    setup.printer = printerInfo(p);
    setup.pageCount = m_session->pageCount();
    setup.page = m_output->pageTwips(0);
    const output::OutputOptions options = outputOptions();
    setup.paintPage = [this, options](QPainter& painter, const QRectF& box, int page) {
        painter.fillRect(box, Qt::white);
        m_output->paintPage(page, painter, box, options);
    };
    setup.setupPrinter = [this]() -> std::optional<output::PrinterInfo> {
        QPrintDialog dialog(&printer(), this);
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return printerInfo(printer());
    };
    output::PrintRequest request;
    if (!m_ui->printSettings(setup, request))
        return;
    // A PDF printer asks for its file every time, so a second printout never
    // replaces the first without a word.
    if (p.outputFormat() == QPrinter::PdfFormat) {
        const QString proposed = p.outputFileName().isEmpty()
                                     ? DocumentSession::proposedFileName(m_session->documentName())
                                     : p.outputFileName();
        const std::optional<QString> target =
            choosePdfTarget(*m_ui, [this](const QString& key) { return text(key); }, text(QStringLiteral("Print...")), proposed);
        if (!target)
            return;
        p.setOutputFileName(*target);
    }
    Status st;
    {
        WaitCursor wait;
        // Every page is rendered again for the metafile output, as for a saved metafile.
        st = m_output->clearCaches();
        if (st)
            st = printPages(p, *m_output, request, options);
    }
    if (!st)
        m_ui->messageWindow(text(QStringLiteral("Err_PrinterNotReady")),
                            text(QStringLiteral("Err_PrinterErrTips")) + QStringLiteral("\r\n") + st.message);
    refreshPage();
}

void MainWindow::showFullWindowPreview()
{
    if (inFullWindowPreview())
        return;
    QList<QWidget*> bars;
    for (QPushButton* b : m_tabs)
        bars << b;
    bars << m_prevGroup << m_nextGroup << statusBar() << m_views->tabBar();
    // The tab row's close button belongs to the document tabs.
    if (auto* closeTab = findChild<QWidget*>(QStringLiteral("btnCloseCurrent")))
        bars << closeTab;
    m_fullPreview->enter(bars, text(QStringLiteral("Preview")), text(QStringLiteral("Cancel")));
}

void MainWindow::copyPicture()
{
    if (m_sel.isEmpty()) {
        m_ui->message(text(QStringLiteral("Err_SelectFirst")), text(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
        return;
    }
    if (!settleEdit())
        return;
    // The frame: across the margins, down from the top of the selection to its
    // bottom (at most the page), in screen pixels.
    const int page = m_session->currentPage();
    const PageDrawOptions o = PageDrawOptions::forDocument(m_session->cursor(), m_session->settings(), page);
    QRectF box;
    QSet<qint64> keys;
    for (const commands::SelectedRecord& r : m_sel.entries()) {
        box = box.isNull() ? r.box().normalized() : box.united(r.box().normalized());
        keys.insert(r.id);
    }
    const double tppx = m_output->twipsPerPixelX(), tppy = m_output->twipsPerPixelY();
    const int left = int(std::lround(o.marginLeft / tppx));
    const int right = int(std::lround(o.marginRight / tppx));
    const int top = int(std::lround(std::max(0.0, box.top()) / tppy));
    const int bottom = int(std::lround(std::min(box.bottom(), o.pageHeight) / tppy));
    if (right <= left || bottom <= top)
        return;
    output::PageRecording rec;
    m_output->setOnlyRecords(keys);
    const Status st = m_output->recordPage(page, outputOptions(), rec);
    m_output->setOnlyRecords({});
    if (!st)
        return; // an error while copying ends the copy without a word
    putPictureOnClipboard(rec, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), m_folder.workFolder(), tppx, tppy);
}

void MainWindow::copyAreaPicture(const QRectF& area)
{
    // The whole page is drawn; the frame cuts out the area.
    const double tppx = m_output->twipsPerPixelX(), tppy = m_output->twipsPerPixelY();
    const QRect frame(QPoint(int(std::lround(area.left() / tppx)), int(std::lround(area.top() / tppy))),
                      QPoint(int(std::lround(area.right() / tppx)) - 1, int(std::lround(area.bottom() / tppy)) - 1));
    if (frame.isEmpty() || !settleEdit())
        return;
    output::PageRecording rec;
    if (!m_output->recordPage(m_session->currentPage(), outputOptions(), rec))
        return;
    putPictureOnClipboard(rec, frame, m_folder.workFolder(), tppx, tppy);
}

} // namespace kantorel
