#pragma once
// Integer player preferences ("bgm", "sfx", "vibration", ...), kept in the data folder under
// the key "player_prefs" by the same never-lose rules as the save record. Until Open is called
// (or after Close) they live in memory only. Main thread only.
#include <memory>
#include <string_view>

namespace rb::platform {

class KeyValueStore;

class PlayerPrefs {
public:
    static constexpr std::string_view kStoreKey = "player_prefs";

    // Loads the preferences from `store`; a damaged file is set aside and the backup or empty
    // preferences are used (the store logs which).
    static void Open(std::shared_ptr<KeyValueStore> store);
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    // Saves at once when the value changes.
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace rb::platform
