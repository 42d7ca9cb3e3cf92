/*
 * Checks the level's backdrop on two levels: the choice and copying of sprite sets on a small
 * hand-built scene, and the look of pits in the game's real levels. The pit tests go from data to
 * picture: first the ground line worked out from the parsed map, then the vertices of the depth
 * renderer, and last whole levels drawn headless and read back pixel by pixel. The picture tests
 * share the global atlas library and physics settings, so they load the atlases before building a
 * level and clear them at the end.
 */
#include "game/level/Background.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelLoader.h"
#include "game/level/PitDepthRenderer.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/BackgroundPrefab.h"
#include "tests/game/PictureSupport.h"
#include "tests/game/level/LevelTestSupport.h"

using namespace rb;
using rb::game::Background;
using rb::game::BackgroundSet;

namespace {

// A sprite with nothing but a name, which is enough to tell afterwards which set a layer shows.
std::shared_ptr<const Sprite> Named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// The order has to match the members of BackgroundSet and the layer indices used in Backdrop: bg,
// bgfx, house, cloud.
BackgroundSet SetOf(const std::string& time) {
    return {Named(time + "/bg"), Named(time + "/bgfx"), Named(time + "/house"), Named(time + "/cloud")};
}

// A Background with four child layers and three sets to choose from. The members are initialised
// from one another, so engine, scene and bg must keep this order.
struct Backdrop {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Backdrop");
    Background* bg = scene->CreateObject("Background")->AddComponent<Background>();
    SpriteRenderer* layers[4];
    Backdrop() {
        const char* names[4] = {"bg", "bgfx", "house", "cloud"};
        for (int i = 0; i < 4; ++i) {
            layers[i] = scene->CreateObject(names[i], bg->gameObject())->AddComponent<SpriteRenderer>();
            // The "stored/" names belong to none of the three sets, so a layer that still shows
            // one was not written to.
            layers[i]->sprite = Named("stored/" + std::string(names[i]));
        }
        bg->backGround = layers[0];
        bg->backGroundFx = layers[1];
        bg->houseFx = layers[2];
        bg->cloud = layers[3];
        bg->morning = SetOf("morning");
        bg->noon = SetOf("noon");
        bg->night = SetOf("night");
    }
    std::string Shown(int layer) const { return layers[layer]->sprite ? layers[layer]->sprite->name : "none"; }
};

TEST(BackgroundTest, AuthoringCopiesTheFirstSetOnNightThenMorningThenNoon) {
    struct Case {
        bool morning, noon, night;
        const char* expectedPrefix;
    };
    // Night wins whenever it is on, even with all three set; morning comes before noon; noon
    // counts only when alone. With no flag on, the layers keep their stored sprites.
    const Case cases[] = {
        {false, false, true, "night"},  {true, true, true, "night"},   {true, false, true, "night"},
        {true, true, false, "morning"}, {true, false, false, "morning"}, {false, true, false, "noon"},
        {false, false, false, "stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedPrefix);
        Backdrop b;
        b.bg->isMorning = c.morning;
        b.bg->isNoon = c.noon;
        b.bg->isNight = c.night;
        // The result tells whether a set was copied, so it is false just for the row without
        // flags.
        EXPECT_EQ(b.bg->ApplySelectedSet(), std::string(c.expectedPrefix) != "stored");
        const std::string p = c.expectedPrefix;
        EXPECT_EQ(b.Shown(0), p + "/bg");
        EXPECT_EQ(b.Shown(1), p + "/bgfx");
        EXPECT_EQ(b.Shown(2), p + "/house");
        EXPECT_EQ(b.Shown(3), p + "/cloud");
    }
}

TEST(BackgroundTest, NightByDefaultAndTheStoredSpritesStandAtRunTime) {
    Backdrop b;
    EXPECT_TRUE(b.bg->isNight);
    EXPECT_FALSE(b.bg->isMorning);
    EXPECT_FALSE(b.bg->isNoon);
    // Night is selected, yet running frames copies nothing: the sets reach the layers through
    // ApplySelectedSet, not through start-up or updates.
    b.engine.RunFrames(2);
    EXPECT_EQ(b.Shown(0), "stored/bg");
    EXPECT_EQ(b.Shown(3), "stored/cloud");
}

TEST(BackgroundTest, AMissingLayerIsPassedOver) {
    Backdrop b;
    // The object goes away with the next frame, hence the RunFrames before the call. From then on
    // layers[1] points to a destroyed object, so the checks read other layers only.
    Destroy(b.layers[1]->gameObject());
    b.engine.RunFrames(1);
    EXPECT_TRUE(b.bg->ApplySelectedSet());
    EXPECT_EQ(b.Shown(0), "night/bg");
    EXPECT_EQ(b.Shown(2), "night/house");
}

// The built levels, drawn headless: a gap in the ground must read as a drop, not as a meadow.
namespace pits {

using rb::game::GroundLine;
using rb::game::LevelLoader;
using rb::game::TiledMap;

// Reads a level's map file and parses it, after swapping the first occurrence of `edit` for `with`
// if one is given. The text in `edit` must occur in the file, since std::string::replace throws
// when find returns npos. A failed parse is recorded here but still returned as an empty optional,
// so callers assert on it before using the map.
std::optional<TiledMap> ShippedMap(int level, const std::string& edit = {}, const std::string& with = {}) {
    std::string json = rb::game::test::ReadFile(LevelLoader::LevelPath(level)), error;
    if (!edit.empty()) json.replace(json.find(edit), edit.size(), with);
    auto map = TiledMap::Parse(json, "level_" + std::to_string(level), error);
    EXPECT_TRUE(map) << error;
    return map;
}

TEST(BackgroundTest, TheGroundLineIsWhereMostColumnsStandNotAPitFloorOrAPlatform) {
    struct Case {
        const char* name;
        int level;
        std::string edit, with;
        float line;
    };
    // The first three rows use the maps as they are. The last renames the first layer called
    // "ground", after which no column has anything to stand on and the line drops to 0.
    const Case cases[] = {
        {"level 1: gaps and a raised block", 1, "", "", 3.0f},
        {"level 2: floating platforms", 2, "", "", 3.0f},
        {"level 3: spike pits keep a one-tile floor", 3, "", "", 3.0f},
        {"a layer that only draws stands on nothing", 1, R"("name": "ground")", R"("name": "deco")", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = ShippedMap(c.level, c.edit, c.with);
        ASSERT_TRUE(map);
        EXPECT_FLOAT_EQ(GroundLine(*map), c.line);
    }
}

TEST(BackgroundTest, PitDepthIsSolidBelowItsFadeAndClearAtItsTop) {
    struct Case {
        const char* name;
        Rect band;
        float fade;
        size_t vertices;
        float solidTop;  // where the fade starts, world units
    };
    // The band is x, y, width, height, and each block drawn takes six vertices, two triangles. In
    // the first row the top is -12 + 15 = 3 and the fade takes one unit of it, so the solid block
    // ends at 2 and the fade adds a second block: 12 vertices. In the second row a fade of 3 is
    // cut to the band's height of 0.5, which leaves no solid block.
    const Case cases[] = {
        {"a solid part under a one-unit fade", {-2, -12, 4, 15}, 1.0f, 12, 2.0f},
        {"a fade taller than the band fades all of it", {-2, 0, 4, 0.5f}, 3.0f, 6, 0.0f},
        {"no fade is one solid block", {-2, 0, 4, 3}, 0.0f, 6, 3.0f},
        {"an empty band draws nothing", {-2, 0, 4, 0}, 1.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{{.deterministic = true}};
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Depth");
        GameObject* go = scene.CreateObject("pit_depth");
        // Moves the band sideways: its x from -2 to 2 becomes 8 to 12 in the world, the limits
        // checked below. The y stays 0, so band heights are world heights.
        go->transform().SetPosition({10, 0});
        auto* r = go->AddComponent<rb::game::PitDepthRenderer>();
        r->band = c.band;
        r->fadeUnits = c.fade;
        DrawList list;
        r->Draw(list);
        ASSERT_EQ(list.vertices().size(), c.vertices);
        // An empty band has no bounds at all rather than bounds of zero size.
        EXPECT_EQ(r->WorldBounds().has_value(), c.vertices > 0);
        const float top = c.band.y + c.band.height;
        for (const Vertex2D& v : list.vertices()) {
            EXPECT_GE(v.position.x, 8.0f);
            EXPECT_LE(v.position.x, 12.0f);
            // Vertices lie only on the edges of the blocks, so alpha is either 1 or 0 here; the
            // values between come from blending across the fade. The small margin absorbs float
            // rounding.
            if (v.position.y <= c.solidTop + 1e-4f) EXPECT_FLOAT_EQ(v.color.a, 1.0f) << "at " << v.position.y;
            else EXPECT_FLOAT_EQ(v.color.a, 0.0f) << "at " << v.position.y;
            EXPECT_LE(v.position.y, top + 1e-4f);
            EXPECT_GE(v.position.y, c.band.y - 1e-4f);
        }
    }
}

// A whole level built from its file, with a headless device to draw it. The render system is made
// from the engine and the device, so it has to be declared after both.
struct LevelPicture {
    Engine engine{{.deterministic = true}};
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
    Camera* camera = nullptr;

    explicit LevelPicture(int level) {
        // These settings are global, so what an earlier test left is dropped first, and the layers
        // are loaded before the level creates its objects.
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Level " + std::to_string(level));
        const auto built = LevelLoader::Load(scene, LevelLoader::LevelPath(level));
        EXPECT_TRUE(built.ok()) << built.error;
        camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    }
    // The picture with the camera centred on `at`.
    Image Look(Vector2 at, const std::string& name) {
        // The camera has to be moved before the frame runs, so that both the update and the
        // drawing see it in its new place.
        camera->transform().SetPosition({at.x, at.y, -10});
        engine.RunFrames(1);
        render.RenderFrame();
        return rb::game::test::CaptureFrame(render, name);
    }
    // The colour at a world point in a picture taken with the camera's present position; after
    // another Look, older pictures no longer match. A point outside the view is clamped to the
    // border and reads a pixel there without any error.
    Rgba8 Pixel(const Image& picture, Vector2 world) const {
        const Vector2 c = camera->WorldToCanvas(world);
        const int x = std::clamp(static_cast<int>(c.x), 0, picture.width() - 1);
        // Canvas y and image rows run in opposite directions: in a picture 720 high, canvas y 100
        // is row 619.
        const int y = std::clamp(picture.height() - 1 - static_cast<int>(c.y), 0, picture.height() - 1);
        return picture.At(x, y);
    }
};

// The strongest channel rather than an average, so a saturated colour counts as bright: 40, 90,
// 200 gives 200, where the mean is 110.
int Brightest(Rgba8 p) { return std::max({int{p.r}, int{p.g}, int{p.b}}); }

TEST(BackgroundTest, ABottomlessPitIsDarkBelowTheGroundAndTheSkyStaysAbove) {
    ASSERT_TRUE(rb::game::test::LoadBakedAtlases("backgrounds_noon.json")) << "the art is not baked";
    // Level 2's first gap: columns 23 to 25, ground top at 3.
    LevelPicture level(2);
    // Columns 23 to 25 cover x from 23 to 26, so 24.5 is the middle of the gap.
    const Image picture = level.Look({24.5f, 3.6f}, "level_2_pit");
    struct Case {
        const char* name;
        Vector2 at;
        bool dark;
    };
    const Case cases[] = {
        {"deep in the pit", {24.5f, 0.5f}, true},
        {"a tile and a bit under the ground's top", {24.5f, 1.8f}, true},
        {"the pit's edge column", {23.2f, 1.5f}, true},
        {"the sky over the pit", {24.5f, 6.5f}, false},
        {"the backdrop over the ground", {20.0f, 3.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgba8 p = level.Pixel(picture, c.at);
        // The limits lie far apart, so a value from 50 to 150 fails either way and a half-dark pit
        // cannot pass as dark or as sky.
        if (c.dark) EXPECT_LT(Brightest(p), 50) << int{p.r} << "," << int{p.g} << "," << int{p.b};
        else EXPECT_GT(Brightest(p), 150) << int{p.r} << "," << int{p.g} << "," << int{p.b};
    }
    // The library outlives the test, so the atlases are taken out again for the tests that follow.
    rb::AtlasLibrary::Get().Clear();
}

TEST(BackgroundTest, ASpikePitShowsItsSpikesOverTheDark) {
    ASSERT_TRUE(rb::game::test::LoadBakedAtlases("backgrounds_noon.json")) << "the art is not baked";
    // Level 3's first pit: columns 15 to 17 over a one-tile floor, spikes standing on it.
    LevelPicture level(3);
    const Image picture = level.Look({16.5f, 3.6f}, "level_3_spike_pit");
    // Taken one unit above the floor's top at y 1, over the tips of the spikes.
    EXPECT_LT(Brightest(level.Pixel(picture, {16.5f, 2.0f})), 50) << "over the spikes it is dark";
    // Some spike along the row a little above the floor stands out clearly against that dark.
    int brightest = 0;
    // Steps across all three columns in twentieths of a unit and keeps the brightest sample, so
    // the test need not know where in a column a spike stands.
    for (float x = 15.05f; x < 18.0f; x += 0.05f) brightest = std::max(brightest, Brightest(level.Pixel(picture, {x, 1.3f})));
    EXPECT_GT(brightest, 150);
    rb::AtlasLibrary::Get().Clear();
}

}  // namespace pits

}  // namespace
