#pragma once
// A scene: the root objects of one level, the menu or the race, with the update lists and
// per-scene services (the physics world, the render list). Built by a registered builder.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace rb {

class Engine;

// Per-scene state that engine modules attach to a scene (physics world, renderer lists, ...).
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    // False while a background load holds the scene back; nothing in it has woken yet.
    bool isActivated() const { return activated_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // First object with this name, depth first; only active ones unless asked.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // "objectName.Operation": calls a named operation on an object of this scene.
    bool CallOperation(std::string_view targetAndOperation, const OpArg& arg = {});

    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // Deferred destruction: the object leaves at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs destruction now; deferred instead (with a warning) while the scene walks its lists or
    // its objects are inside Awake, Start or OnDestroy, where freeing them would pull them from
    // under the caller.
    void DestroyImmediate(GameObject* object);
    bool HasPendingDestruction() const;

    size_t ObjectCount() const;

    // The scene that holds what lives across loads.
    bool isPersistent() const { return persistent_; }
    // Puts components in the order a walk of the loaded scenes meets them: the persistent scene
    // first, then the others; depth first; an object's components in their order. For lists that
    // engine modules keep instead of searching the scenes every frame.
    static void SortInTreeOrder(std::vector<Component*>& items);
    // Changes whenever an object takes another place in the tree (a new parent, another scene),
    // so a list kept in tree order knows when to sort again.
    static uint64_t TreeVersion();

    // Engine-facing steps of the frame.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void Activate();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct List {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    void Register(Component* c);
    void Unregister(Component* c);
    void ActivateTree(GameObject* go);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyTreeNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* go);
    void Compact(List& list);
    void AdoptRoot(std::unique_ptr<GameObject> go);
    void ApplyPendingReparents();
    template <class F>
    void RunList(List& list, F&& call);
    bool iterating_ = false;
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* go);
    template <class F>
    void Walk(F&& visit) const;

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool activated_ = false;
    bool persistent_ = false;
    int walkDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
    List fixedList_, updateList_, lateList_;
    std::vector<Component*> pendingStart_;
    std::vector<WeakRef<GameObject>> destroyObjects_;
    std::vector<WeakRef<Component>> destroyComponents_;
    std::vector<std::pair<GameObject*, std::pair<GameObject*, bool>>> pendingReparents_;
    static void TreeChanged();
    static uint32_t NextServiceId();
    template <class T>
    static uint32_t ServiceId() {
        static const uint32_t id = NextServiceId();
        return id;
    }
    std::vector<std::unique_ptr<SceneService>> services_;  // by service id
    std::vector<uint32_t> serviceOrder_;                   // ids, oldest first
};

template <class F>
void Scene::Walk(F&& visit) const {
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!visit(g)) return;
        const auto& ch = g->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    Walk([&](const GameObject* g) {
        if (g->IsDestroyed() || (!includeInactive && !g->activeInHierarchy())) return true;
        found = g->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    Walk([&](const GameObject* g) {
        if (g->IsDestroyed() || (!includeInactive && !g->activeInHierarchy())) return true;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T& Scene::Service() {
    const uint32_t id = ServiceId<T>();
    if (id >= services_.size()) services_.resize(id + 1);
    if (!services_[id]) {
        services_[id] = std::make_unique<T>(*this);
        serviceOrder_.push_back(id);
    }
    return static_cast<T&>(*services_[id]);
}

template <class T>
T* Scene::FindService() const {
    const uint32_t id = ServiceId<T>();
    return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
}

}  // namespace rb
