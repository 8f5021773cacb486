#pragma once

#include "app/dialogs/DialogText.h"
#include "store/DialogChoices.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QSpinBox;

namespace kantorel {

// The MusicXML import dialog: the score's parts as a check list (only the first
// 20 can be laid out), the transposition in semitones and bars per line.
class MusicXmlImportDialog : public QDialog {
    Q_OBJECT
public:
    MusicXmlImportDialog(const QStringList& parts, const MusicXmlImportChoice& initial, DialogTranslate tr,
                         QWidget* parent = nullptr);

    // The controls as they stand.
    MusicXmlImportChoice choice() const;

private:
    QListWidget* m_parts = nullptr;
    QSpinBox* m_semitones = nullptr;
    QCheckBox* m_fixBars = nullptr;
    QSpinBox* m_bars = nullptr;
};

} // namespace kantorel
