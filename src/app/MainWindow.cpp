#include "app/MainWindow.h"

#include "app/PageView.h"
#include "store/Pages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kantorel {

MainWindow::MainWindow(const ProgramFolder& folder, Language& language, QWidget* parent)
    : QMainWindow(parent), m_folder(folder), m_language(language), m_ui(this)
{
    m_session = std::make_unique<DocumentSession>(folder, m_ui, [this](const QString& key) { return m_language.lookup(key); });
    m_session->setLoaded([this] { refresh(); });
    m_ui.setStatusBar(statusBar());

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* tabRow = new QHBoxLayout;
    buildTabs(central, tabRow);
    column->addLayout(tabRow);

    m_heading = new QLabel(central);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_heading);

    auto* split = new QSplitter(central);
    m_pages = new QListWidget(split);
    m_pages->setMaximumWidth(160);
    m_views = new QTabWidget(split);
    m_pageView = new PageView(*m_session, [this](const QString& key) { return m_language.lookup(key); }, m_views);
    m_views->addTab(m_pageView, text("Page"));
    m_records = new QTreeWidget(m_views);
    m_views->addTab(m_records, text("RecordList"));
    m_records->setColumnCount(6);
    m_records->setHeaderLabels({QStringLiteral("bh"), text("Layer"), text("Kind"), QStringLiteral("x, y, w, h"),
                                text("Font"), text("Text")});
    m_records->setRootIsDecorated(false);
    m_records->header()->setStretchLastSection(true);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);
    setCentralWidget(central);

    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_session->currentPage()) {
            m_session->setCurrentPage(row);
            refreshPage();
            refreshRecords();
        }
    });

    connect(m_pageView, &PageView::recordClicked, this, [this](qint64 key) {
        for (int i = 0; i < m_records->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_records->topLevelItem(i);
            if (item->text(0).toLongLong() == key) {
                m_records->setCurrentItem(item);
                statusBar()->showMessage(QStringLiteral("%1 %2: %3").arg(text("Page")).arg(m_session->currentPage() + 1).arg(item->text(5)));
                return;
            }
        }
        m_records->setCurrentItem(nullptr);
    });

    buildMenus();
    m_recent.read(m_folder.recentFile());
    refreshRecent();
    resize(1000, 700);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTabs(QWidget* parent, QHBoxLayout* layout)
{
    m_prevGroup = new QPushButton(QStringLiteral("<"), parent);
    m_prevGroup->setToolTip(text("Tip_Prev"));
    m_prevGroup->setMaximumWidth(28);
    layout->addWidget(m_prevGroup);
    for (int s = 0; s < DocumentSession::kTabsPerGroup; ++s) {
        auto* b = new QPushButton(parent);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this, s] {
            const int i = m_session->tabDocument(s);
            if (i >= 0 && i != m_session->currentIndex())
                m_session->switchTo(i);
        });
        layout->addWidget(b);
        m_tabs.append(b);
    }
    m_nextGroup = new QPushButton(QStringLiteral(">"), parent);
    m_nextGroup->setToolTip(text("Tip_Next"));
    m_nextGroup->setMaximumWidth(28);
    layout->addWidget(m_nextGroup);
    auto* close = new QPushButton(QStringLiteral("×"), parent);
    close->setToolTip(text("Tip_CloseCurDoc"));
    close->setMaximumWidth(28);
    layout->addWidget(close);
    layout->addStretch(1);
    connect(m_prevGroup, &QPushButton::clicked, this, [this] {
        if (m_session->previousTabGroup())
            refreshTabs();
    });
    connect(m_nextGroup, &QPushButton::clicked, this, [this] {
        if (m_session->nextTabGroup())
            refreshTabs();
    });
    connect(close, &QPushButton::clicked, this, [this] { m_session->closeCurrent(); refresh(); });
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(text("File(&F)"));
    auto add = [&](const char* key, const QKeySequence& keys, auto slot) {
        QAction* a = file->addAction(text(key));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("New(&N)...", QKeySequence::New, [this] { m_session->newDocument(); refresh(); });
    add("Open(&O)...", QKeySequence::Open, [this] { m_session->openDocument(); refresh(); });
    add("Save(&S)...", QKeySequence::Save, [this] { m_session->save(); refresh(); });
    add("SaveAs(&A)...", QKeySequence(), [this] { m_session->saveAs(); refresh(); });
    file->addSeparator();
    for (int i = 0; i < RecentDocuments::kMenuEntries; ++i) {
        QAction* a = file->addAction(QString());
        connect(a, &QAction::triggered, this, [this, i] {
            const QString path = m_recent.slot(i);
            if (!path.isEmpty())
                m_session->openPath(path);
            refresh();
        });
        m_recentActions.append(a);
    }
    file->addSeparator();
    add("CloseCurDoc", QKeySequence(), [this] { m_session->closeCurrent(); refresh(); });
    add("CloseAllDoc", QKeySequence(), [this] { m_session->closeAll(); refresh(); });
    file->addSeparator();
    add("Exit(&X)", QKeySequence::Quit, [this] { close(); });

    QMenu* view = menuBar()->addMenu(text("View"));
    view->addAction(m_pageView->zoomInAction());
    view->addAction(m_pageView->zoomOutAction());
    view->addAction(m_pageView->actualSizeAction());
}

void MainWindow::start(const QString& commandLine)
{
    m_session->startWithCommandLine(commandLine);
    refresh();
}

void MainWindow::handOver(const QString& text)
{
    const bool available = isVisible() && isEnabled();
    const int before = m_session->count();
    m_session->handOver(text, available);
    if (available && text != QLatin1String("NULL")) {
        showMaximized();
        raise();
        activateWindow();
    }
    if (m_session->count() != before)
        refresh();
}

void MainWindow::refresh()
{
    refreshTabs();
    refreshPages();
    refreshPage();
    refreshRecords();
    const QString where = m_session->isUntitled() ? m_session->untitledText() : m_session->currentPath();
    setWindowTitle(QStringLiteral("Kantorel - %1 [%2]").arg(m_session->documentName(), where));
    m_heading->setText(QStringLiteral("<b>%1</b> &nbsp; %2").arg(m_session->documentName().toHtmlEscaped(),
                                                                 where.toHtmlEscaped()));
}

void MainWindow::refreshTabs()
{
    for (int s = 0; s < m_tabs.size(); ++s) {
        const int i = m_session->tabDocument(s);
        QPushButton* b = m_tabs[s];
        b->setVisible(i >= 0);
        b->setText(m_session->tabCaption(s));
        b->setToolTip(m_session->tabToolTip(s));
        // The current document's tab is drawn in dark blue.
        b->setStyleSheet(i == m_session->currentIndex() ? QStringLiteral("color: rgb(0,0,192); font-weight: bold;")
                                                        : QString());
    }
    m_prevGroup->setEnabled(m_session->tabGroup() > 0);
    m_nextGroup->setEnabled(m_session->tabGroup() < m_session->lastTabGroup());
}

void MainWindow::refreshPages()
{
    QSignalBlocker block(m_pages);
    m_pages->clear();
    for (int i = 0; i < m_session->pageCount(); ++i)
        m_pages->addItem(Language::fillPlaceholders(text("Cap_PageNum"), {{QStringLiteral("[VAL]"), QString::number(i + 1)}}));
    m_pages->setCurrentRow(std::min(m_session->currentPage(), m_session->pageCount() - 1));
}

void MainWindow::refreshPage()
{
    m_pageView->redraw();
}

void MainWindow::refreshRecords()
{
    m_records->clear();
    const QList<Record> recs = pageRecords(m_session->cursor(), m_session->currentPage());
    for (const Record& r : recs) {
        if (recordKind(r) == RecordKind::BarCount)
            continue;
        QString content = r.datap;
        content.replace(QLatin1String("\r\n"), QStringLiteral(" ⏎ "));
        const QString layer = r.t >= 0 && r.t < kLayerCount ? text(kLayerKeys[r.t]) : QString::number(r.t);
        auto* item = new QTreeWidgetItem(m_records, {QString::number(r.bh), layer, recordKindName(recordKind(r)),
                                                     QStringLiteral("%1, %2, %3, %4").arg(r.x).arg(r.y).arg(r.w).arg(r.h),
                                                     QStringLiteral("%1 %2").arg(r.fn).arg(r.fs), content.left(200)});
        item->setToolTip(5, r.datap);
    }
    for (int i = 0; i < 5; ++i)
        m_records->resizeColumnToContents(i);
    statusBar()->showMessage(QStringLiteral("%1: %2").arg(text("Page")).arg(m_session->currentPage() + 1));
}

void MainWindow::refreshRecent()
{
    for (int i = 0; i < m_recentActions.size(); ++i) {
        const QString path = m_recent.slot(i);
        m_recentActions[i]->setVisible(!path.isEmpty());
        m_recentActions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        m_recentActions[i]->setToolTip(path);
    }
}

void MainWindow::saveRecent()
{
    RecentDocuments::save(m_folder.recentFile(), m_session->files(), m_session->untitledText());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_session->requestExit()) {
        event->ignore();
        return;
    }
    saveRecent();
    event->accept();
}

} // namespace kantorel
