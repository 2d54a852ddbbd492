/*
 * Shows the system's open or save dialog for one request and turns the choice into a Qt path.
 * AskNativeFileName starts COM, creates the dialog, sets its options, file types, suffix and
 * starting folder, and only then shows it and reads the result. Failing to create the dialog gives
 * no value, while a cancel or any later failure gives an empty string. The helpers convert Qt's
 * strings and filters and tie COM's counts to scope.
 */
#include "NativeFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

#include <windows.h>

#include <shobjidl.h>

#include <string>
#include <vector>

namespace {

// A COM interface released when it goes.
template <class T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef()
    {
        if (m_object)
            m_object->Release();
    }
    T* operator->() const { return m_object; }
    // Gives a call the raw slot to fill without releasing what is there, so use it only while the
    // reference is still empty.
    T** out() { return &m_object; }
    void** outVoid() { return reinterpret_cast<void**>(&m_object); }
    explicit operator bool() const { return m_object != nullptr; }
    T* get() const { return m_object; }

private:
    T* m_object = nullptr;
};

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// "Charset files [*.chs] (*.chs);;All files [*.*] (*)" as the system's pairs:
// "Charset files [*.chs]" with "*.chs", "All files [*.*]" with "*.*".
struct FileType {
    std::wstring name;
    std::wstring patterns;
};

std::vector<FileType> FileTypes(const QString& filter)
{
    std::vector<FileType> types;
    for (const QString& entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // The last pair of parentheses holds the patterns, so "Text (old) (*.txt)" keeps "Text
        // (old)" as its name. An entry without such a pair is dropped.
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        QStringList patterns
            = entry.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Qt separates patterns with spaces and the system with semicolons: "(*.chs *.txt)"
        // becomes "*.chs;*.txt".
        for (QString& pattern : patterns) {
            if (pattern == QLatin1String("*"))
                pattern = QStringLiteral("*.*");
        }
        types.push_back(
            { Wide(entry.left(open).trimmed()), Wide(patterns.join(QLatin1Char(';'))) });
    }
    return types;
}

// On false the dialog keeps the folder it would have opened in. Both calls below ignore the
// result, as a missing folder is no reason to stop.
bool SetFolder(IFileDialog& dialog, const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    ComRef<IShellItem> item;
    const std::wstring path = Wide(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, item.outVoid())))
        return false;
    return SUCCEEDED(dialog.SetFolder(item.get()));
}

// COM for this thread while a dialog is up; Qt has usually set it up already.
class ComApartment {
public:
    ComApartment()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        // A thread that had COM already also reports success (S_FALSE), and that call needs its
        // own CoUninitialize. A failed one, such as for a different threading mode, must not be
        // balanced.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }

private:
    HRESULT m_result;
};

} // namespace

std::optional<QString> AskNativeFileName(
    QWidget* parent, const FileRequest& request, const QString& folder)
{
    // Declared before every ComRef, so it is destroyed after them and the interfaces are released
    // while COM is still up.
    const ComApartment apartment;
    ComRef<IFileDialog> dialog;
    const bool open = request.mode == FileRequest::Open;
    if (FAILED(CoCreateInstance(open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr,
            CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.outVoid()))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    // Starting from the dialog's own defaults keeps the flags not named here. The save dialog has
    // the overwrite prompt among them, which is why it is cleared explicitly below.
    dialog->GetOptions(&options);
    // The folder must exist, as a file there could not be written otherwise.
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
    if (open)
        options |= FOS_FILEMUSTEXIST;
    else if (request.confirmOverwrite)
        options |= FOS_OVERWRITEPROMPT;
    else
        options &= ~FOS_OVERWRITEPROMPT;
    dialog->SetOptions(options);
    dialog->SetTitle(Wide(request.title).c_str());

    const std::vector<FileType> types = FileTypes(request.filter);
    // The specs only point into the strings of types, so types must stay alive and unchanged while
    // they are in use.
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const FileType& type : types)
        specs.push_back({ type.name.c_str(), type.patterns.c_str() });
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        // The index counts from 1, so this selects the first filter entry.
        dialog->SetFileTypeIndex(1);
    }
    if (!request.defaultSuffix.isEmpty())
        dialog->SetDefaultExtension(Wide(request.defaultSuffix).c_str());
    // The request's own path wins over folder: "C:/sets/a.chs" opens in "C:/sets" with "a.chs"
    // filled in.
    if (!request.initialPath.isEmpty()) {
        const QFileInfo last(request.initialPath);
        SetFolder(*dialog.get(), last.absolutePath());
        dialog->SetFileName(Wide(last.fileName()).c_str());
    } else {
        SetFolder(*dialog.get(), folder);
    }

    // The owner only when it is a window of the system's (not under Qt's
    // headless platforms).
    HWND owner = nullptr;
    if (parent && QGuiApplication::platformName() == QLatin1String("windows"))
        owner = reinterpret_cast<HWND>(parent->window()->winId());
    if (FAILED(dialog->Show(owner)))
        return QString(); // cancelled, or the dialog could not show
    ComRef<IShellItem> result;
    if (FAILED(dialog->GetResult(result.out())))
        return QString();
    PWSTR path = nullptr;
    if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return QString();
    // The shell allocated path, so it is copied into the QString before CoTaskMemFree gives it
    // back.
    const QString chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return chosen;
}
