/*
 * Edits playback::InstrumentSettings held by reference, so every add, remove or program choice
 * changes the caller's settings at once, and Exit only closes. The left list mirrors
 * settings.trackLines() and is rebuilt by refill after each change. Clicking a program on the
 * right assigns it to the current line, and moving along the left list selects that line's program
 * on the right.
 */
#include "app/dialogs/InstrumentDialog.h"

#include "playback/InstrumentSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

InstrumentDialog::InstrumentDialog(playback::InstrumentSettings& settings, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmYueQi"));
    setWindowTitle(dialogText(tr, QStringLiteral("InstrumentSet")));

    m_tracks = new QListWidget(this);
    m_tracks->setObjectName(QStringLiteral("lstTrack"));
    m_tracks->setToolTip(dialogText(tr, QStringLiteral("Tip_InsTracks")));
    m_track = new QComboBox(this);
    m_track->setObjectName(QStringLiteral("cboTrack"));
    // The combo's index is passed to add as the track and compared with each row's track below, so
    // both lists must share the same order.
    m_track->addItems(settings.trackChoices());
    m_programs = new QListWidget(this);
    m_programs->setObjectName(QStringLiteral("lstProgram"));
    m_programs->addItems(playback::InstrumentSettings::programChoices());
    m_programs->setToolTip(dialogText(tr, QStringLiteral("Tip_InsPrograms")));

    auto* add = new QPushButton(dialogText(tr, QStringLiteral("InsAdd")), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    auto* remove = new QPushButton(dialogText(tr, QStringLiteral("InsRemove")), this);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    auto* exit = new QPushButton(dialogText(tr, QStringLiteral("Exit")), this);
    exit->setObjectName(QStringLiteral("cmdExit"));

    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tracks, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_track, 1);
    row->addWidget(add);
    row->addWidget(remove);
    left->addLayout(row);
    grid->addLayout(left, 0, 0);
    grid->addWidget(m_programs, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);
    grid->addLayout(bottom, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    connect(m_programs, &QListWidget::itemClicked, this, [this] {
        const int line = m_tracks->currentRow();
        m_settings.chooseProgram(line, m_programs->currentRow());
        // Rebuilding and reselecting the same line also reselects its program on the right through
        // currentRowChanged.
        refill(line);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // With no program selected, program 0 is used.
        const int program = std::max(m_programs->currentRow(), 0);
        m_settings.add(m_track->currentIndex(), program);
        // Selects the first row with the chosen track; if none is found, line equals the row count
        // and refill leaves nothing selected.
        int line = 0;
        for (; line < m_settings.rows().size(); ++line)
            if (m_settings.rows()[line].track == m_track->currentIndex())
                break;
        refill(line);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int line = m_tracks->currentRow();
        m_settings.remove(line);
        // Keeps the same row index, or moves to the new last row; e.g. with 3 rows, removing row 2
        // selects row 1. With no rows left it passes -1 and nothing is selected.
        refill(std::min(line, int(m_settings.rows().size()) - 1));
    });
    // Exit accepts, but the changes were already made to the settings as they happened.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    // A line of the list shows its program in the program list.
    connect(m_tracks, &QListWidget::currentRowChanged, this, [this](int line) {
        // The list is cleared on each refill, which reports row -1, so the range check is needed.
        if (line >= 0 && line < m_settings.rows().size()) {
            const int program = m_settings.rows()[line].program;
            if (program >= 0 && program < m_programs->count())
                m_programs->setCurrentRow(program);
        }
    });

    // The selections are set before refill(0), so the first line, if any, then shows its program
    // on the right.
    m_track->setCurrentIndex(0);
    m_programs->setCurrentRow(0);
    refill(0);
    resize(620, 420);
}

void InstrumentDialog::refill(int select)
{
    m_tracks->clear();
    m_tracks->addItems(m_settings.trackLines());
    if (select >= 0 && select < m_tracks->count())
        m_tracks->setCurrentRow(select);
}

} // namespace kantorel
