#include "ImportDlg.h"

#include "ArrayChoiceModel.h"
#include "AssignmentPart.h"
#include "BoardPresets.h"
#include "ControlTable.h"
#include "Errors.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "FileFlows.h"
#include "ImportArrayList.h"
#include "ImportDefines.h"
#include "LocalPath.h"
#include "UserDialogs.h"
#include "Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace {

const QString ExportAssignment = QStringLiteral("Export dialog's assignment");

// A slice of the listing stays well under what a person notices as a stop.
constexpr int SliceMilliseconds = 15;
constexpr std::size_t TokensPerStep = 512;

// The array list drops down below its box, as a list box does, rather than
// popping up over it: before it pops up, a style measures every item, which
// stops the window on a file of many arrays.
class DropDownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The assignment box shortens a long name in its middle, so that the file's
// name still ends in sight; the list and the tip have it whole.
class ElidedLabelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || !box) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionComboBox shortened = *box;
        const QRect field = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
        shortened.currentText
            = box->fontMetrics.elidedText(box->currentText, Qt::ElideMiddle, field.width() - 2);
        QProxyStyle::drawControl(element, &shortened, painter, widget);
    }
};

// Each label stands left of its control and is its buddy.
using C = ControlPlace;
const ControlPlace ImportControls[] = {
    { C::DropDown, "cbx_importLayout", "dlg_import", { 104, 8, 257, 21 }, "",
        "How the table lists the characters, as the export writes it." },
    { C::Label, "lab_importLayout", "dlg_import", { 8, 12, 89, 13 }, "&Layout", "" },
    { C::CheckBox, "chbx_importHighByteFirst", "dlg_import", { 104, 36, 257, 17 },
        "&High byte first",
        "The high byte of a segment word comes first. If not checked the low byte comes first." },
    { C::DropDown, "cbx_importArray", "dlg_import", { 104, 60, 257, 21 }, "",
        "The array of the file to read (the one selected in Arrays to read): those that fit the "
        "layout." },
    { C::Label, "lab_importArray", "dlg_import", { 8, 64, 89, 13 }, "&Array", "" },
    { C::Field, "led_importFirstCode", "dlg_import", { 104, 88, 257, 21 }, "",
        "The code of the first entry; the entries after it take the codes that follow." },
    { C::Label, "lab_importFirstCode", "dlg_import", { 8, 92, 89, 13 }, "&First code", "" },
    // The arrays to read, in order; the box and the field above show the selected one.
    { C::List, "lbx_importArrays", "dlg_import", { 104, 116, 257, 56 }, "",
        "The arrays to read, one after the other; Array and First code show the selected one." },
    { C::Label, "lab_importArrays", "dlg_import", { 8, 120, 89, 13 }, "Arrays &to read", "" },
    { C::Button, "btn_importArrayAdd", "dlg_import", { 104, 178, 75, 25 }, "Add arra&y",
        "Read another array after the last one." },
    { C::Button, "btn_importArrayRemove", "dlg_import", { 184, 178, 75, 25 }, "Remo&ve",
        "Read the selected array no more." },
    { C::DropDown, "cbx_importAssignment", "dlg_import", { 104, 210, 257, 21 }, "",
        "Which output bit each segment took." },
    { C::Label, "lab_importAssignment", "dlg_import", { 8, 214, 89, 13 }, "A&ssignment", "" },
    { C::List, "lbx_importIncludes", "dlg_import", { 104, 238, 257, 56 }, "",
        "Header files that define the names the table uses (#define, const, enum)." },
    { C::Label, "lab_importIncludes", "dlg_import", { 8, 242, 89, 13 }, "Header f&iles", "" },
    { C::Button, "btn_importIncludeAdd", "dlg_import", { 104, 300, 75, 25 }, "A&dd...",
        "Add a header file to the list." },
    { C::Button, "btn_importIncludeRemove", "dlg_import", { 184, 300, 75, 25 }, "&Remove",
        "Remove the selected header file from the list." },
    { C::Field, "labed_defines", "dlg_import", { 104, 332, 257, 21 }, "",
        "Macros as -D takes them, separated by blanks: NAME, NAME=VALUE, 'F(x)=BODY' "
        "(quotes keep blanks together; -UNAME forgets NAME)." },
    { C::Label, "lab_defines", "dlg_import", { 8, 336, 89, 13 }, "D&efines", "" },
    { C::CheckBox, "chbx_addToCharset", "dlg_import", { 104, 360, 257, 17 }, "Add to the charset",
        "Add the entries after those of the charset. If not checked they replace the charset." },
    { C::Button, "OKBtn", "dlg_import", { 206, 388, 75, 25 }, "OK", "" },
    { C::Button, "CancelBtn", "dlg_import", { 286, 388, 75, 25 }, "Cancel", "" },
};

} // namespace

Tdlg_import::Tdlg_import(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_import");
    setWindowTitle("Import C table");
    setFixedSize(369, 421);
    UseDialogLook(*this);

    BuildControls(this, ImportControls);
    cbx_importLayout = Control<QComboBox>(this, "cbx_importLayout");
    chbx_importHighByteFirst = Control<QCheckBox>(this, "chbx_importHighByteFirst");
    cbx_importArray = Control<QComboBox>(this, "cbx_importArray");
    led_importFirstCode = Control<QLineEdit>(this, "led_importFirstCode");
    cbx_importAssignment = Control<QComboBox>(this, "cbx_importAssignment");
    lbx_importIncludes = Control<QListWidget>(this, "lbx_importIncludes");
    btn_importIncludeAdd = Control<QPushButton>(this, "btn_importIncludeAdd");
    btn_importIncludeRemove = Control<QPushButton>(this, "btn_importIncludeRemove");
    lbx_importArrays = Control<QListWidget>(this, "lbx_importArrays");
    btn_importArrayAdd = Control<QPushButton>(this, "btn_importArrayAdd");
    btn_importArrayRemove = Control<QPushButton>(this, "btn_importArrayRemove");
    labed_defines = Control<QLineEdit>(this, "labed_defines");
    chbx_addToCharset = Control<QCheckBox>(this, "chbx_addToCharset");
    OKBtn = Control<QPushButton>(this, "OKBtn");
    CancelBtn = Control<QPushButton>(this, "CancelBtn");
    const struct {
        const char* label;
        QWidget* buddy;
    } buddies[] = { { "lab_importLayout", cbx_importLayout },
        { "lab_importArray", cbx_importArray }, { "lab_importFirstCode", led_importFirstCode },
        { "lab_importArrays", lbx_importArrays }, { "lab_importAssignment", cbx_importAssignment },
        { "lab_importIncludes", lbx_importIncludes }, { "lab_defines", labed_defines } };
    for (const auto& pair : buddies)
        Control<QLabel>(this, pair.label)->setBuddy(pair.buddy);

    // The controls start from the import's own defaults.
    const vexil::CTableSettings defaults;
    for (const vexil::ExportLayout& layout : vexil::Layouts)
        cbx_importLayout->addItem(
            QLatin1String(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
    cbx_importLayout->setCurrentIndex(defaults.format);
    chbx_importHighByteFirst->setChecked(defaults.highByteFirst);
    led_importFirstCode->setText(QString::number(vexil::CTableArray {}.firstCode.value_or(0)));

    m_choices = new import_detail::ArrayChoiceModel(m_arrays, this);
    // The box has its size; measuring every name of a large file would stop the window.
    cbx_importArray->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbx_importArray->setModel(m_choices);
    auto* dropDown = new DropDownStyle(QStyleFactory::create(style()->name()));
    dropDown->setParent(cbx_importArray);
    cbx_importArray->setStyle(dropDown);
    auto* elided = new ElidedLabelStyle(QStyleFactory::create(style()->name()));
    elided->setParent(cbx_importAssignment);
    cbx_importAssignment->setStyle(elided);
    // Every row is one line of text: the list need not measure each of them.
    if (auto* view = qobject_cast<QListView*>(cbx_importArray->view()))
        view->setUniformItemSizes(true);
    btn_importIncludeRemove->setEnabled(false);
    OKBtn->setDefault(true);
    m_arrayList = new ImportArrayList(*m_choices, cbx_importArray, led_importFirstCode,
        lbx_importArrays, btn_importArrayAdd, btn_importArrayRemove, this);

    m_readTimer.setInterval(0);
    connect(&m_readTimer, &QTimer::timeout, this, &Tdlg_import::readSliceOrFail);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        btn_importIncludeAdd, &QPushButton::clicked, this, &Tdlg_import::btn_importIncludeAddClick);
    connect(btn_importIncludeRemove, &QPushButton::clicked, this,
        &Tdlg_import::btn_importIncludeRemoveClick);
    connect(lbx_importIncludes, &QListWidget::currentRowChanged, this,
        &Tdlg_import::lbx_importIncludesChange);
    connect(cbx_importArray, &QComboBox::currentIndexChanged, this,
        &Tdlg_import::cbx_importArrayChange);
    connect(cbx_importLayout, &QComboBox::currentIndexChanged, this,
        &Tdlg_import::cbx_importLayoutChange);
    connect(labed_defines, &QLineEdit::editingFinished, this, &Tdlg_import::labed_definesExit);
    cbx_importLayoutChange();
}

Tdlg_import::~Tdlg_import()
{
    stopListing();
    // The box goes before the list its model views.
    delete cbx_importArray;
}

vexil::TExportFormat Tdlg_import::Layout() const
{
    // With no row selected the index is -1, which is taken as the first layout.
    return static_cast<vexil::TExportFormat>(std::max(cbx_importLayout->currentIndex(), 0));
}

void Tdlg_import::setExportAssignment(const AssignmentPart* assignment)
{
    m_exportAssignment = assignment;
}

void Tdlg_import::Prepare(const std::filesystem::path& path)
{
    m_path = path;
    m_chooseLayout = true;
    startListing();

    // The choice stays on the same preset while it is there.
    const QString chosen = cbx_importAssignment->currentData().toString();
    cbx_importAssignment->clear();
    const QString exportAssignmentName
        = m_exportAssignment ? m_exportAssignment->AssignmentName() : QString();
    const bool named = !exportAssignmentName.isEmpty() && exportAssignmentName != "-";
    const QString exportChoice = named
        ? QStringLiteral("%1 (%2)").arg(ExportAssignment, exportAssignmentName)
        : ExportAssignment;
    cbx_importAssignment->addItem(exportChoice, QString());
    // A long file name may not fit the box.
    cbx_importAssignment->setItemData(0, exportChoice, Qt::ToolTipRole);
    for (const BoardPreset& preset : BoardPresets())
        cbx_importAssignment->addItem(preset.name, preset.path);
    cbx_importAssignment->setCurrentIndex(std::max(cbx_importAssignment->findData(chosen), 0));
}

// The file's arrays as the defines make them; the dialog's choice starts again
// from the first that fits.
void Tdlg_import::startListing()
{
    stopListing();
    m_arrays = vexil::CArrayList();
    m_choices->restart(false);
    // The file as the import will read it: after the header files, with the
    // defines. Those that cannot be taken the import names; the list goes on
    // without them.
    vexil::cimport::PreprocessorSettings preprocessor;
    try {
        preprocessor.macros = ParseDefines(labed_defines->text());
    } catch (const vexil::VexilError&) {
    }
    try {
        preprocessor.forcedIncludes = Includes();
    } catch (const vexil::VexilError&) {
    }
    m_listedDefines = labed_defines->text();
    try {
        m_file = std::make_unique<vexil::FileReader>(m_path);
        m_reader = std::make_unique<vexil::CArrayReader>(*m_file, std::move(preprocessor), m_path);
    } catch (const vexil::VexilError& error) {
        stopListing();
        throw vexil::VexilError(vexil::LocatedMessage(vexil::DisplayPath(m_path), error));
    }
    m_choices->restart(true);
    cbx_importArray->setCurrentIndex(0);
    m_arrayList->restart();
    // A small file is listed before the dialog shows.
    readSlice();
}

void Tdlg_import::readSlice()
{
    if (!m_reader)
        return;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    try {
        do
            more = m_reader->read(TokensPerStep, m_arrays);
        while (more && clock.elapsed() < SliceMilliseconds);
    } catch (const vexil::VexilError& error) {
        stopListing();
        throw vexil::VexilError(vexil::LocatedMessage(vexil::DisplayPath(m_path), error));
    }
    if (!more) {
        if (const vexil::VexilError* error = m_reader->error()) {
            const std::string name = vexil::DisplayPath(m_path.filename());
            m_choices->setReadError(
                ErrorMessageText(vexil::UserMessage(vexil::LocatedMessage(name, *error))));
        }
        stopListing();
    } else if (!m_readTimer.isActive()) {
        m_readTimer.start();
    }
    // The first fitting array is chosen once it turns up.
    if (m_choices->update(more))
        cbx_importArray->setCurrentIndex(0);
    cbx_importArrayChange();
    if (!more)
        chooseFittingLayout();
}

// A file of which no array fits the layout of the last import opens on the
// first layout that one fits; a choice the user made meanwhile stays.
void Tdlg_import::chooseFittingLayout()
{
    if (!std::exchange(m_chooseLayout, false) || !m_arrays.sawBrace
        || m_arrays.choiceCount(Layout()) > 0)
        return;
    for (std::size_t layout = 0; layout < vexil::Layouts.size(); ++layout) {
        if (m_arrays.choiceCount(static_cast<vexil::TExportFormat>(layout)) > 0) {
            cbx_importLayout->setCurrentIndex(static_cast<int>(layout));
            return;
        }
    }
}

void Tdlg_import::readSliceOrFail()
{
    try {
        readSlice();
    } catch (const std::exception& error) {
        listingFailed(error);
    }
}

// The dialog stays with everything chosen: the user may mend the cause (a
// header, the defines) and have the file listed again.
void Tdlg_import::listingFailed(const std::exception& error)
{
    ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
    m_choices->update(false);
    cbx_importArrayChange();
}

void Tdlg_import::stopListing()
{
    m_readTimer.stop();
    m_reader.reset();
    m_file.reset();
}

void Tdlg_import::done(int result)
{
    if (result == QDialog::Accepted && m_importStep) {
        // The import reads the file itself; the listing waits meanwhile.
        m_readTimer.stop();
        try {
            m_importStep();
        } catch (const vexil::cimport::ImportCancelled&) {
            // The user ended it: nothing more to say.
        } catch (const std::exception& error) {
            ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
            if (isListing())
                m_readTimer.start();
            return;
        }
    }
    stopListing();
    QDialog::done(result);
}

void Tdlg_import::cbx_importLayoutChange()
{
    m_chooseLayout = false;
    const vexil::TExportFormat layout = Layout();
    led_importFirstCode->setEnabled(layout == vexil::efByteArray || layout == vexil::efWordArray);
    // The choice stays on the same name while the layout offers it.
    const std::string chosen(m_choices->name(cbx_importArray->currentIndex()));
    m_choices->setFormat(layout);
    m_choices->update(isListing());
    const auto found = m_arrays.findChoice(layout, chosen);
    cbx_importArray->setCurrentIndex(found ? static_cast<int>(*found) : 0);
    cbx_importArrayChange();
    m_arrayList->layoutChanged(led_importFirstCode->isEnabled());
}

// The branches the defines take decide which arrays there are.
void Tdlg_import::labed_definesExit()
{
    if (labed_defines->text() != m_listedDefines)
        relist();
}

// So do the headers, with their macros and types.
void Tdlg_import::relist()
{
    if (m_path.empty())
        return;
    try {
        startListing();
    } catch (const std::exception& error) {
        listingFailed(error);
    }
}

bool Tdlg_import::AddsToCharset() const
{
    return chbx_addToCharset->isChecked();
}

QString Tdlg_import::AssignmentFile() const
{
    const QString preset = cbx_importAssignment->currentData().toString();
    if (!preset.isEmpty())
        return preset;
    return m_exportAssignment ? m_exportAssignment->AssignmentFile() : QString();
}

void Tdlg_import::cbx_importArrayChange()
{
    m_arrayList->arrayChanged();
    OKBtn->setEnabled(
        m_choices->importable(cbx_importArray->currentIndex()) && m_arrayList->othersFit());
}

void Tdlg_import::btn_importIncludeAddClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        QStringLiteral("Add header file"), ImportFileFilter(), QString(), m_lastHeader);
    if (fileName.isEmpty())
        return;
    try {
        vexil::RefuseFifo(LocalPath(fileName), vexil::FileUse::Read);
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
        return;
    }
    const QString shown = QDir::toNativeSeparators(fileName);
    const QList<QListWidgetItem*> present = lbx_importIncludes->findItems(shown, Qt::MatchExactly);
    QListWidgetItem* item = present.isEmpty() ? nullptr : present.first();
    const bool added = !item;
    if (added) {
        item = new QListWidgetItem(shown, lbx_importIncludes);
        item->setData(Qt::UserRole, fileName);
        item->setToolTip(shown);
    }
    lbx_importIncludes->setCurrentItem(item);
    if (added)
        relist();
}

void Tdlg_import::btn_importIncludeRemoveClick()
{
    QListWidgetItem* item = lbx_importIncludes->currentItem();
    if (!item)
        return;
    delete item;
    lbx_importIncludesChange();
    relist();
}

void Tdlg_import::lbx_importIncludesChange()
{
    btn_importIncludeRemove->setEnabled(lbx_importIncludes->currentItem() != nullptr);
}

std::vector<std::filesystem::path> Tdlg_import::Includes() const
{
    std::vector<std::filesystem::path> includes;
    for (int i = 0; i < lbx_importIncludes->count(); ++i)
        includes.push_back(LocalPath(lbx_importIncludes->item(i)->data(Qt::UserRole).toString()));
    // One may have become a FIFO since it was added; reading it would wait.
    for (const std::filesystem::path& include : includes)
        vexil::RefuseFifo(include, vexil::FileUse::Read);
    return includes;
}

vexil::CTableSettings Tdlg_import::Settings() const
{
    vexil::CTableSettings settings;
    settings.format = Layout();
    settings.highByteFirst = chbx_importHighByteFirst->isChecked();
    settings.arrays = m_arrayList->arrays();
    settings.macros = ParseDefines(labed_defines->text());
    settings.includes = Includes();
    settings.undefinedNameHint = "add the header that defines it to Header files";
    const QString preset = cbx_importAssignment->currentData().toString();
    if (preset.isEmpty()) {
        settings.assignment
            = m_exportAssignment ? m_exportAssignment->ShownAssignment() : vexil::DefaultAssignment;
    } else {
        settings.assignment = vexil::DefaultAssignment;
        vexil::ReadAssignmentFile(LocalPath(preset), settings.assignment);
    }
    return settings;
}

void Tdlg_import::showEvent(QShowEvent* event)
{
    // Done at each showing, so a dialog that is used again returns to the centre with the focus on
    // the layout.
    CenterOnScreen(*this);
    cbx_importLayout->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
