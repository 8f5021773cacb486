#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace kantorel {

// The tool box's strip of line tools: slurs, numbered lines, endings, grace
// groups and chords. Each tool reports its left and right button; the window
// applies the tool to the editor's selection.
class LineToolStrip : public QWidget {
    Q_OBJECT
public:
    explicit LineToolStrip(QWidget* parent);
    // Tools shown, by picture index (6 to 8 are hidden).
    static const QList<int>& tools();
    void retranslate(const std::function<QString(const QString&)>& tr);
    QToolButton* button(int tool) const;
    void setEditorOpen(bool open);
    // A panel tool (12 and after) whose panel is built: enabled, and its tooltip
    // no longer says it comes later.
    void setPanelReady(int tool);
    bool isReady(int tool) const;

Q_SIGNALS:
    void toolPressed(int tool, bool rightButton, QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> m_buttons;
    QList<int> m_readyPanels;
};

} // namespace kantorel
