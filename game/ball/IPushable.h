#pragma once
// Something the rolling ball shoves along when it drives against it from beside (a box).
#include "game/data/GameEnums.h"

namespace rb::game {

class IPushable {
public:
    virtual ~IPushable() = default;
    virtual void PushBox(MoveDirection direction, float force) = 0;
};

}  // namespace rb::game
