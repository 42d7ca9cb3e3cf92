// Every input the fuzzers found a fault with, kept under regressions/<loader>/, and every seed
// they start from, fed to its loader: none may crash, and none may break what the game relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace fs = std::filesystem;
using rb::fuzz::Target;

namespace {

// Gathers the target's regression files and seeds. A seed may be a file or a folder, searched
// recursively without dot files; "@assets/atlases" loses its 8-character prefix and is looked up
// under the build's asset folder.
std::vector<fs::path> InputsOf(const Target& target) {
    std::vector<fs::path> roots = {fs::path(RB_SOURCE_DIR) / "tests/fuzz/regressions" / target.name};
    for (const std::string& seed : target.seeds)
        roots.push_back(seed.starts_with("@assets/") ? fs::path(RB_BUILD_ASSET_DIR) / seed.substr(8)
                                                     : fs::path(RB_SOURCE_DIR) / seed);
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        // The error code overloads do not throw, so a target without a regression folder adds
        // nothing.
        std::error_code ec;
        if (fs::is_regular_file(root, ec)) files.push_back(root);
        else if (fs::is_directory(root, ec))
            for (const auto& e : fs::recursive_directory_iterator(root, ec))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes runs repeat in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

class RegressionInputs : public ::testing::TestWithParam<Target> {};

TEST_P(RegressionInputs, LoadWithoutFaults) {
    const Target& target = GetParam();
    std::vector<fs::path> files = InputsOf(target);
    // Without this check, a moved seed folder would let the test pass having loaded nothing.
    ASSERT_FALSE(files.empty()) << target.name << " has no seeds";
    rb::ScopedLogCapture quiet;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Set anew for each file so that a failure names its input.
        rb::fuzz::SetViolationHandler([&](const std::string& what) { ADD_FAILURE() << file << ": " << what; });
        target.run(text.str());
    }
    // The handler refers to the loop's file and must not outlive it.
    rb::fuzz::SetViolationHandler({});
}

INSTANTIATE_TEST_SUITE_P(Loaders, RegressionInputs, ::testing::ValuesIn(rb::fuzz::Targets()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
