#pragma once
// Pointer events as data-wirable event lists: what the level's held touch buttons use (down
// calls "move right", up calls "stop"). Every finger on it is tracked, and a trigger that is
// hidden or disabled while held sends its up events then, so a press can never stay stuck
// (not when it is destroyed: its listeners go with it).
// Under a canvas group that is not interactable it takes no new press or click; ups and exits
// still come through.
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace rb {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler {
public:
    SceneEvent onPointerDown;
    SceneEvent onPointerUp;
    SceneEvent onPointerEnter;
    SceneEvent onPointerExit;
    SceneEvent onPointerClick;

    // Pointers down on it now.
    int heldPointerCount() const { return static_cast<int>(held_.size()); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

private:
    bool Interactable() const;
    std::set<int64_t> held_;
};

}  // namespace rb
