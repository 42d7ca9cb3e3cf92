/*
 * Checks that faulty props and a faulty map property stop a level from loading, with a message
 * that tells where the fault is. MapObjectJson writes each object from an id, a type, a place, a
 * size and extra properties, and PropScene loads the map and keeps the result. Nothing is
 * simulated: the tests read the result only.
 */
#include "game/prefabs/PropPrefabs.h"

#include <gtest/gtest.h>

#include "tests/game/objects/PropSceneFixture.h"

namespace playtest {
namespace {

// Each case has one fault. In the third water case the surface is lowered by 0.6 and the collider
// by 0.5, which makes 1.1 and is more than the height of 1, though each alone would fit. Property
// values are pasted into the JSON as they stand, so the text value "high" has to bring its own
// quotes.
TEST(PropPrefabsTest, BadPropsAreRefusedNamingTheObjectAndProperty) {
    struct Case {
        const char* name;
        std::string object;
        const char* expected;
    } cases[] = {
        {"water without width", MapObjectJson(1, "Water", 2, 0, 0, 2), "property 'width' must be above 0"},
        {"water without height", MapObjectJson(1, "Water", 2, 0, 3, 0), "property 'height' must be above 0"},
        {"water of negative height (the map reader stops it)", MapObjectJson(1, "Water", 2, 0, 3, -1), "has a negative size"},
        {"water whose surface lies under its bottom",
         MapObjectJson(1, "Water", 2, 0, 3, 1, {{"deltaSurface", "float", "0.6"}, {"deltaCollider", "float", "0.5"}}),
         "property 'deltaCollider' with deltaSurface leaves no water"},
        {"a cannon that shoots nowhere", MapObjectJson(1, "Cannon", 2, 2, 1, 1, {{"attackRange", "float", "0"}}),
         "property 'attackRange' must be above 0"},
        {"a rainbow with no room to rise", MapObjectJson(1, "Rainbow", 2, 0, 1.6f, 2, {{"height", "float", "1.8"}}),
         "property 'height' leaves the platform no room"},
        {"a weightless box", MapObjectJson(1, "Box", 2, 0, 1, 1, {{"mass", "float", "0"}}), "property 'mass' must be above 0"},
        {"a negative break delay", MapObjectJson(1, "BrokenPlatform", 2, 2, 2, 0.5f, {{"breakDelay", "float", "-1"}}),
         "property 'breakDelay' must not be below 0"},
        {"a spring's force as text", MapObjectJson(1, "Spring", 2, 0, 1, 0.5f, {{"forceY", "string", "\"high\""}}),
         "property 'forceY' is string, expected float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s({c.object}, false);
        EXPECT_FALSE(s.result.ok());
        // The name 'o1' is not written in the cases; it goes with the id 1 that each of them
        // passes.
        EXPECT_NE(s.result.error.find("object 1 'o1'"), std::string::npos) << s.result.error;
        EXPECT_NE(s.result.error.find(c.expected), std::string::npos) << s.result.error;
    }
}

// A missing property means no jetpack and is no error. The text "true" is not converted but
// refused, and the result then still says no jetpack.
TEST(PropPrefabsTest, TheJetpackMapPropertyIsABoolDefaultingToOff) {
    struct Case {
        const char* name;
        std::string properties;
        bool ok, jetpack;
    } cases[] = {
        {"absent", "", true, false},
        {"on", R"(, "properties": [{"name": "jetpack", "type": "bool", "value": true}])", true, true},
        {"off", R"(, "properties": [{"name": "jetpack", "type": "bool", "value": false}])", true, false},
        {"as text", R"(, "properties": [{"name": "jetpack", "type": "string", "value": "true"}])", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The properties text begins with a comma because it is added after other members of the
        // map, and an empty string leaves the map as it is.
        PropScene s({}, false, c.properties);
        EXPECT_EQ(s.result.ok(), c.ok) << s.result.error;
        EXPECT_EQ(s.result.jetpack, c.jetpack);
        if (!c.ok) {
            EXPECT_NE(s.result.error.find("map property 'jetpack' is not a bool"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace playtest
