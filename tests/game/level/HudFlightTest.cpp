// Pick-ups live in the world, their HUD icons on the screen canvas: every flight into the HUD
// must leave from where the camera showed the pick-up, and the life icon must fly to where it
// shows the checkpoint.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// The camera shows 100 canvas px per world unit at zoom 1; the canvas origin is bottom left.
struct HudScene : LevelScene {
    Camera* camera = nullptr;
    GameObject* hud = nullptr;
    GameObject* starSlot = nullptr;
    GameObject* hpRow = nullptr;

    explicit HudScene(Vector2 cameraAt, float zoom = 1.0f) {
        GameObject* cam = scene->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({cameraAt.x, cameraAt.y, -10});
        camera = cam->AddComponent<Camera>();
        camera->zoom = zoom;

        hud = ui::CreateCanvas(*scene, "Hud", 5)->gameObject();
        starSlot = ui::CreateRect(hud, "StarSlot", {-500, 300}, {48, 48});
        UiImage* star = ui::CreateImage(starSlot, "Star", {}, {44, 44}, Color::white(), "ui/icon_star");
        // The icon starts hidden, so finding it active after the pick-up proves that CollectStar
        // switched it on.
        star->gameObject()->SetActive(false);
        controller->starList = {WeakRef<GameObject>(star->gameObject())};

        hpRow = ui::CreateRect(hud, "HitPoints", {-560, 320}, {48, 48});
        controller->hpList.clear();
        // Three icons stand in a row at offsets 0, 56 and 112 from the row's centre, so each 44 px
        // picture leaves a 12 px gap.
        for (int i = 0; i < 3; ++i)
            controller->hpList.emplace_back(
                ui::CreateImage(hpRow, "Hp" + std::to_string(i), {56.0f * i, 0}, {44, 44}, Color::white(), "ui/icon_heart")
                    ->gameObject());
        // The hit point test finds the clone by the name "HpFlying" under hpRow, so the name here
        // and the one looked up there must stay the same.
        controller->hpTemplate = [](GameObject& parent) {
            return ui::CreateImage(&parent, "HpFlying", {}, {44, 44}, Color::white(), "ui/icon_heart")->gameObject();
        };

        UiImage* magnet = ui::CreateImage(hud, "Magnet", {-560, 200}, {44, 44}, Color(1, 1, 1, 0.9f), "props/magnet");
        magnet->gameObject()->SetActive(false);
        controller->magnetIcon = magnet->gameObject();

        GameObject* lives = ui::CreateRect(hud, "Lives", {300, 320}, {40, 40});
        GameObject* flying = ui::CreateImage(lives, "Flying", {}, {40, 40}, Color::white(), "ui/icon_heart")->gameObject();
        flying->SetActive(false);
        controller->lifeIcon = flying;
        // One frame passes with everything wired up before the test body acts.
        engine.RunFrames(1);
    }

    // A bare object is enough as a pick-up, since these tests use no more of it than its place in
    // the world.
    GameObject* Pickup(Vector2 at) {
        GameObject* g = scene->CreateObject("Pickup");
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
};

Vector2 XY(const GameObject* g) {
    const Vector3 p = g->transform().Position();
    return {p.x, p.y};
}

// A null object ends this helper before XY would dereference it, but an ASSERT leaves only the
// function it stands in, so the calling test runs on. Each axis may be off by half a canvas pixel.
void ExpectAt(const GameObject* g, Vector2 expected, const char* what) {
    ASSERT_NE(g, nullptr) << what;
    EXPECT_NEAR(XY(g).x, expected.x, 0.5f) << what;
    EXPECT_NEAR(XY(g).y, expected.y, 0.5f) << what;
}

TEST(HudFlightTest, TheStarIconLeavesFromWhereTheCameraShowedTheStar) {
    struct Case {
        const char* name;
        Vector2 cameraAt;
        float zoom;
        Vector2 starAt;
        Vector2 canvasStart;  // worked out by hand: 640 + dx * ppu, 360 + dy * ppu
    } cases[] = {
        {"star right of and above the centre", {10, 2}, 1.0f, {12, 3.5f}, {840, 510}},
        {"star left of and below the centre", {40, 6}, 1.0f, {35.5f, 4}, {190, 160}},
        {"zoomed in: twice the pixels per unit", {10, 2}, 2.0f, {11, 2.5f}, {840, 460}},
    };
    // In the first case the star is 2 units right of and 1.5 above the camera, so at 100 px per
    // unit it starts at 640 + 200 = 840 and 360 + 150 = 510. At zoom 2 a unit is 200 px, so
    // offsets of 1 and 0.5 give 840 and 460.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene s(c.cameraAt, c.zoom);
        GameObject* icon = s.controller->starList[0].Get();
        // The icon is a child of the slot with no offset, so the slot's own centre is where the
        // flight has to end.
        const Vector2 slot = XY(s.starSlot);
        s.controller->CollectStar(s.Pickup(c.starAt));
        EXPECT_TRUE(icon->activeSelf());
        // No frame has run since CollectStar, so the icon must be put at its start within that
        // call.
        ExpectAt(icon, c.canvasStart, "at pick-up");
        s.Run(0.25);
        const Vector2 mid = XY(icon);
        // Adding both axis distances makes movement in any direction count.
        EXPECT_GT(std::abs(mid.x - c.canvasStart.x) + std::abs(mid.y - c.canvasStart.y), 5.0f) << "it moves";
        s.Run(0.3);
        ExpectAt(icon, slot, "landed on its slot");
    }
}

TEST(HudFlightTest, AHitPointCloneFliesFromTheItemAndGivesWayToTheIconItFills) {
    HudScene s({10, 2});
    // The damage leaves icon 1 off, and the pick-up must refill that one while icon 2 stays off.
    s.controller->BallDamaged(1);
    ASSERT_FALSE(s.controller->hpList[1]->activeSelf());
    s.controller->CollectHp(s.Pickup({8, 1}));
    GameObject* clone = s.hpRow->Find("HpFlying");
    ASSERT_NE(clone, nullptr);
    // The item is 2 units left of and 1 below the camera: 640 - 200 = 440 and 360 - 100 = 260.
    ExpectAt(clone, {440, 260}, "clone at the item");
    // The two waits bracket the landing: still in flight after 0.3 s, done by 0.6 s.
    s.Run(0.3);
    EXPECT_FALSE(s.controller->hpList[1]->activeSelf()) << "not before it lands";
    s.Run(0.3);
    EXPECT_TRUE(s.controller->hpList[1]->activeSelf());
    EXPECT_FALSE(s.controller->hpList[2]->activeSelf());
    EXPECT_EQ(s.hpRow->Find("HpFlying"), nullptr) << "the clone is gone once it has landed";
}

TEST(HudFlightTest, TheMagnetCloneLandsOnTheHiddenIconAndStaysThere) {
    HudScene s({10, 2});
    GameObject* slot = s.controller->magnetIcon.Get();
    s.controller->CollectMagnet(s.Pickup({13, 0}));
    EXPECT_TRUE(slot->activeSelf());
    // The clone is a child of the slot and shows only while the slot is active, so the slot is
    // switched on and just its image component is disabled.
    EXPECT_FALSE(slot->GetComponent<UiImage>()->enabled()) << "the slot's own picture is hidden";
    // Must hold before children()[0] is read, and it makes that child the clone.
    ASSERT_EQ(slot->children().size(), 1u);
    GameObject* clone = slot->children()[0].get();
    ASSERT_NE(clone->GetComponent<UiImage>(), nullptr);
    EXPECT_EQ(clone->GetComponent<UiImage>()->spriteName, "props/magnet");
    // 3 units right and 2 down from the camera: 640 + 300 = 940 and 360 - 200 = 160.
    ExpectAt(clone, {940, 160}, "clone at the item");
    s.Run(0.3);
    // The magnet's effect starts with the landing, not with the pick-up.
    EXPECT_FALSE(s.controller->IsMagnetActive());
    s.Run(0.3);
    EXPECT_TRUE(s.controller->IsMagnetActive());
    ExpectAt(clone, XY(slot), "landed on the slot");
    EXPECT_TRUE(clone->activeInHierarchy()) << "it stays as the HUD's magnet";
}

TEST(HudFlightTest, TheLifeIconFliesToWhereTheCameraShowsTheCheckpoint) {
    HudScene s({-4, 2});  // the start checkpoint stands at (-5, 1)
    s.controller->BallDie(false);
    s.Run(0.5 + 1.0 + 0.05);
    // The checkpoint is 1 unit left of and 1 below the camera: 640 - 100 = 540 and 360 - 100 =
    // 260.
    ExpectAt(s.controller->lifeIcon.Get(), {540, 260}, "over the checkpoint");
}

}  // namespace
}  // namespace playtest
