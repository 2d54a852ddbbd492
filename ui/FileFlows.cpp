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

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString CharsetFilter = QStringLiteral("Charset files [*.chs] (*.chs);;All files [*.*] (*)");
const QString CharsetSuffix = QStringLiteral("chs");
const QString ImportQuestion = QStringLiteral(
    "Your charset has been changed and not yet saved.\n\nDo you really want to import a table "
    "and lose changes?");
// A box shows this many notes of an import at most, then how many more there are.
constexpr std::size_t ShownNotes = 20;

} // namespace

bool IsCharsetFileName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(CharsetSuffix, Qt::CaseInsensitive) == 0;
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

void FileFlows::Open()
{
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

void FileFlows::OpenDropped(const QString& fileName)
{
    m_lastOpenFile = fileName;
    OpenAccepted(fileName);
}

void FileFlows::OpenCharsetFile(const std::filesystem::path& path)
{
    RunCommand(m_dialogs, &m_window, [this, &path] { m_document.open(path); });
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
    if (asked && !m_dialogs.askYesCancel(&m_window, ImportQuestion))
        return;
    const QString fileName = AskRememberedFile(m_dialogs, &m_window, FileRequest::Open,
        QStringLiteral("Import C table"), ImportFileFilter(), QString(), m_lastImportFile);
    if (!fileName.isEmpty())
        ImportTable(LocalPath(fileName), askFirst && !asked, selectedRow);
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
        dialog->Prepare(path);
        if (dialog->exec() != QDialog::Accepted)
            return;
        vexil::CTableSettings settings = dialog->Settings();
        const bool adding = dialog->AddsToCharset();
        if (!adding && askFirst && !m_dialogs.askYesCancel(&m_window, ImportQuestion))
            return;
        std::vector<std::filesystem::path> read = settings.includes;
        read.push_back(path);
        ImportProgress progress(&m_window, QString::fromStdU16String(path.filename().u16string()),
            ImportProgress::ExpectedBytes(read));
        settings.progress = progress.callback();
        std::vector<std::string> notes;
        try {
            notes = adding ? m_document.appendTable(path, settings, selectedRow)
                           : m_document.importTable(path, settings);
        } catch (const vexil::cimport::ImportCancelled&) {
            return;
        }
        // Once, in a box: the charset differs from the table, which a firmware
        // engineer must not miss, and the window has no status line.
        if (notes.empty())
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

void FileFlows::Export()
{
    RunCommand(m_dialogs, &m_window, [this] {
        Tdlg_selectFormat* selectFormat = selectFormatDialog();
        if (selectFormat->exec() == QDialog::Accepted && selectFormat->GetSelectedFormat() == 0)
            exportDialog()->exec();
    });
}
