#pragma once
// Where the game's read-only files are and how they are read. Every file the game reads at run
// time (content, baked atlases, fonts, maps, replays) goes through ReadFileText, which asks the
// installed source: plain files by default, SDL's file streams in the app, so a phone package's
// asset manager serves the same calls. The root is the folder holding content/ and assets/: the
// build tree, or share/rollbound beside the executable's bin/.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb::AssetFiles {

class Source {
public:
    virtual ~Source() = default;
    // Same contract as ReadFileText.
    virtual bool Read(const std::string& path, std::string& out, std::string& error, size_t maxBytes) = 0;
};

// Null puts the plain-file reader back.
void SetSource(std::shared_ptr<Source> source);
Source& CurrentSource();
// The plain-file reader, for sources that serve desktop paths themselves.
bool ReadPlainFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes);

// The folder holding content/ and assets/; "" reads paths as they stand (a phone's package).
// Unset, it is $ROLLBOUND_ASSETS, else found from this program's own folder.
void SetRoot(std::string root);
const std::string& Root();
// Back to unset (tests).
void ResetRoot();

// root/relative, or relative alone when the root is "".
std::string Path(std::string_view relative);
inline std::string ContentPath(std::string_view relative) { return Path("content/" + std::string(relative)); }
inline std::string BakedPath(std::string_view relative) { return Path("assets/" + std::string(relative)); }

// The first of share/rollbound beside the executable's folder, the folder itself and up to three
// folders above it that holds both content/ and assets/; "" when none does.
std::string FindRoot(const std::string& executableFolder);
bool IsRoot(const std::string& folder);

// Every file under the root as a relative path, as a package lists them where no folder can be
// listed (files.txt at the root). Once set, List answers from it for folders under the root.
void SetManifest(std::vector<std::string> relativePaths);
// Reads root/files.txt through the source when there is one; false when there is none.
bool LoadManifest();
// The manifest's text: one relative path a line, sorted.
std::string WriteManifest(const std::string& root);

// The file names (not paths) in `folder` ending in `suffix` ("" for all), sorted; empty when the
// folder is missing.
std::vector<std::string> List(const std::string& folder, std::string_view suffix = {});
bool Exists(const std::string& path);

}  // namespace rb::AssetFiles
