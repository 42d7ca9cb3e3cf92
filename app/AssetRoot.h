#pragma once
// Finds the game's read-only files for this run and reads them through SDL's file streams, so a
// phone package's asset manager serves the same calls as the desktop's files.
#include <string>

#include "engine/core/AssetFiles.h"

namespace rb::app {

// Reads through SDL_RWFromFile; on a desktop a path that is there but no regular file (a pipe,
// a folder) is refused before it is opened, so nothing can block the game.
class SdlFileSource final : public AssetFiles::Source {
public:
    bool Read(const std::string& path, std::string& out, std::string& error, size_t maxBytes) override;
};

// The asset root from `requested` (--assets or $ROLLBOUND_ASSETS), else the one beside this
// executable; sets it, installs SdlFileSource and the package's file list when there is one.
// False with `error` when no root can be found (the phone's package needs none).
bool PrepareAssetRoot(const std::string& requested, std::string& error);

}  // namespace rb::app
