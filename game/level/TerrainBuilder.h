#pragma once
// Builds a map's tile layers into the scene: one TerrainRenderer per visible tile layer and,
// for the layers that collide, static boxes merged into long runs on the "Ground" physics layer.
//
// Tileset tiles say what they are: the tile's class (or a string property `piece`) names the
// atlas piece ("top", "fill", "top_left", "platform_mid", ...), drawn as
// "terrain/<theme>/<piece>". A tile collides over its whole cell unless it has `collision`
// false, rectangles drawn in Tiled's tile collision editor (their height span is used; boxes
// always cover the cell's width), or `collisionBottom` / `collisionTop` (fractions of the cell
// from its bottom), which win over drawn rectangles.
// A layer collides when its bool property `collision` says so; without it, the layer named
// "ground" collides and the others only draw.
#include <string>
#include <string_view>

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

class TiledMap;

class TerrainBuilder {
public:
    struct Result {
        GameObject* root = nullptr;  // "Terrain"; null on failure (nothing is left in the scene)
        int colliderCount = 0;       // boxes made for the colliding layers
        std::string error;
    };
    // Themes the terrain atlas draws.
    static bool IsTheme(std::string_view theme);
    static Result Build(Scene& scene, const TiledMap& map, std::string_view theme);
};

}  // namespace rb::game
