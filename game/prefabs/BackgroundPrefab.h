#pragma once
// The backdrop behind a level: sky, far and near hills and the sun or moon for one time of day
// ("morning", "noon" or "night"). A map picks it with its `background` property; a `Background`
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
// Spans the whole map; `time` must be one IsBackgroundTime accepts.
GameObject* BuildBackground(Scene& scene, const TiledMap& map, std::string_view time);
void RegisterBackgroundPrefab(PrefabRegistry& registry);

}  // namespace rb::game
