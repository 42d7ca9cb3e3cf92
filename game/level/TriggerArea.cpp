/*
 * Keeps weak references to the tagged colliders now inside and fires an event list when the first
 * is added or when an exit empties the list.
 */
#include "game/level/TriggerArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace rb::game {

bool TriggerArea::Counts(const Collider2D* other) const {
    return other && other->gameObject() && other->gameObject()->tag == tag;
}

// A collider destroyed inside the area sends no exit; it must not hold the area "occupied".
void TriggerArea::Prune() {
    std::erase_if(_inside, [](const WeakRef<Collider2D>& c) { return !c.Get(); });
}

void TriggerArea::OnTriggerEnter2D(Collider2D* other) {
    if (!Counts(other)) return;
    Prune();
    if (std::any_of(_inside.begin(), _inside.end(), [other](const WeakRef<Collider2D>& c) { return c.Get() == other; }))
        return;
    _inside.emplace_back(other);
    // A second ball makes the size 2, so nothing fires; with once set, a later visit reaches size
    // 1 again but finds _entered true.
    if (_inside.size() != 1 || (once && _entered)) return;
    _entered = true;
    onEnter.Invoke();
}

void TriggerArea::OnTriggerExit2D(Collider2D* other) {
    if (!Counts(other)) return;
    const size_t before = _inside.size();
    std::erase_if(_inside, [other](const WeakRef<Collider2D>& c) { return c.Get() == other || !c.Get(); });
    // An exit that removed nothing leaves the size equal to before and must not fire onExit.
    if (_inside.size() == before || !_inside.empty() || (once && _exited)) return;
    _exited = true;
    onExit.Invoke();
}

}  // namespace rb::game
