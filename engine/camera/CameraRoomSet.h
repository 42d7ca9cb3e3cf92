#pragma once
// Indexed camera rooms placed in a level (a boss arena). Entering a room hands it to the rig of
// the main camera (or the one set here); leaving returns the camera to following.
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/core/Event.h"

namespace rb {

class CameraRoomSet final : public Component {
public:
    // Room bounds are relative to this object's position.
    std::vector<CameraRoom> rooms;
    WeakRef<CameraRig> rig;   // empty: the main camera's rig

    EventList<int> roomEntered;
    EventList<int> roomExited;

    // False (and a warning) for an index outside the set or when no rig exists.
    bool EnterRoom(int index);
    void ExitRoom(float transitionTime = -1);
    int currentRoom() const { return current_; }
    // The room's bounds in world units.
    Rect WorldBounds(int index) const;

private:
    CameraRig* Rig() const;
    int current_ = -1;
};

}  // namespace rb
