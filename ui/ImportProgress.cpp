#include "ImportProgress.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

#include <system_error>

namespace {

// Steps of the bar: a percentage.
constexpr int Steps = 100;
// The read is called back at least every 64 KiB; the events run at most this
// often, which keeps Cancel at hand and costs the read next to nothing.
constexpr qint64 EventMilliseconds = 20;
// Qt's estimate decides whether a read lasts long enough to show the dialog;
// one that has run this long shows it whatever the estimate, so that an
// endless read offers its Cancel soon.
constexpr int ShowAfterMilliseconds = 500;

} // namespace

ImportProgress::ImportProgress(QWidget* window, const QString& fileName, std::uint64_t totalBytes)
    : m_dialog(new QProgressDialog(window))
    , m_fileName(fileName)
    , m_total(totalBytes)
    , m_busy(totalBytes == 0)
{
    m_dialog->setObjectName(QStringLiteral("dlg_importProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Import C table"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setMinimumDuration(ShowAfterMilliseconds);
    m_dialog->setRange(0, m_busy ? 0 : Steps);
    m_dialog->setLabelText(QStringLiteral("Reading %1...").arg(m_fileName));
    // Starts the dialog's clock for its delay.
    m_dialog->setValue(0);
    m_sinceEvents.start();
}

ImportProgress::~ImportProgress()
{
    delete m_dialog;
}

std::function<bool(std::uint64_t)> ImportProgress::callback()
{
    return [this](std::uint64_t bytesRead) { return step(bytesRead); };
}

bool ImportProgress::wasCanceled() const
{
    return m_dialog->wasCanceled();
}

bool ImportProgress::step(std::uint64_t bytesRead)
{
    if (m_sinceEvents.elapsed() < EventMilliseconds)
        return !m_dialog->wasCanceled();
    m_sinceEvents.restart();
    // Headers that the file includes are read beyond what was expected.
    if (!m_busy && bytesRead >= m_total) {
        m_busy = true;
        m_dialog->setRange(0, 0);
    }
    m_dialog->setLabelText(
        QStringLiteral("Reading %1...\n%2 read")
            .arg(m_fileName,
                QLocale::system().formattedDataSize(
                    static_cast<qint64>(bytesRead), 1, QLocale::DataSizeTraditionalFormat)));
    // Before the dialog shows, a value at the minimum would restart its delay.
    if (!m_busy) {
        const int value = static_cast<int>(bytesRead * Steps / m_total);
        if (value > 0)
            m_dialog->setValue(value);
    }
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

std::uint64_t ImportProgress::ExpectedBytes(const std::vector<std::filesystem::path>& files)
{
    std::uint64_t total = 0;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return 0;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error)
            return 0;
        total += size;
    }
    return total;
}
