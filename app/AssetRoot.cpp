/*
 * Picks the folder the game's files are read from and supplies the reader for them.
 * PrepareAssetRoot installs SdlFileSource in AssetFiles, settles the root from the request or from
 * the executable's folder, and then loads the manifest, which comes after SetRoot. A failed search
 * returns before SetRoot, so the root set earlier stays in place.
 */
#include "app/AssetRoot.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace rb::app {

bool SdlFileSource::Read(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    namespace fs = std::filesystem;
    out.clear();
    std::error_code ec;
    // The error_code form reports trouble through the status instead of throwing. On Android a
    // missing status is not final, since SDL can still open a path inside the package that the
    // file system does not show.
    const fs::file_status st = fs::status(path, ec);
#ifndef __ANDROID__
    // A missing desktop file is told here: SDL's error text would stay behind on a worker thread.
    if (!fs::exists(st)) {
        error = "cannot open: No such file or directory";
        return false;
    }
#endif
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        error = "not a regular file";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = std::string("cannot open: ") + SDL_GetError();
        return false;
    }
    char buf[16384];
    for (;;) {
        const size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) break;
        // Checked before appending, so `out` never grows past maxBytes; a file of exactly that
        // size is accepted.
        if (out.size() + n > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            SDL_RWclose(rw);
            return false;
        }
        out.append(buf, n);
    }
    SDL_RWclose(rw);
    return true;
}

bool PrepareAssetRoot(const std::string& requested, std::string& error) {
    AssetFiles::SetSource(std::make_shared<SdlFileSource>());
    std::string root;
    if (!requested.empty()) {
        root = std::filesystem::absolute(requested).lexically_normal().string();
        if (!AssetFiles::IsRoot(root)) {
            error = "--assets " + requested + ": no content/ and assets/ folders there";
            return false;
        }
    } else {
        // SDL may return null here, which becomes an empty folder; the text is copied before SDL's
        // buffer is freed.
        char* base = SDL_GetBasePath();
        const std::string folder = base ? base : "";
        SDL_free(base);
        root = AssetFiles::FindRoot(folder);
#ifndef __ANDROID__
        if (root.empty()) {
            error = "cannot find the game's files (content/ and assets/) from " + (folder.empty() ? "here" : folder) +
                    "; name their folder with --assets DIR";
            return false;
        }
#endif
        // In a phone package the files sit at the package's root, read by relative paths.
    }
    AssetFiles::SetRoot(root);
    AssetFiles::LoadManifest();
    return true;
}

}  // namespace rb::app
