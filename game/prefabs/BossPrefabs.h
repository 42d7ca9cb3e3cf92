#pragma once
// The second and third bosses and the coin burst a boss drops, as map objects.
namespace rb::game {

class PrefabRegistry;

void RegisterBossPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
