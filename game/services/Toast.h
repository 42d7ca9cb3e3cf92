#pragma once
// The framework's own popup: a short message that closes by itself after stayDuration of game
// time (a paused game keeps it up). A second message while one is up replaces the text, plays
// the opening again and restarts the stay time.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/BasePopup.h"

namespace rb {
class Text;
}

namespace rb::game {

class Toast : public BasePopup {
public:
    WeakRef<Text> descriptionTxt;
    float stayDuration = 1.5f;  // s of scaled time; the scene may set its own

    void Awake() override;
    void Initialized(const std::string& description);
    // This message stays staySeconds instead of stayDuration.
    void Initialized(const std::string& description, float staySeconds);

private:
    Routine Stay();
    RoutineHandle _stay;
    float _thisStay = 0;  // s; 0: stayDuration
};

}  // namespace rb::game
