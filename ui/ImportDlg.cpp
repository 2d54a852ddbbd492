#include "ImportDlg.h"

#include "BoardPresets.h"
#include "Errors.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "LocalPath.h"
#include "UserDialogs.h"
#include "Utilities.h"

#include <QAbstractListModel>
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

#include <algorithm>

namespace {

const QString PlainList = QStringLiteral("plain list of numbers");
const QString Listing = QStringLiteral("reading the file...");
const QString NoFit = QStringLiteral("no array fits this layout");
const QString ExportAssignment = QStringLiteral("Export dialog's assignment");

// A slice of the listing stays well under what a person notices as a stop.
constexpr int SliceMilliseconds = 15;
constexpr std::size_t TokensPerStep = 512;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int top, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(8, top + 4, 89, 13);
    label->setBuddy(buddy);
    return label;
}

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

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

QString ImportFileFilter()
{
    return QStringLiteral("C sources and text [*.h; *.c; *.hpp; *.cpp; *.ino; *.txt] "
                          "(*.h *.c *.hpp *.cpp *.ino *.txt);;All files [*.*] (*)");
}

namespace import_detail {

// The choices of the array list for the chosen layout, viewed in the list as
// it grows: rows are only appended while the file is read, so the box never
// copies the names and keeps its choice.
class ArrayChoiceModel : public QAbstractListModel {
public:
    ArrayChoiceModel(const vexil::CArrayList& arrays, QObject* parent)
        : QAbstractListModel(parent)
        , m_arrays(arrays)
    {
    }

    void setFormat(vexil::TExportFormat format)
    {
        beginResetModel();
        m_format = format;
        m_shown = m_arrays.choiceCount(format);
        endResetModel();
    }

    // The list grew, or the reading ended. True when the rows were replaced.
    bool update(bool listing)
    {
        const std::size_t count = m_arrays.choiceCount(m_format);
        if (m_shown == 0 && (count > 0 || listing != m_listing)) {
            beginResetModel();
            m_shown = count;
            m_listing = listing;
            endResetModel();
            return true;
        }
        m_listing = listing;
        if (count > m_shown) {
            beginInsertRows(QModelIndex(), static_cast<int>(m_shown), static_cast<int>(count - 1));
            m_shown = count;
            endInsertRows();
        }
        return false;
    }

    void restart(bool listing)
    {
        beginResetModel();
        m_shown = m_arrays.choiceCount(m_format);
        m_listing = listing;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(std::max<std::size_t>(m_shown, 1));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return text(index.row());
    }

    QString text(int row) const
    {
        if (m_shown == 0)
            return m_listing ? Listing : plainList() ? PlainList : NoFit;
        return ErrorMessageText(name(row));
    }

    // The name to import; empty for a plain list.
    std::string_view name(int row) const
    {
        if (m_shown == 0 || row < 0 || static_cast<std::size_t>(row) >= m_shown)
            return {};
        return m_arrays.choice(m_format, static_cast<std::size_t>(row));
    }

    bool importable(int row) const
    {
        return m_shown > 0 ? row >= 0 && static_cast<std::size_t>(row) < m_shown : plainList();
    }

private:
    bool plainList() const
    {
        return !m_listing && !m_arrays.sawBrace
            && vexil::Layouts[static_cast<std::size_t>(m_format)].tableCount == 1;
    }

    const vexil::CArrayList& m_arrays;
    vexil::TExportFormat m_format = vexil::DefaultExportFormat;
    std::size_t m_shown = 0;
    bool m_listing = false;
};

} // namespace import_detail

Tdlg_import::Tdlg_import(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_import");
    setWindowTitle("Import C table");
    setFixedSize(369, 279);
    UseDialogLook(*this);

    cbx_importLayout = new QComboBox(this);
    cbx_importLayout->setObjectName("cbx_importLayout");
    cbx_importLayout->setGeometry(104, 8, 257, 21);
    for (const vexil::ExportLayout& layout : vexil::Layouts)
        cbx_importLayout->addItem(
            QLatin1String(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
    cbx_importLayout->setCurrentIndex(vexil::DefaultExportFormat);
    cbx_importLayout->setToolTip("How the table lists the characters, as the export writes it.");
    lab_importLayout = AddLabel(this, "lab_importLayout", "&Layout", 8, cbx_importLayout);

    chbx_importHighByteFirst = new QCheckBox("&High byte first", this);
    chbx_importHighByteFirst->setObjectName("chbx_importHighByteFirst");
    chbx_importHighByteFirst->setGeometry(104, 36, 257, 17);
    chbx_importHighByteFirst->setChecked(vexil::CSourceSettings().highByteFirst);
    chbx_importHighByteFirst->setToolTip(
        "The high byte of a segment word comes first. If not checked the low byte comes first.");

    m_choices = new import_detail::ArrayChoiceModel(m_arrays, this);
    cbx_importArray = new QComboBox(this);
    cbx_importArray->setObjectName("cbx_importArray");
    cbx_importArray->setGeometry(104, 60, 257, 21);
    // The box has its size; measuring every name of a large file would stop the window.
    cbx_importArray->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbx_importArray->setModel(m_choices);
    auto* dropDown = new DropDownStyle(QStyleFactory::create(style()->name()));
    dropDown->setParent(cbx_importArray);
    cbx_importArray->setStyle(dropDown);
    // Every row is one line of text: the list need not measure each of them.
    if (auto* view = qobject_cast<QListView*>(cbx_importArray->view()))
        view->setUniformItemSizes(true);
    cbx_importArray->setToolTip("The array of the file to read: those that fit the layout.");
    lab_importArray = AddLabel(this, "lab_importArray", "&Array", 60, cbx_importArray);

    led_importFirstCode = new QLineEdit("0", this);
    led_importFirstCode->setObjectName("led_importFirstCode");
    led_importFirstCode->setGeometry(104, 88, 257, 21);
    led_importFirstCode->setToolTip(
        "The code of the first entry; the entries after it take the codes that follow.");
    lab_importFirstCode
        = AddLabel(this, "lab_importFirstCode", "&First code", 88, led_importFirstCode);

    cbx_importAssignment = new QComboBox(this);
    cbx_importAssignment->setObjectName("cbx_importAssignment");
    cbx_importAssignment->setGeometry(104, 116, 257, 21);
    cbx_importAssignment->setToolTip("Which output bit each segment took.");
    lab_importAssignment
        = AddLabel(this, "lab_importAssignment", "A&ssignment", 116, cbx_importAssignment);

    lbx_importIncludes = new QListWidget(this);
    lbx_importIncludes->setObjectName("lbx_importIncludes");
    lbx_importIncludes->setGeometry(104, 144, 257, 56);
    lbx_importIncludes->setToolTip(
        "Header files that define the names the table uses (#define, const, enum).");
    lab_importIncludes
        = AddLabel(this, "lab_importIncludes", "Header f&iles", 144, lbx_importIncludes);
    btn_importIncludeAdd
        = AddButton(this, "btn_importIncludeAdd", "A&dd...", QRect(104, 206, 75, 25));
    btn_importIncludeAdd->setToolTip("Add a header file to the list.");
    btn_importIncludeRemove
        = AddButton(this, "btn_importIncludeRemove", "&Remove", QRect(184, 206, 75, 25));
    btn_importIncludeRemove->setToolTip("Remove the selected header file from the list.");
    btn_importIncludeRemove->setEnabled(false);

    OKBtn = AddButton(this, "OKBtn", "OK", QRect(206, 246, 75, 25));
    OKBtn->setDefault(true);
    CancelBtn = AddButton(this, "CancelBtn", "Cancel", QRect(286, 246, 75, 25));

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
    return static_cast<vexil::TExportFormat>(std::max(cbx_importLayout->currentIndex(), 0));
}

void Tdlg_import::Prepare(const std::filesystem::path& path, const QString& exportAssignmentName)
{
    stopListing();
    m_arrays = vexil::CArrayList();
    m_choices->restart(false);
    m_path = path;
    try {
        m_file = std::make_unique<vexil::FileReader>(path);
        m_reader = std::make_unique<vexil::CArrayReader>(*m_file);
    } catch (const vexil::VexilError& error) {
        stopListing();
        throw vexil::VexilError(vexil::LocatedMessage(vexil::DisplayPath(path), error));
    }
    m_choices->restart(true);
    cbx_importArray->setCurrentIndex(0);
    // A small file is listed before the dialog shows.
    readSlice();

    // The choice stays on the same preset while it is there.
    const QString chosen = cbx_importAssignment->currentData().toString();
    cbx_importAssignment->clear();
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
    if (!more)
        stopListing();
    else if (!m_readTimer.isActive())
        m_readTimer.start();
    // The first fitting array is chosen once it turns up.
    if (m_choices->update(more))
        cbx_importArray->setCurrentIndex(0);
    cbx_importArrayChange();
}

void Tdlg_import::readSliceOrFail()
{
    try {
        readSlice();
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
        reject();
    }
}

void Tdlg_import::stopListing()
{
    m_readTimer.stop();
    m_reader.reset();
    m_file.reset();
}

void Tdlg_import::done(int result)
{
    // The import reads the file itself; this one is closed.
    stopListing();
    QDialog::done(result);
}

void Tdlg_import::cbx_importLayoutChange()
{
    const vexil::TExportFormat layout = Layout();
    led_importFirstCode->setEnabled(layout == vexil::efByteArray || layout == vexil::efWordArray);
    // The choice stays on the same name while the layout offers it.
    const std::string chosen(m_choices->name(cbx_importArray->currentIndex()));
    m_choices->setFormat(layout);
    m_choices->update(isListing());
    const auto found = m_arrays.findChoice(layout, chosen);
    cbx_importArray->setCurrentIndex(found ? static_cast<int>(*found) : 0);
    cbx_importArrayChange();
}

void Tdlg_import::cbx_importArrayChange()
{
    OKBtn->setEnabled(m_choices->importable(cbx_importArray->currentIndex()));
}

void Tdlg_import::btn_importIncludeAddClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        QStringLiteral("Add header file"), ImportFileFilter(), QString(), m_lastHeader);
    if (fileName.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(fileName);
    const QList<QListWidgetItem*> present = lbx_importIncludes->findItems(shown, Qt::MatchExactly);
    QListWidgetItem* item = present.isEmpty() ? nullptr : present.first();
    if (!item) {
        item = new QListWidgetItem(shown, lbx_importIncludes);
        item->setData(Qt::UserRole, fileName);
        item->setToolTip(shown);
    }
    lbx_importIncludes->setCurrentItem(item);
}

void Tdlg_import::btn_importIncludeRemoveClick()
{
    delete lbx_importIncludes->currentItem();
    lbx_importIncludesChange();
}

void Tdlg_import::lbx_importIncludesChange()
{
    btn_importIncludeRemove->setEnabled(lbx_importIncludes->currentItem() != nullptr);
}

vexil::CTableSettings Tdlg_import::Settings(const vexil::Assignment& exportAssignment) const
{
    vexil::CTableSettings settings;
    settings.format = Layout();
    settings.highByteFirst = chbx_importHighByteFirst->isChecked();
    vexil::CTableArray array;
    array.name = std::string(m_choices->name(cbx_importArray->currentIndex()));
    if (led_importFirstCode->isEnabled())
        array.firstCode = vexil::ParseFirstCode(led_importFirstCode->text().toStdString());
    settings.arrays.push_back(std::move(array));
    for (int i = 0; i < lbx_importIncludes->count(); ++i)
        settings.includes.push_back(
            LocalPath(lbx_importIncludes->item(i)->data(Qt::UserRole).toString()));
    const QString preset = cbx_importAssignment->currentData().toString();
    if (preset.isEmpty()) {
        settings.assignment = exportAssignment;
    } else {
        settings.assignment = vexil::DefaultAssignment;
        vexil::ReadAssignmentFile(LocalPath(preset), settings.assignment);
    }
    return settings;
}

void Tdlg_import::showEvent(QShowEvent* event)
{
    CenterOnScreen(*this);
    cbx_importLayout->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
