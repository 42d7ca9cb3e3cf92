#pragma once
// What any reader behind ReadFileText must do with the files it meets (the plain reader and
// SDL's file streams alike): a regular file within the cap, and a clear refusal of the rest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileText.h"

namespace rb::test {

inline void ExpectReadsOnlyRegularFilesWithinTheCap(const std::filesystem::path& dir) {
    const auto small = dir / "small.json";
    std::ofstream(small) << "{\"a\":1}";
    const auto big = dir / "big.json";
    std::ofstream(big) << std::string(5000, 'x');
    const auto fifo = dir / "pipe";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {"small file", small.string(), true, ""},
        {"over the cap", big.string(), false, "larger than"},
        {"missing", (dir / "nowhere").string(), false, "cannot open"},
        {"a folder", dir.string(), false, "not a regular file"},
        {"a pipe nobody writes to", fifo.string(), false, "not a regular file"},
        {"an endless device", "/dev/zero", false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadFileText(c.path, text, error, 4096), c.ok) << error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "never waits on a writer";
        if (c.ok) EXPECT_EQ(text, "{\"a\":1}");
        else EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace rb::test
