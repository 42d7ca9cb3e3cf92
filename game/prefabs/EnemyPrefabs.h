#pragma once
// The enemies, the cannon and the first boss as map objects.
namespace rb::game {

class PrefabRegistry;

void RegisterEnemyPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
