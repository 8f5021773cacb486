/*
 * Shows a non-modal play bar that plays music through a shared playback::PlayControl and mirrors
 * its state on screen. A QTimer calls statusUpdate at the control's update interval. Each update
 * moves the page view's cursor line, scrolls to it, swaps in the page picture when the page
 * changes, and sets the time label and slider. The three buttons and the slider only forward
 * presses and seeks to the control, then re-read which button it reports as pressed. When the
 * control reports the music has ended, the bar stops its timer, clears the cursor and finishes
 * with Accepted.
 */
#include "app/playbar/PlayBar.h"

#include "app/PageView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// The slider's integer scale for the control's 0…1 position: a thumb of 0.2504 becomes
// lround(250.4) = 250, and a slider value of 250 seeks to 0.25.
constexpr int SliderSteps = 1000;

// A click on the track puts the thumb where it was clicked, as a player's
// position bar does, instead of stepping a page towards it.
class JumpToClickStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The returned value is a mouse-button mask; naming the left button makes a left click set
        // the value directly where the track was pressed. Every other hint is left to the wrapped
        // style.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

PlayBar::PlayBar(playback::PlayControl& control, PageView& view, PagePicture picture, ShowPage showPage, Translate tr,
                 QWidget* parent)
    : QDialog(parent), m_control(control), m_view(view), m_picture(std::move(picture)), m_showPage(std::move(showPage))
{
    setObjectName(QStringLiteral("frmplaybar"));
    setWindowTitle(tr(QStringLiteral("Cap_PlayBar")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Not modal, so that the tool bar's stop button can be reached: the main window
    // holds its other commands itself while the music plays.
    setWindowModality(Qt::NonModal);

    struct ButtonDef {
        const char* name;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    // The loop casts each index to PlayControl::Button, so this order must match the enum: index 0
    // is treated as the play button, 1 as pause and 2 as stop.
    const ButtonDef defs[3] = {{"btnPlay", QStyle::SP_MediaPlay, "Tip_Play"},
                               {"btnPause", QStyle::SP_MediaPause, "Tip_Pause"},
                               {"btnStop", QStyle::SP_MediaStop, "Tip_Stop"}};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(defs[i].name));
        b->setIcon(style()->standardIcon(defs[i].icon));
        b->setToolTip(tr(QString::fromLatin1(defs[i].tip)));
        b->setAccessibleName(b->toolTip());
        // Checkable so that showPressed can keep exactly the button the control reports as pressed
        // shown down; a click toggles it, and the next showPressed resets it.
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        buttons->addWidget(b);
        m_buttons[i] = b;
        const auto which = playback::PlayControl::Button(i);
        connect(b, &QToolButton::clicked, this, [this, which] { press(which); });
    }
    m_time = new QLabel(QStringLiteral("0/0"), this);
    m_time->setObjectName(QStringLiteral("labmsg"));
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setMinimumWidth(150);
    m_time->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: #007a3d; font-family: Tahoma; "
                                         "font-size: 15pt; padding: 2px 8px; }"));
    buttons->addStretch(1);
    buttons->addWidget(m_time);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("imgzuobiao"));
    m_slider->setToolTip(tr(QStringLiteral("Tip_PlaySeek")));
    m_slider->setRange(0, SliderSteps);
    // With 1000 steps, Page Up or Page Down moves the position by a tenth of the piece.
    m_slider->setPageStep(SliderSteps / 10);
    // The proxy owns a style of its own making; the slider owns the proxy.
    auto* jump = new JumpToClickStyle(QStyleFactory::create(m_slider->style()->name()));
    jump->setParent(m_slider);
    m_slider->setStyle(jump);
    connect(m_slider, &QSlider::sliderReleased, this, &PlayBar::seekToSlider);
    // A click on the track or a key moves the thumb; play goes on from there.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // actionTriggered is emitted before the slider applies the action, so the seek is deferred
        // to the next event-loop pass to read the new value. Drags (SliderMove) are left to
        // sliderReleased, so the music does not seek on every pixel.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, &PlayBar::seekToSlider);
    });

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("labNotice"));
    m_notice->setWordWrap(true);
    m_notice->hide();

    auto* col = new QVBoxLayout(this);
    col->addLayout(buttons);
    col->addWidget(m_slider);
    col->addWidget(m_notice);
    col->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    m_timer = new QTimer(this);
    m_timer->setInterval(playback::PlayControl::UpdateIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &PlayBar::statusUpdate);
    showPressed();
}

PlayBar::~PlayBar() = default;

void PlayBar::setNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    // Keeps the wrapped notice at least 400 pixels wide, or as wide as the slider when that is
    // wider, so long notices wrap instead of stretching the fixed-size dialog.
    m_notice->setFixedWidth(std::max(400, m_slider->width()));
}

QString PlayBar::notice() const { return m_notice->text(); }

void PlayBar::start()
{
    m_timer->start();
    statusUpdate(); // stops the timer again when the music is over already
}

QString PlayBar::timeText() const { return m_time->text(); }

double PlayBar::thumb() const { return double(m_slider->value()) / SliderSteps; }

void PlayBar::statusUpdate()
{
    const playback::PlayBarShow show = m_control.statusUpdate();
    // Ending clears the slider and the cursor, then done() emits finished, which the owner uses to
    // tear the bar down. The early return keeps the rest of the update from touching a finished
    // bar.
    if (show.ended) {
        m_timer->stop();
        m_slider->setValue(0);
        m_view.setPlayCursor(QLineF());
        done(QDialog::Accepted);
        return;
    }
    if (!show.playing)
        return; // paused, or not started
    if (show.pageChanged) {
        // A stored picture of the page is preferred. A missing callback or a null image falls back
        // to asking the owner to draw the page.
        const QImage picture = m_picture ? m_picture(show.at.page) : QImage();
        if (!picture.isNull())
            m_view.showPicture(picture);
        else if (m_showPage)
            m_showPage(show.at.page);
    }
    m_view.scrollToPageY(show.at.y);
    m_view.setPlayCursor(QLineF(show.at.x, show.at.y, show.at.x, show.at.bottom));
    m_time->setText(show.time);
    // While the user holds the thumb, the timer must not pull it back to the playing position.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::lround(show.thumb * SliderSteps)));
    showPressed();
}

void PlayBar::stop()
{
    press(playback::PlayControl::Button::Stop);
    statusUpdate();
}

void PlayBar::press(playback::PlayControl::Button button)
{
    m_control.press(button);
    showPressed();
}

void PlayBar::showPressed()
{
    // Only the index equal to the pressed button is checked, so a pressed value outside 0–2 leaves
    // all three unchecked.
    const int pressed = int(m_control.pressed());
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setChecked(i == pressed);
}

void PlayBar::seekToSlider()
{
    // A slider value of 500 seeks to 0.5, the middle of the piece.
    m_control.seek(double(m_slider->value()) / SliderSteps);
    showPressed();
}

void PlayBar::closeEvent(QCloseEvent* e)
{
    // Closing from the title bar stops updates and removes the cursor. The base handler then ends
    // the dialog, which emits finished just as the end of the music does.
    m_timer->stop();
    m_view.setPlayCursor(QLineF());
    QDialog::closeEvent(e);
}

} // namespace kantorel
