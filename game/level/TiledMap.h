#pragma once
// A level map as the Tiled editor saves it in JSON (.tmj), read into plain records. Reading
// never throws: a damaged or unsupported map gives an error line naming the file and the fault.
//
// Units: Tiled measures in pixels with y pointing down. The world measures in units with y up,
// and one map tile is one world unit (the ball, radius 0.5, is one tile across). The map's
// bottom-left corner is the world origin. MapObject::WorldCenter and friends do the conversion.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rb::game {

// Tiled keeps three flip flags (and a hex-rotation flag) in the top bits of a tile id.
inline constexpr uint32_t kTileFlipMask = 0xF0000000u;
inline constexpr uint32_t ClearFlipBits(uint32_t gid) { return gid & ~kTileFlipMask; }
inline constexpr uint32_t kTileFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kTileFlipVertical = 0x40000000u;

// The mirror flags a cell keeps beside its cleared tile id. (Diagonal flips, Tiled's
// rotation by 90 degrees, are not drawn turned.)
enum TileFlip : uint8_t { kNoFlip = 0, kFlipX = 1, kFlipY = 2 };

enum class PropertyType { String, Int, Float, Bool, Color, Object, File };
const char* PropertyTypeName(PropertyType type);

struct MapProperty {
    PropertyType type = PropertyType::String;
    std::string text;    // string, file (as written, relative to the map) and colour ("#AARRGGBB")
    int64_t integer = 0;  // int, and object: the referenced object's id (0: none)
    double number = 0;    // float; ints also fill it
    bool flag = false;    // bool
    Color color;          // colour, parsed
};

using PropertyMap = std::map<std::string, MapProperty, std::less<>>;

enum class ObjectShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

struct MapObject {
    int id = 0;
    std::string name;
    std::string className;   // "type", or "class" as Tiled 1.9 wrote it
    float x = 0, y = 0;      // px, Tiled's frame (top-left of a rectangle, bottom-left of a tile object)
    float width = 0, height = 0;  // px
    float rotation = 0;      // degrees, clockwise as Tiled shows it
    ObjectShape shape = ObjectShape::Rectangle;
    uint32_t gid = 0;        // tile objects, flip bits cleared
    // Polyline and polygon corners, px from (x, y) before the object's rotation.
    std::vector<Vector2> points;
    bool visible = true;
    PropertyMap properties;
    std::string layerName;

    const MapProperty* Find(std::string_view property) const;
    // "object 12 'gate2'" — how error messages name the object.
    std::string Describe() const;
};

struct TilesetTile {
    int id = 0;                // local id within its tileset
    std::string className;     // "type" / "class"
    PropertyMap properties;
    // Rectangles drawn in Tiled's tile collision editor, px from the tile's top-left.
    std::vector<Rect> collisionRects;
};

struct Tileset {
    uint32_t firstGid = 1;
    std::string name;
    int tileCount = 0;
    int tileWidth = 0, tileHeight = 0;  // px
    std::string source;                 // the external .tsj, when there is one
    std::map<int, TilesetTile> tiles;   // only tiles that carry a class or properties
    PropertyMap properties;
};

struct TileLayer {
    std::string name;
    int width = 0, height = 0;       // tiles
    std::vector<uint32_t> gids;      // row-major from the top row, flip bits cleared, 0 = empty
    std::vector<uint8_t> flips;      // TileFlip flags per cell, same order
    bool visible = true;
    PropertyMap properties;

    size_t Index(int column, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column); }
    uint32_t At(int column, int row) const { return gids[Index(column, row)]; }
    uint8_t FlipsAt(int column, int row) const { return flips.empty() ? uint8_t{kNoFlip} : flips[Index(column, row)]; }
};

struct ObjectLayer {
    std::string name;
    std::vector<MapObject> objects;
    PropertyMap properties;
};

class TiledMap {
public:
    // Largest map side, in tiles, that we accept; keeps a damaged header from asking for gigabytes.
    static constexpr int kMaxTilesPerSide = 4096;
    static constexpr uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    static std::optional<TiledMap> LoadFile(const std::string& path, std::string& error);
    // `path` names the source in messages and anchors external tilesets.
    static std::optional<TiledMap> Parse(std::string_view json, const std::string& path, std::string& error);

    const std::string& path() const { return path_; }
    int width() const { return width_; }            // tiles
    int height() const { return height_; }          // tiles
    int tileWidth() const { return tileWidth_; }    // px
    int tileHeight() const { return tileHeight_; }  // px
    const std::vector<Tileset>& tilesets() const { return tilesets_; }
    const std::vector<TileLayer>& tileLayers() const { return tileLayers_; }
    const std::vector<ObjectLayer>& objectLayers() const { return objectLayers_; }
    const PropertyMap& properties() const { return properties_; }

    const TileLayer* FindTileLayer(std::string_view name) const;
    // The level bot's hints (tools/levelbot): an object layer the game does not build.
    static constexpr const char* kBotLayer = "bot";
    // Every object of every object layer but the bot's, in file order.
    std::vector<const MapObject*> AllObjects() const;
    const MapObject* FindObject(int id) const;
    // The tileset holding a (flip-cleared) gid, or null.
    const Tileset* TilesetFor(uint32_t gid) const;
    // Class and properties of a tile by gid; null when the tile carries none.
    const TilesetTile* TileFor(uint32_t gid) const;

    // Conversions from Tiled's pixel frame to world units (see the header comment).
    Vector2 ToWorld(Vector2 pixels) const;
    float PixelsToUnits(float pixels) const { return pixels / static_cast<float>(tileWidth_); }
    // Centre of an object in world units, with its rotation taken into account.
    Vector2 WorldCenter(const MapObject& object) const;
    // Size in world units.
    Vector2 WorldSize(const MapObject& object) const;
    // A polyline's or polygon's corners in world units, its rotation applied, in map order (a
    // polygon is not closed by repeating its first corner). Empty for other shapes.
    std::vector<Vector2> WorldPath(const MapObject& object) const;
    // Counter-clockwise degrees, as the engine's transforms turn.
    static float WorldRotation(const MapObject& object) { return -object.rotation; }

private:
    std::string path_;
    int width_ = 0, height_ = 0, tileWidth_ = 0, tileHeight_ = 0;
    std::vector<Tileset> tilesets_;
    std::vector<TileLayer> tileLayers_;
    std::vector<ObjectLayer> objectLayers_;
    PropertyMap properties_;
    friend class TiledMapReader;
};

}  // namespace rb::game
