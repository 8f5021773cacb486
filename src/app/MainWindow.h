#pragma once

#include "app/QtUiPort.h"
#include "services/Language.h"
#include "services/RecentDocuments.h"
#include "store/DocumentSession.h"

#include <QMainWindow>

#include <memory>

class QListWidget;
class QTreeWidget;
class QPushButton;
class QAction;
class QHBoxLayout;
class QLabel;
class QTabWidget;

namespace kantorel {

class PageView;

// The editor's main window: the open documents as tabs, the page list, the
// page view and, on a second tab, the records of the current page as a list.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const ProgramFolder& folder, Language& language, QWidget* parent = nullptr);
    ~MainWindow() override;

    DocumentSession& session() { return *m_session; }
    void start(const QString& commandLine);
    // A command line from a second start.
    void handOver(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString text(const char* key) const { return m_language.lookup(QString::fromUtf8(key)); }
    void buildMenus();
    void buildTabs(QWidget* parent, QHBoxLayout* layout);
    void refresh();
    void refreshTabs();
    void refreshPages();
    void refreshRecords();
    void refreshPage();
    void refreshRecent();
    void saveRecent();

    ProgramFolder m_folder;
    Language& m_language;
    QtUiPort m_ui;
    std::unique_ptr<DocumentSession> m_session;
    RecentDocuments m_recent;

    QList<QPushButton*> m_tabs;
    QPushButton* m_prevGroup = nullptr;
    QPushButton* m_nextGroup = nullptr;
    QListWidget* m_pages = nullptr;
    QTreeWidget* m_records = nullptr;
    QTabWidget* m_views = nullptr;
    PageView* m_pageView = nullptr;
    QLabel* m_heading = nullptr;
    QList<QAction*> m_recentActions;
};

} // namespace kantorel
