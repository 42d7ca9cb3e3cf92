/*
 * Passes pointer events on to event lists and remembers which pointers are down, so that each
 * accepted press can be matched by one release.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

bool EventTrigger::Interactable() const { return EvaluateGroups(gameObject()).interactable; }

void EventTrigger::OnPointerDown(const PointerEventData& data) {
    if (!Interactable()) return;
    held_.insert(data.pointerId);
    onPointerDown.Invoke();
}

void EventTrigger::OnPointerUp(const PointerEventData& data) {
    // Interactable isn't asked here: a press taken before the group was locked must still get its
    // release.
    if (held_.erase(data.pointerId) == 0) return;  // already released when it was hidden
    onPointerUp.Invoke();
}

void EventTrigger::OnPointerEnter(const PointerEventData&) { onPointerEnter.Invoke(); }
void EventTrigger::OnPointerExit(const PointerEventData&) { onPointerExit.Invoke(); }
void EventTrigger::OnPointerClick(const PointerEventData&) {
    if (Interactable()) onPointerClick.Invoke();
}

void EventTrigger::OnDisable() {
    // The set is emptied before any listener runs, so listeners see no held pointers and a late up
    // for the same pointer is dropped.
    auto held = std::move(held_);
    held_.clear();
    // Being destroyed (with its scene, most often): whoever listens is going too.
    if (gameObject()->IsDestroyed()) return;
    for (size_t i = 0; i < held.size(); ++i) onPointerUp.Invoke();
}

}  // namespace rb
