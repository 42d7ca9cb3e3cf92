/*
 * Checks how skeleton JSON is turned into data and what happens when it cannot be. A table of
 * broken documents goes through the parser, each expected to give null and a single log line that
 * names the file and the faulty entry. The shared test skeleton must parse without a log line. A
 * library over a temporary folder must report bad names once each, and the null it returns is then
 * carried into a component that has to keep running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "anim/AnimTestData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// The name only labels failure messages; the text goes to the parser as a whole document.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* entry;    // what the one error line must point at
};

class MalformedSkeleton : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSkeleton, OneClearErrorNamingFileAndEntry) {
    const MalformedCase& c = GetParam();
    rb::ScopedLogCapture log;
    auto data = rb::SkeletonData::Parse(c.text, "enemy_bad.json");
    EXPECT_EQ(data, nullptr) << c.name;
    // Exactly one line: a fault must not set off further errors. The check is fatal because the
    // next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find("enemy_bad.json"), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(c.entry), std::string::npos) << c.name << ": " << line;
}

// A ready bone list for rows whose fault lies elsewhere. The compiler joins neighbouring string
// literals, so a row closes its raw string, puts BONES in and opens another literal. The macro
// holds no outer braces or trailing comma; the row supplies them.
#define BONES R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])"

// Each row's third text is the part of the message that leads to the fault. In "parent after
// child", "hand" at index 1 names "arm", which only appears at index 2, so bones[1] is blamed. In
// "keys out of order" the times are 1 and then 0.5, so the second key, rotate[1], is at fault.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSkeleton,
    ::testing::Values(
        MalformedCase{"not json", R"({"version": 1, "bones": [)", "not valid JSON"},
        MalformedCase{"not an object", R"([1, 2])", "document"},
        MalformedCase{"wrong version", R"({"version": 2, )" BONES "}", "version"},
        MalformedCase{"no bones", R"({"version": 1, "bones": []})", "bones"},
        MalformedCase{"bone without name", R"({"version": 1, "bones": [{"x": 1}]})", "bones[0]"},
        MalformedCase{"parent after child", R"({"version": 1, "bones": [{"name": "root"},
            {"name": "hand", "parent": "arm"}, {"name": "arm", "parent": "root"}]})", "bones[1] \"hand\""},
        MalformedCase{"second root", R"({"version": 1, "bones": [{"name": "a"}, {"name": "b"}]})", "\"b\""},
        MalformedCase{"duplicate bone", R"({"version": 1, "bones": [{"name": "root"},
            {"name": "root", "parent": "root"}]})", "bones[1]"},
        MalformedCase{"number as text", R"({"version": 1, "bones": [{"name": "root", "x": "3"}]})", "\"x\""},
        MalformedCase{"slot on unknown bone", R"({"version": 1, )" BONES R"(,
            "slots": [{"name": "face", "bone": "head"}]})", "slots[0] \"face\""},
        MalformedCase{"bad colour", R"({"version": 1, )" BONES R"(,
            "slots": [{"name": "face", "bone": "arm", "color": "#12345"}]})", "slots[0] \"face\""},
        MalformedCase{"skin for unknown slot", R"({"version": 1, )" BONES R"(,
            "skins": [{"name": "default", "attachments": {"hat": {"hat": {}}}}]})", "slot \"hat\""},
        MalformedCase{"setup attachment in no skin", R"({"version": 1, )" BONES R"(,
            "slots": [{"name": "face", "bone": "arm", "attachment": "smile"}]})", "\"smile\""},
        MalformedCase{"animation on unknown bone", R"({"version": 1, )" BONES R"(,
            "animations": {"idle": {"bones": {"leg": {"rotate": [{"time": 0}]}}}}})", "animation \"idle\" bone \"leg\""},
        MalformedCase{"unknown timeline", R"({"version": 1, )" BONES R"(,
            "animations": {"idle": {"bones": {"arm": {"shear": [{"time": 0}]}}}}})", "shear"},
        MalformedCase{"keys out of order", R"({"version": 1, )" BONES R"(,
            "animations": {"idle": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})", "rotate[1]"},
        MalformedCase{"negative time", R"({"version": 1, )" BONES R"(,
            "animations": {"idle": {"bones": {"arm": {"rotate": [{"time": -1}]}}}}})", "rotate[0]"},
        MalformedCase{"undeclared event", R"({"version": 1, )" BONES R"(,
            "animations": {"shoot": {"events": [{"time": 0.2, "name": "fire"}]}}})", "\"fire\""},
        MalformedCase{"bad curve", R"({"version": 1, )" BONES R"(,
            "animations": {"idle": {"bones": {"arm": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})", "bouncy"}));

#undef BONES

TEST(SkeletonData, TheTestSkeletonIsWellFormed) {
    rb::ScopedLogCapture log;
    auto data = rbtest::TestData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(log.Lines().empty());
    // Parents are held as indexes into the bone list, so bone 2 hangs from bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->FindAnimation("turn")->duration, 1.0f) << "length comes from the last key";
    EXPECT_FLOAT_EQ(data->FindAnimation("hurt")->duration, 0.5f) << "an authored length longer than the keys";
}

TEST(SkeletonData, MissingFileIsReportedAndTheGameGoesOn) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "rb_anim_library_test";
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the library reads it.
    std::ofstream(dir / "broken.json") << R"({"version": 1, "bones": [{"name": "root", "parent": "ghost"}]})";
    rb::SkeletonLibrary library(dir.string());
    rb::ScopedLogCapture log;
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(library.Get("absent"), nullptr);
    EXPECT_EQ(library.Get("../etc/passwd"), nullptr);
    // Four requests but three lines: the second request for "broken" must return null without
    // logging again.
    ASSERT_EQ(log.Lines().size(), 3u) << "each bad asset is reported once";
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_TRUE(log.Contains("ghost"));
    EXPECT_TRUE(log.Contains("absent.json"));

    // A component without data does nothing harmful for the rest of the level.
    rb::Engine engine({.deterministic = true});
    auto* go = engine.scenes().CreateEmptyActiveScene().CreateObject("enemy");
    auto* anim = go->AddComponent<rb::SkeletonAnimation>();
    // This hands the component a null pointer. The calls below must cope with it, and SetAnimation
    // then returns null instead of a track entry.
    anim->SetSkeletonData(library.Get("broken"));
    EXPECT_FALSE(anim->valid());
    EXPECT_EQ(anim->SetAnimation(0, "idle", true), nullptr);
    anim->SetTimeScale(0);
    anim->ResetToSetupPose();
    engine.RunFrames(3);
    EXPECT_TRUE(anim->Quads().empty());
    EXPECT_EQ(anim->CurrentAnimationName(), "");
    fs::remove_all(dir);
}

}  // namespace
