#pragma once

// For timing start-up (scripts/bench), with VEXIL_QUIT_WHEN_IDLE set: quits the
// application once its event loop is idle after start-up, or, with the value
// "painted", once the window has also painted itself for the first time. On
// X11 the first paint waits for the server's expose event, so the first idle
// moment comes before it and leaves out whatever the first paint does.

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

    // Arranges the quit the environment asks for, if any, for the shown window.
    static void FromEnvironment(QWidget& window)
    {
        const QByteArray mode = qgetenv("VEXIL_QUIT_WHEN_IDLE");
        if (mode.isEmpty())
            return;
        if (mode == "painted")
            new QuitWhenPainted(window);
        else
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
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
