#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;
class QRadioButton;

namespace kantorel {

// The history window: the undo snapshots of the work folder, by name or newest
// first, each with its time and the step taken after it where that is known.
// Clicking an entry hands it to the loader; the window stays open.
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    using Load = std::function<bool(const QString& entry)>;
    HistoryDialog(QStringList byName, QStringList byTime, Load load, Translate tr, QWidget* parent = nullptr);

private:
    void showOrder();
    // The text a list entry shows.
    QString shown(const QString& entry) const;

    QStringList m_byName;
    QStringList m_byTime;
    Load m_load;
    QListWidget* m_list = nullptr;
    QRadioButton* m_sortByName = nullptr;
    QRadioButton* m_sortByTime = nullptr;
    QString m_before; // "Before “[VAL]”"
};

} // namespace kantorel
