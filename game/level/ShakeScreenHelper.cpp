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

void ShakeScreenHelper::Start() { StartRoutine(CheckLoop()); }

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
    const float range = static_cast<float>(ScreenWidthPx()) / kPixelsPerRangeUnit;
    _canShake = std::fabs(transform().Position().x - ball->transform().Position().x) < range;
}

void ShakeScreenHelper::Shake() {
    if (_canShake) StartRoutine(ShakeFor(false));
}

void ShakeScreenHelper::ConstantShake() {
    if (_canShake) StartRoutine(ShakeFor(true));
}

Routine ShakeScreenHelper::ShakeFor(bool constant) {
    if (CameraShake* camera = CameraShake::Main()) {
        if (constant) camera->ConstantShake(constantShakePreset);
        else camera->Shake(shakePreset);
    }
    co_await WaitForSeconds(kShakeLength);
    // The camera may have gone with the scene while we waited.
    if (CameraShake* camera = CameraShake::Main()) {
        if (constant) camera->StopConstantShake();
        else camera->StopShaking();
    }
}

}  // namespace rb::game
