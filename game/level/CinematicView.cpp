#include "game/level/CinematicView.h"

#include "engine/camera/CameraCinematics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rb::game {

void CinematicView::Awake() { ClaimInstance(); }

CameraCinematics* CinematicView::Player() {
    if (!cinematics) {
        if (Camera* cam = Camera::Main()) cinematics = cam->gameObject()->GetComponent<CameraCinematics>();
    }
    return cinematics.Get();
}

void CinematicView::StartCinematic(GameObject* target, std::function<void()> start, std::function<void()> reached,
                                   std::function<void()> complete) {
    CameraCinematics* player = Player();
    if (!player || !target) {
        Log::Warn(!player ? "CinematicView: no cinematic player; the camera stays with the ball"
                          : "CinematicView: no target; the camera stays with the ball");
        if (start) start();
        if (reached) reached();
        if (complete) complete();
        return;
    }
    player->ClearTargets();
    player->AddTarget(target, moveTime, -1.0f, 1.0f, CinematicEase::Linear);
    player->started.Clear();
    player->targetReached.Clear();
    player->finished.Clear();
    if (start) player->started.Add(std::move(start));
    if (reached) player->targetReached.Add([reached = std::move(reached)](int) { reached(); });
    if (complete) player->finished.Add(std::move(complete));
    player->returnTime = moveBackTime;
    player->Play();
}

Routine CinematicView::JumpNext() { return GoOnAfter(WeakRef<CameraCinematics>(Player()), waitTime); }

Routine CinematicView::GoOnAfter(WeakRef<CameraCinematics> player, float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (CameraCinematics* p = player.Get()) p->GoToNextTarget();
}

}  // namespace rb::game
