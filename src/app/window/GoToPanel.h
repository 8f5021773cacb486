#pragma once

#include <QFrame>

class QLabel;

namespace kantorel {

// The go-to panel: a small frameless box in the middle of the work area while
// the go-to keys step through the pages or layers, showing "Msg_Goto" and the
// entry the keys would go to.
class GoToPanel : public QFrame {
    Q_OBJECT
public:
    // `area` is the work area the panel is centred in.
    explicit GoToPanel(QWidget* area);

    void showEntry(const QString& title, const QString& entry);
    QString entry() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_entry = nullptr;
};

} // namespace kantorel
