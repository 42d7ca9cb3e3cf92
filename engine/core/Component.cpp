/*
 * Carries a component's requests to the scene and engine that its object belongs to. Enabling goes
 * through the scene, which runs the callbacks, while routines go to the scheduler of the engine
 * owning that scene. A component without an object has no scene and counts as inactive.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || destroyed_) return;
    Scene* s = gameObject_->scene();
    // Until the scene is activated and the object is active, a change is recorded in the flag
    // alone and no callback follows.
    if (!s->isActivated() || !gameObject_->activeInHierarchy()) return;
    if (value) s->EnableComponent(this);
    else s->DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The enabled flag is not tested, so a disabled component on an active object can still start
    // routines.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warn("StartRoutine refused: " + TypeName() + " on '" + (gameObject_ ? gameObject_->name : "?") +
                  "' is inactive or destroyed");
        return {};
    }
    return gameObject_->scene()->engine().routines().Start(this, std::move(routine));
}

namespace {
// The engine that runs this component's routines: its scene's, not whichever engine is newest.
RoutineScheduler* SchedulerOf(const Component& c) {
    if (Scene* s = c.scene()) return &s->engine().routines();
    Engine* e = Engine::Current();
    return e ? &e->routines() : nullptr;
}
}  // namespace

void Component::StopRoutine(RoutineHandle handle) {
    if (RoutineScheduler* r = SchedulerOf(*this)) r->Stop(handle);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* r = SchedulerOf(*this)) r->StopAll(this);
}

std::string Component::TypeName() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : raw;
    // The demangled name is allocated with malloc; after a failure the pointer is null, which free
    // accepts.
    std::free(demangled);
    if (out.rfind("rb::", 0) == 0) out.erase(0, 4);
    return out;
}

}  // namespace rb
