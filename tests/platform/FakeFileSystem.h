#pragma once
// The real file system with a log of every call the save service makes, and a switch that makes
// one chosen call fail, as a full disk or a read-only folder would.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace rb::test {

class FakeFileSystem final : public platform::IFileSystem {
public:
    enum class Call { Open, Write, Sync, Close, Rename, Link, Remove, SyncFolder, Read, Exists };

    // Fails the calls of this kind whose (first) path ends with `suffix`; an empty suffix
    // matches every path. A failed write still puts half of its bytes on the disk.
    void FailOn(Call call, std::string suffix = {}) {
        failCall_ = call;
        failSuffix_ = std::move(suffix);
        failing_ = true;
    }
    void StopFailing() { failing_ = false; }
    // "open k.save.tmp", "rename k.save.tmp k.save", ... in the order they were made.
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    int OpenForWrite(const std::string& path) override {
        if (Record(Call::Open, "open", path)) return -1;
        int fd = real_.OpenForWrite(path);
        if (fd >= 0) paths_[fd] = path;
        return fd;
    }
    bool Write(int handle, std::string_view bytes) override {
        if (Record(Call::Write, "write", PathOf(handle))) {
            real_.Write(handle, bytes.substr(0, bytes.size() / 2));
            return false;
        }
        return real_.Write(handle, bytes);
    }
    bool Sync(int handle) override { return !Record(Call::Sync, "sync", PathOf(handle)) && real_.Sync(handle); }
    bool Close(int handle) override {
        const bool fail = Record(Call::Close, "close", PathOf(handle));
        paths_.erase(handle);
        return real_.Close(handle) && !fail;  // the handle is released either way
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Record(Call::Rename, "rename", from, to) && real_.Rename(from, to);
    }
    bool Link(const std::string& existing, const std::string& newPath) override {
        return !Record(Call::Link, "link", existing, newPath) && real_.Link(existing, newPath);
    }
    bool Remove(const std::string& path) override { return !Record(Call::Remove, "remove", path) && real_.Remove(path); }
    bool SyncFolder(const std::string& folder) override {
        return !Record(Call::SyncFolder, "syncfolder", folder) && real_.SyncFolder(folder);
    }
    platform::ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) override {
        if (Record(Call::Read, "read", path)) {
            error = "cannot read: injected failure";
            return platform::ReadStatus::Failed;
        }
        return real_.Read(path, maxBytes, out, error);
    }
    bool Exists(const std::string& path) override { return real_.Exists(path); }
    std::string LastError() const override { return injected_ ? "injected failure" : real_.LastError(); }

private:
    static std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }
    std::string PathOf(int handle) const {
        auto it = paths_.find(handle);
        return it == paths_.end() ? std::string() : it->second;
    }
    // Logs the call; true when it is the one to fail.
    bool Record(Call call, const char* verb, const std::string& path, const std::string& other = {}) {
        calls_.push_back(std::string(verb) + " " + Name(path) + (other.empty() ? "" : " " + Name(other)));
        injected_ = failing_ && call == failCall_ && path.size() >= failSuffix_.size() &&
                    path.compare(path.size() - failSuffix_.size(), failSuffix_.size(), failSuffix_) == 0;
        return injected_;
    }

    platform::PosixFileSystem real_;
    std::map<int, std::string> paths_;
    std::vector<std::string> calls_;
    Call failCall_ = Call::Open;
    std::string failSuffix_;
    bool failing_ = false;
    bool injected_ = false;
};

}  // namespace rb::test
