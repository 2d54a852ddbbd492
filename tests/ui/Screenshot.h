#pragma once

// Pictures of the windows for the documentation. The tests that take them are
// disabled; scripts/screenshot runs them under Xvfb with VEXIL_SCREENSHOT_DIR set:
//
//   vexil_ui_tests --gtest_also_run_disabled_tests --gtest_filter='Screenshot*.*'
//
// A window gets its picture from one disabled test of the suite Screenshot (on the
// MainWindowTest fixture, so that every window can have the main window as its
// parent): build the window, bring it into the state to show, then call
// SaveScreenshot(window, "file-name"). The file lands in docs/screenshots.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

inline void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VEXIL_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "VEXIL_SCREENSHOT_DIR is not set";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
}
