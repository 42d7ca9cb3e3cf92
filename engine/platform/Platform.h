#pragma once
// Where the game keeps its files: the data folder, the save service over it, and the player
// preferences in it. The app calls Init once with the folder it prepared; without Init the
// saves and preferences live in memory (tools, tests).
#include <memory>
#include <string>

namespace rb {
class IClock;
}

namespace rb::platform {

class KeyValueStore;

class Platform {
public:
    // Opens the save service and the player preferences over `dataDir` (which must exist).
    static void Init(const std::string& dataDir, std::shared_ptr<const IClock> clock = nullptr);
    // The same, but the saves are read from the folder and never written to it.
    static void InitReadOnly(const std::string& dataDir);
    // Back to memory-only storage.
    static void Shutdown();

    // Empty when no folder was given.
    static const std::string& DataDir();
    // The save service; never null.
    static const std::shared_ptr<KeyValueStore>& Saves();
};

}  // namespace rb::platform
