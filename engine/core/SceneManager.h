#pragma once
// Builds scenes from registered builders, by name or by build position, switches between them
// at the end of a frame, and keeps the objects marked to live across loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace rb {

using SceneBuilder = std::function<void(Scene&)>;

// A scene load in progress. progress reaches 0.9 once the scene is built; it then waits for
// allowSceneActivation before the switch, after which isDone is true and completed fires.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    EventList<> completed;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::unique_ptr<Scene> staged_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // The build position of a scene is the order of registration, from 0.
    void Register(const std::string& name, SceneBuilder builder);
    // Asked for names that were not registered ("Level 57"); returns an empty builder when none.
    void SetFallback(std::function<SceneBuilder(const std::string& name)> resolver);
    bool CanBuild(const std::string& name) const;
    int SceneCountInBuildSettings() const { return static_cast<int>(registered_.size()); }
    std::string NameAt(int buildIndex) const;

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }

    // Switches at the end of the current frame. Returns false (and logs) for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Builds the scene at the end of this frame and switches once allowSceneActivation holds.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    EventList<Scene&> sceneLoaded;

    // Engine-facing.
    void ProcessLoads();
    template <class F>
    void ForEachScene(F&& f) {
        if (persistent_) f(*persistent_);
        if (active_) f(*active_);
    }
    // Destroys every scene, the kept objects last. Objects destroyed on the way may still ask
    // the manager for scenes (it answers with what is left).
    void UnloadAll();
    // Makes an empty active scene, for tests and tools that build objects by hand.
    Scene& CreateEmptyActiveScene(const std::string& name = "Untitled");

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    SceneBuilder Find(const std::string& name, int& buildIndex) const;
    void Switch(std::unique_ptr<Scene> next);

    Engine& engine_;
    std::vector<Entry> registered_;
    std::function<SceneBuilder(const std::string&)> fallback_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
};

}  // namespace rb
