// The import dialog's lists keep their four frame lines at every scale, also
// where a device-independent pixel is not a whole number of device pixels.

#include "ImportDlg.h"
#include "ScriptedDialogs.h"
#include "WidgetInput.h"

#include <QImage>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whether a device row from one device-independent row to another holds a line
// darker than the list's and the dialog's backgrounds, at device column x.
bool DarkRowBetween(const QImage& shown, qreal ratio, int x, qreal from, qreal to)
{
    for (int y = static_cast<int>(std::floor(from * ratio)); y < std::ceil(to * ratio); ++y) {
        if (y >= 0 && y < shown.height() && qGray(shown.pixel(x, y)) < 230)
            return true;
    }
    return false;
}

bool DarkColumnBetween(const QImage& shown, qreal ratio, int y, qreal from, qreal to)
{
    for (int x = static_cast<int>(std::floor(from * ratio)); x < std::ceil(to * ratio); ++x) {
        if (x >= 0 && x < shown.width() && qGray(shown.pixel(x, y)) < 230)
            return true;
    }
    return false;
}

TEST(ImportDialogLooks, ListsKeepAllFourFrameLines)
{
    ScriptedDialogs dialogs;
    Tdlg_import dialog(dialogs);
    ShowActive(dialog);
    const QImage shown = dialog.grab().toImage();
    const qreal ratio = dialog.devicePixelRatioF();
    for (const char* name : { "lbx_importArrays", "lbx_importIncludes" }) {
        SCOPED_TRACE(name);
        const QRect list = ChildNamed<QListWidget>(dialog, name)->geometry();
        const int middleX = static_cast<int>(list.center().x() * ratio);
        const int middleY = static_cast<int>(list.center().y() * ratio);
        EXPECT_TRUE(DarkRowBetween(shown, ratio, middleX, list.top(), list.top() + 1)) << "top";
        EXPECT_TRUE(DarkRowBetween(shown, ratio, middleX, list.bottom(), list.bottom() + 1))
            << "bottom";
        EXPECT_TRUE(DarkColumnBetween(shown, ratio, middleY, list.left(), list.left() + 1))
            << "left";
        EXPECT_TRUE(DarkColumnBetween(shown, ratio, middleY, list.right(), list.right() + 1))
            << "right";
    }
}

} // namespace
