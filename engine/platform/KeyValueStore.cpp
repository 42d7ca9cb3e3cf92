#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Crc32.h"

namespace rb::platform {
namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;
// No record comes near this; a bigger file is not ours and is not read into memory.
constexpr size_t kMaxFileBytes = 16u << 20;

std::string ErrnoText() { return std::strerror(errno); }

std::string ChecksumText(std::string_view data) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", Crc32(data));
    return buf;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the file whole and flushes it to the disk before returning.
bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + ErrnoText();
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = "cannot write " + path + ": " + ErrnoText();
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + path + ": " + ErrnoText();
        ok = false;
    }
    return ok;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

enum class ReadStatus { Ok, Missing, Failed };
ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = "cannot open: " + ErrnoText();
        return ReadStatus::Failed;
    }
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read: " + ErrnoText();
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > kMaxFileBytes) {
            error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// Unwraps {"format":1,"key":..,"checksum":..,"data":..}; returns the data's compact text or
// sets `why`.
std::optional<std::string> OpenEnvelope(std::string_view text, std::string_view key, std::string& why) {
    if (text.empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    Json env = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (env.is_discarded()) {
        why = "the file is not valid JSON (truncated or overwritten)";
        return std::nullopt;
    }
    if (!env.is_object() || !env.contains("data") || !env.contains("checksum") || !env["checksum"].is_string()) {
        why = "the file is not a save envelope";
        return std::nullopt;
    }
    if (!env.contains("format") || !env["format"].is_number_integer() || env["format"].get<int64_t>() != kFormat) {
        why = "the file has an unknown format";
        return std::nullopt;
    }
    if (env.contains("key") && (!env["key"].is_string() || env["key"].get<std::string>() != key)) {
        why = "the file belongs to another key";
        return std::nullopt;
    }
    std::string data = env["data"].dump();
    std::string expected = env["checksum"].get<std::string>();
    if (ChecksumText(data) != expected) {
        why = "the checksum does not match (expected " + expected + ", found " + ChecksumText(data) + ")";
        return std::nullopt;
    }
    return data;
}

std::string StampOf(const IClock& clock) {
    DateTime now = DateTime::UtcNow(clock);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string folder, std::shared_ptr<const IClock> clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {
    if (!clock_) clock_ = std::make_shared<SystemClock>();
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 64 || key.front() == '.') return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string KeyValueStore::PathFor(std::string_view key) const {
    return (std::filesystem::path(folder_) / (std::string(key) + ".save")).string();
}

std::string KeyValueStore::BackupPathFor(std::string_view key) const { return PathFor(key) + ".bak"; }

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!IsValidKey(key)) return false;
    if (inMemory()) return memory_.find(key) != memory_.end();
    return Exists(PathFor(key)) || Exists(BackupPathFor(key));
}

std::string KeyValueStore::SetAside(const std::string& path, const std::string& why, std::string_view key) {
    std::string base = path + ".damaged-" + StampOf(*clock_);
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("save '" + std::string(key) + "': " + path + " is damaged (" + why +
                   ") and could not be moved aside: " + ErrnoText() + "; it is left where it is");
        return {};
    }
    SyncFolder(folder_);
    Log::Error("save '" + std::string(key) + "': " + path + " is damaged (" + why + "); kept as " + target);
    return target;
}

LoadResult KeyValueStore::Load(std::string_view key, const DocumentCheck& check) {
    LoadResult result;
    if (!IsValidKey(key)) {
        Log::Error("save: refused to load the key '" + std::string(key) + "' (not a plain name)");
        return result;
    }
    if (inMemory()) {
        auto it = memory_.find(key);
        if (it != memory_.end()) {
            std::string why = check ? check(it->second) : std::string();
            if (why.empty()) {
                result.document = it->second;
                result.source = LoadSource::Primary;
            } else {
                Log::Error("save '" + std::string(key) + "': the stored record is damaged (" + why + ")");
            }
        }
        return result;
    }
    const std::string paths[2] = {PathFor(key), BackupPathFor(key)};
    for (int i = 0; i < 2; ++i) {
        std::string text, why;
        ReadStatus status = ReadFile(paths[i], text, why);
        if (status == ReadStatus::Missing) continue;
        std::optional<std::string> data;
        if (status == ReadStatus::Ok) data = OpenEnvelope(text, key, why);
        if (data && check) {
            why = check(*data);
            if (!why.empty()) data.reset();
        }
        if (data) {
            result.document = std::move(*data);
            result.source = i == 0 ? LoadSource::Primary : LoadSource::Backup;
            if (i == 1)
                Log::Warn("save '" + std::string(key) + "': using the backup " + paths[1] +
                          (result.setAside.empty() ? " (the main file is missing)" : ""));
            return result;
        }
        std::string moved = SetAside(paths[i], why, key);
        if (!moved.empty()) result.setAside.push_back(moved);
    }
    if (!result.setAside.empty())
        Log::Error("save '" + std::string(key) + "': neither the file nor its backup could be read");
    return result;
}

bool KeyValueStore::Save(std::string_view key, std::string_view document) {
    if (!IsValidKey(key)) {
        Log::Error("save: refused to store the key '" + std::string(key) + "' (not a plain name)");
        return false;
    }
    Json data = Json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) {
        Log::Error("save '" + std::string(key) + "': refused a document that is not JSON");
        return false;
    }
    std::string compact = data.dump();
    if (inMemory()) {
        memory_[std::string(key)] = std::move(compact);
        return true;
    }
    Json env = Json::object();
    env["format"] = kFormat;
    env["key"] = std::string(key);
    env["checksum"] = ChecksumText(compact);
    env["data"] = std::move(data);
    std::string bytes = env.dump() + "\n";

    const std::string path = PathFor(key);
    const std::string tmp = path + ".tmp";
    std::string error;
    if (!WriteFileDurably(tmp, bytes, error)) {
        Log::Error("save '" + std::string(key) + "' failed, the stored record is unchanged: " + error);
        ::unlink(tmp.c_str());
        return false;
    }
    // Keep the file being replaced as the backup, but only when it is itself sound: a damaged
    // file must never push out a good backup. A hard link swaps the backup in one rename.
    std::string old, why;
    if (ReadFile(path, old, why) == ReadStatus::Ok && OpenEnvelope(old, key, why)) {
        const std::string bak = BackupPathFor(key);
        const std::string bakTmp = bak + ".tmp";
        ::unlink(bakTmp.c_str());
        bool staged = ::link(path.c_str(), bakTmp.c_str()) == 0 || WriteFileDurably(bakTmp, old, error);
        if (!staged || ::rename(bakTmp.c_str(), bak.c_str()) != 0)
            Log::Warn("save '" + std::string(key) + "': could not refresh the backup: " + ErrnoText());
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("save '" + std::string(key) + "' failed, the stored record is unchanged: cannot rename " + tmp +
                   ": " + ErrnoText());
        ::unlink(tmp.c_str());
        return false;
    }
    if (!SyncFolder(folder_)) Log::Warn("save '" + std::string(key) + "': could not flush the folder " + folder_);
    return true;
}

}  // namespace rb::platform
