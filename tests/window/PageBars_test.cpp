// Bar numbers run on from page to page: a page reached directly in the window
// (the page list, printing one page) starts after the bars the earlier pages
// hold, also after an earlier page gained bars.
#include "WindowFixture.h"

#include "output/PrintLayout.h"
#include "store/Database.h"
#include "view/NoteEntry.h"

#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>

namespace kantorel::test {

namespace {

// A note record of `bars` bars of four quarters.
void addBars(Database& db, int page, double y, int bars)
{
    db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle)"
            " values (1, 600, ?, 11000, ?, 'musicsignvtd', 16, ?, ?, 'JJ', '0,', 1, 0)",
            {y, y + 600, QStringLiteral("1 2 3 4/").repeated(bars), page});
}

} // namespace

class PageBars : public WindowTest {
protected:
    // A document of three pages of 8, 6 and 10 bars.
    QString threePages()
    {
        const QString doc = program.newDocument(QStringLiteral("three.krm"));
        Database db;
        EXPECT_TRUE(db.open(doc));
        addBars(db, 0, 1500, 5);
        addBars(db, 0, 3000, 3);
        addBars(db, 1, 1500, 6);
        addBars(db, 2, 1500, 10);
        return doc;
    }
    QListWidget* pageList() { return window->findChild<QListWidget*>(QStringLiteral("lstpage")); }
    // The bar numbers the note records of a page were last drawn with, in drawing order.
    QList<int> numbersDrawnOn(int page)
    {
        QList<int> numbers;
        for (const Record& r : pageRecords(window->session().cursor(), page)) {
            if (!r.note || recordKind(r) == RecordKind::BarCount)
                continue;
            for (const QString& item : r.draw.split(QStringLiteral("\r\n")))
                if (item.startsWith(QLatin1String("DBN<p>")))
                    numbers << item.split(QStringLiteral("<p>")).value(3).toInt();
        }
        return numbers;
    }
    // Prints one page alone on a PDF printer.
    void printPageAlone(int page, const QString& file)
    {
        const QString path = dir.filePath(file);
        QPrinter& printer = window->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        output::PrintRequest request;
        request.kind = output::PrintRequest::Kind::CheckedPages;
        request.checked = {page};
        ui.prints.push_back(request);
        ui.saveFiles.push_back(UiPort::SaveChoice{path, 0}); // should the printer ask for its file
        trigger("actPrint");
        ASSERT_TRUE(QFile::exists(path)) << ui.messages.join(u'\n').toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(PageBars, APageReachedDirectlyStartsAfterTheBarsOfTheEarlierPages)
{
    ASSERT_TRUE(window->session().openPath(threePages()));
    ASSERT_EQ(window->session().pageCount(), 3);

    printPageAlone(2, QStringLiteral("third.pdf"));
    EXPECT_EQ(numbersDrawnOn(2).value(0), 15);
    pageList()->setCurrentRow(2);
    ASSERT_EQ(window->session().currentPage(), 2);
    EXPECT_EQ(window->pageView().lastDrawing().firstBar, 15);
    EXPECT_EQ(numbersDrawnOn(2).value(0), 15);

    // The user types two more bars on the first page.
    pageList()->setCurrentRow(0);
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(1);
    clickPage(QPointF(3000, 9000));
    ASSERT_TRUE(editor()->isVisible());
    for (int key : {Qt::Key_1, Qt::Key_Slash, Qt::Key_1, Qt::Key_Slash})
        QTest::keyClick(editor(), Qt::Key(key));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_FALSE(editor()->isVisible());
    EXPECT_EQ(window->pageView().lastDrawing().barCount, 10);

    printPageAlone(2, QStringLiteral("third-again.pdf"));
    EXPECT_EQ(numbersDrawnOn(2).value(0), 17);
    pageList()->setCurrentRow(2);
    EXPECT_EQ(window->pageView().lastDrawing().firstBar, 17);
    EXPECT_EQ(numbersDrawnOn(2).value(0), 17);
}

} // namespace kantorel::test
