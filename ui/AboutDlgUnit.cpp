/*
 * Builds the About box from a table of controls, adjusts them in the constructor and fills in the
 * version text whenever the box shows. The link is a plain label, so an event filter on it turns a
 * left click into a call of openUrl(). Label text and click both start from WebsiteAddress(), so
 * they cannot name different sites. The UserDialogs object is held by reference and must outlive
 * the box.
 */
#include "AboutDlgUnit.h"

#include "ControlTable.h"
#include "ExportWindow.h"
#include "UserDialogs.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;
constexpr const char* VersionDate = "2010-01-23";
// lab_version grows to the left from here.
constexpr int VersionRightEdge = 368;
// Used by the table and by FormShow(), so moving the label there changes only its horizontal
// place.
constexpr int VersionTop = 198;

using C = ControlPlace;
// Panel1 has the size set by setFixedSize() in the constructor; change both together.
const ControlPlace AboutControls[] = {
    { C::Box, "Panel1", "dlg_About", { 0, 0, 392, 249 }, "", "" },
    { C::Frame, "Bevel1", "Panel1", { 8, 8, 377, 209 }, "", "" },
    { C::Memo, "Memo1", "Panel1", { 16, 16, 361, 177 }, "", "" },
    // Its text is set when the box shows.
    { C::Label, "lab_version", "Panel1", { VersionRightEdge, VersionTop, 0, 13 }, "", "" },
    { C::Label, "lab_wwwLink", "Panel1", { 8, 224, 0, 0 }, "", "" },
    { C::Button, "OKBtn", "Panel1", { 248, 220, 137, 25 }, "OK", "" },
};

// The pieces are joined without anything between them, so a piece that ends inside a sentence
// needs its own closing space.
const char* const Description
    = "This is an editor for the charsets of 14-segment displays.\n"
      "\n"
      "It makes composing charsets for 14-segment displays, such as vacuum fluorescent "
      "or LED displays, quick and easy.\n"
      "\n"
      "The program grew out of experiments with such a display, and out of the wish "
      "to stop drawing every character with pen and paper.\n"
      "\n"
      "To make a new character, click its segments in the picture, then add the finished "
      "character to the charset. The charset can then be saved in formats made for easy "
      "use in C programs for microcontrollers; an assembler export may follow.\n"
      "\n"
      "The program is free to use, at your own risk. Feedback and donations are welcome "
      "through the web site linked below.";

// The address as the link shows it: without its scheme and without a slash at
// its end, as people write a site's address.
QString LinkText(const QString& address)
{
    // Removing the scheme leaves the two slashes before the host, which are cut next.
    QString text = QUrl(address).toDisplayString(QUrl::RemoveScheme);
    if (text.startsWith("//"))
        text.remove(0, 2);
    if (text.endsWith('/'))
        text.chop(1);
    return text;
}

} // namespace

QString WebsiteAddress()
{
    return QStringLiteral(VEXIL_WEBSITE_ADDRESS);
}

Tdlg_About::Tdlg_About(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_About");
    setWindowTitle("About Vexilmark");
    setFixedSize(392, 249);
    UseDialogLook(*this);

    BuildControls(this, AboutControls);
    Panel1 = Control<QWidget>(this, "Panel1");
    Bevel1 = Control<QFrame>(this, "Bevel1");
    Bevel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    Memo1 = Control<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setBackgroundRole(QPalette::Button);
    QPalette memoPalette = Memo1->palette();
    // A text field fills its background with the Base colour; taking the button colour instead
    // lets the memo look like part of the box.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(Description);

    lab_version = Control<QLabel>(this, "lab_version");
    lab_version->setAlignment(Qt::AlignRight | Qt::AlignTop);

    lab_wwwLink = Control<QLabel>(this, "lab_wwwLink");
    lab_wwwLink->setText(LinkText(WebsiteAddress()));
    QFont linkFont = lab_wwwLink->font();
    linkFont.setUnderline(true);
    lab_wwwLink->setFont(linkFont);
    QPalette linkPalette = lab_wwwLink->palette();
    // Colour and role work together: the label draws its text in its foreground role, which is set
    // to Link below.
    linkPalette.setColor(QPalette::Link, Qt::blue);
    lab_wwwLink->setPalette(linkPalette);
    lab_wwwLink->setForegroundRole(QPalette::Link);
    lab_wwwLink->setCursor(Qt::PointingHandCursor);
    // Sized to its text in the underlined font.
    lab_wwwLink->adjustSize();
    // QLabel has no clicked signal, so the mouse events are caught in eventFilter().
    lab_wwwLink->installEventFilter(this);

    OKBtn = Control<QPushButton>(this, "OKBtn");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(OKBtn, Memo1);
}

void Tdlg_About::showEvent(QShowEvent* event)
{
    FormShow();
    OKBtn->setFocus();
    QDialog::showEvent(event);
}

// The label still gets the release when the mouse was dragged off it, so the position is checked:
// letting go outside cancels the click.
bool Tdlg_About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lab_wwwLink && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && lab_wwwLink->rect().contains(mouse->position().toPoint())) {
            lab_wwwLinkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The width is known only after adjustSize(), so the move comes last: a label 90 pixels wide goes
// to x = 368 - 90 = 278. Repeated calls give the same place.
void Tdlg_About::FormShow()
{
    lab_version->setText(QString::asprintf("V%d.%d (%s)", VersionMajor, VersionMinor, VersionDate));
    lab_version->adjustSize();
    lab_version->move(VersionRightEdge - lab_version->width(), VersionTop);
}

// Opens the full address, since the label's text has lost its scheme.
void Tdlg_About::lab_wwwLinkClick()
{
    // Whether a browser opened is not reported; the box stays as it is.
    m_dialogs.openUrl(QUrl(WebsiteAddress()));
}
