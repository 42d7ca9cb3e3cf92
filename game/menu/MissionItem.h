#pragma once
// A button that loads its level at once when the level has been passed: no transition and no
// offline rule.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Button;
}

namespace rb::game {

class MissionItem : public Component {
public:
    WeakRef<Button> button;

    void Init(int32_t level);
    int32_t level() const { return _level; }

private:
    int32_t _level = 0;
};

}  // namespace rb::game
