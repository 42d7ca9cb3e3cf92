/*
 * Holds the data folder and the save service in one function-local static and swaps both whenever
 * storage is opened or shut down, handing the same service to PlayerPrefs.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"

namespace rb::platform {
namespace {
struct PlatformState {
    std::string dataDir;
    std::shared_ptr<KeyValueStore> saves = std::make_shared<KeyValueStore>("");
};
PlatformState& State() {
    static PlatformState state;
    return state;
}
}  // namespace

void Platform::Init(const std::string& dataDir, std::shared_ptr<const IClock> clock) {
    State().dataDir = dataDir;
    State().saves = std::make_shared<KeyValueStore>(dataDir, std::move(clock));
    PlayerPrefs::Open(State().saves);
}

void Platform::InitReadOnly(const std::string& dataDir) {
    State().dataDir = dataDir;
    State().saves = std::make_shared<KeyValueStore>(dataDir);
    // Set before PlayerPrefs::Open, which loads from the store straight away and must already find
    // it read-only.
    State().saves->SetReadOnly(true);
    PlayerPrefs::Open(State().saves);
}

void Platform::Shutdown() {
    PlayerPrefs::Close();
    State().dataDir.clear();
    State().saves = std::make_shared<KeyValueStore>("");
}

// Both accessors return references into the shared state, so a later Init or Shutdown changes what
// they show.
const std::string& Platform::DataDir() { return State().dataDir; }
const std::shared_ptr<KeyValueStore>& Platform::Saves() { return State().saves; }

}  // namespace rb::platform
