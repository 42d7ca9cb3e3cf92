// The shipped skeleton files: each loads cleanly, every picture it names was baked into its
// atlas, and the animations and skins the game asks for by name exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

namespace fs = std::filesystem;

// The regions of a skeleton's sheet and of the sheets split from it (a sheet per skin): the
// game looks a region up across every sheet. None when the named sheet was not baked.
std::set<std::string> AtlasRegions(const std::string& atlas) {
    const fs::path folder = fs::path(RB_BUILD_ASSET_DIR) / "atlases";
    std::set<std::string> names;
    // A missing sheet must end here with an empty set; otherwise the regions of unrelated sheets
    // would be returned, and the caller's empty check could not tell that this one was not baked.
    if (!fs::exists(folder / (atlas + ".json"))) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, bad JSON comes back as a discarded value, so an unreadable
        // sheet is skipped instead of ending the test.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) continue;
        // Names from different sheets go into one set. The document is not const: an object
        // without "regions" gets a null there, and looping over null does nothing.
        for (const auto& r : doc["regions"]) names.insert(r["name"].get<std::string>());
    }
    return names;
}

TEST(SkeletonContent, EveryFileLoadsAndNamesBakedRegions) {
    fs::path dir = fs::path(RB_CONTENT_DIR) / "skeletons";
    int files = 0;
    std::map<std::string, std::set<std::string>> atlases;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // A new capture for each file, so the lines read below belong to this file alone.
        rb::ScopedLogCapture log;
        auto data = rb::SkeletonData::LoadFile(entry.path().string());
        // This has to be a fatal check, because the lines after it read through data.
        ASSERT_TRUE(data) << entry.path() << (log.Lines().empty() ? "" : ": " + log.Lines()[0]);
        EXPECT_TRUE(log.Lines().empty()) << entry.path();
        ASSERT_FALSE(data->atlas.empty()) << entry.path();
        // The subscript creates an empty set when an atlas is first met, and empty then means not
        // scanned yet. Skeletons that share an atlas therefore scan the folder once.
        auto& regions = atlases[data->atlas];
        if (regions.empty()) regions = AtlasRegions(data->atlas);
        ASSERT_FALSE(regions.empty()) << "atlas " << data->atlas << " was not baked";
        for (const auto& skin : data->skins)
            for (const auto& e : skin.entries)
                EXPECT_TRUE(regions.count(e.attachment.region))
                    << entry.path().filename() << " skin " << skin.name << ": no region " << e.attachment.region;
    }
    // Without this an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GT(files, 0);
}

// One row of demands on a skeleton: names looked up exactly as written. Either list may be empty,
// which makes its loop in the test do nothing.
struct NeededAnimations {
    const char* skeleton;
    std::vector<const char*> animations;
    std::vector<const char*> events;  // that some animation raises
};

class GameNeeds : public ::testing::TestWithParam<NeededAnimations> {};

TEST_P(GameNeeds, AnimationsAndEventsExist) {
    const auto& c = GetParam();
    rb::SkeletonLibrary library(std::string(RB_CONTENT_DIR) + "/skeletons");
    auto data = library.Get(c.skeleton);
    ASSERT_TRUE(data) << c.skeleton;
    for (const char* a : c.animations) EXPECT_TRUE(data->FindAnimation(a)) << c.skeleton << " lacks " << a;
    for (const char* e : c.events) {
        // An event has to be declared and also used. Its index is compared with the one in each
        // key of each animation, so an event that no key raises fails just as an undeclared one
        // does.
        int index = data->FindEvent(e);
        bool raised = false;
        for (const auto& a : data->animations)
            for (const auto& k : a.events) raised = raised || k.event == index;
        EXPECT_TRUE(index >= 0 && raised) << c.skeleton << " never raises " << e;
    }
}

// Every row runs as its own test, so one skeleton lacking a name does not hide the others. For
// "guard", "attack" and "idle" must be found, and some key in some animation must raise "fire".
INSTANTIATE_TEST_SUITE_P(
    Content, GameNeeds,
    ::testing::Values(
        NeededAnimations{"ball", {"idle", "smile", "hurt", "die", "drowning", "revive", "lose", "mix_wink", "mix_hop"}, {}},
        NeededAnimations{"wings", {"fly", "idle"}, {}},
        NeededAnimations{"guard", {"attack", "idle"}, {"fire"}},
        NeededAnimations{"race_boss", {"idle", "greenLight", "redLight"}, {}},
        NeededAnimations{"cannon", {"idle", "prepare", "shoot"}, {"fire"}},
        NeededAnimations{"boss1", {"idle", "die", "die2", "hurt", "impact_atk1", "impact_atk2", "jump_up", "jump_down", "stun",
                                   "prepare_jump"}, {"attack"}},
        NeededAnimations{"boss2", {"idle", "stun", "hurt", "die1", "die2", "prepare_jump", "jump_up", "jump_down", "landing"}, {}},
        NeededAnimations{"boss3", {"idle", "prepare_jump", "attack1", "jump_up", "jump_down", "grounded", "stun", "damaged",
                                   "die", "die2"}, {"attack"}},
        NeededAnimations{"enemy_turret", {"idle", "attack", "die"}, {"fire"}},
        NeededAnimations{"broken_platform", {"idle", "impact", "stay_in", "disappear", "appear"}, {}},
        NeededAnimations{"checkpoint", {"check", "on"}, {}},
        NeededAnimations{"cage", {"idle", "break"}, {}}));

TEST(SkeletonContent, BallSkinsMatchTheSkinCatalogue) {
    std::ifstream in(std::string(RB_CONTENT_DIR) + "/catalogues/skins.json");
    ASSERT_TRUE(in);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    std::vector<std::string> catalogue;
    for (const auto& s : doc["skinList"]) catalogue.push_back(s["skinName"].get<std::string>());
    rb::SkeletonLibrary library(std::string(RB_CONTENT_DIR) + "/skeletons");
    auto ball = library.Get("ball");
    ASSERT_TRUE(ball);
    std::vector<std::string> skins = ball->SkinNames();
    // Duplicates collapse in the set: 24 names with one repeated leave 23 here, and the sizes
    // differ.
    std::set<std::string> have(skins.begin(), skins.end());
    EXPECT_EQ(have.size(), skins.size()) << "a skin name appears twice";
    for (const auto& name : catalogue) EXPECT_TRUE(have.count(name)) << "catalogue skin " << name << " has no art";
    EXPECT_GE(skins.size(), 24u);
}

}  // namespace

namespace {

TEST(SkeletonContent, BallComponentWearsItsStartingSkinFromTheFirstFrame) {
    rb::Engine engine({.deterministic = true});
    auto& scene = engine.scenes().CreateEmptyActiveScene();
    auto* ball = scene.CreateObject("ball")->AddComponent<rb::SkeletonAnimation>("ball", "ninja");
    ASSERT_TRUE(ball->valid());
    // Read before any frame has run, so the skin given to AddComponent must already be in place.
    auto quads = ball->Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(*quads[0].region, "ball/skin/ninja");
    EXPECT_EQ(*quads[1].region, "face/skin/ninja");
    ball->SetAnimation(0, "hurt", true);
    EXPECT_EQ(*ball->Quads()[1].region, "face/hurt") << "moods share one set of faces";
    auto* enemy = scene.CreateObject("enemy")->AddComponent<rb::SkeletonAnimation>();
    EXPECT_TRUE(enemy->Load("enemy_slime"));
    {
        rb::ScopedLogCapture log;
        // A failed load returns false, logs the file name and also drops the slime loaded before,
        // which is why the quads are empty afterwards.
        EXPECT_FALSE(enemy->Load("no_such_enemy"));
        EXPECT_TRUE(log.Contains("no_such_enemy.json"));
    }
    EXPECT_TRUE(enemy->Quads().empty());
    engine.RunFrames(3);
}

}  // namespace
