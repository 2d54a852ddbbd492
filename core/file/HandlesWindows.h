#pragma once

// Win32 handles as the Windows halves of the file layer share them: a handle
// that closes itself, the handle behind a C runtime descriptor and the other
// way round.

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <utility>
#include <windows.h>

namespace vexil::platform {

inline HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// Opens the file only to ask about it; folders too, and files that others
// hold open.
inline HANDLE OpenToInspect(const std::filesystem::path& path)
{
    return ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A descriptor for the handle, which it then owns; -1 when the C runtime
// has no room left.
inline int Adopt(Handle& handle, int flags, int& error)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
    if (fd < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return -1;
    }
    handle.release();
    error = 0;
    return fd;
}

} // namespace vexil::platform
