#include "UserDialogs.h"

#include "Errors.h"
#include "NativeFileDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString Caption = QStringLiteral("Vexilmark");

// Qt's file dialog writes its folder history, last folder and view to the user's
// settings whenever one closes, and reads them when one opens; the program keeps
// nothing between runs. Those settings go where no file can be made: under the
// program file, which is no folder. The dialogs still start in the folder last
// used in the run, which the windows pass on and Qt keeps in memory.
void KeepNoDialogSettings()
{
    const QString nowhere = QCoreApplication::applicationFilePath();
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        for (const QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, nowhere);
    }
}

} // namespace

QString QtUserDialogs::askFileName(QWidget* parent, const FileRequest& request)
{
#ifdef _WIN32
    // The system's own dialog, first in the user's Documents folder.
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (const std::optional<QString> chosen = AskNativeFileName(parent, request, m_lastFolder)) {
        if (!chosen->isEmpty())
            m_lastFolder = QFileInfo(*chosen).absolutePath();
        return *chosen;
    }
#endif
    KeepNoDialogSettings();
    // Qt's own dialog, so that the title, the filters and the default suffix
    // behave the same on Linux and macOS.
    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(request.filter.split(";;", Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.mode == FileRequest::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    }
    if (!request.initialPath.isEmpty()) {
        const QFileInfo last(request.initialPath);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    } else if (!m_lastFolder.isEmpty()) {
        dialog.setDirectory(m_lastFolder);
    }
    // Qt's dialog takes a name in a folder that is not there; the file could never
    // be written, so the dialog stays open until the folder exists.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return {};
        const QFileInfo chosen(files.first());
        if (chosen.absoluteDir().exists()) {
            m_lastFolder = chosen.absolutePath();
            return files.first();
        }
        QMessageBox box(QMessageBox::Warning, request.title,
            QStringLiteral("The folder %1 does not exist.")
                .arg(QDir::toNativeSeparators(chosen.absolutePath())),
            QMessageBox::Ok, &dialog);
        box.exec();
    }
}

void QtUserDialogs::showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, Caption, message, QMessageBox::Ok, parent);
    box.exec();
}

void QtUserDialogs::showNotice(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, message, QMessageBox::Ok, parent);
    box.exec();
}

bool QtUserDialogs::askYesCancel(
    QWidget* parent, const QString& message, DefaultAnswer defaultAnswer)
{
    QMessageBox box(
        QMessageBox::Question, Caption, message, QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(
        defaultAnswer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

bool QtUserDialogs::askYesNo(QWidget* parent, const QString& message)
{
    QMessageBox box(
        QMessageBox::Question, Caption, message, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtUserDialogs::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

QString AskRememberedFile(UserDialogs& dialogs, QWidget* parent, FileRequest::Mode mode,
    const QString& title, const QString& filter, const QString& defaultSuffix,
    QString& lastAccepted)
{
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    request.initialPath = lastAccepted;
    request.confirmOverwrite = mode == FileRequest::Save;
    const QString fileName = dialogs.askFileName(parent, request);
    if (!fileName.isEmpty())
        lastAccepted = fileName;
    return fileName;
}

void ShowErrorMessage(UserDialogs& dialogs, QWidget* parent, const QString& message)
{
    dialogs.showError(parent, QString::fromStdString(vexil::UserMessage(message.toStdString())));
}
