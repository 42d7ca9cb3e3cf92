#pragma once
// The interface of one scene: its canvases in draw order, pointer hits, and the routing of
// every pointer (the mouse and each finger separately) to down, up, enter, exit and click
// handlers. Pointer events are routed at the start of each frame, right after input.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/ui/UiDrawItem.h"

namespace rb {

class Canvas;
class Graphic;
class GameObject;

class UiSystem : public SceneService {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Enabled canvases, bottom first.
    std::vector<Canvas*> CanvasesInOrder() const;
    // Visible graphics, bottom first, each with the canvas it draws in.
    struct Entry {
        Graphic* graphic;
        Canvas* canvas;
    };
    std::vector<Entry> GraphicsInOrder() const;
    // The graphics one canvas draws itself (not those of canvases nested in it), bottom first.
    std::vector<Graphic*> GraphicsOf(const Canvas* canvas) const;
    // The topmost graphic under a canvas point that takes pointers, or null.
    Graphic* Raycast(Vector2 canvasPoint) const;
    // What to draw this frame, bottom first.
    std::vector<UiDrawItem> BuildDrawList() const;
    std::vector<UiDrawItem> BuildDrawList(const Canvas* canvas) const;

    // Routes one frame's pointer events (the frame hook passes Input::PointerEvents()).
    void ProcessPointerEvents(const std::vector<PointerEvent>& events);
    // The object a pointer pressed (null when it is up or pressed nothing).
    GameObject* PressedObject(int64_t pointerId) const;
    GameObject* HoveredObject(int64_t pointerId) const;

private:
    struct Track {
        WeakRef<GameObject> hovered;
        WeakRef<GameObject> pressed;
        WeakRef<GameObject> clickTarget;
        Vector2 pressPosition;
        bool down = false;
    };
    void Hover(Track& track, GameObject* target, const struct PointerEventData& data);

    Scene* scene_;
    uint32_t hook_ = 0;
    std::vector<WeakRef<Canvas>> canvases_;
    std::map<int64_t, Track> tracks_;
};

}  // namespace rb
