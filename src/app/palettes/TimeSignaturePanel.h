#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kantorel {

// The time-signature panel `picJiePai` ("BeatChgWin"): numerator `cbojiepai`
// (1 … 12) and denominator `cbojiepai2` (2, 4, 8, 16), previewed above and
// below the fraction line (`LabJiePai`, `LabJiePai2`); "AddTo"
// (`cmdaddJiePai`) asks for the time signature to be typed into the editor.
class TimeSignaturePanel : public QWidget {
    Q_OBJECT
public:
    explicit TimeSignaturePanel(QWidget* parent = nullptr);
    void retranslate(const std::function<QString(const QString&)>& tr);
    int numerator() const;
    int denominator() const;

Q_SIGNALS:
    void addRequested(int numerator, int denominator);

private:
    void refreshPreview();

    QComboBox* m_numerator = nullptr;
    QComboBox* m_denominator = nullptr;
    QLabel* m_top = nullptr;
    QLabel* m_bottom = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace kantorel
