/*
 * Looks up the registry service in the persistent scene: Get hands back a reference, Find a
 * pointer to test first.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Engine.h"

namespace rb {

RenderRegistry& RenderRegistry::Get(Engine& engine) {
    return engine.scenes().persistentScene().Service<RenderRegistry>();
}

RenderRegistry* RenderRegistry::Find(Engine& engine) {
    return engine.scenes().persistentScene().FindService<RenderRegistry>();
}

}  // namespace rb
