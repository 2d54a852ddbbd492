#include "FileFlows.h"

#include "AssignmentPart.h"
#include "CSourceExportDlg.h"
#include "CharsetDocument.h"
#include "Errors.h"
#include "ExportText.h"
#include "ImportDlg.h"
#include "ImportProgress.h"
#include "LocalPath.h"
#include "MainCommands.h"
#include "SelectFormatDlg.h"
#include "UserDialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString CharsetFilter = QStringLiteral("Charset files [*.chs] (*.chs);;All files [*.*] (*)");
const QString CharsetSuffix = QStringLiteral("chs");
const QString ImportAction = QStringLiteral("import a table");
const QString NewAction = QStringLiteral("start a new charset");
const QString OpenAction = QStringLiteral("open another charset");
// A box shows this many notes of an import at most, then how many more there are.
constexpr std::size_t ShownNotes = 20;
// The names a C table or a text has: the file dialogs offer them, and a drop
// of one opens the import.
constexpr const char* TableSuffixes[] = { "h", "c", "hpp", "cpp", "ino", "txt" };

} // namespace

bool IsCharsetFileName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(CharsetSuffix, Qt::CaseInsensitive) == 0;
}

QString ImportFileFilter()
{
    QStringList patterns;
    for (const char* suffix : TableSuffixes)
        patterns << QStringLiteral("*.") + QLatin1String(suffix);
    return QStringLiteral("C sources and text [%1] (%2);;All files [*.*] (*)")
        .arg(patterns.join("; "), patterns.join(' '));
}

bool IsTableFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return std::any_of(std::begin(TableSuffixes), std::end(TableSuffixes), [&](const char* table) {
        return suffix.compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
    });
}

QString LoseChangesQuestion(const QString& action)
{
    return QStringLiteral("Your charset has been changed and not yet saved.\n\nDo you really "
                          "want to %1 and lose changes?")
        .arg(action);
}

FileFlows::FileFlows(
    QWidget& window, CharsetDocument& document, const vexil::Charset& charset, UserDialogs& dialogs)
    : QObject(&window)
    , m_window(window)
    , m_document(document)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
}

void FileFlows::setDialogs(
    Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport)
{
    m_selectFormat = selectFormat;
    m_export = cSourceFileExport;
}

// Built on first use: a start-up that builds no dialog shows the window sooner.
Tdlg_selectFormat* FileFlows::selectFormatDialog()
{
    if (!m_selectFormat)
        m_selectFormat = new Tdlg_selectFormat(&m_window);
    return m_selectFormat;
}

Tdlg_cSourceFileExport* FileFlows::exportDialog()
{
    if (!m_export)
        m_export = new Tdlg_cSourceFileExport(m_charset, m_dialogs, &m_window);
    return m_export;
}

Tdlg_import* FileFlows::importDialog()
{
    if (!m_import)
        m_import = new Tdlg_import(m_dialogs, &m_window);
    return m_import;
}

// Unlike closing, where the user has already chosen to leave, a question here
// comes on the way to other work: Enter keeps the changes.
bool FileFlows::MayLoseChanges(bool askFirst, const QString& action)
{
    return !askFirst
        || m_dialogs.askYesCancel(&m_window, LoseChangesQuestion(action), DefaultAnswer::Cancel);
}

void FileFlows::New(bool askFirst)
{
    if (!MayLoseChanges(askFirst, NewAction))
        return;
    m_document.clear();
    m_importedFiles.clear();
}

void FileFlows::Open(bool askFirst)
{
    if (!MayLoseChanges(askFirst, OpenAction))
        return;
    const QString fileName = AskRememberedFile(m_dialogs, &m_window, FileRequest::Open,
        QStringLiteral("Load charset"), CharsetFilter, CharsetSuffix, m_lastOpenFile);
    if (!fileName.isEmpty())
        OpenAccepted(fileName);
}

void FileFlows::OpenAccepted(const QString& fileName)
{
    OpenCharsetFile(LocalPath(fileName));
}

void FileFlows::OpenFile(const std::filesystem::path& path)
{
    m_lastOpenFile = PathText(path);
    OpenCharsetFile(path);
}

void FileFlows::OpenDropped(const QString& fileName, bool askFirst)
{
    if (!MayLoseChanges(askFirst, OpenAction))
        return;
    m_lastOpenFile = fileName;
    OpenAccepted(fileName);
}

void FileFlows::OpenCharsetFile(const std::filesystem::path& path)
{
    RunCommand(m_dialogs, &m_window, [this, &path] {
        m_document.open(path);
        m_importedFiles.clear();
    });
}

void FileFlows::Save()
{
    if (m_document.fileName().empty())
        SaveAs();
    else
        SaveTo(m_document.fileName());
}

void FileFlows::SaveAs()
{
    const QString fileName = AskRememberedFile(m_dialogs, &m_window, FileRequest::Save,
        QStringLiteral("Save charset as"), CharsetFilter, CharsetSuffix, m_lastSaveFile);
    if (!fileName.isEmpty())
        SaveAsAccepted(fileName);
}

void FileFlows::SaveAsAccepted(const QString& fileName)
{
    SaveTo(LocalPath(fileName));
}

void FileFlows::SaveTo(const std::filesystem::path& path)
{
    // A copy: the document's own file name is replaced while it is saved.
    RunCommand(m_dialogs, &m_window, [this, path] { m_document.saveAs(path); });
}

void FileFlows::Import(bool askFirst, int selectedRow)
{
    // Adding to the charset keeps its changes: the question then waits for the
    // dialog, where the choice may still change.
    const bool asked = askFirst && !importDialog()->AddsToCharset();
    if (asked && !MayLoseChanges(true, ImportAction))
        return;
    const QString fileName = AskRememberedFile(m_dialogs, &m_window, FileRequest::Open,
        QStringLiteral("Import C table"), ImportFileFilter(), QString(), m_lastImportFile);
    if (!fileName.isEmpty())
        ImportTable(LocalPath(fileName), askFirst && !asked, selectedRow);
}

// The question, when it is due, comes once the dialog's choice of replacing
// or adding is made.
void FileFlows::ImportDropped(const QString& fileName, bool askFirst, int selectedRow)
{
    m_lastImportFile = fileName;
    ImportTable(LocalPath(fileName), askFirst, selectedRow);
}

// The charset takes the table's entries as Open takes a file's, or adds them
// as one step. The read shows its progress; after Cancel everything is as it
// was, and the user, who asked for it, hears nothing more.
void FileFlows::ImportTable(const std::filesystem::path& path, bool askFirst, int selectedRow)
{
    RunCommand(m_dialogs, &m_window, [&] {
        Tdlg_import* dialog = importDialog();
        // The export dialog's assignment, while there is one; else the initial one.
        dialog->setExportAssignment(m_export ? &m_export->assignmentPart() : nullptr);
        vexil::RefuseFifo(path, vexil::FileUse::Read);
        dialog->Prepare(path);
        std::vector<std::string> notes;
        dialog->setImport([&] { notes = ImportAccepted(*dialog, path, askFirst, selectedRow); });
        const int result = dialog->exec();
        dialog->setImport(nullptr);
        // Once, in a box: the charset differs from the table, which a firmware
        // engineer must not miss, and the window has no status line.
        if (result != QDialog::Accepted || notes.empty())
            return;
        // Each note a sentence of its own, ended as the error boxes end theirs.
        std::string text = "Not every bit of the table could be taken over:\n";
        for (std::size_t i = 0; i < std::min(notes.size(), ShownNotes); ++i)
            text += '\n' + vexil::UserMessage(notes[i]);
        if (notes.size() > ShownNotes)
            text += "\n... and " + std::to_string(notes.size() - ShownNotes) + " more.";
        m_dialogs.showNotice(&m_window, ErrorMessageText(text));
    });
}

// The import the dialog's OK runs; an error it throws keeps the dialog open.
std::vector<std::string> FileFlows::ImportAccepted(
    Tdlg_import& dialog, const std::filesystem::path& path, bool askFirst, int selectedRow)
{
    vexil::CTableSettings settings = dialog.Settings();
    const bool adding = dialog.AddsToCharset();
    if (!adding && !MayLoseChanges(askFirst, ImportAction))
        return {};
    std::vector<std::filesystem::path> read = settings.includes;
    read.push_back(path);
    ImportProgress progress(&dialog, QString::fromStdU16String(path.filename().u16string()),
        ImportProgress::ExpectedBytes(read));
    settings.progress = progress.callback();
    std::vector<std::string> notes = adding ? m_document.appendTable(path, settings, selectedRow)
                                            : m_document.importTable(path, settings);
    if (!adding)
        m_importedFiles.clear();
    m_importedFiles.insert(m_importedFiles.end(), read.begin(), read.end());
    // Exported as offered, the table comes out as the driver had it.
    exportDialog()->StartFromImport(settings, dialog.AssignmentFile());
    return notes;
}

void FileFlows::Export()
{
    RunCommand(m_dialogs, &m_window, [this] {
        Tdlg_selectFormat* selectFormat = selectFormatDialog();
        if (selectFormat->exec() != QDialog::Accepted || selectFormat->GetSelectedFormat() != 0)
            return;
        std::vector<ExportInput> inputs;
        if (!m_document.fileName().empty())
            inputs.push_back({ "charset file", m_document.fileName() });
        for (const std::filesystem::path& file : m_importedFiles)
            inputs.push_back({ "imported file", file });
        exportDialog()->setInputs(std::move(inputs));
        exportDialog()->exec();
    });
}
