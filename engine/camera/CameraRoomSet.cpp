/*
 * Turns a room index into a world-space rectangle, hands it to a camera rig and remembers which
 * index is active. Entering checks the index and the rig before it changes anything. Both entering
 * and leaving raise their event last, so listeners see the updated index.
 */
#include "engine/camera/CameraRoomSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rb {

CameraRig* CameraRoomSet::Rig() const { return rig ? rig.Get() : CameraRig::Main(); }

Rect CameraRoomSet::WorldBounds(int index) const {
    if (index < 0 || index >= static_cast<int>(rooms.size())) return {};
    Rect r = rooms[static_cast<size_t>(index)].bounds;
    Vector3 p = transform().Position();
    // Only the position is applied: a room at x 2 in a set standing at x 10 starts at 12.
    return {r.x + p.x, r.y + p.y, r.width, r.height};
}

bool CameraRoomSet::EnterRoom(int index) {
    if (index < 0 || index >= static_cast<int>(rooms.size())) {
        Log::Warn("camera rooms '" + gameObject()->name + "': no room " + std::to_string(index) + " (the set has " +
                  std::to_string(rooms.size()) + ")");
        return false;
    }
    CameraRig* r = Rig();
    if (!r) {
        Log::Warn("camera rooms '" + gameObject()->name + "': no camera rig to confine");
        return false;
    }
    // Works on a copy so that the stored bounds stay relative and can be entered again.
    CameraRoom room = rooms[static_cast<size_t>(index)];
    room.bounds = WorldBounds(index);
    r->EnterRoom(room);
    current_ = index;
    roomEntered.Invoke(index);
    return true;
}

void CameraRoomSet::ExitRoom(float transitionTime) {
    if (current_ < 0) return;
    int left = current_;
    // The index is cleared and the event raised even when no rig is left to tell.
    current_ = -1;
    if (CameraRig* r = Rig()) r->ExitRoom(transitionTime);
    roomExited.Invoke(left);
}

}  // namespace rb
