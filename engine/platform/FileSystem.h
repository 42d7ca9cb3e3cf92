#pragma once
// The file-system calls the save service makes, behind one interface, so that a test can make
// any of them fail (a full disk, a read-only folder, a failing flush) and see the order in which
// they were made. The game uses PosixFileSystem.
#include <memory>
#include <string>
#include <string_view>

namespace rb::platform {

enum class ReadStatus { Ok, Missing, Failed };

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // Creates or truncates a file for writing; -1 on failure (see LastError).
    virtual int OpenForWrite(const std::string& path) = 0;
    // Writes every byte, retrying short writes.
    virtual bool Write(int handle, std::string_view bytes) = 0;
    // Flushes the file's data to the disk.
    virtual bool Sync(int handle) = 0;
    virtual bool Close(int handle) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Link(const std::string& existing, const std::string& newPath) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Flushes the folder's entries, so a rename inside it survives a power cut.
    virtual bool SyncFolder(const std::string& folder) = 0;
    // Reads a whole file of at most maxBytes; `error` says why on Failed.
    virtual ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // What the last failed call reported (the system's error text).
    virtual std::string LastError() const = 0;
};

class PosixFileSystem final : public IFileSystem {
public:
    int OpenForWrite(const std::string& path) override;
    bool Write(int handle, std::string_view bytes) override;
    bool Sync(int handle) override;
    bool Close(int handle) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Link(const std::string& existing, const std::string& newPath) override;
    bool Remove(const std::string& path) override;
    bool SyncFolder(const std::string& folder) override;
    ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) override;
    bool Exists(const std::string& path) override;
    std::string LastError() const override;

private:
    int lastErrno_ = 0;
};

}  // namespace rb::platform
