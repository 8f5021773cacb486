#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QRadioButton;
class QToolButton;

namespace kantorel {

// The symbol palette `imgss`: one button per palette symbol (`btnSymbol0` …
// `btnSymbol90`) and the option pair `opChar0` / `opChar1`, of which the second
// lets the character buttons type into the editor. The buttons report their
// left and right button; the window carries the palette's commands out.
class SymbolPaletteWidget : public QWidget {
    Q_OBJECT
public:
    explicit SymbolPaletteWidget(QWidget* parent = nullptr);
    void retranslate(const std::function<QString(const QString&)>& tr);
    QToolButton* button(int index) const { return m_buttons.value(index); }
    // Whether the character buttons type (the option `opChar` 1).
    bool characterMode() const;

Q_SIGNALS:
    void symbolPressed(int index, bool rightButton, Qt::KeyboardModifiers modifiers, QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> m_buttons;
    QRadioButton* m_commandsOnly = nullptr;
    QRadioButton* m_characters = nullptr;
};

} // namespace kantorel
