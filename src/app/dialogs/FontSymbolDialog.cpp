/*
 * A modal glyph palette. The user picks a face in either combo box, and showFace draws each
 * character of commands::fontSymbolCharacters in that face onto the grid of buttons. Clicking a
 * button appends its character to the compose line, and IntoDoc accepts once both a face and some
 * text are present. m_face is the state shared by all of these: it stays empty until showFace gets
 * a non-empty name, and while it is empty both cell clicks and IntoDoc do nothing. choice() is
 * read after exec() returns Accepted.
 */
#include "app/dialogs/FontSymbolDialog.h"

#include "commands/FontSymbols.h"
#include "notation/fonts/FontList.h"
#include "notation/draw/PrimitiveText.h"
#include "measure/TextMeasure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Cell i goes to row i / 16 and column i % 16; e.g. cell 17 lands at row 1, column 1.
constexpr int kColumns = 16;

// Converts the command layer's cell size in twips to screen pixels, truncating.
QSize cellPixels()
{
    return QSize(int(commands::kFontSymbolCellWidth / twipsPerPixelX()),
                 int(commands::kFontSymbolCellHeight / twipsPerPixelY()));
}

} // namespace

FontSymbolDialog::FontSymbolDialog(const QStringList& faces, const QStringList& ownFaces, DialogTranslate tr,
                                   QWidget* parent)
    : QDialog(parent), m_tr(std::move(tr))
{
    setObjectName(QStringLiteral("frmFontShow"));
    setWindowTitle(dialogText(m_tr, QStringLiteral("SplSignSel")));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    m_faces = new QComboBox(this);
    m_faces->setObjectName(QStringLiteral("cbowtype"));
    m_faces->addItems(faces);
    // No face is preselected, so the grid stays blank until the user picks one; activated fires
    // only for user choices.
    m_faces->setCurrentIndex(-1);
    m_faces->setToolTip(dialogText(m_tr, QStringLiteral("Tip_FontName")));
    m_own = new QComboBox(this);
    m_own->setObjectName(QStringLiteral("Combo1"));
    m_own->addItems(ownFaces);
    m_own->setCurrentIndex(-1);
    m_own->setToolTip(dialogText(m_tr, QStringLiteral("Tip_SymbolFaces")));
    lists->addWidget(m_faces, 2);
    lists->addWidget(m_own, 1);
    layout->addLayout(lists);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    const QString chars = commands::fontSymbolCharacters();
    for (int i = 0; i < chars.size(); ++i) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("imgfontshow%1").arg(i));
        // Four pixels more than the icon leave room for the button frame.
        cell->setFixedSize(cellPixels() + QSize(4, 4));
        cell->setIconSize(cellPixels());
        // The tooltip also stores the character: showFace reads it back with toolTip().at(0) when
        // it redraws, so it must keep holding exactly that character.
        cell->setToolTip(QString(chars[i]));
        // Pressed it looks sunken; released it types its glyph.
        const QChar c = chars[i];
        connect(cell, &QToolButton::clicked, this, [this, c] {
            // Before a face is shown the cells have no icons, and clicks on them are ignored.
            if (m_face.isEmpty())
                return;
            m_compose->insert(QString(c));
            m_compose->setFocus();
        });
        grid->addWidget(cell, i / kColumns, i % kColumns);
        m_cells.append(cell);
    }
    layout->addLayout(grid);

    m_compose = new QLineEdit(this);
    m_compose->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(m_compose);
    auto* bottom = new QHBoxLayout;
    m_horizontal = new QRadioButton(dialogText(m_tr, QStringLiteral("HDirection")), this);
    m_horizontal->setObjectName(QStringLiteral("optHDirection"));
    m_horizontal->setChecked(true);
    m_vertical = new QRadioButton(dialogText(m_tr, QStringLiteral("VDirection")), this);
    m_vertical->setObjectName(QStringLiteral("optVDirection"));
    bottom->addWidget(m_horizontal);
    bottom->addWidget(m_vertical);
    bottom->addStretch(1);
    auto* into = new QPushButton(dialogText(m_tr, QStringLiteral("IntoDoc")), this);
    into->setObjectName(QStringLiteral("IntoDoc"));
    // Disabled at first; the textChanged handler below turns it on.
    into->setEnabled(false);
    connect(into, &QPushButton::clicked, this, [this] {
        // The check is repeated on click, so the dialog accepts only with a face and some text.
        if (!m_face.isEmpty() && !m_compose->text().isEmpty())
            accept();
    });
    // The button follows both the text and m_face; showFace emits textChanged itself so a face
    // change also updates it.
    connect(m_compose, &QLineEdit::textChanged, into, [this, into] {
        into->setEnabled(!m_face.isEmpty() && !m_compose->text().isEmpty());
    });
    auto* cancel = new QPushButton(dialogText(m_tr, QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(into);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // Both lists feed the same showFace, so the last face picked in either list wins.
    connect(m_faces, &QComboBox::activated, this, [this](int i) { showFace(m_faces->itemText(i)); });
    connect(m_own, &QComboBox::activated, this, [this](int i) { showFace(m_own->itemText(i)); });
}

QPixmap FontSymbolDialog::cellPicture(QChar c) const
{
    const QSize cell = cellPixels();
    QPixmap pm(cell);
    pm.fill(Qt::white);
    // The run is laid out at a fixed glyph size, and glyphCellScale then scales its extent to fit
    // the cell.
    const TextRun run = primitivetext::run(QString(c), m_face, commands::kFontSymbolGlyphSize, 0);
    const QPainterPath path = primitivetext::outline(run);
    const QSizeF text = primitivetext::extent(run);
    const double scale = commands::glyphCellScale(QSizeF(cell), text);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred across, at the top of the cell.
    p.translate((cell.width() - text.width() * scale) / 2, 0);
    p.scale(scale, scale);
    p.fillPath(path, Qt::black);
    return pm;
}

void FontSymbolDialog::showFace(const QString& face)
{
    if (face.isEmpty())
        return;
    // The notice does not stop the face from being taken; the code below runs either way.
    if (!notation::canDrawFont(face))
        QMessageBox::information(this, dialogText(m_tr, QStringLiteral("Msg_Tips")),
                                 dialogText(m_tr, QStringLiteral("Err_NotTTFFont")));
    m_face = face;
    for (QToolButton* cell : m_cells)
        cell->setIcon(QIcon(cellPicture(cell->toolTip().at(0))));
    // The compose line shows its text in the chosen face at the compose size.
    QFont f = recordFont(face, commands::kFontSymbolComposeSize, false, false);
    m_compose->setFont(f);
    m_compose->setEnabled(true);
    // Setting m_face changes no text, so the signal is emitted by hand to rerun the IntoDoc check.
    Q_EMIT m_compose->textChanged(m_compose->text());
}

FontSymbolChoice FontSymbolDialog::choice() const
{
    // The third field is true for one glyph per line ("VDirection").
    return FontSymbolChoice{m_face, m_compose->text(), m_vertical->isChecked()};
}

} // namespace kantorel
