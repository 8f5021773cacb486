#pragma once

#include "WindowFixture.h"

#include "notation/draw/DisplayList.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

namespace kantorel::test {

// Mouse events sent straight to a widget, with the buttons held as given, so a
// drag is exactly press, moves and release at the pixels named.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, mods);
    QCoreApplication::sendEvent(w, &e);
}

inline void dragOn(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}, int steps = 4)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
}

// The pop-up menu the next call opens, looked at while it is open: `look` gets
// it, and the action named `choose` is triggered (the menu just closes when it
// is empty or absent). Returns once the timer has been armed; the caller then
// does what opens the menu.
inline void answerNextPopup(std::function<void(QMenu*)> look, const QString& choose)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [look, choose, attempt](int left) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (left > 0)
                QTimer::singleShot(20, [attempt, left] { (*attempt)(left - 1); });
            return;
        }
        if (look)
            look(menu);
        QAction* chosen = choose.isEmpty() ? nullptr : menu->findChild<QAction*>(choose);
        if (!chosen)
            for (QAction* a : menu->actions())
                if (a->objectName() == choose)
                    chosen = a;
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    };
    QTimer::singleShot(20, [attempt] { (*attempt)(100); });
}

// How many items of each kind a display list holds.
inline QHash<QString, int> itemKinds(const QString& draw)
{
    QHash<QString, int> out;
    for (const QStringList& item : displaylist::items(draw))
        out[item.value(0)] += 1;
    return out;
}

// The text items of a display list as (text, size).
inline QList<QPair<QString, double>> textItems(const QString& draw)
{
    QList<QPair<QString, double>> out;
    for (const QStringList& item : displaylist::items(draw))
        if (item.value(0) == QLatin1String("DT"))
            out.append({item.value(1), displaylist::toNumber(item.value(7))});
    return out;
}

} // namespace kantorel::test
