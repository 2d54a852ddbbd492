#include "formats/CSourcePair.h"

#include "Errors.h"
#include "formats/CHeaderWriter.h"
#include "formats/CSourceWriter.h"

#include <system_error>

namespace vexil {

namespace {

    std::filesystem::path AsideName(const std::filesystem::path& file)
    {
        std::filesystem::path name = ".";
        name += file.filename();
        name += ".vexilpad-old";
        return file.parent_path() / name;
    }

    // The old header, kept under another name until the source stands beside
    // the new one: a hard link, or a copy where the file system has none.
    class OldFileAside {
    public:
        OldFileAside(const std::filesystem::path& file, FileOps& ops)
            : m_ops(ops)
            , m_file(file)
            , m_aside(AsideName(file))
        {
            std::error_code error;
            std::filesystem::remove(m_aside, error); // left by a killed export
            std::filesystem::create_hard_link(m_file, m_aside, error);
            if (error) {
                error.clear();
                std::filesystem::copy_file(m_file, m_aside, error);
            }
            if (error) {
                throw IoError("Cannot write file \"" + DisplayPath(m_file)
                    + "\": the old file cannot be kept aside until its source is written ("
                    + error.message() + ")");
            }
        }
        ~OldFileAside()
        {
            if (!m_restored)
                m_ops.remove(m_aside);
        }
        OldFileAside(const OldFileAside&) = delete;
        OldFileAside& operator=(const OldFileAside&) = delete;

        // The old file back in its place. The system's own rename: a signal
        // that cancelled the source's rename must not cancel this one too.
        void restore()
        {
            if (m_ops.FileOps::rename(m_aside, m_file) == 0)
                m_restored = true;
        }

    private:
        FileOps& m_ops;
        std::filesystem::path m_file;
        std::filesystem::path m_aside;
        bool m_restored = false;
    };

} // namespace

void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops)
{
    const std::string headerText = WriteCHeader(charset, settings);
    AtomicFileWriter headerFile(header, ops);
    headerFile.leaveUnchanged();
    headerFile.write(headerText);
    AtomicFileWriter sourceFile(source, ops);
    sourceFile.leaveUnchanged();
    WriteCSource(charset, settings, [&](std::string_view piece) { sourceFile.write(piece); });
    headerFile.finish();
    sourceFile.finish();
    // Only the renames are left: the header first, and undone should the
    // source's fail, so that both files are new or both are old.
    std::optional<OldFileAside> oldHeader;
    if (headerFile.replacesOldFile() && !sourceFile.unchanged())
        oldHeader.emplace(headerFile.target(), ops);
    const bool headerWasNew = headerFile.createsNewFile();
    headerFile.replace();
    try {
        sourceFile.replace();
    } catch (...) {
        if (oldHeader)
            oldHeader->restore();
        else if (headerWasNew)
            ops.remove(headerFile.target());
        throw;
    }
}

} // namespace vexil
