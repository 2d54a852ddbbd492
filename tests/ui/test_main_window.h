#pragma once

// A main window with its own charset and scripted dialogs, shown and active, and
// the small steps a user takes on it.

#include "ScriptedDialogs.h"
#include "main.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Scripted dialogs that also let a test look at the window at the moment an error
// is shown.
class InspectingDialogs : public ScriptedDialogs {
public:
    std::function<void()> atError;
    void showError(QWidget* parent, const QString& message) override
    {
        ScriptedDialogs::showError(parent, message);
        if (atError)
            atError();
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<TForm1>(charset, dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(folder.isValid());
    }

    template <class T = QWidget> T* find(const char* name) const
    {
        T* object = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QString text(const char* name) const
    {
        if (auto* line = window->findChild<QLineEdit*>(QLatin1String(name)))
            return line->text();
        if (auto* label = window->findChild<QLabel*>(QLatin1String(name)))
            return label->text();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QTableView* grid() const { return find<QTableView>("DrawGrid"); }
    QAbstractItemModel* model() const { return grid()->model(); }

    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    void clickPicture(QPoint point)
    {
        QTest::mouseClick(find("PaintBox"), Qt::LeftButton, Qt::NoModifier, point);
    }
    // Clicks into a field, selects its text and types over it.
    void typeInto(const char* name, const QString& typed)
    {
        QLineEdit* field = edit(name);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            typeCharacters(field, typed);
    }
    // Types any characters, also those without a key of their own on a plain
    // keyboard (QTest::keyClicks takes ASCII only).
    static void typeCharacters(QWidget* target, const QString& typed)
    {
        for (const QString& character :
            typed.toUcs4().isEmpty() ? QStringList() : splitCharacters(typed)) {
            const char32_t code = character.toUcs4().first();
            const auto key = code < 0x100 ? Qt::Key(QChar(char16_t(code)).toUpper().unicode())
                                          : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, target, key, character, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, key, character, Qt::NoModifier);
        }
    }
    static QStringList splitCharacters(const QString& text)
    {
        QStringList characters;
        for (char32_t code : text.toUcs4())
            characters << QString::fromUcs4(&code, 1);
        return characters;
    }
    // Tab moves the focus on from the focused control.
    void pressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    // The rect of a grid cell, in the grid viewport's coordinates.
    QRect cell(int row, int column) const
    {
        return grid()->visualRect(model()->index(row, column));
    }
    QString cellText(int row, int column) const
    {
        return model()->index(row, column).data().toString();
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(
            grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell(row, column).center());
    }
    // A double click as the platform delivers it: press, release, press, double
    // click, release, through the window.
    void doubleClick(QWidget* target, QPoint point)
    {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            target->mapTo(window.get(), point));
    }
    void doubleClickCell(int row, int column)
    {
        doubleClick(grid()->viewport(), cell(row, column).center());
    }
    QImage gridPicture() const { return grid()->viewport()->grab().toImage(); }

    // Runs step inside the modal loop of dialog once it is the active modal
    // window. Should it never come, every modal window is closed so that the
    // test ends instead of waiting for a person.
    void whenModal(QDialog* dialog, std::function<void()> step)
    {
        whenModal(dialog->objectName(), step);
    }
    // The same for the dialog of that name, which may not exist yet.
    void whenModal(const QString& name, std::function<void()> step, int triesLeft = 50)
    {
        QTimer::singleShot(10, window.get(), [this, name, step, triesLeft] {
            const QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == name) {
                step();
            } else if (triesLeft > 0) {
                whenModal(name, step, triesLeft - 1);
            } else {
                ADD_FAILURE() << name.toStdString() << " never came up";
                while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            }
        });
    }
    // A charset file in the temporary folder.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void open(const QString& path)
    {
        dialogs.fileAnswers.push_back(path);
        action("act_FileOpen")->trigger();
    }
    // Drags a file over the window and drops it there; false when the window
    // refuses it as it enters.
    bool dropFile(const QString& path)
    {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        return true;
    }
    // New and Open as a user who, asked about unsaved changes, lets them go.
    void agreeToLoseChanges()
    {
        if (window->CharsetChanged())
            dialogs.questionAnswers.push_back(true);
    }
    void openAnyway(const QString& path)
    {
        agreeToLoseChanges();
        open(path);
    }
    void newAnyway()
    {
        agreeToLoseChanges();
        action("act_FileNew")->trigger();
    }
    void saveAs(const QString& path)
    {
        dialogs.fileAnswers.push_back(path);
        action("act_FileSaveAs")->trigger();
    }
    // Sets the code field and the picture, then adds the character.
    void addCharacter(const QString& code, vexil::SegmentWord data)
    {
        typeInto("labed_codeHex", code);
        click("bbtn_clear");
        for (int i = 0; i < vexil::SegmentCount; ++i)
            if (data & (1u << i))
                clickPicture(SegmentPoint(i));
        click("bbtn_AddCharacter");
    }
    // A point inside each segment of the picture.
    static QPoint SegmentPoint(int segment)
    {
        static const QPoint points[vexil::SegmentCount] = { { 50, 12 }, { 81, 35 }, { 74, 100 },
            { 40, 127 }, { 16, 100 }, { 22, 35 }, { 35, 69 }, { 37, 38 }, { 50, 40 }, { 66, 42 },
            { 62, 69 }, { 59, 97 }, { 46, 95 }, { 31, 100 } };
        return points[segment];
    }

    vexil::Charset charset;
    InspectingDialogs dialogs;
    std::unique_ptr<TForm1> window;
    QTemporaryDir folder;
};
