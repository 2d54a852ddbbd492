#include "CSourceExportDlg.h"
#include "BoardPresets.h"
#include "EditorFileOps.h"
#include "LocalPath.h"

#include "DateLine.h"
#include "Errors.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "Icons.h"
#include "SegmentPainter.h"
#include "UserDialogs.h"
#include "Utilities.h"
#include "file/FileAccess.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include <algorithm>
#include <filesystem>

namespace {

// A bit field takes every form of the integer syntax while it is typed (decimal,
// "$" and "0x" hex), so that no keystroke is lost; leaving the field puts a
// number past either bound on the nearer bound, and the field then shows what
// the export uses.
class BitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int&) const override
    {
        const std::string typed = text.toStdString();
        if (const auto value = vexil::TryParseInteger(typed))
            return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
        return vexil::IsIntegerStart(typed) ? QValidator::Intermediate : QValidator::Invalid;
    }
    int valueFromText(const QString& text) const override
    {
        return std::clamp(
            vexil::TryParseInteger(text.toStdString()).value_or(0), minimum(), maximum());
    }
    void fixup(QString& input) const override
    {
        if (const auto value = vexil::TryParseInteger(input.toStdString()))
            input = QString::number(std::clamp(*value, minimum(), maximum()));
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        if (const auto value = vexil::TryParseInteger(cleanText().toStdString()))
            setValue(std::clamp(*value, minimum(), maximum()));
        QSpinBox::focusOutEvent(event);
    }
};

// A code box whose frame lines are filled pixels in the style's colour, not the
// style's pen: where a scale such as 1.5 puts the box's top between two device
// pixels, a pen's line there falls outside the box and the text area covers the
// bottom one.
class CodeBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Paint || frameShape() == QFrame::NoFrame)
            return QPlainTextEdit::event(event);
        const QColor line = FrameColour();
        if (!line.isValid())
            return QPlainTextEdit::event(event);
        QPainter painter(this);
        const int w = width();
        const int h = height();
        for (const QRect& edge :
            { QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h) })
            painter.fillRect(edge, line);
        return true;
    }

private:
    // The colour the style outlines such a box with, as it draws it at the
    // ordinary density.
    QColor FrameColour() const
    {
        QImage sample(8, 8, QImage::Format_ARGB32_Premultiplied);
        sample.fill(Qt::transparent);
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = sample.rect();
        option.lineWidth = lineWidth();
        option.midLineWidth = midLineWidth();
        option.frameShape = frameShape();
        QPainter painter(&sample);
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
        painter.end();
        const QColor colour = sample.pixelColor(4, 0);
        return colour.alpha() == 255 ? colour : QColor();
    }
};

// The reference picture, drawn from the one rendered for the density of the
// screen it is shown on.
class ReferencePicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (pixmap().isNull() || pixmap().devicePixelRatio() != ratio)
            setPixmap(ReferencePixmap(ratio));
        QLabel::paintEvent(event);
    }
};

// A button that also carries a menu at its arrow: a click on the arrow, or
// Alt+Down, opens the menu; a click anywhere else is a plain click, so that the
// button keeps what it did before it had the menu.
class MenuArrowButton : public QPushButton {
public:
    MenuArrowButton(const QIcon& icon, const QString& text, QWidget* parent)
        : QPushButton(icon, text, parent)
    {
    }
    void setArrowMenu(QMenu* menu) { m_menu = menu; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.features |= QStyleOptionButton::HasMenu;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_menu && event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
            showMenu();
            return;
        }
        QPushButton::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_menu && event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
            showMenu();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    // The strip the style keeps for the arrow at the right end, with its margin.
    bool onArrow(QPoint point) const
    {
        const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
        return point.x() >= width() - arrow - 4;
    }
    void showMenu()
    {
        setDown(true);
        m_menu->exec(mapToGlobal(QPoint(0, height())));
        setDown(false);
    }

    QMenu* m_menu = nullptr;
};

const QString ExportFilter = QStringLiteral("c source file [*.c] (*.c);;All files [*.*] (*)");
const QString AssignmentFilter = QStringLiteral("Segment assignment (*.sea);;All files (*)");

// A label sized to its text, or of the given width with its text centred.
QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int centredWidth = 0)
{
    auto* label = new QLabel(text, parent);
    if (centredWidth > 0) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(left, top, centredWidth, 13);
    } else {
        label->adjustSize();
        label->move(left, top);
    }
    return label;
}

} // namespace

Tdlg_cSourceFileExport::Tdlg_cSourceFileExport(
    const vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_cSourceFileExport");
    setWindowTitle("C Source-File export");
    setFixedSize(513, 374);
    UseDialogLook(*this);

    createFormatControls();
    createAssignmentControls();

    bbtn_startExport = new QPushButton(
        PrerenderedIcon(QStringLiteral("glyphs/start-export")), "Start Export", this);
    bbtn_startExport->setObjectName("bbtn_startExport");
    bbtn_startExport->setGeometry(8, 344, 97, 25);
    bbtn_startExport->setIconSize(QSize(16, 16));
    bbtn_startExport->setToolTip("Start exporting charset to file.");

    // Off by default: the export then writes what it always wrote.
    chbx_header = new QCheckBox("Header file", this);
    chbx_header->setObjectName("chbx_header");
    chbx_header->setGeometry(113, 348, 161, 17);
    chbx_header->setToolTip("Also write a header of the same name ending in .h beside the C "
                            "file: it declares the table and its number of entries, and the C "
                            "file includes it.");

    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(431, 344, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setToolTip("Close this dialog.");

    connect(bbtn_startExport, &QPushButton::clicked, this,
        &Tdlg_cSourceFileExport::bbtn_startExportClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Tab reaches the format group at its checked button, whichever it is.
    QWidget* previous = rbtn_structArray;
    for (QWidget* next : std::initializer_list<QWidget*> {
             chbx_highByteFirst, memo_preceding, labed_arrayName, memo_succeeding }) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (QSpinBox* spin : m_segmentBits) {
        setTabOrder(previous, spin);
        previous = spin;
    }
    for (QWidget* next : std::initializer_list<QWidget*> {
             bbtn_assignmentSave, bbtn_assignmentLoad, bbtn_startExport, chbx_header, OKBtn }) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void Tdlg_cSourceFileExport::createFormatControls()
{
    grbx_format = new QGroupBox("Format", this);
    grbx_format->setObjectName("grbx_format");
    grbx_format->setGeometry(8, 8, 241, 137);

    // Captions name the layouts; the first two object names say the opposite.
    m_formatButtons = new QButtonGroup(this);
    m_formatButtons->setExclusive(true);
    const auto addFormatButton = [this](const char* name, vexil::TExportFormat format, int top) {
        const std::string_view caption = vexil::Layouts[format].caption;
        auto* button = new QRadioButton(
            QLatin1String(caption.data(), static_cast<qsizetype>(caption.size())), grbx_format);
        button->setObjectName(name);
        button->setGeometry(8, top, 217, 17);
        m_formatButtons->addButton(button);
        return button;
    };
    rbtn_byteArrayCode = addFormatButton("rbtn_byteArrayCode", vexil::efByteArray, 24);
    rbtn_byteArrayWOCode = addFormatButton("rbtn_byteArrayWOCode", vexil::efByteArrayWithCode, 40);
    rbtn_wordArrayWOCode = addFormatButton("rbtn_wordArrayWOCode", vexil::efWordArray, 56);
    rbtn_structArray = addFormatButton("rbtn_structArray", vexil::efCodeAndDataArrays, 72);
    const std::array<QRadioButton*, 4> byFormat
        = { rbtn_byteArrayCode, rbtn_byteArrayWOCode, rbtn_wordArrayWOCode, rbtn_structArray };
    byFormat[vexil::DefaultExportFormat]->setChecked(true);

    const auto& tables = vexil::Layouts[vexil::efCodeAndDataArrays].tables;
    const std::string note = "(appends " + std::string(tables[0].suffix) + " and "
        + std::string(tables[1].suffix) + " to array names)";
    Label19 = AddLabel(grbx_format, QString::fromStdString(note), 24, 88);
    Label19->setObjectName("Label19");

    // The longest captions reach the group's inner edge, where the check box ends.
    constexpr int InnerRight = 233;
    rbtn_structArray->resize(InnerRight - rbtn_structArray->x(), rbtn_structArray->height());
    FitTextToWidth(*rbtn_structArray, rbtn_structArray->width());
    FitTextToWidth(*Label19, InnerRight - Label19->x());
    Label19->adjustSize();

    chbx_highByteFirst = new QCheckBox("High byte first", grbx_format);
    chbx_highByteFirst->setObjectName("chbx_highByteFirst");
    chbx_highByteFirst->setGeometry(8, 112, 225, 17);
    chbx_highByteFirst->setChecked(true);
    chbx_highByteFirst->setToolTip(
        "High byte is written first. If not checked low byte is written first.");

    Label21 = AddLabel(this, "preceding code", 8, 151);
    Label21->setObjectName("Label21");
    memo_preceding = new CodeBox(this);
    memo_preceding->setObjectName("memo_preceding");
    memo_preceding->setGeometry(8, 165, 241, 55);
    memo_preceding->setToolTip("Code that is placed in front of the table definition (e.g. "
                               "__flash to place into flash segment)");
    Label21->setBuddy(memo_preceding);

    labed_arrayName = new QLineEdit("charset", this);
    labed_arrayName->setObjectName("labed_arrayName");
    labed_arrayName->setGeometry(8, 237, 241, 21);
    labed_arrayName->setToolTip("Name of the table. Only used allowed characters.");
    QLabel* arrayNameLabel = AddLabel(this, "Array name", 8, 0);
    arrayNameLabel->setObjectName("labed_arrayNameLabel");
    arrayNameLabel->move(8, labed_arrayName->y() - 1 - arrayNameLabel->height());
    arrayNameLabel->setBuddy(labed_arrayName);

    Label20 = AddLabel(this, "succeeding code", 8, 262);
    Label20->setObjectName("Label20");
    memo_succeeding = new CodeBox(this);
    memo_succeeding->setObjectName("memo_succeeding");
    memo_succeeding->setGeometry(8, 276, 241, 55);
    memo_succeeding->setToolTip("Code that is placed after the table definition (e.g. __text "
                                "to change back into text segment)");
    Label20->setBuddy(memo_succeeding);

    // Code keeps its own lines, and Tab moves on as in the other fields.
    for (QPlainTextEdit* memo : { memo_preceding, memo_succeeding }) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setTabChangesFocus(true);
    }
}

void Tdlg_cSourceFileExport::createAssignmentControls()
{
    grbx_assignment = new QGroupBox("Assignment", this);
    grbx_assignment->setObjectName("grbx_assignment");
    grbx_assignment->setGeometry(256, 8, 249, 329);
    grbx_assignment->setToolTip("Assignment of segments to bit in output data.");

    Image1 = new ReferencePicture(grbx_assignment);
    Image1->setObjectName("Image1");
    // In the group's contents, below its top frame line wherever the style draws it.
    Image1->setGeometry(8, std::max(16, grbx_assignment->contentsRect().top()),
        vexil::ReferenceWidth, vexil::ReferenceHeight);

    AddLabel(grbx_assignment, "Segment", 8, 160, 49);
    AddLabel(grbx_assignment, "Bit No.", 72, 160);
    AddLabel(grbx_assignment, "Segment", 128, 16, 49);
    AddLabel(grbx_assignment, "Bit No.", 192, 16);

    for (int segment = 0; segment < vexil::SegmentCount; ++segment) {
        // a to d fill the left column under the picture, e to r the right one.
        const bool leftColumn = segment < 4;
        const int left = leftColumn ? 8 : 128;
        const int top = leftColumn ? 176 + 24 * segment : 32 + 24 * (segment - 4);
        const char letter = vexil::SegmentLetters[static_cast<std::size_t>(segment)];

        AddLabel(grbx_assignment, QString(QChar(letter)), left, top + 5, 49);
        auto* spin = new BitSpinBox(grbx_assignment);
        spin->setObjectName(QStringLiteral("sed_seg%1Bit").arg(QChar(letter).toUpper()));
        spin->setGeometry(left + 64, top, 44, 22);
        spin->setRange(0, 15);
        spin->setValue(segment);
        // A value out of range, or a cleared text, is put right when the field is left.
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        connect(spin, &QSpinBox::valueChanged, this, &Tdlg_cSourceFileExport::AssignmentChange);
        m_segmentBits[static_cast<std::size_t>(segment)] = spin;
    }

    lab_assignmentName = new QLabel("-", grbx_assignment);
    lab_assignmentName->setObjectName("lab_assignmentName");
    lab_assignmentName->setGeometry(8, 276, 233, 13);
    lab_assignmentName->setAlignment(Qt::AlignCenter);
    lab_assignmentName->setBackgroundRole(QPalette::ToolTipBase);
    lab_assignmentName->setForegroundRole(QPalette::ToolTipText);
    lab_assignmentName->setAutoFillBackground(true);
    lab_assignmentName->setToolTip("Name of the assignment file");

    bbtn_assignmentSave
        = new QPushButton(PrerenderedIcon(QStringLiteral("icons/save")), "Save", grbx_assignment);
    bbtn_assignmentSave->setObjectName("bbtn_assignmentSave");
    bbtn_assignmentSave->setGeometry(8, 296, 89, 25);
    bbtn_assignmentSave->setToolTip("Save assignment to a file.");

    auto* loadButton = new MenuArrowButton(
        PrerenderedIcon(QStringLiteral("icons/open")), "Load", grbx_assignment);
    bbtn_assignmentLoad = loadButton;
    bbtn_assignmentLoad->setObjectName("bbtn_assignmentLoad");
    bbtn_assignmentLoad->setGeometry(152, 296, 91, 25);
    bbtn_assignmentLoad->setToolTip(
        "Load assignment from a file. The arrow offers the assignments of common boards.");
    mi_assignmentLoad = new QMenu(bbtn_assignmentLoad);
    mi_assignmentLoad->setObjectName("mi_assignmentLoad");
    loadButton->setArrowMenu(mi_assignmentLoad);
    // The presets folder is read each time, as a file dialog reads its folder.
    connect(mi_assignmentLoad, &QMenu::aboutToShow, this, &Tdlg_cSourceFileExport::FillLoadMenu);

    for (QPushButton* button : { bbtn_assignmentSave, bbtn_assignmentLoad })
        button->setIconSize(QSize(16, 16));

    connect(bbtn_assignmentSave, &QPushButton::clicked, this,
        &Tdlg_cSourceFileExport::bbtn_assignmentSaveClick);
    connect(bbtn_assignmentLoad, &QPushButton::clicked, this,
        &Tdlg_cSourceFileExport::bbtn_assignmentLoadClick);
}

int Tdlg_cSourceFileExport::GetExportFormat() const
{
    const std::array<const QRadioButton*, 4> buttons
        = { rbtn_byteArrayCode, rbtn_byteArrayWOCode, rbtn_wordArrayWOCode, rbtn_structArray };
    for (std::size_t format = 0; format < buttons.size(); ++format) {
        if (buttons[format]->isChecked())
            return static_cast<int>(format);
    }
    return -1;
}

void Tdlg_cSourceFileExport::ReadAssignment()
{
    Assignment = spinValues();
}

vexil::Assignment Tdlg_cSourceFileExport::spinValues() const
{
    vexil::Assignment values {};
    for (std::size_t segment = 0; segment < m_segmentBits.size(); ++segment) {
        // The text, not value(): a cleared field still holds its last value.
        const auto bit = vexil::TryParseInteger(m_segmentBits[segment]->cleanText().toStdString());
        values[segment] = static_cast<std::uint8_t>(std::clamp(bit.value_or(0), 0, 15));
    }
    return values;
}

vexil::CSourceSettings Tdlg_cSourceFileExport::CurrentSettings()
{
    ReadAssignment();
    vexil::CSourceSettings settings;
    // The group keeps one button checked; the fallback is the initial layout.
    const int format = GetExportFormat();
    settings.format
        = format < 0 ? vexil::DefaultExportFormat : static_cast<vexil::TExportFormat>(format);
    settings.highByteFirst = chbx_highByteFirst->isChecked();
    settings.arrayName = ArrayName();
    settings.precedingCode = vexil::Cp1252FromUtf8(memo_preceding->toPlainText().toStdString());
    settings.succeedingCode = vexil::Cp1252FromUtf8(memo_succeeding->toPlainText().toStdString());
    settings.assignment = Assignment;
    settings.dateLine = CurrentExportDateLine();
    return settings;
}

void Tdlg_cSourceFileExport::showEvent(QShowEvent* event)
{
    CenterOnScreen(*this);
    // Focus starts on the checked layout, so that a Space keeps it.
    if (QAbstractButton* checked = m_formatButtons->checkedButton())
        checked->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void Tdlg_cSourceFileExport::showError(const std::exception& error)
{
    ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
}

std::string Tdlg_cSourceFileExport::ArrayName() const
{
    return vexil::Cp1252FromUtf8(labed_arrayName->text().toStdString());
}

void Tdlg_cSourceFileExport::bbtn_startExportClick()
{
    // A name that is no C identifier would give a table that does not compile;
    // said before the file is asked for, since nothing will be written.
    if (const auto problem = vexil::ArrayNameProblem(ArrayName())) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(vexil::SentenceStart(*problem)));
        return;
    }
    const bool withHeader = chbx_header->isChecked();
    if (withHeader && m_charset.entries().empty()) {
        ShowErrorMessage(m_dialogs, this,
            ErrorMessageText(vexil::SentenceStart(std::string(vexil::EmptyCharsetHeaderMessage))));
        return;
    }
    const QString fileName = AskRememberedFile(
        m_dialogs, this, FileRequest::Save, "Export to file", ExportFilter, "c", m_exportFileName);
    if (fileName.isEmpty())
        return;

    try {
        vexil::CSourceSettings settings = CurrentSettings();
        EditorFileOps systemOps;
        vexil::FileOps& ops = m_fileOps ? *m_fileOps : systemOps;
        const std::filesystem::path source = LocalPath(fileName);
        if (!withHeader) {
            vexil::WriteCSourceFile(source, m_charset, settings, ops);
            return;
        }
        const auto header = HeaderBeside(source);
        if (!header)
            return;
        settings.headerName = vexil::HeaderIncludeName(*header);
        vexil::WriteCSourceFiles(source, *header, m_charset, settings, ops);
    } catch (const vexil::ConversionError& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(vexil::SentenceStart(error.what())));
    } catch (const std::exception& error) {
        showError(error);
    }
}

std::optional<std::filesystem::path> Tdlg_cSourceFileExport::HeaderBeside(
    const std::filesystem::path& source)
{
    std::filesystem::path header = source;
    header.replace_extension(".h");
    if (header == source) {
        ShowErrorMessage(m_dialogs, this,
            QStringLiteral("The C file \"%1\" cannot have a header of its own name: choose a "
                           "name that does not end in .h")
                .arg(QFileInfo(PathText(source)).fileName()));
        return std::nullopt;
    }
    // The save dialog asked about the C file only.
    QFile existing(PathText(header));
    if (!existing.exists())
        return header;
    const bool exported = existing.open(QIODevice::ReadOnly)
        && vexil::BeginsWithExportBanner(existing.read(128).toStdString());
    const QString question
        = QStringLiteral("\"%1\" exists and was not written by an export. Replace it with the "
                         "header?")
              .arg(QFileInfo(PathText(header)).fileName());
    if (!exported && !m_dialogs.askYesCancel(this, question))
        return std::nullopt;
    return header;
}

void Tdlg_cSourceFileExport::bbtn_assignmentSaveClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Save,
        "Save segment assignment", AssignmentFilter, "sea", m_assignmentSaveFileName);
    if (fileName.isEmpty())
        return;

    ReadAssignment();
    try {
        EditorFileOps systemOps;
        vexil::WriteAssignmentFile(
            LocalPath(fileName), Assignment, m_fileOps ? *m_fileOps : systemOps);
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    lab_assignmentName->setText(QFileInfo(fileName).fileName());
}

void Tdlg_cSourceFileExport::FillLoadMenu()
{
    mi_assignmentLoad->clear();
    QAction* fromFile = mi_assignmentLoad->addAction(
        "From file...", this, &Tdlg_cSourceFileExport::bbtn_assignmentLoadClick);
    fromFile->setObjectName("mi_assignmentLoadFile");
    const QList<BoardPreset> presets = BoardPresets();
    if (!presets.isEmpty())
        mi_assignmentLoad->addSeparator();
    for (const BoardPreset& preset : presets) {
        QAction* item = mi_assignmentLoad->addAction(
            preset.name, this, [this, path = preset.path] { LoadAssignment(path); });
        item->setObjectName("mi_assignmentPreset");
    }
}

QString Tdlg_cSourceFileExport::AssignmentName() const
{
    return lab_assignmentName->text();
}

void Tdlg_cSourceFileExport::bbtn_assignmentLoadClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        "Load segment assignment", AssignmentFilter, "sea", m_assignmentLoadFileName);
    if (!fileName.isEmpty())
        LoadAssignment(fileName);
}

void Tdlg_cSourceFileExport::LoadAssignment(const QString& fileName)
{

    // The file's lines apply over the values the spin edits hold; Assignment
    // itself follows at the next export or save.
    vexil::Assignment values = spinValues();
    bool loaded = false;
    QString failure;
    try {
        vexil::ReadAssignmentFile(LocalPath(fileName), values);
        loaded = true;
    } catch (const vexil::IoError& error) {
        // A file that cannot be read changes nothing.
        showError(error);
        return;
    } catch (const std::exception& error) {
        failure = ErrorMessageText(error.what());
    }
    lab_assignmentName->setText("-");
    // Lines before a failing one stay applied.
    for (std::size_t segment = 0; segment < m_segmentBits.size(); ++segment)
        m_segmentBits[segment]->setValue(values[segment]);

    if (loaded)
        lab_assignmentName->setText(QFileInfo(fileName).fileName());
    else
        ShowErrorMessage(m_dialogs, this, failure);
}

void Tdlg_cSourceFileExport::AssignmentChange()
{
    lab_assignmentName->setText("-");
}
