#pragma once
// The starter of the first scene: loads the save record and sends the player straight into
// the frontier level, or into the menu once every level is finished.
#include "engine/core/Component.h"

namespace rb::game {

class SplashScene : public Component {
public:
    void Start() override;
};

}  // namespace rb::game
