#pragma once

// Input as a user gives it to real widgets.

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Replaces the field's whole text key by key; unlike QTest::keyClicks this
// also types characters beyond Latin-1. A line break is the Return key.
inline void TypeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar character : text) {
        if (character == '\n')
            QTest::keyClick(field, Qt::Key_Return);
        else
            QTest::sendKeyEvent(
                QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// The widget of that object name below the parent; a failed check when none.
template <class T> T* ChildNamed(const QObject& parent, const char* name)
{
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Shows the window and waits until it has the keyboard focus.
inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Picks an entry of a drop-down list with the arrow keys, as a user can.
inline void ChooseWithKeys(QComboBox* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), text);
}
