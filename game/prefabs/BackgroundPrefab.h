#pragma once
// The backdrop behind a level: sky, far and near hills and the sun or moon for one time of day
// ("morning", "noon" or "night"), and the dark that fills the pits below the ground's line. A map picks it with its `background` property; a `Background`
// object placed on the map (string property `time`) replaces that choice.
#include <string_view>

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

class PrefabRegistry;
class TiledMap;

inline constexpr const char* kBackgroundClass = "Background";
inline constexpr const char* kDefaultBackground = "morning";

bool IsBackgroundTime(std::string_view time);
// The height (units from the map's bottom) that most columns of the colliding tile layers reach
// in one run up from the bottom row: the level's ground line. 0 when no column stands on it.
float GroundLine(const TiledMap& map);
// Spans the whole map; `time` must be one IsBackgroundTime accepts.
GameObject* BuildBackground(Scene& scene, const TiledMap& map, std::string_view time);
void RegisterBackgroundPrefab(PrefabRegistry& registry);

}  // namespace rb::game
