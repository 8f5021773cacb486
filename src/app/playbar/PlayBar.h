#pragma once

#include "playback/PlayControl.h"

#include <QDialog>

#include <functional>

class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace kantorel {

class PageView;

// The play bar: play, pause and stop buttons, a slider to seek, and the time
// played and the length. Every 200 ms it asks the play control where the music
// is and moves the red cursor line over the page view, showing the page snapshot
// the music has reached. It closes itself when the music ends. It is not modal:
// the main window holds its commands meanwhile but for the tool bar's stop.
class PlayBar : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    // The picture of page `page` as the play run drew it (null when it has none).
    using PagePicture = std::function<QImage(int page)>;
    // Shows page `page` in the view when there is no picture of it.
    using ShowPage = std::function<void(int page)>;

    PlayBar(playback::PlayControl& control, PageView& view, PagePicture picture, ShowPage showPage, Translate tr,
            QWidget* parent = nullptr);
    ~PlayBar() override;

    // A notice shown under the buttons as well as in the message strip (playing
    // silently, a tempo it cannot play as written); hidden when empty.
    void setNotice(const QString& text);
    QString notice() const;
    // Starts the status updates; the first one runs at once.
    void start();
    // One status update (the timer's; tests call it after stepping the clock).
    void statusUpdate();
    // The stop button pressed from outside the bar (the tool bar's stop): the
    // music stops and the status update that follows at once closes the bar.
    void stop();
    playback::PlayControl& control() { return m_control; }
    QString timeText() const;
    double thumb() const; // the slider's thumb, 0 … 1
    // The page the canvas shows while playing.
    int shownPage() const { return m_control.shownPage(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void press(playback::PlayControl::Button button);
    void showPressed();
    void seekToSlider();

    playback::PlayControl& m_control;
    PageView& m_view;
    PagePicture m_picture;
    ShowPage m_showPage;
    QTimer* m_timer = nullptr;
    QToolButton* m_buttons[3] = {};
    QSlider* m_slider = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace kantorel
