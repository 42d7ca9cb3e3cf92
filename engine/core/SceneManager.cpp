/*
 * Queues scene loads and carries them out one at a time, oldest first. A request only appends an
 * operation to loads_; ProcessLoads then builds its scene beside the running one, waits while
 * activation is held, and lets Switch destroy the old scene and activate the new. A separate
 * persistent scene, active from construction, takes over objects that must outlive a switch.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rb {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    persistent_ = std::make_unique<Scene>(engine_, "DontDestroyOnLoad", -1);
    persistent_->persistent_ = true;
    persistent_->Activate();
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
    loads_.clear();
    // Moved out first: while a scene is being torn down it is no longer reachable from here.
    if (auto active = std::move(active_)) active.reset();
    // From here persistent_ is null, which DontDestroyOnLoad and ForEachScene test for.
    if (auto persistent = std::move(persistent_)) persistent.reset();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    for (auto& e : registered_) {
        // Replaced in place, so registering a name again leaves build positions as they were.
        if (e.name == name) { e.builder = std::move(builder); return; }
    }
    registered_.push_back({name, std::move(builder)});
}

void SceneManager::SetFallback(std::function<SceneBuilder(const std::string&)> resolver) {
    fallback_ = std::move(resolver);
}

SceneBuilder SceneManager::Find(const std::string& name, int& buildIndex) const {
    for (size_t i = 0; i < registered_.size(); ++i) {
        if (registered_[i].name == name) {
            buildIndex = static_cast<int>(i);
            return registered_[i].builder;
        }
    }
    buildIndex = -1;
    // The resolver runs on each lookup, so a load by a fallback name calls it when requested and
    // again when built.
    return fallback_ ? fallback_(name) : SceneBuilder{};
}

bool SceneManager::CanBuild(const std::string& name) const {
    int idx = 0;
    return static_cast<bool>(Find(name, idx));
}

std::string SceneManager::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) return {};
    return registered_[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(const std::string& name) { return LoadSceneAsync(name) != nullptr; }

bool SceneManager::LoadScene(int buildIndex) { return LoadSceneAsync(buildIndex) != nullptr; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameAt(buildIndex);
    if (name.empty()) {
        Log::Error("No scene at build position " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!CanBuild(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    loads_.push_back(op);
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !persistent_) return;  // no kept scene while the engine shuts down
    while (object->parent()) object = object->parent();
    Scene* from = object->scene();
    if (from == persistent_.get()) return;
    // Ownership passes through this pointer; when nothing is released, the object stays where it
    // is.
    auto owned = from->ReleaseRoot(object);
    if (!owned) return;
    object->MoveToScene(*persistent_);
    persistent_->AdoptRoot(std::move(owned));
    // Marked while its scene was still being built: the persistent scene runs already, so the
    // object wakes now instead of never.
    if (!from->isActivated() && object->activeInHierarchy()) {
        // Counted up and down rather than set, so a nested call leaves an outer walk's count
        // intact. Pending reparents are applied after this walk has ended.
        persistent_->walkDepth_++;
        persistent_->ActivateTree(object);
        persistent_->walkDepth_--;
        persistent_->ApplyPendingReparents();
    }
}

void SceneManager::ProcessLoads() {
    // Two loads queued in one frame both run here: the first scene is activated, then at once
    // replaced by the second. A held load at the front keeps those behind it waiting.
    while (!loads_.empty()) {
        std::shared_ptr<AsyncOperation> op = loads_.front();
        // Built once; a held operation keeps its staged scene for later frames.
        if (!op->staged_) {
            int index = -1;
            SceneBuilder builder = Find(op->sceneName_, index);
            op->staged_ = std::make_unique<Scene>(engine_, op->sceneName_, index);
            if (builder) builder(*op->staged_);
            op->progress = 0.9f;
        }
        if (!op->allowSceneActivation) return;  // held: try again next frame
        // Removed before the switch, so loads requested by waking objects or callbacks queue
        // behind no finished entry and are picked up by this same loop.
        loads_.erase(loads_.begin());
        Switch(std::move(op->staged_));
        op->progress = 1.0f;
        op->isDone = true;
        op->completed.Invoke();
        sceneLoaded.Invoke(*active_);
    }
}

void SceneManager::Switch(std::unique_ptr<Scene> next) {
    // The old scene goes first, so activeScene() is null during its teardown, while objects waking
    // in the new one already see their own scene as active.
    active_.reset();
    active_ = std::move(next);
    active_->Activate();
}

// Switches at once, bypassing the queue, and sceneLoaded does not fire. The reference lasts until
// the next switch.
Scene& SceneManager::CreateEmptyActiveScene(const std::string& name) {
    Switch(std::make_unique<Scene>(engine_, name, -1));
    return *active_;
}

}  // namespace rb
