/*
 * Keeps the object tree consistent while it is activated, rearranged and torn down. A change of
 * active flag runs down the subtree and wakes, enables or disables components through the scene; a
 * component attached to a live object takes the same steps alone. Callbacks run in the middle of
 * these walks and may call back in, so flags are read again after each wake and reparenting is
 * queued while the scene's walk depth is above zero. Reparenting passes ownership from one list to
 * another and carries scene registrations along when the scene changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Children go first, then our components, so nothing outlives what it hangs from.
    children_.clear();
    // Cleared by hand because implicit destruction runs in reverse declaration order and would
    // take transform_ before either list.
    components_.clear();
}

// Wraps any int into 0..31, negatives included: 33 gives 1, and -1 gives -1 + 32 = 31.
void GameObject::SetLayer(int layer) { layer_ = ((layer % 32) + 32) % 32; }

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // An object switched on under an inactive parent stops here: its effective state is still
    // false, so no callback runs and the children need no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Held by pointer: an Awake below may move this object to another scene.
    Scene* walked = scene_;
    walked->walkDepth_++;
    if (walked->isActivated() && !destroyed_) {
        // Goes by index and reads the size each turn, since an Awake may add components and
        // reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                walked->WakeComponent(c);
                // Awake may have disabled the component or deactivated this object, so both flags
                // are checked again.
                if (c->enabled_ && activeInHierarchy_) walked->EnableComponent(c);
            } else {
                walked->DisableComponent(c);
                c->StopAllRoutines();
            }
        }
    }
    // Passes the field rather than `now`, which is stale if a callback above changed this object's
    // state.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
    walked->walkDepth_--;
    walked->ApplyPendingReparents();
}

namespace detail {
// Counts up from 1 in order of request, so an id holds only within one run and must not be saved.
uint32_t NextComponentTypeId() {
    static uint32_t last = 0;
    return ++last;
}
}  // namespace detail

// Fills in the owner, callback mask and type id before Awake can run. On an inactive object or in
// a scene not yet activated the component is only stored; a later activation walk wakes it.
void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks, uint32_t typeId) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->callbacks_ = callbacks;
    c->concreteTypeId_ = typeId;
    components_.push_back(std::move(component));
    if (scene_->isActivated() && activeInHierarchy_ && !destroyed_) {
        // Awake may ask for immediate destruction of this object; c must outlive this call.
        Scene* home = scene_;
        // The old value is put back afterwards, so an Attach nested in another iteration does not
        // end the outer one early.
        bool wasIterating = home->iterating_;
        home->iterating_ = true;
        home->WakeComponent(c);
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) home->EnableComponent(c);
        home->iterating_ = wasIterating;
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbs from the new parent to its root; meeting this object, or starting at it, would close
    // a cycle of owners.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent refused: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    }
    if (scene_->walkDepth_ > 0) {
        // The tree is being walked (activation in progress): apply once the walk is over.
        scene_->pendingReparents_.push_back({this, {newParent, worldPositionStays}});
        return;
    }
    Vector3 worldPos = transform_.Position();
    Vector3 worldEuler = transform_.EulerAngles();
    Vector3 worldScale = transform_.LossyScale();

    Scene::TreeChanged();
    // Holds ownership between the two lists; erasing the entry without moving it out first would
    // delete this object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->ReleaseRoot(this);
    }
    parent_ = newParent;
    if (newParent) {
        if (newParent->scene_ != scene_) MoveToScene(*newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        Vector3 parentScale = newParent ? newParent->transform_.LossyScale() : Vector3::one();
        // Turns world scale into local scale: 6 under a parent scaled 2 becomes 3. Under a parent
        // scale near zero the world value is kept, avoiding a division by zero.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    } else {
        transform_.SetLocalPosition(transform_.LocalPosition());
    }
    // Taken out of a tree that is being destroyed: it was marked with that tree, so it must still
    // be freed with it rather than linger as a marked object that nothing frees.
    if (destroyed_ && !(newParent && newParent->destroyed_)) scene_->destroyObjects_.emplace_back(this);
    // The new parent may differ in active state, so components are enabled or disabled to match.
    RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

// Moves the subtree's registrations and queued Starts, so the old scene keeps no pointer to these
// components in those lists. The owning child lists are left alone.
void GameObject::MoveToScene(Scene& target) {
    if (scene_ == &target) return;
    Scene::TreeChanged();
    Scene* old = scene_;
    for (auto& c : components_) {
        if (c->registered_) {
            old->Unregister(c.get());
            target.Register(c.get());
        }
        if (c->startQueued_) {
            std::erase(old->pendingStart_, c.get());
            target.pendingStart_.push_back(c.get());
        }
    }
    scene_ = &target;
    for (auto& child : children_) child->MoveToScene(target);
}

GameObject* GameObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // Siblings may share a name: for "arm/hand", an "arm" without a "hand" is passed over and the
    // next "arm" is tried.
    for (const auto& child : children_) {
        if (child->name != head || child->destroyed_) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace rb
