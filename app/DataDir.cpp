/*
 * Settles where the game keeps its own data: the requested folder, or SDL's per-user one when none
 * is named. It creates the folder, then proves it writable with a short-lived probe file before
 * returning the normalized path.
 */
#include "app/DataDir.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace rb::app {

std::string PrepareDataDir(const std::string& requested, std::string& error) {
    namespace fs = std::filesystem;
    std::string dir = requested;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Rollbound", "rollbound");
        if (!pref) {
            error = std::string("cannot find a per-user data folder: ") + SDL_GetError();
            return {};
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An existing folder is no error. If creation failed, is_directory is skipped, which keeps the
    // first error in ec for the message.
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot make the data folder '" + dir + "': " + (ec ? ec.message() : "not a folder");
        return {};
    }
    // A folder we cannot write to would lose every save; find out now.
    fs::path probe = fs::path(dir) / ".write-test";
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        fs::remove(probe, ec);
    } else {
        error = "the data folder '" + dir + "' is not writable";
        return {};
    }
    return fs::path(dir).lexically_normal().string();
}

}  // namespace rb::app
