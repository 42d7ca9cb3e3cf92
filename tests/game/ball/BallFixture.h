#pragma once
// Small level scenes for the ball's tests: ground and walls on the game's layers, a stand-in
// level controller that records what the ball tells it, and the ball from its prefab.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallAsBullet.h"
#include "game/ball/BallAttack.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/ball/BallJetPack.h"
#include "game/ball/BallMagnetic.h"
#include "game/ball/BallMovement.h"
#include "game/ball/BallTuning.h"
#include "game/ball/IBallLevel.h"
#include "game/prefabs/BallPrefab.h"

namespace balltest {

using namespace rb;
using namespace rb::game;

class FakeLevel final : public Component, public IBallLevel {
public:
    GameState state = GameState::Playing;
    int level = 3;
    std::vector<int> hpReports;
    int pauses = 0;
    std::vector<bool> deaths;  // lostLife of each BallDie
    int wins = 0;

    GameState GetGameState() const override { return state; }
    void SetGameState(GameState s) override { state = s; }
    int LevelNumber() const override { return level; }
    void BallDamaged(int hp) override { hpReports.push_back(hp); }
    void PauseWhenBallDie() override {
        ++pauses;
        state = GameState::Pause;
    }
    void BallDie(bool lostLife) override { deaths.push_back(lostLife); }
    void Win() override { ++wins; }
};

struct BallScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = nullptr;
    FakeLevel* level = nullptr;
    GameObject* ball = nullptr;
    BallController* controller = nullptr;
    Rigidbody2D* body = nullptr;

    BallScene() {
        LoadGameLayers();
        scene = &engine.scenes().CreateEmptyActiveScene("Level 3");
        level = scene->CreateObject("Level")->AddComponent<FakeLevel>();
    }
    // Leaves the settings as the game has them, for the tests that run after in this process.
    ~BallScene() { LoadGameLayers(); }

    static void LoadGameLayers() {
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
    }

    // A static box whose top edge is at top, on a layer named by layerName.
    GameObject* Block(const std::string& name, float centerX, float top, float width, float height,
                      const char* layerName = "Ground") {
        GameObject* g = scene->CreateObject(name);
        g->SetLayer(Physics2D::NameToLayer(layerName));
        g->transform().SetPosition({centerX, top - height / 2, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({width, height});
        return g;
    }
    GameObject* Floor(float left = -50, float right = 50, float top = 0) {
        return Block("Floor", (left + right) / 2, top, right - left, 1.0f);
    }

    // The ball resting on whatever lies under x at height y.
    void MakeBall(Vector2 at, const BallTuning& tuning, bool jetpack = false) {
        ball = BallPrefab::Create(*scene, {at.x, at.y, 0}, tuning, jetpack);
        controller = ball->GetComponent<BallController>();
        body = ball->GetComponent<Rigidbody2D>();
        controller->SetLevel(level);
    }
    void MakeBall(Vector2 at = {0, 0.5f}, bool jetpack = false) { MakeBall(at, ContentTuning(), jetpack); }

    static BallTuning ContentTuning() {
        BallTuning t;
        t.LoadFromFile(BallTuning::DefaultPath());
        return t;
    }

    static int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
    void Run(double seconds) { engine.RunFrames(Frames(seconds)); }
    void Settle() { Run(0.5); }

    BallMovement& movement() { return *controller->movement; }
    BallHealth& health() { return *controller->health; }
    Vector2 velocity() const { return body->velocity(); }
    Vector3 position() const { return ball->transform().Position(); }
};

}  // namespace balltest
