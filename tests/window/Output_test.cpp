// Pages leaving the window: Save As with the picture types, "Export PDF…",
// printing (to a PDF printer), the full-window preview and pictures on the
// clipboard.
#include "WindowFixture.h"

#include "app/dialogs/PrintDialog.h"
#include "output/ExportSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>

namespace kantorel::test {

class Output : public WindowTest {
protected:
    void openDemo()
    {
        const QString copy = program.path(QStringLiteral("demo.krm"));
        QFile::copy(kDemoScore, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(window->session().openPath(copy));
        QTest::qWait(20);
    }
    QString out(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Output, SaveAsWritesThePageAsThePictureTypeChosen)
{
    openDemo();
    struct Case {
        int filter;          // entry of Save As's filter list
        const char* written; // the name the type rule gives
    };
    const Case cases[] = {{1, "page.EMF"}, {2, "page.BMP"}, {3, "page.JPG"}, {4, "page.PNG"}, {5, "page.GIF"}};
    for (const Case& c : cases) {
        ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("page")), c.filter});
        trigger("actSaveAs");
        ASSERT_TRUE(QFile::exists(out(QLatin1String(c.written)))) << c.written << ui.messages.join(u'\n').toStdString();
    }
    // The bitmaps are the page at the view's zoom, without the margin frame.
    const QImage png(out(QStringLiteral("page.PNG")), "png");
    EXPECT_EQ(png.size(), QSize(794, 1123));
    EXPECT_EQ(png.pixelColor(int(11907 * 0.1 / 15) - 1, 600), QColor(Qt::white));
    EXPECT_EQ(differingShare(png, QImage(out(QStringLiteral("page.GIF")), "gif"), 0), 0);
    EXPECT_EQ(readAll(out(QStringLiteral("page.EMF"))).mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    // The document itself stays where it was.
    EXPECT_TRUE(window->session().currentPath().endsWith(QStringLiteral("demo.krm")));

    // A place that cannot take the file: one message, no file.
    ui.saveFiles.push_back(UiPort::SaveChoice{QStringLiteral("/proc/kantorel-page"), 4});
    trigger("actSaveAs");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("Err_ExportFailed")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/kantorel-page.PNG")));
}

// The records of an enhanced metafile that write text (EMR_EXTTEXTOUTW).
static int textRecords(const QByteArray& emf)
{
    int n = 0;
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const quint32 type = qFromLittleEndian<quint32>(emf.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(emf.constData() + at + 4);
        if (size < 8)
            break;
        n += type == 84 ? 1 : 0;
        at += size;
    }
    return n;
}

TEST_F(Output, TextAsCurvesWritesTheMetafilesTextAsOutlines)
{
    openDemo();
    ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("text")), 1});
    trigger("actSaveAs");
    trigger("actTextAsCurves");
    ASSERT_TRUE(window->action(QStringLiteral("actTextAsCurves"))->isChecked());
    ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("curves")), 1});
    trigger("actSaveAs");
    EXPECT_GT(textRecords(readAll(out(QStringLiteral("text.EMF")))), 50);
    EXPECT_EQ(textRecords(readAll(out(QStringLiteral("curves.EMF")))), 0);
}

// Printing on a PDF printer goes through the same recording of the page as
// the PDF export: rendered by poppler at 96 dpi, the two first pages agree
// (at most 0.5% of the pixels differ by more than 64 in a channel).
TEST_F(Output, PrintingToAPdfPrinterMatchesThePdfExport)
{
    SKIP_WITHOUT("pdftoppm");
    openDemo();
    QPrinter& printer = window->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QSizeF(11907 / 20.0, 16839.9 / 20.0), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    output::PrintRequest request;
    request.kind = output::PrintRequest::Kind::CheckedPages;
    request.checked = {0};
    ui.prints.push_back(request);
    ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("printed.pdf")), 0});
    trigger("actPrint");
    ASSERT_EQ(ui.printSetups.size(), 1);
    EXPECT_EQ(ui.printSetups.first().pageCount, 1);
    EXPECT_TRUE(ui.printSetups.first().printer.toFile);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();

    ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("exported")), 0});
    ui.texts.push_back(QString()); // every page
    trigger("actExportPdf");
    ASSERT_TRUE(QFile::exists(out(QStringLiteral("exported.pdf"))));
    for (const char* name : {"printed", "exported"})
        ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                      QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                      out(QLatin1String(name) + QStringLiteral(".pdf")),
                                                      out(QLatin1String(name))})
                      .code,
                  0);
    const QImage printed(out(QStringLiteral("printed.png"))), exported(out(QStringLiteral("exported.png")));
    EXPECT_GT(inkPixels(printed), 10000);
    EXPECT_LT(differingShare(printed, exported, 64), 0.005);
}

// "Print Checked Pages" gives every checked page a sheet of its own, in list
// order, and nothing more.
TEST_F(Output, EveryCheckedPageIsPrintedOnASheetOfItsOwn)
{
    SKIP_WITHOUT("pdfinfo");
    openDemo();
    trigger("actPageAfter"); // an empty second page
    ASSERT_EQ(window->session().pageCount(), 2);
    QPrinter& printer = window->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out(QStringLiteral("two.pdf")));
    output::PrintRequest request;
    request.kind = output::PrintRequest::Kind::CheckedPages;
    request.checked = {0, 1};
    ui.prints.push_back(request);
    ui.saveFiles.push_back(UiPort::SaveChoice{out(QStringLiteral("two.pdf")), 0});
    trigger("actPrint");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {out(QStringLiteral("two.pdf"))});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.out.toStdString();
    SKIP_WITHOUT("pdftoppm");
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                                         out(QStringLiteral("two.pdf")), out(QStringLiteral("sheet"))});
    EXPECT_GT(inkPixels(QImage(out(QStringLiteral("sheet-1.png")))), 1000); // the music
    EXPECT_EQ(inkPixels(QImage(out(QStringLiteral("sheet-2.png")))), 0);    // the empty page
}

// A PDF printer asks for its file every time, proposing the last one, and
// replaces an existing file only when the user says so: a second printout
// never overwrites the first without a word.
TEST_F(Output, PrintingToPdfAsksForTheFileEachTime)
{
    openDemo();
    QPrinter& printer = window->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    output::PrintRequest request;
    request.kind = output::PrintRequest::Kind::CheckedPages;
    request.checked = {0};
    const QString first = out(QStringLiteral("first.pdf"));
    ui.prints.push_back(request);
    ui.saveFiles.push_back(UiPort::SaveChoice{first, 0});
    trigger("actPrint");
    ASSERT_TRUE(QFile::exists(first));
    const QByteArray firstBytes = readAll(first);

    // The second time the dialog proposes the first file; keeping it asks
    // before replacing, and No prints nothing.
    ui.prints.push_back(request);
    ui.saveFiles.push_back(UiPort::SaveChoice{first, 0});
    ui.answers.push_back(UiPort::Answer::No);
    ui.asked.clear();
    trigger("actPrint");
    ASSERT_EQ(ui.proposedNames.size(), 2);
    EXPECT_EQ(ui.proposedNames.last(), first);
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_TRUE(ui.asked.first().contains(QStringLiteral("Msg_OverwriteFiles")));
    EXPECT_EQ(readAll(first), firstBytes);

    // Another name prints there and leaves the first file alone.
    const QString second = out(QStringLiteral("second"));
    ui.prints.push_back(request);
    ui.saveFiles.push_back(UiPort::SaveChoice{second, 0});
    trigger("actPrint");
    EXPECT_TRUE(QFile::exists(second + QStringLiteral(".pdf")));
    EXPECT_EQ(readAll(first), firstBytes);
}

TEST_F(Output, ThePrintDialogPreviewsThePageOnThePaper)
{
    openDemo();
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    ui.prints.push_back(std::nullopt); // closed without printing
    trigger("actPrint");
    ASSERT_EQ(ui.printSetups.size(), 1);
    output::PrintSetup setup = ui.printSetups.first();
    PrintDialog dialog(setup, [this](const QString& key) { return language.lookup(key); }, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* preview = dialog.findChild<QWidget*>(QStringLiteral("picPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(inkPixels(preview->grab().toImage()), 300); // the page's music shows on the paper
    const QString shots = qEnvironmentVariable("KANTOREL_SHOTS");
    if (!shots.isEmpty())
        dialog.grab().save(shots + QStringLiteral("/print-preview.png"));

    // Both print buttons say what they print: this page, or the checked ones.
    dialog.findChild<QAbstractButton*>(QStringLiteral("MultiPagePrint"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.request().kind, output::PrintRequest::Kind::CheckedPages);
    EXPECT_EQ(dialog.request().checked, QList<int>{0});
}

TEST_F(Output, PreviewShowsThePageAloneUntilItsPanelCloses)
{
    openDemo();
    QToolBar* bar = window->findChild<QToolBar*>();
    QDockWidget* box = window->findChild<QDockWidget*>(QStringLiteral("ToolBox"));
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(box->isVisible());
    trigger("actPreview");
    EXPECT_TRUE(window->inFullWindowPreview());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_TRUE(window->pageView().isVisible());
    saveShot(QStringLiteral("full-window-preview"));
    QToolButton* close = window->findChild<QToolButton*>(QStringLiteral("btnClosePreview"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(window->inFullWindowPreview());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(window->statusBar()->isVisible());
}

TEST_F(Output, CopyAsPictureNeedsASelectionAndPutsThreeKindsOfPicture)
{
    openDemo();
    trigger("actCopyPicture");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("Err_SelectFirst")));

    trigger("actSelectAll");
    ASSERT_FALSE(window->selection().isEmpty());
    trigger("actCopyPicture");
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    // As wide as the margin frame (at twice the screen's pixels).
    EXPECT_EQ(image.width(), 2 * (int(std::lround(11907 * 0.9 / 15)) - int(std::lround(11907 * 0.1 / 15))));
    EXPECT_GT(inkPixels(image), 1000);
    EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    EXPECT_EQ(mime->data(QStringLiteral("image/x-emf")).mid(40, 4), QByteArray(" EMF"));
    // The temporary metafile is gone.
    EXPECT_FALSE(QFile::exists(QDir(program.folder().workFolder()).filePath(QStringLiteral("E2R4TYUU5BN78CH.tmp"))));

    // A box dragged with Ctrl held (the box tool) is copied as it stands on the page.
    QGuiApplication::clipboard()->clear();
    window->setTool(MainWindow::Tool::Band);
    const QRect from = window->pageView().toCanvas(QRectF(1500, 1500, 1, 1));
    const QRect to = window->pageView().toCanvas(QRectF(7500, 4500, 1, 1));
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::ControlModifier, from.topLeft());
    QTest::mouseMove(canvas(), to.topLeft());
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::ControlModifier, to.topLeft());
    const QMimeData* area = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(area->imageData()).size(), QSize(2 * 400, 2 * 200)); // 6000 x 3000 twips
}
} // namespace kantorel::test
