#pragma once

// The system's file steps, except that one chosen call fails, and writes take at
// most a few bytes at a time so that even a small file goes out in several
// writes. Shared by the core tests and the window tests.

#include "file/FileAccess.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vexil::test {

class FaultyFileOps : public FileOps {
public:
    explicit FaultyFileOps(std::size_t writeSize = 16)
        : m_writeSize(writeSize)
    {
    }

    // The kinds of the calls made, in order ("create", "write", "flush",
    // "close", "rename"), and the one that failed with its error. The other
    // steps (attributes, folder sync, removal) are the system's, unrecorded.
    std::vector<std::string> calls;
    std::string failedKind;
    int failedError = 0;

    // Fails the call of this index, counted over all calls from 0, with the
    // SystemError of its kind; -1 for none.
    void reset(int failIndex)
    {
        m_failAt = failIndex;
        calls.clear();
        failedKind.clear();
        failedError = 0;
    }

    // Fails the occurrence-th call (from 1) of a kind with the error.
    void failCall(std::string kind, int occurrence, int error)
    {
        m_failKind = std::move(kind);
        m_failOccurrence = occurrence;
        m_failError = error;
    }

    int create(const std::filesystem::path& path, int& fd) override
    {
        if (int error = inject("create", SystemError::AccessDenied)) {
            fd = -1;
            return error;
        }
        return FileOps::create(path, fd);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override
    {
        if (int error = inject("write", SystemError::NoSpace)) {
            written = 0;
            return error;
        }
        return FileOps::write(fd, data, std::min(size, m_writeSize), written);
    }
    int flush(int fd) override
    {
        if (int error = inject("flush", SystemError::Io))
            return error;
        return FileOps::flush(fd);
    }
    int close(int fd) override
    {
        // The descriptor is gone either way, as with a close that reports an error.
        const int result = FileOps::close(fd);
        if (int error = inject("close", SystemError::QuotaExceeded))
            return error;
        return result;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (int error = inject("rename", SystemError::ReadOnlyMedium))
            return error;
        return FileOps::rename(from, to);
    }

private:
    int inject(const char* kind, int error)
    {
        const int index = static_cast<int>(calls.size());
        calls.emplace_back(kind);
        const bool chosenCall = kind == m_failKind
            && std::count(calls.begin(), calls.end(), m_failKind) == m_failOccurrence;
        if (chosenCall)
            error = m_failError;
        else if (index != m_failAt)
            return 0;
        failedKind = kind;
        failedError = error;
        return error;
    }

    std::size_t m_writeSize;
    int m_failAt = -1;
    std::string m_failKind;
    int m_failOccurrence = 0;
    int m_failError = 0;
};

} // namespace vexil::test
