#pragma once

// The progress of an import, read on the window's thread: a window-modal
// progress dialog over the window, shown once the read lasts (Qt's own delay),
// fed by the read's progress callback. The callback runs the window's events
// now and then, so that the dialog paints and its Cancel (or Escape) is taken;
// after Cancel it answers false, which ends the read.

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class QProgressDialog;
class QWidget;

class ImportProgress {
public:
    // A read of fileName (as the user sees it) expected to take totalBytes;
    // 0 when that cannot be known, as for a FIFO.
    ImportProgress(QWidget* window, const QString& fileName, std::uint64_t totalBytes);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // For CTableSettings::progress; it must not outlive this object.
    std::function<bool(std::uint64_t bytesRead)> callback();
    bool wasCanceled() const;

    // The sizes of the regular files among these, which a read takes at the
    // least; 0 when one of them is no regular file, whose size says nothing.
    static std::uint64_t ExpectedBytes(const std::vector<std::filesystem::path>& files);

private:
    bool step(std::uint64_t bytesRead);

    QProgressDialog* m_dialog;
    QString m_fileName;
    std::uint64_t m_total;
    bool m_busy;
    QElapsedTimer m_sinceEvents;
};
