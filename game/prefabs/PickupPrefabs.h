#pragma once
// Factories for the power-up items, the coin ring and the rescue cage; the defaults are written
// beside their properties in the .cpp.
namespace rb::game {

class PrefabRegistry;

void RegisterPickupPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
