/*
 * Stores JSON documents as checksummed envelopes, or in a map when there is no folder or the store
 * is read-only. Save normalises the document, writes the envelope to a temporary file, stages the
 * old file as a backup and then renames both into place. Load walks the main file and then the
 * backup, passing each through the envelope test and the caller's check, and returns the first
 * that passes. Both directions compute the checksum over the same compact dump, so the two must
 * keep producing identical text.
 */
#include "engine/platform/KeyValueStore.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/platform/Crc32.h"

namespace rb::platform {
namespace {

using Json = nlohmann::json;
// Written by Save and required by OpenEnvelope. Changing it makes files already on disk fail to
// open, and Load then moves them aside as damaged.
constexpr int kFormat = 1;
// No record comes near this; a bigger file is not ours and is not read into memory.
constexpr size_t kMaxFileBytes = 16u << 20;

// Eight lowercase hex digits plus the terminator fill the buffer. The zero padding matters because
// checksums are compared as text: 0x1a2b becomes "00001a2b".
std::string ChecksumText(std::string_view data) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", Crc32(data));
    return buf;
}

// Unwraps {"format":1,"key":..,"checksum":..,"data":..}; returns the data's compact text or
// sets `why`.
std::optional<std::string> OpenEnvelope(std::string_view text, std::string_view key, std::string& why) {
    if (text.empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    // Depth is bounded first because the dump further down recurses once per nested level.
    if (!JsonDepthWithin(text)) {
        why = "the file nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    Json env = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (env.is_discarded()) {
        why = "the file is not valid JSON (truncated or overwritten)";
        return std::nullopt;
    }
    // The order counts: indexing a non-object by name throws, and indexing an absent name would
    // insert a null, so the shape is proved before a value is read.
    if (!env.is_object() || !env.contains("data") || !env.contains("checksum") || !env["checksum"].is_string()) {
        why = "the file is not a save envelope";
        return std::nullopt;
    }
    if (!env.contains("format") || !env["format"].is_number_integer() || env["format"].get<int64_t>() != kFormat) {
        why = "the file has an unknown format";
        return std::nullopt;
    }
    // Catches a file copied under another name: "a.save" renamed to "b.save" still says "a"
    // inside. An envelope without a key is accepted.
    if (env.contains("key") && (!env["key"].is_string() || env["key"].get<std::string>() != key)) {
        why = "the file belongs to another key";
        return std::nullopt;
    }
    // The checksum covers the re-dumped data rather than the raw file bytes, so a change in
    // whitespace alone does not invalidate a file.
    std::string data = env["data"].dump();
    std::string expected = env["checksum"].get<std::string>();
    if (ChecksumText(data) != expected) {
        why = "the checksum does not match (expected " + expected + ", found " + ChecksumText(data) + ")";
        return std::nullopt;
    }
    return data;
}

// Fixed-width UTC fields, largest unit first, so names with this stamp sort by time; it has no
// colons or slashes to upset a file name.
std::string StampOf(const IClock& clock) {
    DateTime now = DateTime::UtcNow(clock);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buf;
}

// Writes the file whole and flushes it to the disk before returning.
bool WriteFileDurably(IFileSystem& fs, const std::string& path, std::string_view bytes, std::string& error) {
    int fd = fs.OpenForWrite(path);
    if (fd < 0) {
        error = "cannot open " + path + ": " + fs.LastError();
        return false;
    }
    bool ok = fs.Write(fd, bytes);
    if (!ok) error = "cannot write " + path + ": " + fs.LastError();
    // Sync is skipped after a failed write, but Close below still runs so the descriptor is not
    // leaked. The first failure is the one reported.
    if (ok && !fs.Sync(fd)) {
        error = "cannot flush " + path + ": " + fs.LastError();
        ok = false;
    }
    if (!fs.Close(fd) && ok) {
        error = "cannot close " + path + ": " + fs.LastError();
        ok = false;
    }
    return ok;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string folder, std::shared_ptr<const IClock> clock, std::shared_ptr<IFileSystem> fileSystem)
    : folder_(std::move(folder)), clock_(std::move(clock)), fs_(std::move(fileSystem)) {
    // After these defaults both pointers are set, and the other methods use them without a null
    // test.
    if (!clock_) clock_ = std::make_shared<SystemClock>();
    if (!fs_) fs_ = std::make_shared<PosixFileSystem>();
}

KeyValueStore::~KeyValueStore() = default;

// With no slash permitted and a leading dot refused, a key such as ".." cannot point outside the
// folder. PathFor does not repeat the test, so callers must run it first.
bool KeyValueStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 64 || key.front() == '.') return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The key "slot1" gives "slot1.save" in the folder, and its backup is "slot1.save.bak".
std::string KeyValueStore::PathFor(std::string_view key) const {
    return (std::filesystem::path(folder_) / (std::string(key) + ".save")).string();
}

std::string KeyValueStore::BackupPathFor(std::string_view key) const { return PathFor(key) + ".bak"; }

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!IsValidKey(key)) return false;
    if (inMemory()) return memory_.find(key) != memory_.end();
    // In a read-only run the map holds what this run saved, and it takes precedence over the disk.
    if (readOnly_ && memory_.find(key) != memory_.end()) return true;
    return fs_->Exists(PathFor(key)) || fs_->Exists(BackupPathFor(key));
}

std::string KeyValueStore::SetAside(const std::string& path, const std::string& why, std::string_view key) {
    std::string base = path + ".damaged-" + StampOf(*clock_);
    std::string target = base;
    // Rename would overwrite an existing target, so a free name is sought: the stamped base, then
    // "-2", "-3" and so on for files set aside in the same second.
    for (int n = 2; fs_->Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (!fs_->Rename(path, target)) {
        Log::Error("save '" + std::string(key) + "': " + path + " is damaged (" + why +
                   ") and could not be moved aside: " + fs_->LastError() + "; it is left where it is");
        // An empty path tells Load that the file was not moved, so it is left out of the result's
        // list.
        return {};
    }
    fs_->SyncFolder(folder_);
    Log::Error("save '" + std::string(key) + "': " + path + " is damaged (" + why + "); kept as " + target);
    return target;
}

LoadResult KeyValueStore::Load(std::string_view key, const DocumentCheck& check) {
    LoadResult result;
    if (!IsValidKey(key)) {
        Log::Error("save: refused to load the key '" + std::string(key) + "' (not a plain name)");
        return result;
    }
    // A read-only store falls through to the disk for keys it has not saved itself.
    if (inMemory() || (readOnly_ && memory_.count(key))) {
        auto it = memory_.find(key);
        if (it != memory_.end()) {
            // An absent check counts as a pass, as does an empty string from the check.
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
        ReadStatus status = fs_->Read(paths[i], kMaxFileBytes, text, why);
        if (status == ReadStatus::Missing) continue;
        std::optional<std::string> data;
        // When Read failed, `why` already holds its reason and `data` stays empty, so an
        // unreadable file is treated below like a damaged one.
        if (status == ReadStatus::Ok) data = OpenEnvelope(text, key, why);
        if (data && check) {
            // The caller's check sees only data whose checksum matched. A complaint discards the
            // data, which sends this file aside and lets the loop try the backup.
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
        // A read-only run leaves the player's files exactly as they are, damaged or not.
        if (readOnly_) continue;
        std::string moved = SetAside(paths[i], why, key);
        if (!moved.empty()) result.setAside.push_back(moved);
    }
    if (!result.setAside.empty())
        Log::Error("save '" + std::string(key) + "': neither the file nor its backup could be read");
    // Reached with no document and source None, as for a key that was never saved.
    return result;
}

// Saving v2 over a sound v1 leaves v2 in the main file and v1 in the backup; saving v3 then leaves
// v3 and v2. The rename of the main file is the turning point: a failure before it keeps the old
// record, while a failed backup refresh after it only logs a warning.
bool KeyValueStore::Save(std::string_view key, std::string_view document) {
    if (!IsValidKey(key)) {
        Log::Error("save: refused to store the key '" + std::string(key) + "' (not a plain name)");
        return false;
    }
    if (!JsonDepthWithin(document)) {
        Log::Error("save '" + std::string(key) + "': refused a document nested deeper than " +
                   std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    Json data = Json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) {
        Log::Error("save '" + std::string(key) + "': refused a document that is not JSON");
        return false;
    }
    // Dumped before `data` is moved into the envelope below; the checksum is taken from this text.
    std::string compact = data.dump();
    if (inMemory() || readOnly_) {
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
    // Placed beside the target because a rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    std::string error;
    if (!WriteFileDurably(*fs_, tmp, bytes, error)) {
        Log::Error("save '" + std::string(key) + "' failed, the stored record is unchanged: " + error);
        fs_->Remove(tmp);
        return false;
    }
    // Keep the file being replaced as the backup, but only when it is itself sound: a damaged
    // file must never push out a good backup. It is staged under a hard link first and moved in
    // only once the new record has replaced it, so a failing rename leaves both files as they were.
    std::string old, why;
    const std::string bak = BackupPathFor(key);
    const std::string bakTmp = bak + ".tmp";
    bool staged = false;
    // Sound here means the envelope opens; the caller's DocumentCheck plays no part. With no sound
    // main file nothing is staged, and any existing backup stays.
    if (fs_->Read(path, kMaxFileBytes, old, why) == ReadStatus::Ok && OpenEnvelope(old, key, why)) {
        // A run killed midway can leave this name behind, and Link would fail on it.
        fs_->Remove(bakTmp);
        // The link gives the old contents a second name, which survives the rename over `path`.
        // Where linking fails, the bytes just read are written out as a separate copy.
        staged = fs_->Link(path, bakTmp) || WriteFileDurably(*fs_, bakTmp, old, error);
        if (!staged) {
            Log::Warn("save '" + std::string(key) + "': could not stage the backup: " + fs_->LastError());
            fs_->Remove(bakTmp);
        }
    }
    if (!fs_->Rename(tmp, path)) {
        Log::Error("save '" + std::string(key) + "' failed, the stored record is unchanged: cannot rename " + tmp +
                   ": " + fs_->LastError());
        fs_->Remove(tmp);
        if (staged) fs_->Remove(bakTmp);
        return false;
    }
    // If the process dies before this rename, the new record is already in place and the backup is
    // merely one save older than usual.
    if (staged && !fs_->Rename(bakTmp, bak)) {
        Log::Warn("save '" + std::string(key) + "': could not refresh the backup: " + fs_->LastError());
        fs_->Remove(bakTmp);
    }
    // The new record is in place, but until the folder is flushed a power cut may bring back the
    // old one: the caller hears of it so the player is not told the progress is safe.
    if (!fs_->SyncFolder(folder_)) {
        Log::Error("save '" + std::string(key) + "' may not survive a power cut: cannot flush the folder " + folder_ +
                   ": " + fs_->LastError());
        return false;
    }
    return true;
}

}  // namespace rb::platform
