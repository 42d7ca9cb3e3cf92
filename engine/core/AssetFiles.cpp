/*
 * Locates the asset folder, builds paths under it, holds the source for file reads and lists
 * folders. The root is worked out on first use, from the environment or the program's folder, and
 * then kept. List answers from the manifest when one is set and the folder lies under the root,
 * otherwise from disk, and Exists builds on List. Source, root and manifest are shared by the
 * whole process, and changing the root drops the manifest.
 */
#include "engine/core/AssetFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/core/FileText.h"

namespace rb::AssetFiles {
namespace fs = std::filesystem;
namespace {

class PlainSource final : public Source {
public:
    bool Read(const std::string& path, std::string& out, std::string& error, size_t maxBytes) override {
        return ReadPlainFile(path, out, error, maxBytes);
    }
};

std::shared_ptr<Source>& Installed() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::shared_ptr<Source> source = std::make_shared<PlainSource>();
    return source;
}

// An empty optional means the root is still to be found, whereas an empty string is a valid root.
std::optional<std::string>& RootSlot() {
    static std::optional<std::string> root;
    return root;
}

std::optional<std::vector<std::string>>& ManifestSlot() {
    static std::optional<std::vector<std::string>> manifest;
    return manifest;
}

std::string OwnFolder() {
#ifdef __linux__
    std::error_code ec;
    // On Linux this link names the running program. Elsewhere, or on failure, the result is empty
    // and FindRoot then finds nothing.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
#endif
    return {};
}

}  // namespace

void SetSource(std::shared_ptr<Source> source) {
    Installed() = source ? std::move(source) : std::make_shared<PlainSource>();
}

// This gives no share of ownership, so the reference must not be kept across SetSource.
Source& CurrentSource() { return *Installed(); }

bool ReadPlainFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    out.clear();
    // Not blocking on open: a pipe with no writer must not hold the game up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st{};
    // Checks the opened descriptor rather than the path, so the file tested is the one read.
    // Folders and pipes stop here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Tested before appending, so out never grows past the limit; a file of exactly maxBytes
        // passes. With a limit of 20000, a first chunk of 16384 fits and a second of 5000 fails.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Trailing slashes go because Path adds its own: "/data//" becomes "/data", while "/" stays.
void SetRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    RootSlot() = std::move(root);
    // The manifest's paths are relative to the old root.
    ManifestSlot().reset();
}

const std::string& Root() {
    // The first caller may be a loading thread (a test that names no root).
    static std::mutex finding;
    // The lock covers the search, so two first callers cannot both fill the slot. The returned
    // reference points into that slot, and a later SetRoot or ResetRoot changes what it refers to.
    std::lock_guard<std::mutex> lock(finding);
    auto& root = RootSlot();
    if (!root) {
        const char* env = std::getenv("ROLLBOUND_ASSETS");
        // An empty variable counts as unset. The outcome is stored even when it is "", so the
        // search runs once.
        SetRoot(env && *env ? std::string(env) : FindRoot(OwnFolder()));
    }
    return *root;
}

void ResetRoot() {
    RootSlot().reset();
    ManifestSlot().reset();
}

std::string Path(std::string_view relative) {
    const std::string& root = Root();
    // Joining with an empty root would turn "content/a" into the absolute path "/content/a".
    if (root.empty()) return std::string(relative);
    return root + "/" + std::string(relative);
}

bool IsRoot(const std::string& folder) {
    std::error_code ec;
    // The error-code form makes a missing or unreadable folder count as false instead of throwing.
    return !folder.empty() && fs::is_directory(fs::path(folder) / "content", ec) &&
           fs::is_directory(fs::path(folder) / "assets", ec);
}

std::string FindRoot(const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    // SDL gives the folder with a trailing slash, whose parent would be the folder itself.
    fs::path dir = fs::path(executableFolder).lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
    // For /opt/game/bin the order is /opt/game/share/rollbound, /opt/game/bin, /opt/game, /opt and
    // /. The loop ends early at the filesystem root, which is its own parent.
    std::vector<fs::path> candidates{dir.parent_path() / "share" / "rollbound", dir};
    for (int up = 0; up < 3 && dir.has_parent_path() && dir.parent_path() != dir; ++up)
        candidates.push_back(dir = dir.parent_path());
    for (const fs::path& c : candidates)
        if (IsRoot(c.string())) return c.lexically_normal().string();
    return {};
}

void SetManifest(std::vector<std::string> relativePaths) {
    // List relies on this order: names filtered from a sorted manifest come out sorted. Settle the
    // root before calling, since finding it for the first time clears the manifest; LoadManifest
    // does so through Path.
    std::sort(relativePaths.begin(), relativePaths.end());
    ManifestSlot() = std::move(relativePaths);
}

bool LoadManifest() {
    std::string text, error;
    if (!ReadFileText(Path("files.txt"), text, error)) return false;
    std::vector<std::string> paths;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) paths.push_back(line);
    SetManifest(std::move(paths));
    return true;
}

std::string WriteManifest(const std::string& root) {
    std::vector<std::string> paths;
    std::error_code ec;
    // A failure while walking ends the loop without throwing and keeps the paths found so far.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) paths.push_back(fs::relative(it->path(), root, ec).generic_string());
    std::sort(paths.begin(), paths.end());
    std::string out;
    // Leaving the list itself out makes the text the same whether or not files.txt already exists.
    for (const std::string& p : paths)
        if (p != "files.txt") out += p + "\n";
    return out;
}

std::vector<std::string> List(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    auto wanted = [&](const std::string& name) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const auto& manifest = ManifestSlot();
    const std::string& root = Root();
    std::string prefix = folder;
    // The added slash keeps a root of "/data" from matching "/database".
    if (manifest && (root.empty() || prefix.rfind(root + "/", 0) == 0)) {
        if (!root.empty()) prefix.erase(0, root.size() + 1);
        while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
        prefix += "/";
        // For "content/maps/", the entry "content/maps/a.json" yields "a.json", while
        // "content/maps/old/b.json" is skipped because a further slash puts it in a subfolder.
        for (const std::string& p : *manifest)
            if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos) {
                std::string name = p.substr(prefix.size());
                if (wanted(name)) names.push_back(std::move(name));
            }
        return names;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped, leaving the loop's own error code
        // untouched.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (wanted(name)) names.push_back(std::move(name));
    }
    // Directory iteration has no set order.
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path) {
    fs::path p(path);
    // Searching the parent's listing lets a manifest answer where folders cannot be listed.
    for (const std::string& name : List(p.parent_path().string()))
        if (name == p.filename().string()) return true;
    return false;
}

}  // namespace rb::AssetFiles
