/*
 * Loads Tiled maps into empty scenes and checks both the objects built and the errors reported.
 * Most tests parse one small fixture map, change a JSON copy of it, write the copy to a scratch
 * folder and load that file with a test registry of simple components. The remaining ones count
 * level files by name, time the shipped first level and drop a ball on the built terrain. Physics
 * layer settings are global, so tests that load them reset them before and after.
 */
#include "game/level/LevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/level/TerrainRenderer.h"
#include "tests/game/level/LevelTestSupport.h"

using namespace rb;
using namespace rb::game;
using namespace rb::game::test;
using nlohmann::json;

namespace {

// Each instance is a separate world. The engine has to stay the first member, because members are
// initialised in declaration order and the scene pointer is taken from it.
struct LevelScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Level 1");
    PrefabRegistry registry = MakeTestRegistry();
};

std::string FixturePath() { return (FixtureDir() / "small_level.tmj").string(); }

// Returns a reference into the map, so assigning through it edits that copy. An unknown id throws,
// so a changed fixture fails loudly instead of leaving a case that breaks nothing.
json& ObjectById(json& map, int id) {
    for (auto& layer : map["layers"])
        if (layer["type"] == "objectgroup")
            for (auto& o : layer["objects"])
                if (o["id"] == id) return o;
    throw std::runtime_error("fixture has no object " + std::to_string(id));
}

// Works like ObjectById: the reference edits the map in place, and a missing name throws.
json& PropertyOf(json& object, const std::string& name) {
    for (auto& p : object["properties"])
        if (p["name"] == name) return p;
    throw std::runtime_error("fixture object has no property " + name);
}

// A name that is not there is silently ignored, unlike in PropertyOf. The function returns right
// after erasing, because the erase invalidates the iterator the loop would go on with.
void RemoveProperty(json& object, const std::string& name) {
    auto& props = object["properties"];
    for (auto it = props.begin(); it != props.end(); ++it)
        if ((*it)["name"] == name) {
            props.erase(it);
            return;
        }
}

}  // namespace

TEST(LevelLoader, BuildsTheFixtureWithResolvedReferencesAndMergedGround) {
    // The layer table has to be loaded before the map, since the ground's layer is compared by
    // name further down.
    PhysicsSettings::Global().ResetToDefaults();
    ASSERT_TRUE(PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json"));
    LevelScene t;
    LevelLoadResult r = LevelLoader::Load(*t.scene, FixturePath(), t.registry);
    ASSERT_TRUE(r.ok()) << r.error;

    ASSERT_TRUE(r.startLevel);
    EXPECT_EQ(r.startLevel->name, "start");
    // With 64 px to a unit and y turned to point up, x is 64 / 64 = 1 and y is (256 - 128) / 64 =
    // 2.
    Vector2 start = r.startLevel->transform().Position();
    EXPECT_FLOAT_EQ(start.x, 1.0f);  // 64 px from the left, 128 px from the top of a 256 px map
    EXPECT_FLOAT_EQ(start.y, 2.0f);

    ASSERT_EQ(r.objectsById.size(), 4u);
    GameObject* gate = r.objectsById.at(2).Get();
    GameObject* lever = r.objectsById.at(3).Get();
    ASSERT_TRUE(gate && lever);
    auto* state = lever->GetComponent<TestLever>();
    // The flag is set by the resolve callback, so it shows that the callback ran, while the next
    // check shows that it got the right object.
    EXPECT_TRUE(state->targetResolved);
    EXPECT_EQ(state->target.Get(), gate);
    EXPECT_EQ(state->count, 3);
    EXPECT_FLOAT_EQ(state->strength, 2.0f);  // written as int, read as float
    // "class" (as Tiled 1.9 writes it) is read like "type".
    EXPECT_EQ(r.objectsById.at(4)->name, "exit");

    // Ground: the platform row is one box, the two ground blocks each one box over two rows;
    // the flipped tile in the corner still counts as a "top".
    ASSERT_EQ(r.terrainColliderCount, 3);
    // Colliders and drawn tiles live on separate objects, named by a prefix and the layer's name.
    GameObject* ground = t.scene->Find("Ground: ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), PhysicsSettings::Global().NameToLayer("Ground"));
    struct Box { float cx, cy, w, h; };
    std::vector<Box> got;
    // An offset is the centre of a box relative to the ground object, and a size is its full width
    // and height.
    for (auto* b : ground->GetComponents<BoxCollider2D>()) got.push_back({b->offset().x, b->offset().y, b->size().x, b->size().y});
    // As edges, the platform covers x 5 to 7 and y 2.2 to 2.7, and the blocks cover x 0 to 3 and 5
    // to 8, both from y 0 to 2.
    const std::vector<Box> want = {{6.0f, 2.45f, 2.0f, 0.5f}, {1.5f, 1.0f, 3.0f, 2.0f}, {6.5f, 1.0f, 3.0f, 2.0f}};
    ASSERT_EQ(got.size(), want.size());
    // Boxes are matched in any order with a small tolerance. As the counts are equal and the
    // wanted boxes all differ, finding each of them also rules out extra ones.
    for (const Box& w : want) {
        bool found = false;
        for (const Box& g : got)
            found = found || (std::abs(g.cx - w.cx) < 1e-4f && std::abs(g.cy - w.cy) < 1e-4f &&
                              std::abs(g.w - w.w) < 1e-4f && std::abs(g.h - w.h) < 1e-4f);
        EXPECT_TRUE(found) << "no box centred at " << w.cx << "," << w.cy << " size " << w.w << "x" << w.h;
    }
    // The deco layer draws and does not collide; the map's night backdrop was built.
    EXPECT_EQ(t.scene->Find("Ground: deco"), nullptr);
    // The layer must still have its drawn object, so the missing ground object above does not
    // simply mean that the layer was skipped.
    EXPECT_NE(t.scene->Find("Tiles: deco"), nullptr);
    // Tiles draw with the map's theme; the flipped corner tile still draws as "top".
    GameObject* tiles = t.scene->Find("Tiles: ground");
    ASSERT_NE(tiles, nullptr);
    const auto& cells = tiles->GetComponent<TerrainRenderer>()->cells();
    // Two platform cells and two blocks of 3 by 2 give 2 + 6 + 6 = 14. Merging affects the
    // colliders only, so drawing keeps one entry per cell.
    EXPECT_EQ(cells.size(), 14u);  // every non-empty cell of the ground layer
    // The corner is found by its cell centre: column 0 and the second row from the bottom give
    // (0.5, 1.5).
    auto corner = std::find_if(cells.begin(), cells.end(), [](const TerrainRenderer::Cell& c) {
        return std::abs(c.center.x - 0.5f) < 1e-4f && std::abs(c.center.y - 1.5f) < 1e-4f;
    });
    ASSERT_NE(corner, cells.end());
    EXPECT_EQ(corner->region, "terrain/stone/top");
    // The flip is kept beside the region name, so the same picture serves both directions.
    EXPECT_TRUE(corner->flipX);
    EXPECT_FALSE(corner->flipY);
    ASSERT_TRUE(r.background);
    // The moon without a sun tells the night backdrop from the day one.
    GameObject* moon = r.background->Find("moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(r.background->Find("sun"), nullptr);
    PhysicsSettings::Global().ResetToDefaults();
}

TEST(LevelLoader, EventListPropertyCallsTheTargetsOperations) {
    LevelScene t;
    LevelLoadResult r = LevelLoader::Load(*t.scene, FixturePath(), t.registry);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* lever = r.objectsById.at(3)->GetComponent<TestLever>();
    auto* gate = r.objectsById.at(2)->GetComponent<TestGate>();
    // Loading only connects the event. The operations must not run before the lever is pulled.
    EXPECT_EQ(gate->activeCalls, 0);
    lever->onPull.Invoke();
    EXPECT_EQ(gate->activeCalls, 1);  // by name
    // The optional tells a call that never came from one that came with false.
    ASSERT_TRUE(gate->opened.has_value());  // by id, with its argument
    EXPECT_TRUE(*gate->opened);
}

TEST(LevelLoader, EventListArgumentsReachTheOperationWithTheirTypes) {
    struct Case {
        const char* wiring;
        std::vector<std::string> heard;
    };
    // Each wiring text is paired with the calls the sink should record, in order. Quotes protect
    // the semicolon in "a; b" from being read as a separator. The spaced-out case shows that
    // blanks and empty entries are skipped and that a target can be given by id, here 5.
    const std::vector<Case> cases = {
        {"sink.Ping", {"Ping"}},
        {"sink.Ping()", {"Ping"}},
        {"sink.Flag(false)", {"Flag:false"}},
        {"sink.Flag(true)", {"Flag:true"}},
        {"sink.Count(3)", {"Count:3"}},
        {"sink.Count(-2)", {"Count:-2"}},
        {"sink.Speed(1.5)", {"Speed:1.5"}},
        {"sink.Say(hello)", {"Say:hello"}},
        {"sink.Say(\"a; b\")", {"Say:a; b"}},
        {"  sink.Ping ;; 5.Count( 7 ) ; ", {"Ping", "Count:7"}},
        {"", {}},
    };
    const json base = json::parse(ReadFile(FixturePath()));
    ScratchDir dir("args");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wiring);
        json m = base;
        // The fixture uses ids 1 to 4, so 5 is free for the sink. The wirings reach it both by its
        // name and by this id.
        m["layers"][2]["objects"].push_back({{"id", 5}, {"name", "sink"}, {"type", "Sink"}, {"x", 0}, {"y", 0}});
        PropertyOf(ObjectById(m, 3), "onPull")["value"] = c.wiring;
        LevelScene t;
        // The same file name is overwritten in each round, which works because the map is read in
        // full during Load.
        LevelLoadResult r = LevelLoader::Load(*t.scene, dir.Write("args.tmj", m.dump()), t.registry);
        ASSERT_TRUE(r.ok()) << r.error;
        r.objectsById.at(3)->GetComponent<TestLever>()->onPull.Invoke();
        EXPECT_EQ(r.objectsById.at(5)->GetComponent<TestSink>()->heard, c.heard);
    }
}

TEST(LevelLoader, BrokenMapsGiveOneMessageNamingFileObjectAndProperty) {
    const json base = json::parse(ReadFile(FixturePath()));
    // A case either edits a copy of the fixture or supplies the whole file text. Every fragment in
    // mustSay has to appear in the message.
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;  // null: the text below replaces the file
        const char* rawText;
        std::vector<std::string> mustSay;
    };
    // Some numbers follow from the fixture's 8 by 4 cells: index 9 is 1 * 8 + 1, hence cell (1,
    // 1), and dropping one of 32 entries leaves 31. The flipped tile id carries a Tiled flip bit
    // that must be removed before the lookup, so the message says 9. The huge map keeps its short
    // layers, so its size must be checked before the cell counts. In the unknown target case the
    // first entry is valid, so the message must point at the second.
    const std::vector<Case> cases = {
        {"unknown_class", [](json& m) { ObjectById(m, 3)["type"] = "Levr"; }, nullptr,
         {"object 3 'lever'", "unknown class 'Levr'"}},
        {"no_class", [](json& m) { ObjectById(m, 2)["type"] = ""; }, nullptr, {"object 2 'gate2'", "no class"}},
        {"missing_property", [](json& m) { RemoveProperty(ObjectById(m, 3), "count"); }, nullptr,
         {"object 3 'lever'", "property 'count'", "missing"}},
        {"mistyped_property", [](json& m) { PropertyOf(ObjectById(m, 3), "count") = {{"name", "count"}, {"type", "string"}, {"value", "3"}}; },
         nullptr, {"object 3 'lever'", "property 'count'", "is string, expected int"}},
        {"float_in_int", [](json& m) { PropertyOf(ObjectById(m, 3), "count") = {{"name", "count"}, {"type", "float"}, {"value", 2.5}}; },
         nullptr, {"object 3 'lever'", "property 'count'", "expected int"}},
        {"broken_reference", [](json& m) { PropertyOf(ObjectById(m, 3), "target")["value"] = 99; }, nullptr,
         {"object 3 'lever'", "property 'target'", "object 99"}},
        {"missing_start", [](json& m) { ObjectById(m, 1)["type"] = "Marker"; }, nullptr, {"StartLevel"}},
        {"second_start", [](json& m) { ObjectById(m, 4)["class"] = "StartLevel"; }, nullptr,
         {"object 4 'exit'", "second StartLevel"}},
        {"bad_json", nullptr, R"({"width": 8, "height": )", {"not valid JSON"}},
        {"unknown_gid", [](json& m) { m["layers"][0]["data"][9] = 9; }, nullptr, {"layer 'ground'", "cell (1, 1)", "tile id 9"}},
        {"flipped_unknown_gid", [](json& m) { m["layers"][0]["data"][9] = 0x40000000u + 9; }, nullptr,
         {"layer 'ground'", "tile id 9 "}},
        {"event_unknown_target", [](json& m) { PropertyOf(ObjectById(m, 3), "onPull")["value"] = "gate2.Active; gat2.Open(true)"; },
         nullptr, {"object 3 'lever'", "property 'onPull'", "'gat2'"}},
        {"event_unknown_operation", [](json& m) { PropertyOf(ObjectById(m, 3), "onPull")["value"] = "gate2.Fly"; }, nullptr,
         {"object 3 'lever'", "property 'onPull'", "'Fly'"}},
        {"event_without_operation", [](json& m) { PropertyOf(ObjectById(m, 3), "onPull")["value"] = "gate2Active"; }, nullptr,
         {"object 3 'lever'", "property 'onPull'", "target.Operation"}},
        {"event_unclosed_call", [](json& m) { PropertyOf(ObjectById(m, 3), "onPull")["value"] = "gate2.Open(true"; }, nullptr,
         {"object 3 'lever'", "property 'onPull'", "')'"}},
        {"event_unclosed_quote", [](json& m) { PropertyOf(ObjectById(m, 3), "onPull")["value"] = "gate2.Open(\"x)"; }, nullptr,
         {"object 3 'lever'", "property 'onPull'", "quote"}},
        {"event_shared_name", [](json& m) { ObjectById(m, 4)["name"] = "gate2"; }, nullptr,
         {"object 3 'lever'", "property 'onPull'", "2 objects share"}},
        {"unknown_theme", [](json& m) { m["properties"][0]["value"] = "lava"; }, nullptr, {"map property 'terrain'", "'lava'"}},
        {"unknown_background", [](json& m) { m["properties"][1]["value"] = "dusk"; }, nullptr, {"map property 'background'", "'dusk'"}},
        {"tile_without_piece", [](json& m) { m["tilesets"][0]["tiles"][0]["type"] = ""; }, nullptr, {"tile id 1", "terrain piece"}},
        {"short_layer", [](json& m) { m["layers"][0]["data"].erase(0); }, nullptr, {"layer 'ground'", "31 cells, expected 32"}},
        {"huge_map", [](json& m) { m["width"] = 100000; }, nullptr, {"map size"}},
        {"infinite_map", [](json& m) { m["infinite"] = true; }, nullptr, {"infinite"}},
        {"duplicate_id", [](json& m) { ObjectById(m, 4)["id"] = 3; }, nullptr, {"two objects have id 3"}},
        {"negative_size", [](json& m) { ObjectById(m, 2)["width"] = -5; }, nullptr, {"object 2 'gate2'", "negative size"}},
        {"property_without_value", [](json& m) { PropertyOf(ObjectById(m, 3), "count").erase("value"); }, nullptr,
         {"object 3 'lever'", "property 'count'", "no value"}},
        {"bad_colour", [](json& m) { ObjectById(m, 2)["properties"] = json::array({{{"name", "tint"}, {"type", "color"}, {"value", "#zz0000"}}}); },
         nullptr, {"object 2 'gate2'", "property 'tint'", "colour"}},
        {"missing_external_tileset", [](json& m) { m["tilesets"][0] = {{"firstgid", 1}, {"source", "nowhere.tsj"}}; }, nullptr,
         {"tileset 'nowhere.tsj'", "cannot be read"}},
    };
    ScratchDir dir("broken");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.rawText ? c.rawText : "";
        if (c.breakIt) {
            // A fresh copy per case keeps one breakage from leaking into the next.
            json m = base;
            c.breakIt(m);
            text = m.dump();
        }
        const std::string path = dir.Write(std::string(c.name) + ".tmj", text);
        LevelScene t;
        // An object that was there before the load shows that cleaning up after a failure removes
        // only what the loader made.
        t.scene->CreateObject("already here");
        // The capture has to begin before Load, because the error is logged while loading.
        ScopedLogCapture log;
        LevelLoadResult r = LevelLoader::Load(*t.scene, path, t.registry);
        ASSERT_FALSE(r.ok());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check.
        EXPECT_EQ(r.error.rfind(path + ": ", 0), 0u) << r.error;  // starts by naming the file
        for (const auto& fragment : c.mustSay) EXPECT_NE(r.error.find(fragment), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
        // The message goes to the log as well as into the result, with the same text.
        EXPECT_TRUE(log.Contains(r.error));
        // Nothing half-built stays; what was there before does.
        ASSERT_EQ(t.scene->roots().size(), 1u) << r.error;
        EXPECT_EQ(t.scene->roots()[0]->name, "already here");
        // A failed result must not hand out references to objects that were removed again.
        EXPECT_FALSE(r.startLevel);
        EXPECT_TRUE(r.objectsById.empty());
    }
}

TEST(LevelLoader, OldClassNamesLoadThroughTheirAlias) {
    json m = json::parse(ReadFile(FixturePath()));
    // Switch is registered as an alias of Lever, so the Lever builder must run and read the same
    // properties.
    ObjectById(m, 3)["type"] = "Switch";
    ScratchDir dir("alias");
    LevelScene t;
    LevelLoadResult r = LevelLoader::Load(*t.scene, dir.Write("alias.tmj", m.dump()), t.registry);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.objectsById.at(3)->GetComponent<TestLever>(), nullptr);
}

TEST(LevelLoader, UnreadPropertiesAreWarnedAndHiddenObjectsStartInactive) {
    json m = json::parse(ReadFile(FixturePath()));
    // The misspelt name replaces all the gate's properties. Gate declares none, so the property is
    // left unread, which gives a warning and not a failed load.
    ObjectById(m, 2)["properties"] = json::array({{{"name", "speeed"}, {"type", "float"}, {"value", 2.0}}});
    ObjectById(m, 2)["visible"] = false;
    ScratchDir dir("warn");
    LevelScene t;
    ScopedLogCapture log;
    LevelLoadResult r = LevelLoader::Load(*t.scene, dir.Write("warn.tmj", m.dump()), t.registry);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(log.Contains("object 2 'gate2' (Gate): property 'speeed' is not read by Gate"));
    // Visibility applies per object: the gate starts inactive while the lever stays active.
    EXPECT_FALSE(r.objectsById.at(2)->activeSelf());
    EXPECT_TRUE(r.objectsById.at(3)->activeSelf());
    // A hidden object is still a valid target: the lever's reference reached it.
    EXPECT_EQ(r.objectsById.at(3)->GetComponent<TestLever>()->target.Get(), r.objectsById.at(2).Get());
}

TEST(LevelLoader, AMissingFileIsAnErrorNamingIt) {
    LevelScene t;
    ScopedLogCapture log;
    LevelLoadResult r = LevelLoader::Load(*t.scene, "/nonexistent/level_9.tmj", t.registry);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/level_9.tmj"), std::string::npos);
    // Nothing may be created before the file has been read, so the scene stays empty.
    EXPECT_TRUE(t.scene->roots().empty());
}

TEST(CountShippedLevels, CountsConsecutiveMapsFromOne) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int expected;
    };
    // Counting starts at 1 and stops at the first missing number, so 1, 2, 4 gives 2 and a lone
    // level_2 gives 0. The last case shows that the extension must be .tmj and the part after the
    // underscore a number.
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"three", {"level_1.tmj", "level_2.tmj", "level_3.tmj"}, 3},
        {"gap", {"level_1.tmj", "level_2.tmj", "level_4.tmj"}, 2},
        {"no_first", {"level_2.tmj"}, 0},
        {"other_files_ignored", {"level_1.tmj", "level_2.json", "level_x.tmj", "notes.txt"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir(std::string("count_") + c.name);
        // An empty JSON object is not a loadable map, so these counts depend on file names and not
        // on contents.
        for (const auto& f : c.files) dir.Write(f, "{}");
        ScopedLogCapture log;
        EXPECT_EQ(CountShippedLevels(dir.path().string()), c.expected);
    }
    ScopedLogCapture log;
    // A folder that does not exist counts as zero levels and does not throw.
    EXPECT_EQ(CountShippedLevels("/nonexistent/levels"), 0);
}

TEST(CountShippedLevels, WarnsAboutALevelBeyondAGap) {
    ScratchDir dir("count_warn");
    dir.Write("level_1.tmj", "{}");
    dir.Write("level_3.tmj", "{}");
    ScopedLogCapture log;
    // The count is still 1. The stray file only adds a warning that names it, so a forgotten level
    // does not vanish silently.
    EXPECT_EQ(CountShippedLevels(dir.path().string()), 1);
    EXPECT_TRUE(log.Contains("level_3.tmj"));
}

TEST(LevelLoader, ShippedFirstLevelLoadsQuicklyWithFewFixtures) {
    PhysicsSettings::Global().ResetToDefaults();
    ASSERT_TRUE(PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json"));
    const std::string path = LevelLoader::LevelPath(1);
    // Starts far above any real time, so the first run replaces it. Keeping the best of five
    // filters out runs slowed by other work on the machine.
    double bestMs = 1e9;
    LevelLoadResult r;
    // Every round builds a new scene, so no load starts with the objects of the previous one. The
    // result is declared outside the loop, but after it only its plain collider count is read,
    // since the scenes are gone by then.
    for (int i = 0; i < 5; ++i) {
        LevelScene t;
        const auto t0 = std::chrono::steady_clock::now();
        // Without a registry argument the loader uses its default one, which has to know the
        // classes in the shipped map.
        r = LevelLoader::Load(*t.scene, path);
        const auto t1 = std::chrono::steady_clock::now();
        ASSERT_TRUE(r.ok()) << r.error;
        bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (i == 0) {
            // A playable start: the ball begins left of the exit, and the ground is a few boxes.
            GameObject* exit = t.scene->Find("exit");
            ASSERT_NE(exit, nullptr);
            // The start object belongs to this round's scene, so it has to be read before the
            // round ends.
            EXPECT_LT(r.startLevel->transform().Position().x, exit->transform().Position().x);
            EXPECT_GT(r.terrainColliderCount, 0);
            // The upper bound guards the merging: one box per solid tile would soon go past it.
            EXPECT_LT(r.terrainColliderCount, 20);
        }
    }
    std::printf("level_1 load: best of 5 = %.2f ms, %d terrain boxes\n", bestMs, r.terrainColliderCount);
    EXPECT_LT(bestMs, 50.0);
    PhysicsSettings::Global().ResetToDefaults();
}

TEST(LevelLoader, ABallDroppedOnTheBuiltTerrainRestsOnItsSurface) {
    PhysicsSettings::Global().ResetToDefaults();
    ASSERT_TRUE(PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json"));
    constexpr float kRadius = 0.45f;
    // A case without a surface expects a fall, so the gap is tested as well as the ground.
    struct Case {
        const char* name;
        float x;                        // where the ball is dropped from y = 3.8
        std::optional<float> surfaceY;  // top of what it lands on; none: it falls through the gap
    };
    // Fixture ground: top at y = 2 on columns 0-2 and 5-7, a gap at 3-4, and a thin platform
    // over columns 5-6 whose top is at 2.7 (band 0.2..0.7 of the cell at row 2).
    const std::vector<Case> cases = {
        {"left block", 1.5f, 2.0f},
        {"gap", 4.0f, std::nullopt},
        {"platform", 6.0f, 2.7f},
        {"right block beside the platform", 7.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene t;
        LevelLoadResult r = LevelLoader::Load(*t.scene, FixturePath(), t.registry);
        ASSERT_TRUE(r.ok()) << r.error;
        GameObject* ball = t.scene->CreateObject("ball");
        // From 3.8 the underside starts at 3.35, above even the platform's top, so the ball never
        // begins inside a box.
        ball->transform().SetPosition({c.x, 3.8f});
        ball->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
        // Without rotation the ball cannot roll off the spot it lands on, which keeps the resting
        // height tied to the x of the case.
        ball->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
        // The frames must be enough both for the ball to settle and, over the gap, for it to drop
        // below y = 0.
        t.engine.RunFrames(120);
        const float y = ball->transform().Position().y;
        // The 0.03 margin allows for the small overlap or gap a physics solver leaves at rest, far
        // less than the 0.7 between the two surface heights.
        if (c.surfaceY) EXPECT_NEAR(y, *c.surfaceY + kRadius, 0.03f);
        else EXPECT_LT(y, 0.0f);
    }
    PhysicsSettings::Global().ResetToDefaults();
}
