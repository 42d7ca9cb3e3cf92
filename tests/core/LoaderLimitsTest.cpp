// The limits every loader applies before it parses: nesting depth, whole numbers and decimals
// that fit the type asked for, and files read within a cap whatever they claim to be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/JsonValue.h"
#include "core/FileTextCases.h"

namespace rb {
namespace {

// The result is the deepest level reached, not the number of brackets. Closers without an opener
// do not push the level below zero, so "]]]}}[" gives 1. Past the limit the answer stays at
// kMaxJsonDepth + 1, however long the text is.
TEST(JsonDepth, CountsBracketsOutsideStringsAndStopsAtTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"scalar", "42", 0},
        {"flat object", R"({"a":1,"b":[]})", 2},
        {"brackets in a string", R"({"a":"[[[{{{"})", 1},
        {"escaped quote in a string", R"({"a":"\"[[["})", 1},
        {"escaped backslash ends the string", R"({"a":"\\",  "b":[[1]]})", 3},
        {"unbalanced closers", "]]]}}[", 1},
        {"very deep", std::string(100000, '['), kMaxJsonDepth + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonNestingDepth(c.text), c.depth);
    }
    // The limit itself is still accepted; one level more is refused.
    EXPECT_TRUE(JsonDepthWithin(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
    EXPECT_FALSE(JsonDepthWithin(std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']')));
}

TEST(JsonValue, ReadsOnlyWhatFitsTheTypeAskedFor) {
    using nlohmann::json;
    EXPECT_EQ(JsonAs<int>(json(7)), 7);
    EXPECT_EQ(JsonAs<int>(json(-2147483648LL)), INT32_MIN);
    // One above the largest int.
    EXPECT_FALSE(JsonAs<int>(json(2147483648LL)));
    // The largest unsigned 64-bit number. A plain conversion to int would turn it into -1, which
    // looks like a proper value.
    EXPECT_FALSE(JsonAs<int>(json(18446744073709551615ULL)));
    EXPECT_FALSE(JsonAs<uint32_t>(json(-1)));
    EXPECT_FALSE(JsonAs<int>(json(1.5)));
    EXPECT_FALSE(JsonAs<int>(json("7")));
    EXPECT_FLOAT_EQ(*JsonAs<float>(json(0.25)), 0.25f);
    EXPECT_FLOAT_EQ(*JsonAs<float>(json(3)), 3.0f);
    // A float ends near 3.4e38, so this finite double has no float value and is refused rather
    // than read as infinity.
    EXPECT_FALSE(JsonAs<float>(json(1e39)));
    EXPECT_FALSE(JsonAs<double>(json(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(JsonAs<bool>(json(1)));
    EXPECT_FALSE(JsonAs<std::string>(json(1)));
    const json obj = {{"n", "text"}, {"s", "ok"}};
    EXPECT_EQ(JsonValueOr(obj, "n", 5), 5) << "a wrong type reads as the fallback, no exception";
    EXPECT_EQ(JsonValueOr(obj, "s", std::string("x")), "ok");
    // An array has no keys to look up, and that too gives the fallback.
    EXPECT_EQ(JsonValueOr(json::array(), "s", std::string("x")), "x");
}

// Gives each test an empty place for its files. The process id in the folder name keeps test
// processes that run at the same time out of each other's files.
class FileTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("rb_filetext_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileTextTest, ReadsARegularFileWithinItsCapAndRefusesTheRest) { test::ExpectReadsOnlyRegularFilesWithinTheCap(dir); }

}  // namespace
}  // namespace rb
