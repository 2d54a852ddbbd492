// What a new file keeps of the one it replaces on POSIX systems: owner and
// group, mode, extended attributes and, on Linux, the ACL; or for a new file
// the mode the umask gives.

#include "file/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif
#ifdef VEXIL_WITH_LIBACL
#include <acl/libacl.h>
#include <sys/acl.h>
#endif

namespace vexil {

namespace {

    // The umask without changing it, where the system tells it.
    mode_t CurrentUmask()
    {
#ifdef __linux__
        if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            unsigned mask = 0;
            bool found = false;
            while (!found && std::fgets(line, sizeof line, status))
                found = std::sscanf(line, "Umask: %o", &mask) == 1;
            std::fclose(status);
            if (found)
                return static_cast<mode_t>(mask);
        }
#endif
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }

    // Gives the new file the old one's owner and group where the saver may, and
    // returns the mode it may have: the old mode, but group access no wider
    // than others had when the group could not be kept, so that nobody reads
    // the new content who could not read the old.
    mode_t KeepOwner(int fd, const OldFile& old)
    {
        const auto mode = static_cast<mode_t>(old.mode & 07777);
        const auto uid = static_cast<uid_t>(old.owner);
        const auto gid = static_cast<gid_t>(old.group);
        if (::fchown(fd, uid, gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), gid) == 0)
            return mode;
        const mode_t group = mode & S_IRWXG & ((mode & S_IRWXO) << 3);
        return static_cast<mode_t>((mode & ~(S_IRWXG | S_ISGID)) | group);
    }

    // The old file's extended attributes (user.*, and security.* where the
    // saver may set them), as cp -a keeps them. The ACL is KeepAcl's.
    void KeepExtendedAttributes(
        [[maybe_unused]] const std::filesystem::path& target, [[maybe_unused]] int fd)
    {
#ifdef __linux__
        std::vector<char> names;
        for (;;) {
            const ssize_t size = ::listxattr(target.c_str(), nullptr, 0);
            if (size <= 0)
                return;
            names.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::listxattr(target.c_str(), names.data(), names.size());
            if (got >= 0) {
                names.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE)
                return; // the list grew meanwhile: ask again
        }
        std::vector<char> value;
        for (std::size_t at = 0; at < names.size();) {
            const std::string name(names.data() + at);
            at += name.size() + 1;
            if (name == "system.posix_acl_access" || name == "system.posix_acl_default")
                continue;
            const ssize_t size = ::getxattr(target.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                continue;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got
                = ::getxattr(target.c_str(), name.c_str(), value.data(), value.size());
            // One that may not be set (security.* for most users) stays behind.
            if (got >= 0)
                ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
        }
#endif
    }

#ifdef VEXIL_WITH_LIBACL
    // What every entry of an ACL but the owner's allows at most, as mode bits
    // of one class.
    mode_t LeastAllowed(acl_t acl)
    {
        const auto bits = [](acl_entry_t entry) {
            acl_permset_t set = nullptr;
            if (acl_get_permset(entry, &set) != 0)
                return mode_t { 0 };
            return static_cast<mode_t>((acl_get_perm(set, ACL_READ) == 1 ? 4 : 0)
                | (acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0)
                | (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0));
        };
        mode_t mask = 7;
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            acl_tag_t tag {};
            if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
                mask = bits(entry);
        }
        mode_t allowed = 7;
        for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            acl_tag_t tag {};
            if (acl_get_tag_type(entry, &tag) != 0)
                return 0;
            if (tag == ACL_USER || tag == ACL_GROUP || tag == ACL_GROUP_OBJ)
                allowed &= bits(entry) & mask;
            else if (tag == ACL_OTHER)
                allowed &= bits(entry);
        }
        return allowed;
    }
#endif

    // Gives the new file the old one's ACL and returns the mode it may have:
    // when the ACL cannot be kept, nobody but the owner gets more than the
    // ACL's narrowest entry allowed, so that a user the ACL kept out stays out.
    mode_t KeepAcl(
        [[maybe_unused]] const std::filesystem::path& target, [[maybe_unused]] int fd, mode_t mode)
    {
#ifdef VEXIL_WITH_LIBACL
        acl_t acl = acl_get_file(target.c_str(), ACL_TYPE_ACCESS);
        if (!acl)
            return mode; // a file system without ACLs: the mode is all there is
        // Set also when it says no more than the mode: that replaces what the
        // temporary took from the folder's default ACL.
        const bool extended = acl_equiv_mode(acl, nullptr) != 0;
        if (acl_set_fd(fd, acl) != 0 && extended) {
            const mode_t allowed = LeastAllowed(acl);
            mode = static_cast<mode_t>((mode & ~(S_IRWXG | S_IRWXO))
                | (mode & S_IRWXG & (allowed << 3)) | (mode & S_IRWXO & allowed));
        }
        acl_free(acl);
#endif
        return mode;
    }

} // namespace

int FileOps::keepAttributes(
    int fd, const std::filesystem::path& target, const std::optional<OldFile>& old)
{
    if (!old)
        return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0 ? 0 : errno;
    // The owner first: changing it drops attributes such as file capabilities.
    mode_t mode = KeepOwner(fd, *old);
    KeepExtendedAttributes(target, fd);
    mode = KeepAcl(target, fd, mode);
    // After the ACL: the mode narrows its mask when the group was narrowed.
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

} // namespace vexil
