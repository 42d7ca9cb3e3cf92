#pragma once
// Advances every playing source of one engine at the start of each frame and tells the device.
// Lives in the engine's persistent scene, so sources keep playing across scene switches.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace rb {

class AudioSource;

class AudioWorld final : public SceneService {
public:
    explicit AudioWorld(Scene& scene);
    ~AudioWorld() override;

    static AudioWorld& Of(Engine& engine) { return engine.scenes().persistentScene().Service<AudioWorld>(); }

    void Track(AudioSource* source);
    size_t TrackedCount() const { return tracked_.size(); }

private:
    void Tick();

    Engine& engine_;
    Engine::HookId hook_;
    std::vector<WeakRef<AudioSource>> tracked_;
};

}  // namespace rb
