#pragma once
// The key-value save service: one JSON document per key, kept in the data folder so that no
// crash, kill or damaged file loses it. A save writes the whole document to a temporary file,
// flushes it and the folder, keeps the previous good file as a backup and renames the new one
// over the old; every file carries a CRC-32 of its data. A load that meets a damaged file moves
// it aside (never deletes it), says so in the log and falls back to the backup.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace rb {
class IClock;
}

namespace rb::platform {

// Checks a document beyond its envelope (field types, sane values). Returns an empty string
// when the document is fine, otherwise what is wrong with it.
using DocumentCheck = std::function<std::string(std::string_view document)>;

enum class LoadSource { Primary, Backup, None };

struct LoadResult {
    std::optional<std::string> document;  // compact JSON text of the stored data
    LoadSource source = LoadSource::None;
    std::vector<std::string> setAside;    // paths of the damaged files moved out of the way
};

class KeyValueStore {
public:
    // An empty folder keeps everything in memory (tools, tests that need no files).
    // The clock stamps the names of files set aside; the system clock when none is given.
    // The file system is the real one unless a test gives one that can fail.
    explicit KeyValueStore(std::string folder, std::shared_ptr<const IClock> clock = nullptr,
                           std::shared_ptr<IFileSystem> fileSystem = nullptr);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& folder() const { return folder_; }
    bool inMemory() const { return folder_.empty(); }
    // Reads the folder's records but keeps every change in memory, and sets no damaged file
    // aside: a run that must leave the player's progress as it found it (a map from the command line).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    // A stored file (or its backup) exists for the key; says nothing of whether it is readable.
    bool HasKey(std::string_view key) const;
    LoadResult Load(std::string_view key, const DocumentCheck& check = {});
    // Writes `document` (JSON text) under `key`. False, with an error line in the log, when the
    // text is not JSON, the key is not a plain name, or the disk refused; what was stored stays.
    // Also false when the new record is in place but its folder could not be flushed.
    bool Save(std::string_view key, std::string_view document);

    // Keys are letters, digits, '_', '-' and '.', not starting with '.', at most 64 long.
    static bool IsValidKey(std::string_view key);
    std::string PathFor(std::string_view key) const;
    std::string BackupPathFor(std::string_view key) const;

private:
    std::string SetAside(const std::string& path, const std::string& why, std::string_view key);

    std::string folder_;
    std::shared_ptr<const IClock> clock_;
    std::shared_ptr<IFileSystem> fs_;
    std::map<std::string, std::string, std::less<>> memory_;
    bool readOnly_ = false;
};

}  // namespace rb::platform
