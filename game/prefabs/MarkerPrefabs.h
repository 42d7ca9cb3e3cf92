#pragma once
// Plain placed points: `StartLevel` (where the level begins; exactly one per map) and `Marker`
// (any named spot other objects refer to: an exit, a patrol point). Both keep only their position;
// a Marker may carry a `tag` string.
namespace rb::game {

class PrefabRegistry;

inline constexpr const char* kStartLevelClass = "StartLevel";
inline constexpr const char* kMarkerClass = "Marker";

void RegisterMarkerPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
