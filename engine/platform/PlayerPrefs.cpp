/*
 * Keeps integer settings in a map in memory and mirrors it to a KeyValueStore as one JSON object.
 * Open fills the map from the store after CheckPrefs has accepted the text; reads then touch only
 * the map. A change goes to the map first and Persist writes the whole object back.
 */
#include "engine/platform/PlayerPrefs.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::platform {
namespace {

struct PrefsState {
    std::shared_ptr<KeyValueStore> store;
    std::map<std::string, int, std::less<>> values;
};
PrefsState& State() {
    static PrefsState state;
    return state;
}

// Returns an empty string to accept the text, otherwise the reason for refusing it. Text that does
// not parse yields a discarded value instead of an exception, and so fails the object test. A
// value such as 3000000000 is refused because it does not fit an int.
std::string CheckPrefs(std::string_view text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return "the preferences are not an object";
    for (auto& [k, v] : doc.items()) {
        if (!v.is_number_integer()) return "the preference '" + k + "' is not an integer";
        int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return "the preference '" + k + "' is out of range";
    }
    return {};
}

void Persist() {
    PrefsState& s = State();
    if (!s.store) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : s.values) doc[k] = v;
    s.store->Save(PlayerPrefs::kStoreKey, doc.dump());
}

}  // namespace

void PlayerPrefs::Open(std::shared_ptr<KeyValueStore> store) {
    PrefsState& s = State();
    // Cleared before anything can return early, so values from a previous store never mix with the
    // new one.
    s.values.clear();
    s.store = std::move(store);
    if (!s.store) return;
    LoadResult loaded = s.store->Load(kStoreKey, CheckPrefs);
    if (!loaded.document) {
        if (!loaded.setAside.empty()) Log::Warn("player preferences could not be read; the defaults apply");
        // The map stays empty here, so GetInt answers with each caller's own default.
        return;
    }
    auto doc = nlohmann::json::parse(*loaded.document, nullptr, false);
    for (auto& [k, v] : doc.items()) s.values[k] = JsonAs<int>(v).value_or(0);
}

void PlayerPrefs::Close() {
    State().store.reset();
    State().values.clear();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& values = State().values;
    auto it = values.find(key);
    // Only a stored equal value skips the write: setting an absent key to 0 still creates it.
    if (it != values.end() && it->second == value) return;
    values[std::string(key)] = value;
    Persist();
}

bool PlayerPrefs::HasKey(std::string_view key) { return State().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    Persist();
}

}  // namespace rb::platform
