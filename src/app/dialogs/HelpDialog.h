#pragma once

#include <QDialog>

class QTextBrowser;

namespace kantorel {

// A page of the Help menu (quick start, shortcut keys, About): an HTML text
// in a browser that opens links outside, and a Close button.
class HelpDialog : public QDialog {
    Q_OBJECT
public:
    HelpDialog(const QString& objectName, const QString& title, const QString& html, const QString& closeText,
               QWidget* parent = nullptr);
    QString html() const;

private:
    QTextBrowser* m_text = nullptr;
};

} // namespace kantorel
