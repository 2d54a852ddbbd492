// The parts of the file layer that are the same on every system: the atomic
// writer's order of steps and its messages. The system's own steps are in the
// files that FilePlatform.h names.

#include "file/FileAccess.h"

#include "Errors.h"
#include "file/FilePlatform.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace vexil {

namespace platform {

    void Fail(const char* action, const std::filesystem::path& path, int error)
    {
        throw IoError(std::string("Cannot ") + action + " file \"" + DisplayPath(path)
            + "\": " + SystemErrorText(error));
    }

    std::filesystem::path FolderOf(const std::filesystem::path& path)
    {
        std::filesystem::path folder = path.parent_path();
        return folder.empty() ? std::filesystem::path(".") : folder;
    }

} // namespace platform

using platform::Fail;
using platform::FolderOf;

// The char8_t forms convert from and to UTF-8 on every system; the char forms
// would use the code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string DisplayPath(const std::filesystem::path& path)
{
    std::filesystem::path shown = path;
    const std::u8string utf8 = shown.make_preferred().u8string();
    return std::string(utf8.begin(), utf8.end());
}

namespace {

    // Most file systems take names of 255 units (bytes on POSIX, UTF-16 units
    // on Windows); the temporary's additions must not push a long name past it.
    constexpr std::size_t NameMax = 255;
    constexpr std::size_t SuffixSize = 6;
    constexpr std::size_t Additions = 1 + 1 + SuffixSize + 4; // "." "." suffix ".tmp"

    // A unit that continues a character: a name is cut before it, never inside
    // a UTF-8 sequence or a surrogate pair.
    [[maybe_unused]] bool ContinuesCharacter(char unit)
    {
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    }
    [[maybe_unused]] bool ContinuesCharacter(wchar_t unit)
    {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }

    // A name beside the target that no one else uses: ".name.XXXXXX.tmp", the
    // name cut short when the whole would be too long for one name.
    std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned attempt)
    {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device device;
        std::minstd_rand generator(device() ^ (platform::ProcessId() << 8) ^ attempt);
        std::string suffix(SuffixSize, 'x');
        for (char& c : suffix)
            c = alphabet[generator() % (sizeof(alphabet) - 1)];
        std::filesystem::path::string_type name = target.filename().native();
        if (name.size() > NameMax - Additions) {
            std::size_t cut = NameMax - Additions;
            while (cut > 0 && ContinuesCharacter(name[cut]))
                --cut;
            name.resize(cut);
        }
        std::filesystem::path file = ".";
        file += name;
        file += "." + suffix + ".tmp";
        std::filesystem::path path = target;
        path.replace_filename(file);
        return path;
    }

    // A refusal that is the folder's, not the file's: "Cannot replace file
    // "x": Operation not permitted in the folder "/tmp"".
    [[noreturn]] void FailInFolder(const char* action, const std::filesystem::path& path, int error,
        const std::filesystem::path& folder)
    {
        throw IoError(std::string("Cannot ") + action + " file \"" + DisplayPath(path)
            + "\": " + SystemErrorText(error) + " in the folder \"" + DisplayPath(folder) + "\"");
    }

    [[noreturn]] void ThrowFifo(const std::filesystem::path& path, FileUse use)
    {
        const bool reading = use == FileUse::Read;
        throw IoError(std::string("Cannot ") + (reading ? "read" : "write") + " file \""
            + DisplayPath(path)
            + "\": It is a FIFO (named pipe), which would wait for a program to "
            + (reading ? "write" : "read") + " it");
    }

} // namespace

std::string ReadWholeFile(const std::filesystem::path& path)
{
    FileReader file(path);
    std::string bytes;
    // The size is a hint only: a sparse file may claim far more than it holds.
    bytes.reserve(std::min<std::size_t>(file.size(), std::size_t { 1 } << 20));
    char buffer[65536];
    while (const std::size_t count = file.read(buffer, sizeof buffer))
        bytes.append(buffer, count);
    return bytes;
}

void RefuseFifo(const std::filesystem::path& path, FileUse use)
{
    platform::TargetKind kind;
    try {
        kind = platform::ResolveWriteTarget(path).kind;
    } catch (const IoError&) {
        return; // the open names the cause
    }
    if (kind == platform::TargetKind::Pipe)
        ThrowFifo(path, use);
}

IoError OutputIsInputError(
    const std::string& output, const std::string& role, const std::string& input)
{
    return IoError("Cannot write " + output + ": it is the " + role + " \"" + input + "\".");
}

void RefuseOutputOverInput(const std::filesystem::path& output, const std::string& role,
    const std::filesystem::path& input)
{
    if (SameFileOrName(output, input))
        throw OutputIsInputError("file \"" + DisplayPath(output) + '"', role, DisplayPath(input));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    FileOps ops;
    WriteFileAtomically(path, bytes, ops);
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& requested, FileOps& ops)
    : m_ops(ops)
    , m_requested(requested)
{
    using platform::TargetKind;
    if (requested.filename().empty())
        Fail("create", requested, SystemError::IsFolder);
    const platform::WriteTarget target = platform::ResolveWriteTarget(requested);
    m_path = target.path;
    if (target.kind == TargetKind::Folder)
        Fail("create", requested, SystemError::IsFolder);
    if (target.kind == TargetKind::Pipe && !m_ops.mayWaitForReader())
        ThrowFifo(requested, FileUse::Write);
    // A device, FIFO or socket is written into, never replaced by a file:
    // replacing /dev/null would break every program of the machine.
    if (target.kind == TargetKind::Other || target.kind == TargetKind::Pipe) {
        m_direct = true;
        m_committed = true; // no temporary to remove
        if (const int error = m_ops.open(m_path, m_fd); error != 0) {
            m_fd = -1;
            Fail("open", requested, error);
        }
        return;
    }
    if (target.kind == TargetKind::Regular) {
        if (const int error = platform::MayWrite(m_path); error != 0)
            Fail("open", requested, error);
        m_replaced = target.old;
    }

    int error = SystemError::Exists;
    for (unsigned attempt = 0; attempt < 100 && error == SystemError::Exists; ++attempt) {
        m_temporary = TemporaryName(m_path, attempt);
        error = m_ops.create(m_temporary, m_fd);
    }
    if (error != 0) {
        m_fd = -1;
        m_committed = true; // nothing of ours to remove
        // A save makes its new version beside the file, so a file that may be
        // written in a folder that may not be written still cannot be saved.
        if (platform::IsPermissionError(error))
            FailInFolder("create", requested, error, FolderOf(m_path));
        Fail("create", requested, error);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0)
        m_ops.close(m_fd);
    if (!m_committed)
        m_ops.remove(m_temporary);
}

void AtomicFileWriter::failAndRemove(const char* action, int cause)
{
    if (m_fd >= 0)
        m_ops.close(std::exchange(m_fd, -1));
    if (!m_direct)
        m_ops.remove(m_temporary);
    m_committed = true; // removed already
    Fail(action, m_requested, cause);
}

void AtomicFileWriter::leaveUnchanged()
{
    if (m_direct || !m_replaced || m_written > 0)
        return;
    try {
        m_old = std::make_unique<FileReader>(m_path);
    } catch (const std::exception&) {
        m_old.reset(); // an old file that cannot be read is simply replaced
    }
}

void AtomicFileWriter::compareWithOld(std::string_view bytes)
{
    char buffer[65536];
    try {
        while (m_old && !bytes.empty()) {
            const std::size_t want = std::min(bytes.size(), sizeof buffer);
            const std::size_t got = m_old->read(buffer, want);
            if (got == 0 || std::memcmp(buffer, bytes.data(), got) != 0)
                m_old.reset();
            bytes.remove_prefix(got);
        }
    } catch (const std::exception&) {
        m_old.reset();
    }
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (m_old)
        compareWithOld(bytes);
    if (m_fd < 0)
        failAndRemove("write", SystemError::BadHandle);
    // Large files go out in chunks so a full disk is noticed at once.
    constexpr std::size_t chunk = 1 << 20;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t size = std::min(chunk, bytes.size() - offset);
        std::size_t written = 0;
        const int error = m_ops.write(m_fd, bytes.data() + offset, size, written);
        if (error == SystemError::Interrupted)
            continue;
        if (error != 0 || written == 0)
            failAndRemove("write", error != 0 ? error : SystemError::NoSpace);
        offset += written;
    }
    m_written += bytes.size();
    // The flush at the end then has little left to wait for.
    constexpr std::size_t writebackStep = 4 << 20;
    if (!m_direct && m_written - m_writebackStart >= writebackStep) {
        m_ops.startWriteback(m_fd, m_writebackStart, m_written - m_writebackStart);
        m_writebackStart = m_written;
    }
}

void AtomicFileWriter::commit()
{
    finish();
    replace();
}

void AtomicFileWriter::finish()
{
    if (m_fd < 0)
        failAndRemove("write", SystemError::BadHandle);
    int error;
    if (m_direct) {
        // A pipe or a device has nothing to flush or rename.
        if ((error = m_ops.close(std::exchange(m_fd, -1))) != 0)
            failAndRemove("write", error);
        return;
    }
    // The content is complete: now the file may get its final owner and mode,
    // before the flush makes them durable with it.
    if ((error = m_ops.keepAttributes(m_fd, m_path, m_replaced)) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.flush(m_fd)) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.close(std::exchange(m_fd, -1))) != 0)
        failAndRemove("write", error);
    if (m_old) {
        char extra;
        try {
            m_unchanged = m_old->read(&extra, 1) == 0;
        } catch (const std::exception&) {
        }
        m_old.reset();
    }
    m_finished = true;
}

void AtomicFileWriter::replace()
{
    if (m_direct || m_committed)
        return;
    if (!m_finished)
        failAndRemove("write", SystemError::BadHandle);
    if (m_unchanged) {
        m_ops.remove(m_temporary);
        m_committed = true;
        return;
    }
    int error;
    if ((error = m_ops.rename(m_temporary, m_path)) != 0) {
        if (platform::IsFolderRefusingReplace(error, FolderOf(m_path))) {
            m_ops.remove(m_temporary);
            m_committed = true;
            FailInFolder("replace", m_requested, error, FolderOf(m_path));
        }
        failAndRemove("replace", error);
    }
    m_committed = true;
    // A failure here changes nothing the user sees.
    m_ops.syncFolder(FolderOf(m_path));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileOps& ops)
{
    AtomicFileWriter file(path, ops);
    file.write(bytes);
    file.commit();
}

} // namespace vexil
