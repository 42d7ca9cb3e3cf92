#pragma once
// The interface of every loaded scene: canvases in draw order, pointer hits, and the routing of
// every pointer (the mouse and each finger separately) to down, up, enter, exit and click
// handlers. One per engine, kept in the persistent scene so canvases marked to live across
// loads (the loading screen) block and take touches like any other. Pointer events are routed
// at the start of each frame, right after input.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawItem.h"

namespace rb {

class Canvas;
class Engine;
class Graphic;
class GameObject;
struct PointerEventData;

class UiSystem : public SceneService {
public:
    // Made by Get; lives in the persistent scene.
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;
    static UiSystem& Get(Engine& engine);

    // Canvases join while enabled and active and leave when they stop (Canvas does this itself).
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Enabled canvases of the loaded scenes, bottom first: by screen sorting key, then the
    // persistent scene before the active one, then tree order (as the renderer draws them).
    std::vector<Canvas*> CanvasesInOrder() const;
    // Visible graphics, bottom first, each with the canvas it draws in.
    struct Entry {
        Graphic* graphic;
        Canvas* canvas;
        GroupState groups;  // what the canvas groups above the graphic say
    };
    std::vector<Entry> GraphicsInOrder() const;
    // The graphics one canvas draws itself (not those of canvases nested in it), bottom first.
    static std::vector<Entry> GraphicsOf(Canvas* canvas);
    // The topmost graphic under a canvas point that takes pointers, or null.
    Graphic* Raycast(Vector2 canvasPoint) const;
    // What to draw this frame, bottom first.
    std::vector<UiDrawItem> BuildDrawList() const;
    static std::vector<UiDrawItem> BuildDrawList(Canvas* canvas);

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
    void Hover(Track& track, GameObject* target, const PointerEventData& data);

    Scene* scene_;
    uint32_t hook_ = 0;
    mutable ComponentRegistry<Canvas> canvases_;  // sorted into tree order when read
    std::map<int64_t, Track> tracks_;
};

}  // namespace rb
