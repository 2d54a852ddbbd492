#pragma once

// For timing start-up (scripts/bench): quits the application once the window
// has painted itself for the first time and the event loop is idle after that.
// Quitting at the first idle moment alone would stop before the paint, which on
// X11 waits for the server's expose event, and would leave out whatever work the
// first paint does.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

class QuitWhenPainted : public QObject {
public:
    explicit QuitWhenPainted(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Fires once this paint, its children's and the flush to the screen are done.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
