#pragma once
// The level's physical set pieces a map can place: Rainbow, Spring, Water, Fan, BrokenPlatform,
// BrokenPlatform2, Box, Car and Cannon.

namespace rb::game {

class PrefabRegistry;

void RegisterPropPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
