#pragma once

#include "app/dialogs/DialogText.h"
#include "store/InsertChoices.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kantorel {

// "SplSignSel" (`frmFontShow`): the glyphs 33 to 126 of one face in the grid
// `imgfontshow`, chosen from the installed faces (`cbowtype`) or the program's
// symbol faces (`Combo1`). A released cell types its glyph into the composing
// box `Text1`; "IntoDoc" hands the composed glyphs back, across ("HDirection")
// or one per line ("VDirection").
class FontSymbolDialog : public QDialog {
public:
    FontSymbolDialog(const QStringList& faces, const QStringList& ownFaces, DialogTranslate tr,
                     QWidget* parent = nullptr);
    FontSymbolChoice choice() const;
    // The face the grid shows; empty before one was chosen.
    const QString& shownFace() const { return m_face; }
    void showFace(const QString& face);

private:
    // The glyph of a character in the shown face, scaled into one cell.
    QPixmap cellPicture(QChar c) const;

    DialogTranslate m_tr;
    QString m_face;
    QComboBox* m_faces = nullptr;
    QComboBox* m_own = nullptr;
    QList<QToolButton*> m_cells;
    QLineEdit* m_compose = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
};

} // namespace kantorel
