/*
 * A start dialog that lists recent documents as link-styled buttons above a row of command
 * buttons. Choosing a link or a command stores a StartChoice and accepts the dialog, and the
 * caller reads it back through choice(). An event filter on the command buttons records the last
 * enabled one the pointer entered as a pending choice, which Return, Enter or Space then confirms.
 */
#include "app/dialogs/StartDialog.h"

#include "services/RecentDocuments.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

constexpr int kLinks = 10;

struct Command {
    StartChoice::Kind kind;
    const char* key; // language key of its caption
};

// The index in this table is the grid column, the number in the object name, and the index that
// eventFilter looks up, so these must stay in one order.
const Command kCommands[] = {
    {StartChoice::Kind::NewDocument, "New(&N)..."},
    {StartChoice::Kind::OpenDocument, "Open(&O)..."},
    {StartChoice::Kind::History, "History ..."},
    {StartChoice::Kind::ImportMidi, "ImportMIDI(&M)..."},
    {StartChoice::Kind::Nothing, "Cancel"},
};

} // namespace

StartDialog::StartDialog(const QStringList& recent, bool windowShown, DialogTranslate tr, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MyRecentDoc"));
    setWindowTitle(dialogText(tr, QStringLiteral("MyRecentDoc")));
    auto* layout = new QVBoxLayout(this);

    int shown = 0;
    for (const QString& path : recent) {
        // Empty paths are skipped without using a number, so the link names stay consecutive. Once
        // ten links exist the remaining paths are passed over.
        if (path.isEmpty() || shown >= kLinks)
            continue;
        auto* link = new QPushButton(RecentDocuments::linkCaption(path), this);
        link->setObjectName(QStringLiteral("recent%1").arg(shown++));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QPushButton { color: blue; text-decoration: underline; }"));
        link->setToolTip(path);
        connect(link, &QPushButton::clicked, this, [this, path] { choose({StartChoice::Kind::OpenRecent, path}); });
        layout->addWidget(link, 0, Qt::AlignHCenter);
    }

    auto* commands = new QGridLayout;
    for (int i = 0; i < int(std::size(kCommands)); ++i) {
        const Command& c = kCommands[i];
        auto* button = new QPushButton(dialogText(tr, QString::fromLatin1(c.key)), this);
        button->setObjectName(QStringLiteral("command%1").arg(i));
        button->setMinimumHeight(48);
        button->setAutoDefault(false);
        // History and MIDI import are disabled until the main window is shown. eventFilter ignores
        // disabled buttons, so they can never become pending.
        const bool needsWindow = c.kind == StartChoice::Kind::History || c.kind == StartChoice::Kind::ImportMidi;
        button->setEnabled(windowShown || !needsWindow);
        button->installEventFilter(this);
        const StartChoice choice{c.kind, QString()};
        connect(button, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        commands->addWidget(button, 0, i);
        m_commands.append(button);
    }
    layout->addLayout(commands);
}

void StartDialog::choose(const StartChoice& choice)
{
    m_choice = choice;
    accept();
}

bool StartDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        // The watched object is always one of the command buttons, because only they install this
        // filter. indexOf gives the table index for the button.
        const int i = int(m_commands.indexOf(static_cast<QPushButton*>(watched)));
        if (i >= 0 && m_commands[i]->isEnabled())
            m_pending = {kCommands[i].kind, QString()};
    }
    return QDialog::eventFilter(watched, event);
}

void StartDialog::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    // A confirming key with nothing pending goes to QDialog, which handles Return and Escape in
    // its own way.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && m_pending.kind != StartChoice::Kind::None) {
        choose(m_pending);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kantorel
