#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace kantorel {

class HelpDialog;

// The Help menu of the main window: the quick start, the list of shortcut
// keys (read from the window's actions, so it shows the keys in force) and
// About. Each opens a non-modal page; choosing it again brings that page up.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;

    HelpCommands(const QHash<QString, QAction*>& actions, Translate tr, QWidget* window);

    void quickStart();
    void shortcuts();
    void about();
    // The page open now (the last one shown), null when none is.
    HelpDialog* openPage() const;

private:
    void show(const QString& name, const QString& titleKey, const QString& html);

    const QHash<QString, QAction*>& m_actions;
    Translate m_tr;
    QWidget* m_window;
    QPointer<HelpDialog> m_page;
};

} // namespace kantorel
