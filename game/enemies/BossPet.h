#pragma once
// Marks an object as a boss's summoned pet, so level code can tell it from the map's own enemies.
#include "engine/core/Component.h"

namespace rb::game {

class BossPet final : public Component {};

}  // namespace rb::game
