#include "main.h"

#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "CharsetFile.h"
#include "CharsetModel.h"
#include "ExportText.h"
#include "LocalPath.h"
#include "SegmentPainter.h"
#include "SelectFormatDlg.h"
#include "UserDialogs.h"
#include "Utilities.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>

namespace {

const QString ApplicationTitle = QStringLiteral("Vexilmark");
const QString CharsetFilter = QStringLiteral("Charset files [*.chs] (*.chs);;All files [*.*] (*)");
const QString CharsetSuffix = QStringLiteral("chs");
const QString CloseQuestion = QStringLiteral(
    "Your charset has been changed and not yet saved.\n\nDo you really want to exit and lose "
    "changes?");
const QString InvalidCodeNotice
    = QStringLiteral("Code (hex) is no valid number.\nValid range is 0x00 to 0xFF.");
const QString NotSaved = QStringLiteral("not saved");

constexpr int ClientWidth = 489;
constexpr int ClientHeight = 480;
constexpr int FontPointSize = 8;
// Grid sections hold a cell and the grid line after it.
constexpr int GridColumnWidth = 64 + 1;
constexpr int GridRowHeight = CharsetModel::RowHeight;
constexpr int GridHeaderHeight = 16 + 1;
constexpr int LabelSpacing = 1;
constexpr int ZoomStep = 10;
constexpr int ZoomMin = 10;
constexpr int ZoomMax = 100;
constexpr int SpinDelay = 400;
constexpr int SpinInterval = 100;

// The command icons by index; 0, the check mark, belongs to no command.
constexpr const char* IconNames[]
    = { "check", "delete", "open", "save", "up", "down", "add", "change", "export", "exit", "new" };

QIcon CommandIcon(int index)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(IconNames[index])));
}

// "short|long": the tool tip shows the short part only.
QString ShortHint(const QString& hint)
{
    return hint.section(QLatin1Char('|'), 0, 0);
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Runs a step and hands back what it threw, so that the command can bring the
// window up to date before the error is shown.
template <class Step> std::exception_ptr Attempt(Step step)
{
    try {
        step();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void Rethrow(const std::exception_ptr& failure)
{
    if (failure)
        std::rethrow_exception(failure);
}

// Sets a flag for its lifetime and clears it however the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

template <class Widget> Widget* Place(Widget* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Narrows the letter spacing of a field until its longest text fits, for fonts
// wider than the field was made for. Fonts that fit keep their spacing.
void FitText(QLineEdit* edit, const QString& longest)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels free on either side of its text.
    const int available
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
        - margins.left() - margins.right() - 4;
    QFont font = edit->font();
    for (int spacing = 100; spacing >= 80; --spacing) {
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        if (QFontMetrics(font).horizontalAdvance(longest) <= available)
            break;
    }
    edit->setFont(font);
}

// A button bound to a command takes its caption, glyph, hint and enabled state
// from the command and runs it when clicked.
void BindButton(QPushButton* button, QAction* action, const QString& hint)
{
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setIconSize(QSize(16, 16));
    button->setToolTip(ShortHint(hint));
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, button,
        [button, action] { button->setEnabled(action->isEnabled()); });
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

} // namespace

// ---------------------------------------------------------------------------
// TPaintBox

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    emit paint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent*)
{
    m_pressed = false;
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(event->position().toPoint());
}

// ---------------------------------------------------------------------------
// Creation

TForm1::TForm1(vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/app-icon.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(476, 259);

    CreateCommands();
    CreateMenu();
    CreateControls();
    CreateTabOrder();
    // The window is exactly the menu bar and the client area, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::commitDataRequest);
#endif

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(
    Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport, Tdlg_About* about)
{
    m_selectFormat = selectFormat;
    m_export = cSourceFileExport;
    m_about = about;
}

void TForm1::CreateCommands()
{
    struct Command {
        QAction** action;
        const char* name;
        const char* category;
        const char* caption;
        const char* hint;
        int icon;
        void (TForm1::*handler)();
    };
    const Command commands[] = {
        { &act_FileExit, "act_FileExit", "File", "&Exit", "Exit|Exit application", 9, nullptr },
        { &act_FileOpen, "act_FileOpen", "File", "&Open...", "Open|Open existing file", 2,
            &TForm1::act_FileOpenExecute },
        { &act_FileSaveAs, "act_FileSaveAs", "File", "Save &as...",
            "Save as|Save current file with new name", 3, &TForm1::act_FileSaveAsExecute },
        { &act_charAdd, "act_charAdd", "Character", "&Add", "Add character to charset", 6,
            &TForm1::act_charAddExecute },
        { &act_charChange, "act_charChange", "Character", "&Change",
            "Change currently selected character to this data", 7, &TForm1::act_charChangeExecute },
        { &act_charDelete, "act_charDelete", "Character", "&Delete", "", 1,
            &TForm1::act_charDeleteExecute },
        { &act_charMoveUp, "act_charMoveUp", "Character", "Move &up",
            "Move current entry one position up", 4, &TForm1::act_charMoveUpExecute },
        { &act_charMoveDown, "act_charMoveDown", "Character", "Move dow&n",
            "Move current entry one position down", 5, &TForm1::act_charMoveDownExecute },
        { &act_FileExport, "act_FileExport", "File", "E&xport",
            "Export charset to special file format", 8, &TForm1::act_FileExportExecute },
        { &act_FileNew, "act_FileNew", "File", "&New", "", 10, &TForm1::act_FileNewExecute },
    };
    for (const Command& command : commands) {
        auto* action = new QAction(CommandIcon(command.icon), QLatin1String(command.caption), this);
        action->setObjectName(QLatin1String(command.name));
        action->setProperty("category", QLatin1String(command.category));
        const QString hint = QLatin1String(command.hint);
        action->setProperty("hint", hint);
        if (!hint.isEmpty()) {
            action->setToolTip(ShortHint(hint));
            action->setStatusTip(hint.section(QLatin1Char('|'), -1));
        }
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
        *command.action = action;
        // Reachable from anywhere in the window, not only through the menu.
        addAction(action);
    }
    // The standard exit command closes the window like its close button.
    connect(act_FileExit, &QAction::triggered, this, &QWidget::close);
    act_FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    act_FileOpen->setShortcutContext(Qt::WindowShortcut);
}

void TForm1::CreateMenu()
{
    QMenuBar* MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    QMenu* mi_File = MainMenu->addMenu(QStringLiteral("&File"));
    mi_File->setObjectName(QStringLiteral("mi_File"));
    mi_File->addAction(act_FileNew);
    mi_File->addAction(act_FileOpen);
    mi_File->addAction(act_FileSaveAs);
    mi_File->addSeparator()->setObjectName(QStringLiteral("N1"));
    mi_File->addAction(act_FileExit);

    QMenu* mi_character = MainMenu->addMenu(QStringLiteral("&Character"));
    mi_character->setObjectName(QStringLiteral("mi_character"));
    mi_character->addAction(act_charAdd);
    mi_character->addAction(act_charChange);
    mi_character->addAction(act_charDelete);
    mi_character->addSeparator()->setObjectName(QStringLiteral("N2"));
    mi_character->addAction(act_charMoveUp);
    mi_character->addAction(act_charMoveDown);

    QMenu* N3 = MainMenu->addMenu(QStringLiteral("?"));
    N3->setObjectName(QStringLiteral("N3"));
    mi_about = N3->addAction(QStringLiteral("About"));
    mi_about->setObjectName(QStringLiteral("mi_about"));
    connect(mi_about, &QAction::triggered, this, &TForm1::mi_aboutClick);
}

void TForm1::CreateControls()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(ClientWidth, ClientHeight);
    Panel1->setBackgroundRole(QPalette::Button);
    Panel1->setAutoFillBackground(true);
    QFont font = QApplication::font();
    font.setPointSize(FontPointSize);
    Panel1->setFont(font);
    setCentralWidget(Panel1);

    auto labelAbove = [](QLineEdit* edit, const QString& caption) {
        auto* label = new QLabel(caption, edit->parentWidget());
        label->setObjectName(edit->objectName() + QStringLiteral("_label"));
        label->adjustSize();
        label->move(edit->x(), edit->y() - label->height() - LabelSpacing);
        label->setBuddy(edit);
        return label;
    };
    auto readOnly = [](QLineEdit* edit) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit->setPalette(palette);
    };

    // Character editor
    PaintPanel = Place(new QFrame(Panel1), "PaintPanel", 13, 14, 105, 153);
    PaintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PaintPanel->setLineWidth(1);
    PaintBox = Place(new TPaintBox(PaintPanel), "PaintBox", 1, 1, 103, 151);
    PaintBox->setToolTip(QStringLiteral("Edit your character here!"));
    Image = Place(
        new QLabel(PaintPanel), "Image", 3, 4, vexil::ReferenceWidth, vexil::ReferenceHeight);
    Image->setPixmap(ReferencePicture(devicePixelRatioF()));
    Image->hide();

    bbtn_fill
        = Place(new QPushButton(QStringLiteral("fill"), Panel1), "bbtn_fill", 13, 176, 33, 25);
    bbtn_fill->setToolTip(QStringLiteral("Set all segments on"));
    bbtn_clear
        = Place(new QPushButton(QStringLiteral("clear"), Panel1), "bbtn_clear", 49, 176, 33, 25);
    bbtn_clear->setToolTip(QStringLiteral("Set all segments off"));
    bbtn_invert
        = Place(new QPushButton(QStringLiteral("inv."), Panel1), "bbtn_invert", 85, 176, 33, 25);
    bbtn_invert->setToolTip(QStringLiteral("Invert current state of the segments"));

    brbx_preview
        = Place(new QGroupBox(QStringLiteral("Preview"), Panel1), "brbx_preview", 128, 0, 153, 169);
    pbox_preview = Place(new TPaintBox(brbx_preview), "pbox_preview", 8, 16, 137, 145);
    pbox_preview->setToolTip(QStringLiteral("Preview of the character"));
    bbtn_decZoom
        = Place(new QPushButton(QStringLiteral("-"), Panel1), "bbtn_decZoom", 136, 176, 25, 25);
    bbtn_decZoom->setToolTip(QStringLiteral("Decrease preview size"));
    lab_zoom = Place(new QLabel(QStringLiteral("100%"), Panel1), "lab_zoom", 168, 182, 73, 13);
    lab_zoom->setAlignment(Qt::AlignCenter);
    bbtn_incZoom
        = Place(new QPushButton(QStringLiteral("+"), Panel1), "bbtn_incZoom", 248, 176, 25, 25);
    bbtn_incZoom->setToolTip(QStringLiteral("Increase preview size"));

    // Data box
    grbx_data = Place(new QGroupBox(QStringLiteral("Data"), Panel1), "grbx_data", 288, 0, 193, 169);
    labed_dataHex
        = Place(new QLineEdit(QStringLiteral("0x0000"), grbx_data), "labed_dataHex", 8, 32, 49, 21);
    readOnly(labed_dataHex);
    labelAbove(labed_dataHex, QStringLiteral("hex"));
    labed_dataBin = Place(new QLineEdit(QStringLiteral("0b0000000000000000"), grbx_data),
        "labed_dataBin", 64, 32, 121, 21);
    readOnly(labed_dataBin);
    FitText(labed_dataHex, labed_dataHex->text());
    FitText(labed_dataBin, labed_dataBin->text());
    labelAbove(labed_dataBin, QStringLiteral("bin"));

    labed_codeHex = Place(new QLineEdit(grbx_data), "labed_codeHex", 8, 88, 57, 21);
    labed_codeHex->setToolTip(QStringLiteral("Enter hex (0x or $) or decimal value for code here"));
    labelAbove(labed_codeHex, QStringLiteral("Code (hex)"));
    labed_codeHex->installEventFilter(this);

    spbtn_code = Place(new QWidget(grbx_data), "spbtn_code", 66, 88, 15, 20);
    spbtn_codeUp = Place(new QToolButton(spbtn_code), "spbtn_codeUp", 0, 0, 15, 10);
    spbtn_codeDown = Place(new QToolButton(spbtn_code), "spbtn_codeDown", 0, 10, 15, 10);
    const struct {
        QToolButton* button;
        const char* glyph;
    } spinHalves[] = { { spbtn_codeUp, ":/glyphs/spin-up.svg" },
        { spbtn_codeDown, ":/glyphs/spin-down.svg" } };
    for (const auto& half : spinHalves) {
        half.button->setIcon(QIcon(QLatin1String(half.glyph)));
        half.button->setIconSize(QSize(7, 4));
        half.button->setAutoRepeat(true);
        half.button->setAutoRepeatDelay(SpinDelay);
        half.button->setAutoRepeatInterval(SpinInterval);
        half.button->setFocusPolicy(Qt::NoFocus);
    }

    labed_codeDec = Place(new QLineEdit(grbx_data), "labed_codeDec", 96, 88, 33, 21);
    readOnly(labed_codeDec);
    labed_codeDec->setToolTip(
        QStringLiteral("Displays decimal representation of hex and ASCII value of code"));
    labelAbove(labed_codeDec, QStringLiteral("(dec)"));

    labed_codeAscii = Place(new QLineEdit(grbx_data), "labed_codeAscii", 144, 88, 41, 21);
    labed_codeAscii->setMaxLength(1);
    labed_codeAscii->setToolTip(QStringLiteral("Enter ASCII character for code here"));
    labelAbove(labed_codeAscii, QStringLiteral("(ASCII)"));

    bbtn_AddCharacter = Place(new QPushButton(grbx_data), "bbtn_AddCharacter", 8, 137, 85, 25);
    BindButton(bbtn_AddCharacter, act_charAdd, act_charAdd->property("hint").toString());
    bbtn_changeCharacter
        = Place(new QPushButton(grbx_data), "bbtn_changeCharacter", 100, 136, 85, 25);
    BindButton(bbtn_changeCharacter, act_charChange, act_charChange->property("hint").toString());

    // Charset box
    grbx_Charset
        = Place(new QGroupBox(QStringLiteral("Charset"), Panel1), "grbx_Charset", 8, 216, 473, 257);
    DrawGrid = Place(new QTableView(grbx_Charset), "DrawGrid", 8, 16, 273, 217);
    DrawGrid->setToolTip(QStringLiteral(
        "Current charset. Double-click a line to edit data of the appropriate character."));
    auto* header = new CharsetHeaderView(DrawGrid);
    header->setObjectName(QStringLiteral("DrawGrid_header"));
    DrawGrid->setHorizontalHeader(header);
    m_model = new CharsetModel(m_charset, DrawGrid);
    DrawGrid->setModel(m_model);
    DrawGrid->setItemDelegate(new CharsetDelegate(DrawGrid));
    // Fixed sizes everywhere, so the view never measures its rows.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(GridColumnWidth);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    QHeaderView* rows = DrawGrid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(GridRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setTabKeyNavigation(false);
    DrawGrid->setCornerButtonEnabled(false);
    DrawGrid->setWordWrap(false);
    DrawGrid->setShowGrid(true);
    DrawGrid->setGridStyle(Qt::SolidLine);
    DrawGrid->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    SelectRow(1);
    connect(DrawGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TForm1::KeepRowSelected);

    Label1 = new QLabel(QStringLiteral("Character count:"), grbx_Charset);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->adjustSize();
    Label1->move(8, 237);
    lab_characterCount = new QLabel(QStringLiteral("0"), grbx_Charset);
    lab_characterCount->setObjectName(QStringLiteral("lab_characterCount"));
    lab_characterCount->adjustSize();
    // The count follows its caption, however wide the font makes the caption.
    lab_characterCount->move(std::max(96, Label1->geometry().right() + 1 + 4), 237);
    lab_saved = Place(new QLabel(NotSaved, grbx_Charset), "lab_saved", 232, 236, 47, 13);
    lab_saved->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Right-aligned: a wider caption grows to the left.
    const QSize savedSize = lab_saved->sizeHint().expandedTo(lab_saved->size());
    lab_saved->setGeometry(lab_saved->geometry().right() + 1 - savedSize.width(), lab_saved->y(),
        savedSize.width(), savedSize.height());

    bbtn_moveUp = Place(new QPushButton(grbx_Charset), "bbtn_moveUp", 320, 16, 113, 25);
    BindButton(bbtn_moveUp, act_charMoveUp, act_charMoveUp->property("hint").toString());
    bbtn_moveDown = Place(new QPushButton(grbx_Charset), "bbtn_moveDown", 320, 40, 113, 25);
    BindButton(bbtn_moveDown, act_charMoveDown, act_charMoveDown->property("hint").toString());
    bbtn_deleteCharacter
        = Place(new QPushButton(grbx_Charset), "bbtn_deleteCharacter", 320, 88, 113, 25);
    BindButton(bbtn_deleteCharacter, act_charDelete, act_charDelete->property("hint").toString());
    bbtn_saveAs = Place(new QPushButton(grbx_Charset), "bbtn_saveAs", 320, 176, 113, 25);
    BindButton(bbtn_saveAs, act_FileSaveAs, act_FileSaveAs->property("hint").toString());
    bbtn_export = Place(new QPushButton(grbx_Charset), "bbtn_export", 320, 208, 113, 25);
    BindButton(bbtn_export, act_FileExport, act_FileExport->property("hint").toString());
    // Alt and a letter opens the menu of that letter, as on Windows, also where a
    // button's caption marks the same letter.
    for (QPushButton* button : Panel1->findChildren<QPushButton*>()) {
        for (QAction* menu : menuBar()->actions()) {
            if (!button->shortcut().isEmpty()
                && button->shortcut() == QKeySequence::mnemonic(menu->text()))
                button->setShortcut(QKeySequence());
        }
    }

    // Handlers
    connect(PaintBox, &TPaintBox::paint, this, &TForm1::PaintBoxPaint);
    connect(PaintBox, &TPaintBox::clicked, this, &TForm1::PaintBoxClick);
    connect(pbox_preview, &TPaintBox::paint, this, &TForm1::pbox_previewPaint);
    connect(bbtn_fill, &QPushButton::clicked, this, &TForm1::bbtn_fillClick);
    connect(bbtn_clear, &QPushButton::clicked, this, &TForm1::bbtn_clearClick);
    connect(bbtn_invert, &QPushButton::clicked, this, &TForm1::bbtn_invertClick);
    connect(bbtn_decZoom, &QPushButton::clicked, this, &TForm1::bbtn_decZoomClick);
    connect(bbtn_incZoom, &QPushButton::clicked, this, &TForm1::bbtn_incZoomClick);
    connect(labed_codeHex, &QLineEdit::textChanged, this, &TForm1::labed_codeHexChange);
    connect(labed_codeAscii, &QLineEdit::textChanged, this, &TForm1::labed_codeAsciiChange);
    connect(spbtn_codeUp, &QToolButton::clicked, this, &TForm1::spbtn_codeUpClick);
    connect(spbtn_codeDown, &QToolButton::clicked, this, &TForm1::spbtn_codeDownClick);
}

void TForm1::CreateTabOrder()
{
    QWidget* const order[] = { bbtn_decZoom, bbtn_incZoom, labed_dataHex, labed_dataBin,
        bbtn_AddCharacter, labed_codeHex, bbtn_changeCharacter, labed_codeAscii, labed_codeDec,
        DrawGrid, bbtn_deleteCharacter, bbtn_moveUp, bbtn_moveDown, bbtn_saveAs, bbtn_export,
        bbtn_fill, bbtn_clear, bbtn_invert };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::FormCreate()
{
    // 1. The code field starts at 0x00; its change rule fills the other two fields.
    labed_codeHex->setText(QStringLiteral("0x00"));
    // 2. The header row.
    DrawGrid->horizontalHeader()->setFixedHeight(GridHeaderHeight);
    // 3. The editing surface is the picture plus the bevel; the paint box inside it
    //    then has the picture's coordinates.
    const int bevel = PaintPanel->frameWidth();
    PaintPanel->resize(vexil::ReferenceWidth + bevel, vexil::ReferenceHeight + bevel);
    PaintBox->setGeometry(PaintPanel->contentsRect());
    // 4. Qt composes every widget off screen already; nothing to switch on.
    // 5.
    m_previewZoom = ZoomMax;
    // 6. The hit-test regions, at full size and without offset.
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        const vexil::TPointArray points = vexil::ScalePolygon(vexil::SegmentPolygons[i], 1.0);
        QPolygon polygon;
        polygon.reserve(static_cast<qsizetype>(points.size()));
        for (const vexil::TPoint& point : points)
            polygon.append(QPoint(point.X, point.Y));
        SegmentRegions[i] = QRegion(polygon, Qt::OddEvenFill);
    }
    // 7.
    UpdateCharsetInfo();
}

// ---------------------------------------------------------------------------
// Closing

bool TForm1::FormCloseQuery()
{
    if (!m_charset.charsetChanged() || m_discardConfirmed)
        return true;
    return m_dialogs.askYesCancel(this, CloseQuestion);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

#if QT_CONFIG(sessionmanager)
void TForm1::commitDataRequest(QSessionManager& manager)
{
    if (!m_charset.charsetChanged() || m_discardConfirmed)
        return;
    // Without leave to interact the session ends regardless; there is nobody to ask.
    if (!manager.allowsInteraction())
        return;
    const bool discard = FormCloseQuery();
    manager.release();
    if (discard)
        m_discardConfirmed = true;
    else
        manager.cancel();
}
#endif

void TForm1::mi_aboutClick()
{
    if (m_about)
        m_about->exec();
}

// ---------------------------------------------------------------------------
// Errors

template <class Command> void TForm1::RunCommand(Command command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(m_dialogs, this, QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
    }
}

// ---------------------------------------------------------------------------
// Character editor

void TForm1::PaintBoxPaint(QPainter& painter)
{
    const qreal ratio = PaintBox->devicePixelRatioF();
    if (Image->pixmap().devicePixelRatio() != ratio)
        Image->setPixmap(ReferencePicture(ratio));
    painter.fillRect(PaintBox->rect(), Qt::white);
    painter.drawPixmap(0, 0, Image->pixmap());
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The canvas's default pen: solid, black, one pixel.
    painter.setPen(QPen(Qt::black, 1));
    DrawSegments(painter, m_currentData, 0, 0, 1.0);
}

void TForm1::PaintBoxClick(QPoint position)
{
    vexil::SegmentWord data = m_currentData;
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        if (SegmentRegions[i].contains(position))
            data = vexil::ToggleSegment(data, i);
    }
    SetCurrentData(data);
}

void TForm1::pbox_previewPaint(QPainter& painter)
{
    painter.setBrush(brbx_preview->palette().brush(brbx_preview->backgroundRole()));
    painter.setPen(QPen(Qt::black, 1));
    // The frame's far lines lie on the second-last column and row; the last ones
    // keep the box's background.
    painter.drawRect(QRect(0, 0, pbox_preview->width() - 2, pbox_preview->height() - 2));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    DrawSegments(painter, m_currentData, 0, 0, m_previewZoom / 100.0);
}

void TForm1::bbtn_decZoomClick()
{
    if (m_previewZoom > ZoomMin)
        m_previewZoom -= ZoomStep;
    lab_zoom->setText(QString::asprintf("%d%%", m_previewZoom));
    pbox_preview->update();
}

void TForm1::bbtn_incZoomClick()
{
    if (m_previewZoom < ZoomMax)
        m_previewZoom += ZoomStep;
    lab_zoom->setText(QString::asprintf("%d%%", m_previewZoom));
    pbox_preview->update();
}

void TForm1::bbtn_fillClick()
{
    SetCurrentData(vexil::FillSegments());
}

void TForm1::bbtn_clearClick()
{
    SetCurrentData(vexil::ClearSegments());
}

void TForm1::bbtn_invertClick()
{
    SetCurrentData(vexil::InvertSegments(m_currentData));
}

// The editor refresh: both pictures are repainted and the fields rewritten,
// whether or not the word changed.
void TForm1::SetCurrentData(vexil::SegmentWord data)
{
    m_currentData = data;
    PaintBox->update();
    pbox_preview->update();
    UpdateDataDisplay();
}

void TForm1::UpdateDataDisplay()
{
    labed_dataHex->setText(FromUtf8(vexil::SegmentWordHex(m_currentData)));
    labed_dataBin->setText(FromUtf8(vexil::SegmentWordBinary(m_currentData)));
}

// ---------------------------------------------------------------------------
// Code fields

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == labed_codeHex && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window leaves the field; opening a
        // menu or switching to another window does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason)
            labed_codeHexExit();
    } else if (event->type() == QEvent::MouseButtonDblClick && DrawGrid
        && (watched == DrawGrid->viewport() || watched == DrawGrid->horizontalHeader()->viewport())
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        DrawGridDblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::labed_codeHexChange()
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    const FlagGuard suspend(m_asciiChangeSuspended);
    if (!value) {
        labed_codeAscii->clear();
        labed_codeDec->clear();
        return;
    }
    const auto code = static_cast<std::uint8_t>(*value);
    labed_codeAscii->setText(
        vexil::IsPrintableChar(code) ? FromUtf8(vexil::Cp1252CharUtf8(code)) : QString());
    labed_codeDec->setText(QString::number(*value));
}

void TForm1::labed_codeHexExit()
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    if (value)
        labed_codeHex->setText(FromUtf8(vexil::CodeHexText(*value)));
}

void TForm1::labed_codeAsciiChange()
{
    if (m_asciiChangeSuspended)
        return;
    const QString text = labed_codeAscii->text();
    if (text.isEmpty())
        return;
    const QList<uint> characters = text.toUcs4();
    const auto code = characters.isEmpty()
        ? std::nullopt
        : vexil::UnicodeToCp1252(static_cast<char32_t>(characters.first()));
    if (!code) {
        // A character the 8-bit set lacks has no code; the field refuses it.
        labed_codeAscii->clear();
        return;
    }
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText(*code)));
}

void TForm1::spbtn_codeUpClick()
{
    StepCode(+1);
}

void TForm1::spbtn_codeDownClick()
{
    StepCode(-1);
}

void TForm1::StepCode(int step)
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    if (!value)
        return;
    const long long stepped = std::max(0LL, std::min(255LL, static_cast<long long>(*value) + step));
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText(static_cast<std::int32_t>(stepped))));
}

// ---------------------------------------------------------------------------
// Charset grid and commands

int TForm1::SelectedRow() const
{
    const QModelIndex current = DrawGrid->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TForm1::SelectRow(int row)
{
    const int last = m_model->rowCount();
    const int target = std::clamp(row, 1, last);
    DrawGrid->selectionModel()->setCurrentIndex(
        m_model->index(target - 1, CharsetModel::CodeColumn),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The grid always shows one selected row, as a row can be moved away from but
// never deselected.
void TForm1::KeepRowSelected()
{
    if (!DrawGrid->selectionModel()->hasSelection())
        SelectRow(SelectedRow());
}

void TForm1::UpdateCharsetInfo()
{
    lab_characterCount->setText(QString::number(m_charset.size()));
    lab_characterCount->adjustSize();
    lab_saved->setText(m_charset.charsetChanged() ? NotSaved : QString());
    m_discardConfirmed = false;
}

void TForm1::DrawGridDblClick()
{
    const int row = SelectedRow();
    if (row < 1 || static_cast<std::size_t>(row) > m_charset.size())
        return;
    const vexil::TCharEntry entry = m_charset[static_cast<std::size_t>(row - 1)];
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText4(entry.Code)));
    SetCurrentData(entry.Data);
}

void TForm1::act_charAddExecute()
{
    RunCommand([this] {
        const std::string text = labed_codeHex->text().toStdString();
        if (!vexil::TryParseInteger(text)) {
            m_dialogs.showNotice(this, InvalidCodeNotice);
            return;
        }
        const int firstNewRow = static_cast<int>(m_charset.size());
        const std::exception_ptr failure = Attempt([&] {
            const auto code = static_cast<std::uint8_t>(vexil::ParseInteger(text));
            m_charset.append({ code, m_currentData });
            m_charset.setCharsetChanged(true);
        });
        m_model->updateRowCount(firstNewRow);
        UpdateCharsetInfo();
        Rethrow(failure);
    });
}

void TForm1::act_charChangeExecute()
{
    RunCommand([this] {
        const int row = SelectedRow();
        if (static_cast<std::size_t>(row) > m_charset.size())
            return;
        const auto code
            = static_cast<std::uint8_t>(vexil::ParseInteger(labed_codeHex->text().toStdString()));
        m_charset.overwrite(static_cast<std::size_t>(row - 1), { code, m_currentData });
        m_charset.setCharsetChanged(true);
        UpdateCharsetInfo();
        m_model->entriesChanged(row - 1, row - 1);
    });
}

void TForm1::act_charDeleteExecute()
{
    RunCommand([this] {
        const int row = SelectedRow();
        if (row < 1 || static_cast<std::size_t>(row) > m_charset.size())
            return;
        m_charset.remove(static_cast<std::size_t>(row - 1));
        m_charset.setCharsetChanged(true);
        m_model->updateRowCount(row - 1);
        SelectRow(SelectedRow());
        UpdateCharsetInfo();
    });
}

void TForm1::act_charMoveUpExecute()
{
    const int row = SelectedRow();
    if (row <= 1 || static_cast<std::size_t>(row) > m_charset.size())
        return;
    m_charset.moveUp(static_cast<std::size_t>(row - 1));
    m_model->entriesChanged(row - 2, row - 1);
    SelectRow(row - 1);
}

void TForm1::act_charMoveDownExecute()
{
    const int row = SelectedRow();
    if (row < 1 || static_cast<std::size_t>(row) >= m_charset.size())
        return;
    m_charset.moveDown(static_cast<std::size_t>(row - 1));
    m_model->entriesChanged(row - 1, row);
    SelectRow(row + 1);
}

void TForm1::act_FileNewExecute()
{
    const int row = SelectedRow();
    vexil::ClearCharset(m_charset);
    m_charset.setCharsetChanged(false);
    m_model->reload();
    SelectRow(row);
    UpdateCharsetInfo();
}

void TForm1::act_FileOpenExecute()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        QStringLiteral("Load charset"), CharsetFilter, CharsetSuffix, m_lastOpenFile);
    if (fileName.isEmpty())
        return;
    act_FileOpenAccept(fileName);
}

void TForm1::OpenFile(const std::filesystem::path& path)
{
    m_lastOpenFile = PathText(path);
    OpenCharsetFile(path);
}

void TForm1::act_FileOpenAccept(const QString& fileName)
{
    OpenCharsetFile(LocalPath(fileName));
}

void TForm1::OpenCharsetFile(const std::filesystem::path& path)
{
    RunCommand([this, &path] {
        const int row = SelectedRow();
        const std::exception_ptr failure
            = Attempt([&] { vexil::ReadCharsetFile(path, m_charset); });
        // The grid and the labels show what was read, also when reading failed.
        m_model->reload();
        SelectRow(row);
        UpdateCharsetInfo();
        Rethrow(failure);
    });
}

void TForm1::act_FileSaveAsExecute()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Save,
        QStringLiteral("Save charset as"), CharsetFilter, CharsetSuffix, m_lastSaveFile);
    if (fileName.isEmpty())
        return;
    act_FileSaveAsAccept(fileName);
}

void TForm1::act_FileSaveAsAccept(const QString& fileName)
{
    RunCommand([this, &fileName] {
        vexil::FileOps systemOps;
        vexil::FileOps& ops = m_fileOps ? *m_fileOps : systemOps;
        const std::exception_ptr failure
            = Attempt([&] { vexil::WriteCharsetFile(LocalPath(fileName), m_charset, ops); });
        UpdateCharsetInfo();
        Rethrow(failure);
    });
}

// ---------------------------------------------------------------------------
// Export

void TForm1::act_FileExportExecute()
{
    RunCommand([this] {
        if (m_selectFormat && m_selectFormat->exec() == QDialog::Accepted
            && m_selectFormat->GetSelectedFormat() == 0)
            ExportCSource();
    });
}

void TForm1::ExportCSource()
{
    if (m_export)
        m_export->exec();
}
