#pragma once
// Pointer events for interface objects. A component that implements one of these interfaces
// receives that event when it reaches its object: the topmost graphic under the pointer is
// found, and each kind of event goes to the nearest object from there upward that handles it.
#include <cstdint>

#include "engine/core/Math.h"

namespace rb {

class GameObject;

struct PointerEventData {
    int64_t pointerId = -1;
    Vector2 position;        // canvas units
    Vector2 pressPosition;   // where this pointer went down
    bool isTouch = false;
    bool canceled = false;   // an up that must not count as a click (focus loss, a hidden button)
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the down, wherever the pointer is let go.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// Sent on release when the pointer is still over the object that took the down.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace rb
