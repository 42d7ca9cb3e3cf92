#include "game/level/Background.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace rb;
using rb::game::Background;
using rb::game::BackgroundSet;

namespace {

std::shared_ptr<const Sprite> Named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

BackgroundSet SetOf(const std::string& time) {
    return {Named(time + "/bg"), Named(time + "/bgfx"), Named(time + "/house"), Named(time + "/cloud")};
}

struct Backdrop {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Backdrop");
    Background* bg = scene->CreateObject("Background")->AddComponent<Background>();
    SpriteRenderer* layers[4];
    Backdrop() {
        const char* names[4] = {"bg", "bgfx", "house", "cloud"};
        for (int i = 0; i < 4; ++i) {
            layers[i] = scene->CreateObject(names[i], bg->gameObject())->AddComponent<SpriteRenderer>();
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
    b.engine.RunFrames(2);
    EXPECT_EQ(b.Shown(0), "stored/bg");
    EXPECT_EQ(b.Shown(3), "stored/cloud");
}

TEST(BackgroundTest, AMissingLayerIsPassedOver) {
    Backdrop b;
    Destroy(b.layers[1]->gameObject());
    b.engine.RunFrames(1);
    EXPECT_TRUE(b.bg->ApplySelectedSet());
    EXPECT_EQ(b.Shown(0), "night/bg");
    EXPECT_EQ(b.Shown(2), "night/house");
}

}  // namespace
