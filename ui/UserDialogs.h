#pragma once

// The one seam between the windows and the modal boxes and file dialogs they
// show. The program passes QtUserDialogs; tests pass a scripted implementation
// that answers and records what was shown.

#include <QString>
#include <QUrl>

class QWidget;

struct FileRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString title;
    QString filter; // Qt form: "Charset files [*.chs] (*.chs);;All files [*.*] (*)"
    QString defaultSuffix; // added to a typed name that has none
    QString initialPath; // the full name last accepted, or empty
    bool confirmOverwrite = true; // Save only
};

// The button of a question that Enter and a careless click give.
enum class DefaultAnswer { Yes, Cancel };

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // The chosen file's full name, or an empty string when the user cancelled.
    virtual QString askFileName(QWidget* parent, const FileRequest& request) = 0;
    // Critical box captioned "Vexilmark" with one OK button; message shown as given.
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // Plain box captioned "Vexilmark", no icon, one OK button.
    virtual void showNotice(QWidget* parent, const QString& message) = 0;
    // Question box captioned "Vexilmark" with Yes and Cancel, the one given the
    // default; Escape answers Cancel. True for Yes.
    virtual bool askYesCancel(QWidget* parent, const QString& message, DefaultAnswer defaultAnswer)
        = 0;
    // Question box captioned "Vexilmark" with Yes and No (default), for a Yes that
    // destroys what the program did not make; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& message) = 0;
    // Asks the desktop to open a web address in the default browser.
    virtual void openUrl(const QUrl& url) = 0;
};

class QtUserDialogs : public UserDialogs {
public:
    // A request without a file of its own starts in the folder of the file last
    // chosen in any dialog of this run; on Windows, whose own dialogs these are,
    // the first one starts in the user's Documents folder.
    QString askFileName(QWidget* parent, const FileRequest& request) override;
    void showError(QWidget* parent, const QString& message) override;
    void showNotice(QWidget* parent, const QString& message) override;
    bool askYesCancel(
        QWidget* parent, const QString& message, DefaultAnswer defaultAnswer) override;
    bool askYesNo(QWidget* parent, const QString& message) override;
    void openUrl(const QUrl& url) override;

private:
    QString m_lastFolder;
};

// Asks for a file through the seam, starting from the name last accepted in
// that dialog, and remembers the new one. Save dialogs ask before replacing a
// file. An empty result means the user cancelled.
QString AskRememberedFile(UserDialogs& dialogs, QWidget* parent, FileRequest::Mode mode,
    const QString& title, const QString& filter, const QString& defaultSuffix,
    QString& lastAccepted);

// Shows an error that escaped a command: the message gets a full stop when its
// last character sorts after ".".
void ShowErrorMessage(UserDialogs& dialogs, QWidget* parent, const QString& message);
