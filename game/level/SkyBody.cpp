#include "game/level/SkyBody.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace rb::game {

void SkyBody::OnEnable() {
    Scene* s = scene();
    if (!s || hook_) return;
    // The camera moves in LateUpdate; placed after it, the body never trails the view by a frame.
    hook_ = s->engine().AddHook(FramePhase::Camera, [this] { Place(); });
    Place();
}

void SkyBody::OnDisable() { StopFollowing(); }
void SkyBody::OnDestroy() { StopFollowing(); }

void SkyBody::StopFollowing() {
    if (!hook_) return;
    if (Scene* s = scene()) s->engine().RemoveHook(hook_);
    hook_ = 0;
}

void SkyBody::Place() {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    const Rect view = cam->ViewRect();
    Transform& t = transform();
    t.SetPosition({view.x + view.width * viewportPosition.x, view.y + view.height * viewportPosition.y,
                   t.Position().z});
}

}  // namespace rb::game
