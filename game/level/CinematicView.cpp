/*
 * Plays one camera flight at a time through the main camera's cinematic player, reporting start,
 * arrival and return through callbacks. A frozen flight is the same flight with Freeze as its
 * start callback and Thaw ahead of the caller's complete. At the target the caller runs JumpNext,
 * which waits and then sends the player on. _freezing is also read by the level controller when a
 * pause ends.
 */
#include "game/level/CinematicView.h"

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void CinematicView::Awake() { ClaimInstance(); }

void CinematicView::OnDestroy() {
    // A scene left in the middle of a cut-scene must not take the frozen time into the next one.
    if (_freezing) {
        _freezing = false;
        Time::SetTimeScale(1.0f);
    }
    ReleaseInstance();
}

void CinematicView::StartFrozenCinematic(GameObject* target, std::function<void()> reached,
                                         std::function<void()> complete) {
    // The callbacks are kept by the player, which may outlive this view, hence the weak reference.
    // The caller's complete runs even when the view is gone.
    WeakRef<CinematicView> self(this);
    StartCinematic(
        target,
        [self] {
            if (CinematicView* v = self.Get()) v->Freeze();
        },
        std::move(reached),
        [self, complete = std::move(complete)] {
            if (CinematicView* v = self.Get()) v->Thaw();
            if (complete) complete();
        });
}

void CinematicView::Freeze() {
    CameraRig* rig = CameraRig::Main();
    // The mode is noted only on the first freeze; a second one while frozen would note LateUpdate,
    // set just below, as the mode to go back to.
    if (!_freezing) _rigModeBefore = rig ? static_cast<int>(rig->updateMode) : -1;
    if (rig) rig->updateMode = CameraUpdateMode::LateUpdate;
    _freezing = true;
    Time::SetTimeScale(0.0f);
}

void CinematicView::Thaw() {
    if (!_freezing) return;
    _freezing = false;
    CameraRig* rig = CameraRig::Main();
    if (rig && _rigModeBefore >= 0) rig->updateMode = static_cast<CameraUpdateMode>(_rigModeBefore);
    GamePlayController* level = GamePlayController::Instance();
    // The state is tested after _freezing is cleared, so the level's Resume finds no cut-scene and
    // sets time running itself.
    if (level && level->gameState == GameState::Pause) return;
    Time::SetTimeScale(1.0f);
}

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
    // Targets and listeners of an earlier cut-scene are dropped first, or its callbacks would fire
    // during this one.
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
    // Real seconds, because at time scale 0 a scaled wait would never end.
    co_await WaitForSecondsRealtime(seconds);
    if (CameraCinematics* p = player.Get()) p->GoToNextTarget();
}

}  // namespace rb::game
