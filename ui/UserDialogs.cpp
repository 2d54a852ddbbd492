#include "UserDialogs.h"

#include "Errors.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString Caption = QStringLiteral("Vexilmark");

} // namespace

QString QtUserDialogs::askFileName(QWidget* parent, const FileRequest& request)
{
    // Qt's own dialog everywhere, so that the title, the filters and the default
    // suffix behave the same on every platform.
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
        if (chosen.absoluteDir().exists())
            return files.first();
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

bool QtUserDialogs::askYesCancel(QWidget* parent, const QString& message)
{
    QMessageBox box(
        QMessageBox::Question, Caption, message, QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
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
