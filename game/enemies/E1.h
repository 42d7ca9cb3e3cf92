#pragma once
// A rolling enemy that patrols between two markers, pausing at each end.
#include "game/enemies/RollingPatrol.h"

namespace rb::game {

class E1 : public RollingPatrol {
public:
    static constexpr const char* kClass = "E1";
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace rb::game
