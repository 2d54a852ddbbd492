// The yardstick for the editor's start-up time: a Qt Widgets program that shows
// an empty main window of the editor's client size and, with
// VEXIL_QUIT_WHEN_IDLE set, quits as the editor does (see QuitWhenPainted.h).

#include "QuitWhenPainted.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(489, 480);
    window.show();
    QuitWhenPainted::FromEnvironment(window);
    return application.exec();
}
