#include "game/enemies/CanonFire.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/GamePlayController.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void CanonFire::Start() {
    _canShoot = !hideInInvisible || (detectCamera && detectCamera.Get()->isVisible());
    StartRoutine(ShootRoutine());
}

void CanonFire::Update() { _canShoot = !hideInInvisible || (detectCamera && detectCamera.Get()->isVisible()); }

bool CanonFire::LevelEnded() const {
    // A cannon in a scene without a level controller (a preview, a test bench) keeps firing.
    const GamePlayController* level = GamePlayController::Instance();
    return level && level->gameState == GameState::End;
}

Routine CanonFire::ShootRoutine() {
    co_await WaitForSeconds(waitTime);
    for (;;) {
        if (LevelEnded()) co_return;
        co_await WaitUntil([this] { return _canShoot; });
        co_await WaitForSeconds(attackDelay);
        // The level may have ended during the waits: only a shot already under way goes.
        if (LevelEnded()) co_return;
        SkeletonAnimation* a = anim.Get();
        auto entry = a ? a->SetAnimation(0, attack, false) : nullptr;
        if (!entry || entry->IsEmpty()) {
            Shot();  // no attack animation to wait for
            continue;
        }
        // A delay shorter than the animation restarts it before it ends; the shot goes with
        // each playback's end, or with its being cut off, so none is lost.
        WeakRef<CanonFire> self(this);
        auto fired = std::make_shared<bool>(false);
        auto fire = [self, fired](TrackEntry&) {
            if (*fired) return;
            *fired = true;
            if (CanonFire* c = self.Get()) c->Shot();
        };
        entry->onComplete.Add(fire);
        entry->onEnd.Add(fire);
        // Step 5 goes round at once: the next wait starts while the animation plays.
        co_await NextFrame{};
    }
}

void CanonFire::Shot() {
    GameObject* points = pointParent.Get();
    if (!bullet || !points || points->children().size() < 2 || !scene()) return;
    if (SimpleAudio* sound = audio.Get()) {
        if (!sound->gameObject()->activeSelf()) sound->gameObject()->SetActive(true);
        sound->Play();
    }
    GameObject* parent = anim ? anim.Get()->gameObject()->parent() : gameObject();
    const Vector3 from = points->children()[0]->transform().Position();
    const Vector3 to = points->children()[1]->transform().Position();
    GameObject* shot = bullet.SpawnLocal(*scene(), parent, {});
    if (!shot) return;
    shot->transform().SetPosition(from);
    ++_shots;
    Tweens::Move(shot->transform(), to, bulletSpeed).SetSpeedBased().SetEase(bulletEase).OnComplete([ref = WeakRef<GameObject>(shot)] {
        if (GameObject* b = ref.Get()) Destroy(b);
    });
}

}  // namespace rb::game
