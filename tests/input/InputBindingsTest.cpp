/*
 * Pins down how key and gamepad bindings are named, read from JSON and merged with the built-in
 * defaults. Parsing starts from the defaults and replaces only the parts a file gives, and a bad
 * file yields no bindings plus an error text that points to the offending entry. The shipped
 * configuration file is held to the same defaults, so the two have to be changed together.
 */
#include <gtest/gtest.h>

#include "engine/input/InputBindings.h"

#include <set>
#include <string_view>

namespace rb {
namespace {

// Compares what each key and button resolves to rather than the raw lists, so a different order of
// entries does not count as a difference. The button loop relies on Other being the last
// enumerator; one added after it would go unchecked.
bool SameBindings(const InputBindings& a, const InputBindings& b) {
    if (a.stickPressThreshold != b.stickPressThreshold || a.stickReleaseThreshold != b.stickReleaseThreshold)
        return false;
    for (int k = 0; k < kKeyCount; ++k)
        if (a.ForKey(static_cast<Key>(k)) != b.ForKey(static_cast<Key>(k))) return false;
    for (int g = 0; g <= static_cast<int>(GamepadButton::Other); ++g)
        if (a.ForButton(static_cast<GamepadButton>(g)) != b.ForButton(static_cast<GamepadButton>(g))) return false;
    return true;
}

TEST(InputBindings, ShippedFileHoldsTheBuiltInDefaults) {
    std::string error;
    auto shipped = InputBindings::LoadFile(std::string(RB_CONTENT_DIR) + "/config/input.json", error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_TRUE(SameBindings(*shipped, InputBindings{}));
}

TEST(InputBindings, EveryKeyHasItsOwnNameThatReadsBack) {
    std::set<std::string_view> names;
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        ASSERT_FALSE(KeyName(key).empty()) << k;
        // insert reports false in second when the name is already in the set, which catches two
        // keys sharing one name.
        EXPECT_TRUE(names.insert(KeyName(key)).second) << KeyName(key) << " twice";
        EXPECT_EQ(ParseKey(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(ParseKey("F13"), std::nullopt);
    std::string error;
    auto b = InputBindings::Parse(R"({"keys": {"K": "Jump", "LeftShift": "Left"}})", error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->ForKey(Key::K), Action::Jump);
    EXPECT_EQ(b->ForKey(Key::LeftShift), Action::Left);
}

TEST(InputBindings, ParseReplacesOnlyWhatIsGiven) {
    std::string error;
    auto b = InputBindings::Parse(R"({"keys": {"S": "Jump"}, "stickPressThreshold": 0.8})", error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->ForKey(Key::S), Action::Jump);
    EXPECT_EQ(b->ForKey(Key::Space), std::nullopt) << "a keys table replaces the whole key list";
    EXPECT_EQ(b->ForButton(GamepadButton::A), Action::Jump) << "the gamepad list was not given";
    EXPECT_FLOAT_EQ(b->stickPressThreshold, 0.8f);
    EXPECT_FLOAT_EQ(b->stickReleaseThreshold, 0.35f);
}

// A threshold is judged after merging with the defaults: a press value of 0.2 alone is refused
// because the release value stays at 0.35, above it. A release of 0 and a press above 1 are
// refused as well.
TEST(InputBindings, MalformedFilesAreRefused) {
    struct Case {
        const char* text;
        const char* errorHas;
    };
    const Case cases[] = {
        {"[]", "JSON object"},
        {"{", "JSON object"},
        {R"({"keys": ["Left"]})", "keys"},
        {R"({"keys": {"F13": "Left"}})", "F13"},
        {R"({"gamepad": {"A": "Fly"}})", "gamepad.A"},
        {R"({"gamepad": {"A": 1}})", "gamepad.A"},
        {R"({"stickPressThreshold": "high"})", "stickPressThreshold"},
        {R"({"stickPressThreshold": 0.2})", "thresholds"},
        {R"({"stickReleaseThreshold": 0})", "thresholds"},
        {R"({"stickPressThreshold": 1.5})", "thresholds"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(InputBindings::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(InputBindings::LoadFile("/nonexistent/input.json", error));
    EXPECT_NE(error.find("/nonexistent/input.json"), std::string::npos);
}

}  // namespace
}  // namespace rb
