/*
 * Checks the camera configuration: that the shipped file provides what the game refers to by name,
 * that bad documents are refused with a message that points to the entry, and that omitted values
 * fall back to defaults. LoadFile and Parse both fill a CameraConfigData and report failure
 * through the return value and an error string.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraConfig.h"

namespace rb {
namespace {

TEST(CameraConfig, ShippedFileHasTheNamedPresetsAndLooks) {
    CameraConfigData d;
    std::string error;
    ASSERT_TRUE(CameraConfig::LoadFile(std::string(RB_CONTENT_DIR) + "/config/camera.json", d, error)) << error;
    for (const char* name : {"EarthquakeHard", "EarthquakeSoft"}) {
        ASSERT_TRUE(d.shakes.count(name)) << name;
        EXPECT_GT(d.shakes.at(name).amplitude, 0) << name;
        EXPECT_GT(d.shakes.at(name).duration, 0) << name;
    }
    // Both presets could be valid alone and still be swapped, so their order in strength is
    // checked too.
    EXPECT_GT(d.shakes.at("EarthquakeHard").amplitude, d.shakes.at("EarthquakeSoft").amplitude);
    // The defaults are names, so each must exist as a key among the transitions.
    EXPECT_TRUE(d.transitions.count(d.defaultEnter));
    EXPECT_TRUE(d.transitions.count(d.defaultExit));
}

TEST(CameraConfig, BadEntriesAreRejectedWithTheirName) {
    struct Case {
        const char* doc;
        const char* mention;
    };
    // An entry without a name is reported by its index, one with a name by that name plus the
    // field at fault. The colour row fails because two components are too few.
    const Case cases[] = {
        {"[1,2]", "not a JSON object"},
        {R"({"shakes":{"name":"x"}})", "\"shakes\" must be a list"},
        {R"({"shakes":[{"amplitude":1}]})", "shake #0 has no name"},
        {R"({"shakes":[{"name":"Wobble","duration":-1}]})", "shake 'Wobble': \"duration\""},
        {R"({"shakes":[{"name":"Wobble","frequency":"fast"}]})", "shake 'Wobble': \"frequency\""},
        {R"({"transitions":[{"name":"Iris","style":"Spiral"}]})", "transition 'Iris': unknown style 'Spiral'"},
        {R"({"transitions":[{"name":"Iris","color":[1,0]}]})", "transition 'Iris': \"color\""},
        {R"({"follow":{"smoothTime":-2}})", "follow"},
    };
    for (const Case& c : cases) {
        CameraConfigData d;
        std::string error;
        EXPECT_FALSE(CameraConfig::Parse(c.doc, d, error)) << c.doc;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.doc << " -> " << error;
    }
}

TEST(CameraConfig, MissingEntriesKeepTheBuiltInValues) {
    CameraConfigData d;
    std::string error;
    // Parse adds to the presets already in a fresh CameraConfigData instead of replacing them.
    ASSERT_TRUE(CameraConfig::Parse(R"({"shakes":[{"name":"Tiny","amplitude":0.01}]})", d, error)) << error;
    EXPECT_TRUE(d.shakes.count("EarthquakeHard")) << "built-in presets stay";
    EXPECT_FLOAT_EQ(d.shakes.at("Tiny").amplitude, 0.01f);
    // A field left out of a new preset takes the default of ShakePreset, not the value of some
    // other preset.
    EXPECT_FLOAT_EQ(d.shakes.at("Tiny").duration, ShakePreset{}.duration);
}

}  // namespace
}  // namespace rb
