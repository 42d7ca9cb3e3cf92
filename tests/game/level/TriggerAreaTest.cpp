// A map's trigger area runs its wired lists when a collider with its tag comes in and goes out.
#include "game/level/TriggerArea.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/LevelLoader.h"
#include "game/prefabs/LevelSupportPrefabs.h"
#include "tests/game/level/GamePlayControllerFixture.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {
namespace {

using rb::game::test::TestSink;

// A map with fixed ids: 1 is the start, 2 the sink that records calls, 3 the area under test. The
// properties are pasted in as raw JSON, so they must be a complete array. At 64 px per tile the
// area covers 2 by 2 units, from x = 4 to 6.
std::string Map(const std::string& areaProperties) {
    return R"({"orientation": "orthogonal", "width": 10, "height": 4, "tilewidth": 64, "tileheight": 64,
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 1, "name": "start", "type": "StartLevel", "x": 0, "y": 192, "point": true},
    {"id": 2, "name": "sink", "type": "Sink", "x": 0, "y": 0, "point": true},
    {"id": 3, "name": "area", "type": "TriggerArea", "x": 256, "y": 64, "width": 128, "height": 128,
     "properties": )" + areaProperties + "}]}]}";
}

// Loads the map into a level scene and moves bodies in and out of its area. If the load fails,
// sink stays null and centre is not read from the map, so a test must check result before it uses
// them or calls Put.
struct AreaLevel {
    LevelScene level{{.withBall = false}};
    LevelLoadResult result;
    TestSink* sink = nullptr;
    Vector3 centre;

    explicit AreaLevel(const std::string& properties) {
        PrefabRegistry registry = rb::game::test::MakeTestRegistry();
        RegisterLevelSupportPrefabs(registry);
        // The folder is local to the constructor, so the level file is needed just while Load
        // runs.
        rb::game::test::ScratchDir dir("trigger_area");
        result = LevelLoader::Load(*level.scene, dir.Write("level.tmj", Map(properties)), registry);
        if (!result.ok()) return;
        sink = result.objectsById[2].Get()->GetComponent<TestSink>();
        centre = result.objectsById[3].Get()->transform().Position();
    }
    GameObject* Body(const char* name, const std::string& tag) {
        GameObject* b = level.Body(name, {-3, 1, 0}, "Ball", tag);
        // The body is made solid, so in an overlap the area is the trigger. Without gravity it
        // stays where Put leaves it instead of falling out of the area.
        b->GetComponent<CircleCollider2D>()->SetTrigger(false);
        b->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        return b;
    }
    void Put(GameObject* body, bool inside) {
        body->transform().SetPosition(inside ? centre : Vector3{-3, 1, 0});
        // Moving the transform alone reports nothing; the area hears of the change while the scene
        // runs.
        level.Run(0.1);
    }
};

// The delimiter j is needed because the value sink.Flag(true) is followed by a quote, and a
// bracket plus a quote would end a plain raw string. No tag is given here, and the cases below
// show that the area then answers to Player.
constexpr const char* kWired = R"j([{"name": "onEnter", "type": "string", "value": "sink.Ping"},
                                   {"name": "onExit", "type": "string", "value": "sink.Flag(true)"}])j";
constexpr const char* kWiredOnce = R"j([{"name": "onEnter", "type": "string", "value": "sink.Ping"},
                                       {"name": "onExit", "type": "string", "value": "sink.Flag(true)"},
                                       {"name": "once", "type": "bool", "value": true}])j";
constexpr const char* kWiredForBoxes = R"j([{"name": "onEnter", "type": "string", "value": "sink.Ping"},
                                           {"name": "tag", "type": "string", "value": "Box"}])j";

TEST(TriggerAreaTest, RunsItsListsForItsTagOnly) {
    struct Step {
        int body;  // 0 or 1
        bool inside;
    };
    struct Case {
        const char* name;
        const char* properties;
        const char* tags[2];
        std::vector<Step> steps;
        std::vector<std::string> heard;
    };
    // In the case with two in and one out, body 0 enters and Ping is heard. Body 1 enters an
    // occupied area and adds nothing, and when body 0 leaves, body 1 still holds the visit open,
    // so no Flag follows. With once set, the first visit still gets both its enter and its exit,
    // and the second gets neither.
    const std::vector<Case> cases = {
        {"in and out", kWired, {"Player", "Player"}, {{0, true}, {0, false}}, {"Ping", "Flag:true"}},
        {"twice in and out", kWired, {"Player", "Player"}, {{0, true}, {0, false}, {0, true}, {0, false}},
         {"Ping", "Flag:true", "Ping", "Flag:true"}},
        {"once", kWiredOnce, {"Player", "Player"}, {{0, true}, {0, false}, {0, true}, {0, false}}, {"Ping", "Flag:true"}},
        {"another tag is ignored", kWired, {"Untagged", "Box"}, {{0, true}, {1, true}, {0, false}}, {}},
        {"its own tag", kWiredForBoxes, {"Player", "Box"}, {{0, true}, {1, true}}, {"Ping"}},
        // Two bodies inside are one visit: the exit waits for the last to leave.
        {"two in, one out", kWired, {"Player", "Player"}, {{0, true}, {1, true}, {0, false}}, {"Ping"}},
        {"two in, both out", kWired, {"Player", "Player"}, {{0, true}, {1, true}, {0, false}, {1, false}},
         {"Ping", "Flag:true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so neither the sink's record nor a used-up area carries over.
        AreaLevel a(c.properties);
        ASSERT_TRUE(a.result.ok()) << a.result.error;
        GameObject* bodies[2] = {a.Body("a", c.tags[0]), a.Body("b", c.tags[1])};
        // Runs once with both bodies outside, so the first step is a real change from outside to
        // inside.
        a.level.Run(0.1);
        for (const Step& s : c.steps) a.Put(bodies[s.body], s.inside);
        EXPECT_EQ(a.sink->heard, c.heard);
    }
}

TEST(TriggerAreaTest, BadPropertiesStopTheLoadNamingTheProperty) {
    struct Case {
        const char* properties;
        const char* says;
    } cases[] = {
        {R"([{"name": "tag", "type": "string", "value": ""}])", "property 'tag' is empty"},
        {R"([{"name": "once", "type": "int", "value": 1}])", "property 'once' is int, expected bool"},
        {R"([{"name": "onEnter", "type": "string", "value": "nobody.Ping"}])", "property 'onEnter' names target 'nobody'"},
        {R"([{"name": "onExit", "type": "string", "value": "sink.Fly"}])", "property 'onExit' calls 'Fly'"},
    };
    for (const Case& c : cases) {
        AreaLevel a(c.properties);
        EXPECT_FALSE(a.result.ok()) << c.says;
        // The message has to name the object by id, name and type as well as the property, so the
        // faulty spot can be found in the map.
        EXPECT_NE(a.result.error.find("object 3 'area' (TriggerArea): " + std::string(c.says)), std::string::npos)
            << a.result.error;
    }
}

}  // namespace
}  // namespace playtest
