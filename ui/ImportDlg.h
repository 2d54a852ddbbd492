#pragma once

// How a C table is read into a charset: its layout, byte order, the arrays
// with their first codes, the segment assignment, the header files that define
// its names and the defines that choose its branches, and whether its entries
// replace the charset or are added to it. The
// dialog lives for the whole run, so its settings last from one import to the
// next; the arrays are those of the file being imported, listed while the
// dialog shows, a slice at a time, so a file of any size never stops the window.

#include "cimport/CArrayList.h"
#include "cimport/CTableImport.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AssignmentPart;
class ImportArrayList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UserDialogs;

namespace import_detail {
class ArrayChoiceModel;
}

class Tdlg_import : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_import(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~Tdlg_import() override;

    // The assignment the export dialog holds, which the import offers by the
    // name of its file beside the board presets; none: the initial one.
    void setExportAssignment(const AssignmentPart* assignment);

    // Starts listing the arrays of the file about to be read (none: a plain
    // list of numbers). Throws the file's error, located as the command line
    // names it.
    void Prepare(const std::filesystem::path& path);

    // The chosen settings. Throws ConversionError for a first code that is no
    // code, and what reading a preset throws.
    vexil::CTableSettings Settings() const;

    // Whether the entries are added to the charset rather than replacing it.
    bool AddsToCharset() const;
    // The full name of the file the chosen assignment comes from: a preset's,
    // or the export's own while it shows one; empty otherwise.
    QString AssignmentFile() const;

    // Whether the arrays of the file are still being listed.
    bool isListing() const { return m_reader != nullptr; }

    // Runs when the user accepts; an error it throws is shown and the dialog
    // stays open with everything chosen, while ImportCancelled closes it.
    void setImport(std::function<void()> import) { m_importStep = std::move(import); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cbx_importLayoutChange();
    void cbx_importArrayChange();
    void btn_importIncludeAddClick();
    void btn_importIncludeRemoveClick();
    void lbx_importIncludesChange();
    void labed_definesExit();
    void relist();
    // Lists the arrays of the file again from its start, with the defines.
    void startListing();
    // Throws for a header that is a FIFO.
    std::vector<std::filesystem::path> Includes() const;
    // Lists the arrays of one slice of the file.
    void readSlice();
    void readSliceOrFail();
    void listingFailed(const std::exception& error);
    void stopListing();
    void chooseFittingLayout();
    vexil::TExportFormat Layout() const;

    UserDialogs& m_dialogs;
    std::function<void()> m_importStep;
    const AssignmentPart* m_exportAssignment = nullptr;
    std::filesystem::path m_path;
    std::unique_ptr<vexil::FileReader> m_file;
    std::unique_ptr<vexil::CArrayReader> m_reader;
    vexil::CArrayList m_arrays;
    import_detail::ArrayChoiceModel* m_choices = nullptr;
    QTimer m_readTimer;
    QString m_lastHeader;
    ImportArrayList* m_arrayList = nullptr;
    // The defines the list was read with.
    QString m_listedDefines;
    // The layout is still the last import's, to be changed when no array fits it.
    bool m_chooseLayout = false;

    QComboBox* cbx_importLayout = nullptr;
    QCheckBox* chbx_importHighByteFirst = nullptr;
    QComboBox* cbx_importArray = nullptr;
    QLineEdit* led_importFirstCode = nullptr;
    QComboBox* cbx_importAssignment = nullptr;
    QListWidget* lbx_importIncludes = nullptr;
    QPushButton* btn_importIncludeAdd = nullptr;
    QPushButton* btn_importIncludeRemove = nullptr;
    QListWidget* lbx_importArrays = nullptr;
    QPushButton* btn_importArrayAdd = nullptr;
    QPushButton* btn_importArrayRemove = nullptr;
    QLineEdit* labed_defines = nullptr;
    QCheckBox* chbx_addToCharset = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
