/*
 * Owns a tree of game objects and takes their components through waking, starting, updating and
 * destruction. Activate wakes and enables the tree and queues components for RunStarts; the update
 * passes then skip those not yet started. Destroy marks and queues, while FlushDestroyed runs the
 * callbacks and frees the memory. Callbacks may change the scene as it is being walked, so
 * iterating_ and walkDepth_ hold back immediate destruction, list compaction and reparenting until
 * the walk is over. An object can move to another scene, which is why many steps go through the
 * object's scene_ instead of this one.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rb {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Makes a DestroyImmediate called from an OnDestroy queue its object instead of freeing it
    // during this walk.
    walkDepth_++;
    for (size_t i = roots_.size(); i-- > 0;)
        if (i < roots_.size()) DestroyTreeNow(roots_[i].get());
    walkDepth_--;
    // Memory goes after all the callbacks above, so an OnDestroy can still reach other objects of
    // the tree.
    roots_.clear();
    // Services go last and newest first: colliders are gone before the world that held them.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
}

namespace {
// One count shared by all scenes, so a change in one of them shows as a new version everywhere.
uint64_t treeVersion = 0;
}

uint32_t Scene::NextServiceId() {
    static uint32_t last = 0;
    return last++;
}

uint64_t Scene::TreeVersion() { return treeVersion; }
void Scene::TreeChanged() { ++treeVersion; }

void Scene::SortInTreeOrder(std::vector<Component*>& items) {
    if (items.size() < 2) return;
    // Number every object of the scenes involved in walk order, then sort by those numbers.
    std::vector<Scene*> scenes;
    for (Component* c : items)
        if (Scene* s = c->scene(); std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    for (Scene* s : scenes) {
        uint32_t next = 0;
        s->Walk([&](const GameObject* g) {
            g->treeOrder_ = next++;
            return true;
        });
    }
    // Persistent scenes sort first; the others follow in the order they first appear in items.
    auto rank = [&](const Scene* s) {
        return s->persistent_ ? -1 : static_cast<int>(std::find(scenes.begin(), scenes.end(), s) - scenes.begin());
    };
    // Components on the same object keep the order they have in its component list.
    auto slot = [](const Component* c) {
        const auto& list = c->gameObject()->components();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) return i;
        return list.size();
    };
    std::stable_sort(items.begin(), items.end(), [&](const Component* a, const Component* b) {
        const GameObject* ga = a->gameObject();
        const GameObject* gb = b->gameObject();
        if (ga->scene() != gb->scene()) return rank(ga->scene()) < rank(gb->scene());
        if (ga != gb) return ga->treeOrder_ < gb->treeOrder_;
        return slot(a) < slot(b);
    });
}

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
    // The parent decides the scene, even when the call is made on a different one.
    Scene& home = parent ? *parent->scene_ : *this;
    auto owned = std::make_unique<GameObject>(home, std::move(objectName));
    GameObject* raw = owned.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        raw->destroyed_ = parent->destroyed_;  // goes with its parent; never wakes
        parent->children_.push_back(std::move(owned));
    } else {
        home.roots_.push_back(std::move(owned));
    }
    return raw;
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
    const GameObject* found = nullptr;
    Walk([&](const GameObject* g) {
        if (g->IsDestroyed() || (!includeInactive && !g->activeInHierarchy())) return true;
        if (g->name == objectName) found = g;
        return found == nullptr;
    });
    return const_cast<GameObject*>(found);
}

bool Scene::HasPendingDestruction() const { return !destroyObjects_.empty() || !destroyComponents_.empty(); }

bool Scene::CallOperation(std::string_view targetAndOperation, const OpArg& arg) {
    // Splits at the last dot, so object names may contain dots: "Lab.Door1.Open" calls Open on
    // "Lab.Door1".
    auto dot = targetAndOperation.rfind('.');
    if (dot == std::string_view::npos) {
        Log::Warn("Operation '" + std::string(targetAndOperation) + "' must read object.Operation");
        return false;
    }
    auto objectName = targetAndOperation.substr(0, dot);
    GameObject* target = Find(objectName);
    // An active object wins over an inactive one of the same name, wherever they stand in the
    // tree.
    if (!target) target = Find(objectName, true);
    if (!target) {
        Log::Warn("No object named '" + std::string(objectName) + "' in scene '" + name_ + "'");
        return false;
    }
    return OperationRegistry::Global().Call(*target, targetAndOperation.substr(dot + 1), arg);
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    Walk([&](const GameObject*) { ++n; return true; });
    return n;
}

void Scene::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    // The order fixed, update, late gives slots_ its meaning; Unregister and Compact rely on the
    // same order.
    List* lists[3] = {&fixedList_, &updateList_, &lateList_};
    uint8_t bits[3] = {kUsesFixedUpdate, kUsesUpdate, kUsesLateUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!(c->callbacks_ & bits[k])) continue;
        c->slots_[k] = static_cast<int32_t>(lists[k]->items.size());
        lists[k]->items.push_back(c);
    }
}

void Scene::Unregister(Component* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    List* lists[3] = {&fixedList_, &updateList_, &lateList_};
    for (int k = 0; k < 3; ++k) {
        if (c->slots_[k] < 0) continue;
        // Leaves a hole instead of erasing: a pass may be walking this list, and the other
        // components' slots must stay valid.
        lists[k]->items[static_cast<size_t>(c->slots_[k])] = nullptr;
        lists[k]->holes++;
        c->slots_[k] = -1;
    }
}

void Scene::Compact(List& list) {
    if (list.holes == 0 || iterating_) return;
    int k = &list == &fixedList_ ? 0 : (&list == &updateList_ ? 1 : 2);
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->slots_[k] = static_cast<int32_t>(out);
        // Packing in place works because out never overtakes the read position: {A, null, C}
        // becomes {A, C}, and C's slot goes from 2 to 1.
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void Scene::WakeComponent(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before Awake runs, so a nested activation does not wake the component twice.
    c->awoken_ = true;
    // The object may have moved scenes (DontDestroyOnLoad) since this walk began.
    c->gameObject_->scene_->Register(c);
    c->Awake();
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledCalled_ || c->destroyed_ || !c->awoken_) return;
    c->enabledCalled_ = true;
    // At most one queue entry per component, however often it is switched off and on before its
    // Start.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        c->gameObject_->scene_->pendingStart_.push_back(c);
    }
    c->OnEngineEnable();
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    // Pairs the callbacks: without a preceding enable there is no disable, and clearing the flag
    // first stops a nested call from repeating it.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnEngineDisable();
    c->OnDisable();
}

void Scene::Activate() {
    if (activated_) return;
    activated_ = true;
    walkDepth_++;
    // A snapshot: an Awake that calls DontDestroyOnLoad takes its root out of roots_.
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots) ActivateTree(r);
    walkDepth_--;
    ApplyPendingReparents();
}

void Scene::ActivateTree(GameObject* go) {
    if (!go->activeInHierarchy_ || go->destroyed_) return;
    // Walks by index because an Awake may add components or children and reallocate these vectors.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        WakeComponent(c);
        // Checked after Awake, which may have disabled the component or deactivated its object.
        if (c->enabled_ && go->activeInHierarchy_) EnableComponent(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) ActivateTree(go->children_[i].get());
}

void Scene::ApplyPendingReparents() {
    // Moving objects during a walk would disturb the child lists being traversed, so the requests
    // wait for the outermost walk to end.
    if (walkDepth_ > 0 || pendingReparents_.empty()) return;
    auto pending = std::move(pendingReparents_);
    pendingReparents_.clear();
    for (auto& [child, target] : pending)
        if (!child->destroyed_) child->SetParent(target.first, target.second);
}

void Scene::RunStarts() {
    // The batch holds raw pointers: an immediate destruction inside Start must wait.
    bool outer = !iterating_;
    iterating_ = true;
    // A Start may enable further components; the loop starts them in this same call.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            // Cleared before the checks below, or a component skipped for being disabled could not
            // be queued again by EnableComponent.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when next enabled
            c->started_ = true;
            c->Start();
        }
    }
    if (outer) iterating_ = false;
}

template <class F>
void Scene::RunList(List& list, F&& call) {
    bool outer = !iterating_;
    iterating_ = true;
    // Components registered during the pass are appended beyond n and get their first call in the
    // next pass.
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) call(c);
    }
    // A nested pass leaves the flag set for the outer one.
    if (outer) iterating_ = false;
}

void Scene::RunFixedUpdate() { RunList(fixedList_, [](Component* c) { c->FixedUpdate(); }); }
void Scene::RunUpdate() { RunList(updateList_, [](Component* c) { c->Update(); }); }
void Scene::RunLateUpdate() { RunList(lateList_, [](Component* c) { c->LateUpdate(); }); }

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The whole subtree reads as destroyed at once, but just the top object is queued. Its
        // components keep updating until the flush.
        g->destroyed_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    object->scene_->destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The component is not marked yet, so it can be queued twice; once the first entry has freed
    // it, the second WeakRef reads empty.
    component->scene()->destroyComponents_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Handed over so that the walk flags tested below belong to the scene that owns the object.
    if (object->scene_ != this) {
        object->scene_->DestroyImmediate(object);
        return;
    }
    if (iterating_ || walkDepth_ > 0) {
        Log::Warn("DestroyImmediate of '" + object->name + "' during an update walk: deferred to the end of the frame");
        Destroy(object);
        return;
    }
    Destroy(object);
    // Flushes the entire queue, so anything destroyed earlier in the frame goes now as well.
    FlushDestroyed();
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Disabling comes before destroyed_ is set, so OnDisable still sees a live component, and
    // OnDestroy follows it.
    DisableComponent(c);
    c->StopAllRoutines();
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    // Its lists are those of the scene it is in now: it may have moved since Destroy was asked.
    Scene* home = c->gameObject_->scene_;
    home->Unregister(c);
    // pendingStart_ holds raw pointers, and one left behind would dangle once the component is
    // freed.
    if (c->startQueued_) std::erase(home->pendingStart_, c);
    c->startQueued_ = false;
}

void Scene::DestroyTreeNow(GameObject* go) {
    go->destroyed_ = true;
    // Children go before their parent's own components, last to first. The index is tested again
    // because an OnDestroy may have shortened the list.
    for (size_t i = go->children_.size(); i-- > 0;)
        if (i < go->children_.size()) DestroyTreeNow(go->children_[i].get());
    for (size_t i = 0; i < go->components_.size(); ++i) DestroyComponentNow(go->components_[i].get());
}

void Scene::FreeObject(GameObject* go) {
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        // Erasing the owning pointer deletes the object and everything below it, so go is invalid
        // afterwards.
        std::erase_if(siblings, [go](const auto& p) { return p.get() == go; });
    } else {
        std::erase_if(go->scene_->roots_, [go](const auto& p) { return p.get() == go; });
    }
}

void Scene::FlushDestroyed() {
    // Immediate destruction asked from an OnDestroy joins the next round instead of freeing
    // objects that the rounds below are still walking.
    bool outer = !iterating_;
    iterating_ = true;
    // OnDestroy may destroy more; a few rounds settle every chain a game builds.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Taking the list out lets an OnDestroy queue more without touching the one being walked.
        // Requests still left after 16 rounds stay queued for the next call.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            DestroyComponentNow(c);
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            GameObject* g = ref.Get();
            if (!g) continue;  // freed with an ancestor
            DestroyTreeNow(g);
            FreeObject(g);
        }
    }
    if (!outer) return;
    // Has to be cleared first, because Compact does nothing while a walk is on.
    iterating_ = false;
    Compact(fixedList_);
    Compact(updateList_);
    Compact(lateList_);
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> go) {
    ++treeVersion;
    go->scene_ = this;
    roots_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* go) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [go](auto& p) { return p.get() == go; });
    if (it == roots_.end()) return nullptr;
    ++treeVersion;
    // Moved out before the erase, which would otherwise delete the object; the caller now owns it.
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace rb
