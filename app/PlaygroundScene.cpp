/*
 * Builds a small physics course for the ball and reports where things end up. BuildPlaygroundScene
 * sets up the camera, lays static blocks, adds a box with a body of its own, then creates the ball
 * and gives it to the camera rig to follow. DescribePlayground later finds the ball and the box by
 * name and prints their positions, so the names set while building must match those it looks for.
 */
#include "app/PlaygroundScene.h"

#include <cstdio>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/prefabs/BallPrefab.h"

namespace rb::app {
namespace {

constexpr const char* kBallName = "Ball";
constexpr const char* kBoxName = "Box";

// A static block of terrain drawn as a tiled grass fill with a grass top.
void AddBlock(Scene& scene, const char* name, Vector2 center, Vector2 size) {
    GameObject* go = scene.CreateObject(name);
    go->SetLayer(Physics2D::NameToLayer("Ground"));
    go->transform().SetPosition({center.x, center.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    auto* fill = go->AddComponent<SpriteRenderer>();
    fill->sprite = AtlasLibrary::Get().FindSprite("terrain/grass/fill");
    fill->drawMode = SpriteDrawMode::Tiled;
    fill->size = size;
    fill->color = fill->sprite ? Color::white() : Color::FromRGBA8(120, 84, 52);
    GameObject* top = scene.CreateObject("Top", go);
    // The strip is 0.5 high, so setting its centre 0.25 below the block's top edge makes the two
    // tops flush.
    top->transform().SetLocalPosition({0, size.y / 2 - 0.25f, 0});
    auto* grass = top->AddComponent<SpriteRenderer>();
    grass->sprite = AtlasLibrary::Get().FindSprite("terrain/grass/top");
    grass->drawMode = SpriteDrawMode::Tiled;
    grass->size = {size.x, 0.5f};
    grass->sortingOrder = 1;
    grass->color = grass->sprite ? Color::white() : Color::FromRGBA8(92, 170, 60);
}

// A unit square, so a centre at y 0.5 rests on ground whose top is at 0. Unlike the blocks it has
// a Rigidbody2D and can be pushed.
void AddBox(Scene& scene, Vector2 at) {
    GameObject* go = scene.CreateObject(kBoxName);
    go->SetLayer(Physics2D::NameToLayer("Box"));
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(2.0f);
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = AtlasLibrary::Get().FindSprite("props/box_wood");
    sprite->drawMode = SpriteDrawMode::Stretched;
    sprite->size = {1, 1};
    sprite->sortingOrder = 5;
    sprite->color = sprite->sprite ? Color::white() : Color::FromRGBA8(170, 110, 50);
}

}  // namespace

void BuildPlaygroundScene(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({4, 2, -10});
    cam->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(120, 190, 240);
    auto* rig = cam->AddComponent<CameraRig>();
    rig->updateMode = CameraUpdateMode::LateUpdate;

    AddBlock(scene, "Ground", {6, -1}, {24, 2});        // top at y = 0
    // Spans x -6 to -5, flush with the left end of the ground.
    AddBlock(scene, "Wall", {-5.5f, 3}, {1, 6});         // left end
    // Starts at x 18, just where the ground ends, so there is no gap to fall through.
    AddBlock(scene, "Ledge", {21, 0.5f}, {6, 1});        // a step up of one unit, past the box
    AddBox(scene, {8, 0.5f});

    GameObject* ball = game::BallPrefab::Create(scene, {0, 0.6f, 0});
    // Set after creation, since DescribePlayground looks for this exact name.
    ball->name = kBallName;
    rig->AddTarget(ball);
}

void RegisterPlaygroundScene(SceneManager& scenes) { scenes.Register(kPlaygroundScene, BuildPlaygroundScene); }

std::string DescribePlayground(const Scene& scene) {
    auto at = [&scene](const char* name) {
        GameObject* go = scene.Find(name, true);
        // A missing object reads as 0, 0 rather than failing.
        return go ? go->transform().Position() : Vector3{};
    };
    Vector3 ball = at(kBallName), box = at(kBoxName);
    char line[160];
    // A box still at its start prints as "box 8.000 0.500". A line too long for the buffer would
    // be cut, not overrun it.
    std::snprintf(line, sizeof line, "ball %.3f %.3f box %.3f %.3f", ball.x, ball.y, box.x, box.y);
    return line;
}

}  // namespace rb::app
