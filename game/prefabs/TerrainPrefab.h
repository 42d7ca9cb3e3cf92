#pragma once
// `Terrain`: a rectangle object that is solid ground where tiles do not fit (slopes, hidden
// walls). It may be turned. Properties: `friction` (float, default the physics default) and
// `layer` (string, a physics layer name, default "Ground").
namespace rb::game {

class PrefabRegistry;

void RegisterTerrainPrefab(PrefabRegistry& registry);

}  // namespace rb::game
