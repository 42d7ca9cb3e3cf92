#include "LevelSim.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/ball/BallMovement.h"
#include "game/level/GamePlayController.h"
#include "engine/ui/UiImage.h"
#include "game/enemies/B1.h"
#include "game/enemies/Boss2.h"
#include "game/enemies/Boss2Pet1.h"
#include "game/enemies/Boss3.h"
#include "game/level/RoomTrigger.h"
#include "game/objects/ExitGate.h"
#include "game/objects/Star.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"

namespace rb::levelbot {

using game::GamePlayController;

struct LevelSim::Game {
    Engine engine;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    InputSystem input;
    // What is on screen wakes turrets, spiders and shakes, as in the game: a run blind to the
    // camera meets turrets that never fire. No pixels are made unless read.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
    std::vector<WeakRef<game::Star>> stars;
    // This level's own: while it wins, the next level may already be loading its controller.
    WeakRef<GamePlayController> level;
    // The boss as the bot may see it: its stomp area, its body and whether it is beaten.
    WeakRef<game::RoomTrigger> arena;
    WeakRef<GameObject> bossHealth, bossBody;
    std::function<bool()> bossDead;
    WeakRef<game::Boss2> petOwner;

    Game() : engine({.deterministic = true, .frameTime = kFrameTime, .seed = kSeed}), input(engine) {
        engine.SetClock(clock);
    }
};

LevelSim::LevelSim(const std::string& mapPath, int level) : scene_(GamePlayController::kLevelScenePrefix + std::to_string(level)) {
    PhysicsSettings::Global();  // the layers and what touches what, from content/ as the game reads them
    // The clips' lengths time parts of the game (the win waits for its sound), so they are
    // loaded as the headless game loads them: described, on a silent device.
    static const bool audioLoaded = [] {
        AudioSystem::Instance().OpenDevice(false);
        AudioSystem::Instance().LoadContent();
        return true;
    }();
    (void)audioLoaded;
    // The pictures' sizes are what a renderer's bounds on screen are made of; their pixels are
    // read again from their files should a frame ever be drawn.
    static const bool atlasesLoaded = [] {
        AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder());
        AtlasLibrary::Get().ReleasePixels();
        return true;
    }();
    (void)atlasesLoaded;
    game_ = std::make_unique<Game>();
    UiSystem::Get(game_->engine);
    // No service facades: their worker threads would not survive the bot's fork().
    game::GameSceneOptions options{.serviceFacades = false,
                                   .levelBuilder = [mapPath](Scene& s, int) { game::BuildLevelSceneFromMap(s, mapPath); },
                                   .shippedLevels = level};
    game::RegisterGameScenes(game_->engine, options);
    if (!game_->engine.scenes().LoadScene(scene_)) throw std::runtime_error("no scene " + scene_);
    // The scene switch lands at the end of the first frame, as in the game's loop.
    Step({});
    Scene* scene = game_->engine.scenes().activeScene();
    if (!scene || scene->name() != scene_ || !GamePlayController::Instance())
        throw std::runtime_error(mapPath + ": the level could not be built (see the log)");
    game_->level = GamePlayController::Instance();
    FindBoss(*scene);
    for (game::Star* s : scene->FindObjectsOfType<game::Star>(true)) {
        game_->stars.emplace_back(s);
        stars_.push_back({Vector2(s->gameObject()->transform().Position())});
    }
    if (game::Gate* gate = scene->FindObjectOfType<game::Gate>(true)) {
        GameObject* at = gate->target.Get() ? gate->target.Get() : gate->gameObject();
        exit_ = Vector2(at->transform().Position());
        hasExit_ = true;
    }
    ReadProbe();
    // Read before the frame's scene switch: a won level may hand over to the next one at once.
    game_->engine.AddHook(FramePhase::EndOfFrame, [this] { ReadProbe(); });
}

LevelSim::~LevelSim() = default;

void LevelSim::FindBoss(Scene& scene) {
    game::RoomTrigger* trigger = scene.FindObjectOfType<game::RoomTrigger>(true);
    if (!trigger) return;
    game_->arena = trigger;
    arena_ = Vector2(trigger->gameObject()->transform().Position());
    Game& g = *game_;
    auto take = [&g](auto* boss, GameObject* body, auto dead) {
        g.bossHealth = boss->health;
        g.bossBody = body ? body : boss->gameObject();
        WeakRef<std::remove_pointer_t<decltype(boss)>> ref(boss);
        g.bossDead = [ref, dead] { return !ref.Get() || dead(*ref.Get()); };
    };
    // The boss the trigger names, else the one in the scene.
    GameObject* named = trigger->boss.Get();
    auto find = [&scene, named]<class T>(T*) -> T* { return named ? named->GetComponent<T>() : scene.FindObjectOfType<T>(true); };
    if (auto* b = find(static_cast<game::B1*>(nullptr)))
        take(b, b->rigidBody.Get() ? b->rigidBody.Get()->gameObject() : nullptr, [](const game::B1& x) { return x.isDie; });
    else if (auto* b2 = find(static_cast<game::Boss2*>(nullptr))) {
        take(b2, b2->rigidBody.Get() ? b2->rigidBody.Get()->gameObject() : nullptr, [](const game::Boss2& x) { return x.isDie(); });
        g.petOwner = b2;
    } else if (auto* b3 = find(static_cast<game::Boss3*>(nullptr)))
        take(b3, b3->rigidbody2D.Get() ? b3->rigidbody2D.Get()->gameObject() : nullptr, [](const game::Boss3& x) { return x.isDie; });
}

void LevelSim::Step(Held held) {
    InputSystem& input = game_->input;
    auto set = [&input](bool was, bool now, Key key) {
        if (was == now) return;
        if (now) input.KeyDown(key);
        else input.KeyUp(key);
    };
    set(held_.left, held.left, Key::LeftArrow);
    set(held_.right, held.right, Key::RightArrow);
    set(held_.jump, held.jump, Key::Space);
    held_ = held;
    // The loop of the game: a tick (its time ignored in deterministic mode), then the run's clock.
    ++frame_;
    game_->engine.Tick(0);
    game_->clock->AdvanceSeconds(kFrameTime);
    for (const StampedInputEvent& e : input.FrameEvents())
        if (e.event.type == InputEvent::Type::ActionDown || e.event.type == InputEvent::Type::ActionUp) events_.push_back(e);
}

uint64_t LevelSim::nextStamp() const { return game_->engine.time().frameCount + 1; }

void LevelSim::ReadProbe() {
    probe_.frame = frame_;
    GamePlayController* level = game_->level.Get();
    if (!level || level->IsDestroyed()) {
        probe_.lost = !probe_.won;
        return;
    }
    probe_.won = probe_.won || level->winStarted();
    probe_.lost = !probe_.won && level->lost();
    probe_.exiting = !probe_.lost && level->gameState == game::GameState::End;
    probe_.starCount = static_cast<int>(game_->stars.size());
    probe_.stars = 0;
    probe_.starMask = 0;
    for (size_t i = 0; i < game_->stars.size(); ++i) {
        const game::Star* s = game_->stars[i].Get();
        if (s && s->collected()) {
            ++probe_.stars;
            if (i < 32) probe_.starMask |= 1u << i;
        }
    }
    // The boss's health as the HUD's bar shows it.
    const GameObject* bar = level->bossGroup.Get();
    probe_.bossFight = bar && bar->activeInHierarchy() && level->bossHp.Get();
    if (probe_.bossFight) probe_.bossHealth = level->bossHp.Get()->fillAmount();
    if (const game::RoomTrigger* trigger = game_->arena.Get()) probe_.arena = trigger->fired();
    if (game_->bossDead) {
        probe_.bossBeaten = game_->bossDead();
        const GameObject* area = game_->bossHealth.Get();
        probe_.bossStunned = !probe_.bossBeaten && area && area->activeInHierarchy();
        // Where a stomp must land: the stomp area, else the body.
        const GameObject* at = area ? area : game_->bossBody.Get();
        if (at) probe_.boss = Vector2(at->transform().Position());
        if (probe_.bossBeaten) probe_.bossFight = false;
    }
    probe_.minions = 0;
    if (const game::Boss2* owner = game_->petOwner.Get()) {
        const Vector2 ball = level->ball.Get() ? Vector2(level->ball.Get()->gameObject()->transform().Position()) : probe_.ball;
        float nearest = 0;
        for (const WeakRef<game::Boss2Pet1>& ref : owner->pets()) {
            const game::Boss2Pet1* pet = ref.Get();
            if (!pet || pet->isDie) continue;
            const GameObject* at = pet->health.Get() ? pet->health.Get() : pet->display.Get() ? pet->display.Get() : pet->gameObject();
            const Vector2 where(at->transform().Position());
            const float d = Vector2::Distance(where, ball);
            if (probe_.minions++ == 0 || d < nearest) {
                nearest = d;
                probe_.minion = where;
            }
        }
    }
    if (game::BallController* ball = level->ball.Get()) {
        probe_.ball = Vector2(ball->gameObject()->transform().Position());
        if (ball->movement)
            if (Rigidbody2D* body = ball->movement->rigidbody2D.Get()) probe_.velocity = body->velocity();
        if (ball->health) {
            probe_.hp = std::max(0, ball->health->currentHp);
            const bool dead = ball->health->isDie;
            if (dead && !wasDead_) {
                ++probe_.deaths;
                probe_.lastDeath = probe_.ball;
            }
            wasDead_ = dead;
        }
    }
}

InputReplay LevelSim::Replay(int frames) const {
    InputReplay replay;
    replay.header = {kSeed, scene_, kFrameTime, frames};
    replay.events = events_;
    return replay;
}

}  // namespace rb::levelbot
