/*
 * Shakes the main camera on request, provided the last nearness check allowed it. A looping
 * routine refreshes that answer, while each accepted request runs its own ShakeFor routine to
 * start the shake, wait and stop it. The flags and the remembered camera let OnDisable end what
 * this object began.
 */
#include "game/level/ShakeScreenHelper.h"

#include <cmath>

#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void ShakeScreenHelper::DeclareOperations(OperationRegistry& registry) {
    registry.Add<ShakeScreenHelper>("Shake", &ShakeScreenHelper::Shake);
    registry.Add<ShakeScreenHelper>("ConstantShake", &ShakeScreenHelper::ConstantShake);
}

int ShakeScreenHelper::ScreenWidthPx() {
    RenderSystem* render = RenderSystem::Current();
    if (render && render->device() && render->device()->width() > 0) return render->device()->width();
    return 1280;
}

void ShakeScreenHelper::Start() {
    _started = true;
    _check = StartRoutine(CheckLoop());
}

void ShakeScreenHelper::OnEnable() {
    // Before Start has run this does nothing, since Start launches the loop itself; otherwise two
    // loops could run.
    if (_started && !_check) _check = StartRoutine(CheckLoop());
}

void ShakeScreenHelper::OnDisable() {
    StopRoutine(_check);
    _check = {};
    StopOurShakes();
}

void ShakeScreenHelper::StopOurShakes() {
    // No camera look-up here: this also runs while the scene is being torn down.
    CameraShake* camera = _camera.Get();
    // The routines go first, so neither wakes later to stop a shake that someone else has since
    // begun. The flags then limit the stop calls to shakes of our own.
    StopRoutine(_oneShot);
    StopRoutine(_constant);
    if (camera && _oneShotOn) camera->StopShaking();
    if (camera && _constantOn) camera->StopConstantShake();
    _oneShotOn = _constantOn = false;
    _oneShot = {};
    _constant = {};
}

Routine ShakeScreenHelper::CheckLoop() {
    for (;;) {
        CheckDistance();
        co_await WaitForSeconds(kCheckInterval);
    }
}

void ShakeScreenHelper::CheckDistance() {
    GamePlayController* level = GamePlayController::Instance();
    BallController* ball = level ? level->ball.Get() : nullptr;
    if (!ball) return;
    // Only the horizontal distance counts: a 1280 px screen gives 1280 / 200 = 6.4 units to either
    // side, and a ball at exactly 6.4 is out of range.
    const float range = static_cast<float>(ScreenWidthPx()) / kPixelsPerRangeUnit;
    _canShake = std::fabs(transform().Position().x - ball->transform().Position().x) < range;
}

void ShakeScreenHelper::Shake() {
    if (_canShake) _oneShot = StartRoutine(ShakeFor(false));
}

void ShakeScreenHelper::ConstantShake() {
    if (_canShake) _constant = StartRoutine(ShakeFor(true));
}

Routine ShakeScreenHelper::ShakeFor(bool constant) {
    // Refers to the member itself, so the flag set before the wait is visible to StopOurShakes
    // during it.
    bool& on = constant ? _constantOn : _oneShotOn;
    if (CameraShake* camera = CameraShake::Main()) {
        _camera = camera;
        on = constant ? camera->ConstantShake(constantShakePreset) : camera->Shake(shakePreset);
    }
    co_await WaitForSeconds(kShakeLength);
    // The camera may have gone with the scene while we waited.
    if (CameraShake* camera = _camera.Get()) {
        if (constant) camera->StopConstantShake();
        else camera->StopShaking();
    }
    on = false;
}

}  // namespace rb::game
