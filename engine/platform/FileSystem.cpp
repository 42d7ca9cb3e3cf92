/*
 * Carries out the file operations with direct POSIX calls. An operation that fails in the system
 * stores errno in one shared member, which LastError turns into text. Successes leave that member
 * alone, so its text belongs to a call only when read straight after that call failed. Handles are
 * plain descriptors that the caller must close.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rb::platform {

int PosixFileSystem::OpenForWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) lastErrno_ = errno;
    return fd;
}

// Continues from where a short write stopped: if 4096 of 10000 bytes go out, the next call starts
// at offset 4096 with 5904 left. An interrupted call is repeated without advancing.
bool PosixFileSystem::Write(int handle, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastErrno_ = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileSystem::Sync(int handle) {
    if (::fsync(handle) == 0) return true;
    lastErrno_ = errno;
    return false;
}

bool PosixFileSystem::Close(int handle) {
    if (::close(handle) == 0) return true;
    lastErrno_ = errno;
    return false;
}

// An existing target is replaced in one step, so a reader finds either the old file or the new
// one.
bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    lastErrno_ = errno;
    return false;
}

// Unlike Rename, this fails when newPath already exists.
bool PosixFileSystem::Link(const std::string& existing, const std::string& newPath) {
    if (::link(existing.c_str(), newPath.c_str()) == 0) return true;
    lastErrno_ = errno;
    return false;
}

bool PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    lastErrno_ = errno;
    return false;
}

bool PosixFileSystem::SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        lastErrno_ = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // Taken before the close below, which may change errno.
    if (!ok) lastErrno_ = errno;
    ::close(fd);
    return ok;
}

ReadStatus PosixFileSystem::Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary outcome: neither the error text nor the stored errno is
        // touched.
        if (errno == ENOENT) return ReadStatus::Missing;
        lastErrno_ = errno;
        error = "cannot open: " + LastError();
        return ReadStatus::Failed;
    }
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastErrno_ = errno;
            error = "cannot read: " + LastError();
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Counted on what was read, not on what the file claims to hold.
        if (out.size() > maxBytes) {
            // The limit itself is accepted, and the excess held in memory stays within one
            // 8192-byte chunk. This failure sets only the error text, not the stored errno.
            error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool PosixFileSystem::Exists(const std::string& path) {
    // False for any stat failure, not just a missing file.
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

std::string PosixFileSystem::LastError() const { return lastErrno_ ? std::strerror(lastErrno_) : "unknown error"; }

}  // namespace rb::platform
