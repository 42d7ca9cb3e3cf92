/*
 * Loads a level map from Tiled's JSON and answers questions about it in world units. LoadFile
 * reads the text and hands it to Parse, which checks nesting, builds the JSON tree and lets
 * TiledMapReader fill a fresh TiledMap section by section; the first fault ends the load with one
 * message and no map. The reader works in a fixed order, since layers are checked against the map
 * size and tile objects look up their tileset. The queries at the end hand out pointers into the
 * map's own lists and turn pixel positions, y down, into world positions, y up.
 */
#include "game/level/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"

namespace rb::game {

using nlohmann::json;

const char* PropertyTypeName(PropertyType type) {
    switch (type) {
        case PropertyType::String: return "string";
        case PropertyType::Int: return "int";
        case PropertyType::Float: return "float";
        case PropertyType::Bool: return "bool";
        case PropertyType::Color: return "color";
        case PropertyType::Object: return "object";
        case PropertyType::File: return "file";
    }
    // Reached only by a value that matches no case above.
    return "?";
}

// The pointer refers to the object's own entry, so it holds only while that entry exists; null
// means the property is not set.
const MapProperty* MapObject::Find(std::string_view property) const {
    auto it = properties.find(property);
    return it == properties.end() ? nullptr : &it->second;
}

// Gives for example "object 7 'door'", or "object 7" without a name. The reader puts it in front
// of its messages, so id and name must be filled in first.
std::string MapObject::Describe() const {
    std::string out = "object " + std::to_string(id);
    if (!name.empty()) out += " '" + name + "'";
    return out;
}

namespace {

// An external file a map names (a tileset): a relative path that stays inside the map's folder
// (the levels folder), also through links. Why not, when it does not.
std::optional<std::string> CheckInsideFolder(const std::string& mapPath, const std::string& relative) {
    namespace fs = std::filesystem;
    // The root name is tested as well because on Windows "C:x.json" names a drive yet does not
    // count as absolute.
    const fs::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name())
        return "is not a path relative to the map";
    // This goes by the spelling alone, so "a/../b.json" is refused too although it would end up
    // inside the folder.
    for (const auto& part : rel)
        if (part == "..") return "leaves the levels folder";
    std::error_code ec;
    // Resolving links needs both sides in the same canonical form. The weak variant accepts a path
    // whose end does not exist, so a missing tileset gets past this point and is reported when it
    // is read.
    const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(mapPath)).parent_path(), ec);
    const fs::path full = fs::weakly_canonical(folder / rel, ec);
    if (ec) return "cannot be resolved";
    // Paths are compared part by part, not as text, so a folder "levels" is not mistaken for the
    // start of "levels2". Reaching the end of the folder's parts means the file lies beneath it.
    auto [f, r] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
    if (f != folder.end()) return "leaves the levels folder (through a link)";
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view text) {
    // Tiled writes "#AARRGGBB", or "#RRGGBB" for opaque colours; an unset colour is "".
    if (text.empty()) return Color(0, 0, 0, 0);
    // The '#' is optional; only the digits after it are counted below.
    if (text.front() == '#') text.remove_prefix(1);
    // At most eight digits get through, which is just what the 32 bits of v can hold.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        // Each digit pushes the earlier ones up by four bits, so the last two digits end in the
        // lowest byte.
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    auto byte = [&](int shift) { return static_cast<float>((v >> shift) & 0xFFu) / 255.0f; };
    if (text.size() == 6) return Color(byte(16), byte(8), byte(0), 1.0f);
    // "#80FF0000" gives alpha 128/255, about 0.5, with full red and no green or blue.
    return Color(byte(16), byte(8), byte(0), byte(24));
}

}  // namespace

// Walks the JSON with checks at every step; the first fault stops it with one message.
class TiledMapReader {
public:
    // Both references are kept, so the map and the error text must outlive the reader. One reader
    // serves one map, as the ids seen so far pile up in it.
    TiledMapReader(TiledMap& map, std::string& error) : map_(map), error_(error) {}

    // The order matters: the size comes before the layers that must match it, and the tilesets
    // before the objects that may take their class from a tile. Tile ids are checked last, once
    // everything is in place. On failure the map is left half filled and must be dropped, as Parse
    // does.
    bool Read(const json& root) {
        if (!root.is_object()) return Fail("the file is not a JSON object");
        // A missing flag, or one that is not a boolean, counts as a fixed size.
        if (root.contains("infinite") && root["infinite"].is_boolean() && root["infinite"].get<bool>())
            return Fail("infinite maps are not supported; save the map with a fixed size");
        // A map that names no orientation is accepted.
        if (auto o = StringField(root, "orientation"); o && *o != "orthogonal")
            return Fail("orientation '" + *o + "' is not supported; use orthogonal");
        if (!IntField(root, "width", map_.width_, "map") || !IntField(root, "height", map_.height_, "map") ||
            !IntField(root, "tilewidth", map_.tileWidth_, "map") || !IntField(root, "tileheight", map_.tileHeight_, "map"))
            return false;
        if (map_.width_ <= 0 || map_.height_ <= 0 || map_.width_ > TiledMap::kMaxTilesPerSide ||
            map_.height_ > TiledMap::kMaxTilesPerSide)
            return Fail("map size " + std::to_string(map_.width_) + "x" + std::to_string(map_.height_) +
                        " is outside 1.." + std::to_string(TiledMap::kMaxTilesPerSide) + " tiles a side");
        if (map_.tileWidth_ <= 0 || map_.tileHeight_ <= 0) return Fail("tile size must be positive");
        if (map_.tileWidth_ != map_.tileHeight_) return Fail("tiles must be square (one tile is one world unit)");
        if (!ReadProperties(root, map_.properties_, "map")) return false;
        // Tilesets may be missing; CheckGids then refuses the map if a cell or object uses a tile.
        if (root.contains("tilesets")) {
            if (!root["tilesets"].is_array()) return Fail("'tilesets' is not a list");
            for (const auto& ts : root["tilesets"])
                if (!ReadTileset(ts)) return false;
        }
        if (!root.contains("layers") || !root["layers"].is_array()) return Fail("the map has no 'layers' list");
        if (!ReadLayers(root["layers"])) return false;
        return CheckGids();
    }

private:
    static constexpr int kMaxGroupDepth = 16;
    static constexpr size_t kMaxPathPoints = 4096;  // a level path has a handful; stops a runaway list  // far beyond what a level needs; stops runaway recursion

    // Returns false so that a check can report and leave in one statement. Callers pass that false
    // straight up, which keeps the first message from being overwritten.
    bool Fail(const std::string& what) {
        error_ = map_.path_ + ": " + what;
        return false;
    }

    // A missing key and a value of another type look the same to the caller, which then picks its
    // own default or reports the fault.
    static std::optional<std::string> StringField(const json& o, const char* key) {
        if (!o.contains(key) || !o[key].is_string()) return std::nullopt;
        return o[key].get<std::string>();
    }
    // For required fields. The output is written only on success, and a number with a fraction
    // part such as 16.0 is refused because the parser stores it as floating point.
    bool IntField(const json& o, const char* key, int& out, const std::string& where) {
        if (!o.contains(key)) return Fail(where + " has no '" + key + "'");
        const json& v = o[key];
        if (!v.is_number_integer()) return Fail(where + ": '" + key + "' is not a whole number");
        int64_t n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return Fail(where + ": '" + key + "' is out of range");
        out = static_cast<int>(n);
        return true;
    }
    // On a missing key this succeeds and leaves the output as it was, so the caller's initial
    // value acts as the default. A caller that needs the key must test for it first.
    bool FloatField(const json& o, const char* key, float& out, const std::string& where) {
        if (!o.contains(key)) return true;  // optional: Tiled leaves zeros out at times
        const json& v = o[key];
        if (!v.is_number()) return Fail(where + ": '" + key + "' is not a number");
        double d = v.get<double>();
        // The limit is tested on the double, before the narrowing to float.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return Fail(where + ": '" + key + "' is out of range");
        out = static_cast<float>(d);
        return true;
    }

    // Shared by the map, tilesets, tiles, layers and objects; the given place goes in front of
    // each message. Having no properties at all is fine.
    bool ReadProperties(const json& owner, PropertyMap& out, const std::string& where) {
        if (!owner.contains("properties")) return true;
        const json& list = owner["properties"];
        if (!list.is_array()) return Fail(where + ": 'properties' is not a list");
        for (const auto& p : list) {
            if (!p.is_object()) return Fail(where + ": a property is not an object");
            auto name = StringField(p, "name");
            if (!name) return Fail(where + ": a property has no name");
            // A property without a type is read as a string.
            std::string type = StringField(p, "type").value_or("string");
            const std::string at = where + ", property '" + *name + "'";
            if (!p.contains("value")) return Fail(at + " has no value");
            const json& v = p["value"];
            MapProperty prop;
            if (type == "string" || type == "file") {
                if (!v.is_string()) return Fail(at + " is not text");
                prop.type = type == "string" ? PropertyType::String : PropertyType::File;
                prop.text = v.get<std::string>();
            } else if (type == "int" || type == "object") {
                if (!v.is_number_integer()) return Fail(at + " is not a whole number");
                int64_t n = v.get<int64_t>();
                if (n < INT32_MIN || n > INT32_MAX) return Fail(at + " is out of range");
                // Both types fill the integer and the number field, so a whole number can also be
                // read as a floating-point one. An object reference is not checked here for
                // whether that object exists.
                prop.type = type == "int" ? PropertyType::Int : PropertyType::Object;
                prop.integer = n;
                prop.number = static_cast<double>(n);
            } else if (type == "float") {
                if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(at + " is not a number");
                prop.type = PropertyType::Float;
                prop.number = v.get<double>();
            } else if (type == "bool") {
                if (!v.is_boolean()) return Fail(at + " is not true or false");
                prop.type = PropertyType::Bool;
                prop.flag = v.get<bool>();
            } else if (type == "color") {
                if (!v.is_string()) return Fail(at + " is not a colour");
                // An unset colour arrives as an empty text and is accepted as fully transparent
                // black.
                auto c = ParseColor(v.get<std::string>());
                if (!c) return Fail(at + " is not a colour like #AARRGGBB");
                prop.type = PropertyType::Color;
                prop.text = v.get<std::string>();
                prop.color = *c;
            } else {
                return Fail(at + " has type '" + type + "', which levels do not use");
            }
            // If a name occurs twice, the later value replaces the earlier one.
            out[*name] = std::move(prop);
        }
        return true;
    }

    // Takes a tileset written into the map or one kept in its own file. Either way firstgid comes
    // from the map's entry, since it says where this map places the tileset's ids.
    bool ReadTileset(const json& ref) {
        if (!ref.is_object()) return Fail("a tileset is not an object");
        Tileset ts;
        int firstGid = 0;
        if (!IntField(ref, "firstgid", firstGid, "a tileset")) return false;
        if (firstGid <= 0) return Fail("a tileset has firstgid " + std::to_string(firstGid) + "; it must be 1 or more");
        ts.firstGid = static_cast<uint32_t>(firstGid);
        // Points at the JSON that holds the tileset's contents. The external tree is declared at
        // this level so that it lives as long as the pointer to it.
        const json* body = &ref;
        json external;
        if (auto source = StringField(ref, "source")) {
            ts.source = *source;
            namespace fs = std::filesystem;
            // Must come before the file is opened, so that a path outside the folder is never
            // read.
            if (auto why = CheckInsideFolder(map_.path_, *source)) return Fail("tileset '" + *source + "' " + *why);
            fs::path full = fs::path(map_.path_).parent_path() / *source;
            std::string text, readError;
            if (!ReadFileText(full.string(), text, readError, TiledMap::kMaxFileBytes))
                return Fail("tileset '" + *source + "' cannot be read (" + readError + ")");
            // Nesting is measured on the raw text, before a tree is built from it.
            if (!JsonDepthWithin(text))
                return Fail("tileset '" + *source + "' nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            // With exceptions turned off, bad JSON comes back as a discarded value, which is
            // tested next.
            external = json::parse(text, nullptr, false);
            if (external.is_discarded() || !external.is_object())
                return Fail("tileset '" + *source + "' is not valid JSON");
            body = &external;
        }
        // An unnamed tileset goes by its source path, so messages can still point to it.
        ts.name = StringField(*body, "name").value_or(ts.source);
        const std::string where = "tileset '" + ts.name + "'";
        if (!IntField(*body, "tilecount", ts.tileCount, where)) return false;
        if (ts.tileCount < 0) return Fail(where + ": negative tilecount");
        if (!IntField(*body, "tilewidth", ts.tileWidth, where) || !IntField(*body, "tileheight", ts.tileHeight, where))
            return false;
        if (!ReadProperties(*body, ts.properties, where)) return false;
        if (body->contains("tiles")) {
            const json& tiles = (*body)["tiles"];
            if (!tiles.is_array()) return Fail(where + ": 'tiles' is not a list");
            for (const auto& t : tiles) {
                if (!t.is_object()) return Fail(where + ": a tile is not an object");
                TilesetTile tile;
                if (!IntField(t, "id", tile.id, where + ", a tile")) return false;
                // Tile ids count from 0 within their tileset: with a tilecount of 100, ids 0 to 99
                // are valid. TileFor relies on this numbering.
                if (tile.id < 0 || tile.id >= ts.tileCount)
                    return Fail(where + ": tile " + std::to_string(tile.id) + " is outside its " +
                                std::to_string(ts.tileCount) + " tiles");
                tile.className = StringField(t, "type").value_or(StringField(t, "class").value_or(""));
                if (!ReadProperties(t, tile.properties, where + ", tile " + std::to_string(tile.id))) return false;
                if (!ReadTileShapes(t, tile, where + ", tile " + std::to_string(tile.id))) return false;
                // Only tiles listed in the file get an entry; a second entry with the same id
                // replaces the first.
                ts.tiles[tile.id] = std::move(tile);
            }
        }
        // Ranges are half open, so neighbours may touch: ids 1..100 give a1 = 101, and a tileset
        // starting at 101 passes because 101 < 101 is false. The sums use 64 bits and cannot wrap.
        // Without overlaps, TilesetFor has one answer whatever the order of the list.
        for (const auto& other : map_.tilesets_) {
            const uint64_t a0 = other.firstGid, a1 = a0 + static_cast<uint64_t>(other.tileCount);
            const uint64_t b0 = ts.firstGid, b1 = b0 + static_cast<uint64_t>(ts.tileCount);
            if (a0 < b1 && b0 < a1) return Fail(where + " overlaps the tile ids of tileset '" + other.name + "'");
        }
        // Added only after its checks have passed; the name was needed for messages until here.
        map_.tilesets_.push_back(std::move(ts));
        return true;
    }

    // Only rectangles: terrain collides in boxes. Other shapes are refused so they are not lost quietly.
    bool ReadTileShapes(const json& t, TilesetTile& tile, const std::string& where) {
        // A tile without shapes is valid and keeps an empty list of rectangles.
        if (!t.contains("objectgroup")) return true;
        const json& group = t["objectgroup"];
        if (!group.is_object() || (group.contains("objects") && !group["objects"].is_array()))
            return Fail(where + ": 'objectgroup' is malformed");
        if (!group.contains("objects")) return true;
        for (const auto& o : group["objects"]) {
            if (!o.is_object()) return Fail(where + ": a collision shape is not an object");
            // The mere presence of one of these keys is enough to refuse the shape, whatever its
            // value.
            for (const char* other : {"ellipse", "point", "polygon", "polyline"})
                if (o.contains(other)) return Fail(where + ": collision shapes must be rectangles");
            Rect r;
            if (!FloatField(o, "x", r.x, where) || !FloatField(o, "y", r.y, where) ||
                !FloatField(o, "width", r.width, where) || !FloatField(o, "height", r.height, where))
                return false;
            float rotation = 0;
            if (!FloatField(o, "rotation", rotation, where)) return false;
            if (rotation != 0) return Fail(where + ": collision rectangles may not be turned");
            if (r.width <= 0 || r.height <= 0) return Fail(where + ": a collision rectangle has no area");
            // Stored as written in the file: in pixels with y pointing down, not converted to
            // world units.
            tile.collisionRects.push_back(r);
        }
        return true;
    }

    // Walks the layers in file order. A group is flattened: its children land in the same two
    // lists as top-level layers, and nothing is stored for the group itself.
    bool ReadLayers(const json& layers, int depth = 0) {
        // The outermost list has depth 0, so 16 groups inside one another pass and a 17th stops
        // the load.
        if (depth > kMaxGroupDepth) return Fail("layer groups nest deeper than " + std::to_string(kMaxGroupDepth));
        for (const auto& layer : layers) {
            if (!layer.is_object()) return Fail("a layer is not an object");
            std::string type = StringField(layer, "type").value_or("");
            std::string name = StringField(layer, "name").value_or("");
            // A layer is visible unless the file says false outright.
            bool visible = !(layer.contains("visible") && layer["visible"].is_boolean() && !layer["visible"].get<bool>());
            if (type == "tilelayer") {
                if (!ReadTileLayer(layer, name, visible)) return false;
            } else if (type == "objectgroup") {
                if (!ReadObjectLayer(layer, name)) return false;
            } else if (type == "group") {
                if (!layer.contains("layers") || !layer["layers"].is_array())
                    return Fail("group layer '" + name + "' has no 'layers' list");
                // The child reports its own fault, so here the false is just passed on.
                if (!ReadLayers(layer["layers"], depth + 1)) return false;
            } else if (type != "imagelayer") {
                // Image layers are skipped without a message; other types not handled above are an
                // error.
                return Fail("layer '" + name + "' has unknown type '" + type + "'");
            }
        }
        return true;
    }

    bool ReadTileLayer(const json& layer, const std::string& name, bool visible) {
        const std::string where = "layer '" + name + "'";
        TileLayer tl;
        tl.name = name;
        tl.visible = visible;
        if (!IntField(layer, "width", tl.width, where) || !IntField(layer, "height", tl.height, where)) return false;
        // Equal sizes let the cells of any tile layer be addressed with the map's own columns and
        // rows.
        if (tl.width != map_.width_ || tl.height != map_.height_)
            return Fail(where + " is " + std::to_string(tl.width) + "x" + std::to_string(tl.height) +
                        " tiles, the map " + std::to_string(map_.width_) + "x" + std::to_string(map_.height_));
        // A missing encoding is fine, as the data must be a plain list in any case.
        if (auto enc = StringField(layer, "encoding"); enc && *enc != "csv")
            return Fail(where + " is saved as " + *enc + "; save tile layers as CSV");
        if (!layer.contains("data") || !layer["data"].is_array()) return Fail(where + " has no 'data' list");
        const json& data = layer["data"];
        // Both sides are widened before multiplying, so the product is not formed in int.
        const size_t cells = static_cast<size_t>(tl.width) * static_cast<size_t>(tl.height);
        if (data.size() != cells)
            return Fail(where + " has " + std::to_string(data.size()) + " cells, expected " + std::to_string(cells));
        tl.gids.reserve(cells);
        tl.flips.reserve(cells);
        for (size_t i = 0; i < cells; ++i) {
            const json& v = data[i];
            // The signed test comes second, so a whole number that is stored as signed but not
            // negative still passes.
            if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
                return Fail(where + " cell " + std::to_string(i) + " is not a tile id");
            uint64_t raw = v.get<uint64_t>();
            if (raw > UINT32_MAX) return Fail(where + " cell " + std::to_string(i) + " is out of range");
            const uint32_t gid = static_cast<uint32_t>(raw);
            // The two lists run in step, one entry per cell. A tile 5 mirrored left to right is
            // stored as id 5 plus kFlipX; with its flip bits left in, the id would fall outside
            // the tileset ranges.
            tl.gids.push_back(ClearFlipBits(gid));
            tl.flips.push_back(static_cast<uint8_t>(((gid & kTileFlipHorizontal) ? kFlipX : 0) |
                                                    ((gid & kTileFlipVertical) ? kFlipY : 0)));
        }
        if (!ReadProperties(layer, tl.properties, where)) return false;
        // The layer joins the map only when complete, so on success the lists hold no partly read
        // layers.
        map_.tileLayers_.push_back(std::move(tl));
        return true;
    }

    // A layer without an 'objects' key is kept as an empty one.
    bool ReadObjectLayer(const json& layer, const std::string& name) {
        const std::string where = "layer '" + name + "'";
        ObjectLayer ol;
        ol.name = name;
        if (!ReadProperties(layer, ol.properties, where)) return false;
        if (layer.contains("objects")) {
            if (!layer["objects"].is_array()) return Fail(where + ": 'objects' is not a list");
            for (const auto& o : layer["objects"]) {
                MapObject obj;
                if (!ReadObject(o, name, obj)) return false;
                ol.objects.push_back(std::move(obj));
            }
        }
        map_.objectLayers_.push_back(std::move(ol));
        return true;
    }

    bool ReadObject(const json& o, const std::string& layer, MapObject& obj) {
        if (!o.is_object()) return Fail("layer '" + layer + "': an object is not a JSON object");
        // The id is read first because Describe, and with it the later messages, depends on it.
        if (!IntField(o, "id", obj.id, "an object in layer '" + layer + "'")) return false;
        if (obj.id <= 0) return Fail("layer '" + layer + "': object id " + std::to_string(obj.id) + " is not positive");
        // The set spans all object layers, so an id is unique in the whole map and FindObject can
        // stop at its first hit.
        if (!ids_.insert(obj.id).second) return Fail("two objects have id " + std::to_string(obj.id));
        obj.name = StringField(o, "name").value_or("");
        obj.className = StringField(o, "type").value_or("");
        // An empty type is treated like a missing one, so the class key gets its turn.
        if (obj.className.empty()) obj.className = StringField(o, "class").value_or("");
        obj.layerName = layer;
        const std::string where = obj.Describe();
        if (!FloatField(o, "x", obj.x, where) || !FloatField(o, "y", obj.y, where) ||
            !FloatField(o, "width", obj.width, where) || !FloatField(o, "height", obj.height, where) ||
            !FloatField(o, "rotation", obj.rotation, where))
            return false;
        if (obj.width < 0 || obj.height < 0) return Fail(where + " has a negative size");
        obj.visible = !(o.contains("visible") && o["visible"].is_boolean() && !o["visible"].get<bool>());
        auto flag = [&](const char* key) { return o.contains(key) && o[key].is_boolean() && o[key].get<bool>(); };
        // The first match wins. Point and ellipse must be set to true, while a polygon or polyline
        // counts by its key alone. With no match the shape keeps the default of MapObject.
        if (flag("point")) obj.shape = ObjectShape::Point;
        else if (flag("ellipse")) obj.shape = ObjectShape::Ellipse;
        else if (o.contains("polygon")) obj.shape = ObjectShape::Polygon;
        else if (o.contains("polyline")) obj.shape = ObjectShape::Polyline;
        if (obj.shape == ObjectShape::Polygon || obj.shape == ObjectShape::Polyline) {
            const char* key = obj.shape == ObjectShape::Polygon ? "polygon" : "polyline";
            if (!ReadPoints(o[key], obj, where + ": '" + key + "'")) return false;
        }
        else if (o.contains("text")) obj.shape = ObjectShape::Text;
        if (o.contains("gid")) {
            const json& g = o["gid"];
            // The range is tested in 64 bits, so the cast to 32 bits below loses nothing.
            if (!g.is_number_integer() || g.get<int64_t>() < 0 || g.get<int64_t>() > int64_t{UINT32_MAX})
                return Fail(where + ": 'gid' is not a tile id");
            obj.gid = ClearFlipBits(static_cast<uint32_t>(g.get<int64_t>()));
            // This overrides the shape chosen above. WorldCenter depends on it, because tile
            // objects are anchored at another corner.
            obj.shape = ObjectShape::Tile;
            // Tiled lets a tile object take its class from its tile.
            if (const TilesetTile* tile = map_.TileFor(obj.gid); tile && obj.className.empty()) obj.className = tile->className;
        }
        // Properties set on the tile are not merged in; the object holds only its own.
        return ReadProperties(o, obj.properties, where);
    }

    // Points stay in pixels relative to the object's (x, y); WorldPath adds the position and the
    // turn later.
    bool ReadPoints(const json& list, MapObject& obj, const std::string& where) {
        if (!list.is_array()) return Fail(where + " is not a list of points");
        // Checked before memory is reserved for the list.
        if (list.size() > kMaxPathPoints)
            return Fail(where + " has " + std::to_string(list.size()) + " points, more than " +
                        std::to_string(kMaxPathPoints));
        obj.points.reserve(list.size());
        for (const auto& p : list) {
            if (!p.is_object()) return Fail(where + ": a point is not an object");
            Vector2 v;
            // FloatField would let a missing coordinate pass and leave it at its initial value, so
            // both keys are tested first.
            if (!p.contains("x") || !p.contains("y")) return Fail(where + ": a point needs x and y");
            if (!FloatField(p, "x", v.x, where) || !FloatField(p, "y", v.y, where)) return false;
            obj.points.push_back(v);
        }
        return true;
    }

    // Looks for ids that no tileset covers. Id 0 stands for an empty cell or an object without a
    // tile and is skipped.
    bool CheckGids() {
        for (const auto& tl : map_.tileLayers_)
            for (size_t i = 0; i < tl.gids.size(); ++i)
                if (tl.gids[i] != 0 && !map_.TilesetFor(tl.gids[i])) {
                    // Turns the list index into column and row: with a width of 10, index 23 is
                    // cell (3, 2).
                    const size_t w = static_cast<size_t>(tl.width);
                    return Fail("layer '" + tl.name + "' cell (" + std::to_string(i % w) + ", " + std::to_string(i / w) +
                                "): tile id " + std::to_string(tl.gids[i]) + " is in no tileset");
                }
        for (const auto& ol : map_.objectLayers_)
            for (const auto& o : ol.objects)
                if (o.gid != 0 && !map_.TilesetFor(o.gid))
                    return Fail(o.Describe() + ": tile id " + std::to_string(o.gid) + " is in no tileset");
        return true;
    }

    TiledMap& map_;
    std::string& error_;
    // Object ids seen so far, across layers.
    std::set<int> ids_;
};

// The error text is set only on failure. The path is passed on because messages begin with it and
// external tilesets are found next to it.
std::optional<TiledMap> TiledMap::LoadFile(const std::string& path, std::string& error) {
    std::string text, readError;
    if (!ReadFileText(path, text, readError, kMaxFileBytes)) {
        error = path + ": the file cannot be read (" + readError + ")";
        return std::nullopt;
    }
    return Parse(text, path, error);
}

// Works on text already in memory, but may still read tileset files from the folder of the given
// path.
std::optional<TiledMap> TiledMap::Parse(std::string_view jsonText, const std::string& path, std::string& error) {
    if (!JsonDepthWithin(jsonText)) {
        error = path + ": its values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels, more than a level map can be";
        return std::nullopt;
    }
    json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) {
        error = path + ": not valid JSON";
        return std::nullopt;
    }
    // Filled in place by the reader; on a fault it is simply dropped, so callers never get a
    // partial map.
    TiledMap map;
    map.path_ = path;
    TiledMapReader reader(map, error);
    if (!reader.Read(root)) return std::nullopt;
    return map;
}

// If names repeat, the first in file order is returned.
const TileLayer* TiledMap::FindTileLayer(std::string_view name) const {
    for (const auto& l : tileLayers_)
        if (l.name == name) return &l;
    return nullptr;
}

// Leaves out the layer named kBotLayer. The pointers lead into the map's layers, so the map must
// outlive the list.
std::vector<const MapObject*> TiledMap::AllObjects() const {
    std::vector<const MapObject*> out;
    for (const auto& l : objectLayers_)
        if (l.name != kBotLayer)
            for (const auto& o : l.objects) out.push_back(&o);
    return out;
}

// Skips the same layer as AllObjects, so an id used there gives null even though it counted when
// ids were checked for duplicates.
const MapObject* TiledMap::FindObject(int id) const {
    for (const auto& l : objectLayers_)
        if (l.name != kBotLayer)
            for (const auto& o : l.objects)
                if (o.id == id) return &o;
    return nullptr;
}

// Accepts ids with or without flip bits. Id 0 finds nothing, since firstGid is at least 1, and the
// sum fits in 32 bits because both parts were read as non-negative ints.
const Tileset* TiledMap::TilesetFor(uint32_t gid) const {
    gid = ClearFlipBits(gid);
    for (const auto& ts : tilesets_)
        if (gid >= ts.firstGid && gid < ts.firstGid + static_cast<uint32_t>(ts.tileCount)) return &ts;
    return nullptr;
}

// Null has two meanings: the id is in no tileset, or its tileset has no entry for that tile.
const TilesetTile* TiledMap::TileFor(uint32_t gid) const {
    const Tileset* ts = TilesetFor(gid);
    if (!ts) return nullptr;
    // The key is the id within the tileset: with firstGid 101, gid 105 looks up tile 4.
    auto it = ts->tiles.find(static_cast<int>(ClearFlipBits(gid) - ts->firstGid));
    return it == ts->tiles.end() ? nullptr : &it->second;
}

// Flips y about the map's height: in a map of 20 rows of 16 pixels, 320 in all, a pixel y of 48
// lies 272 pixels above the bottom. This suits positions only; sizes must not be flipped.
Vector2 TiledMap::ToWorld(Vector2 pixels) const {
    const float mapHeightPx = static_cast<float>(height_ * tileHeight_);
    return {PixelsToUnits(pixels.x), PixelsToUnits(mapHeightPx - pixels.y)};
}

Vector2 TiledMap::WorldCenter(const MapObject& o) const {
    // Tiled turns an object about its anchor: the top-left of shapes, the bottom-left of tiles.
    float dx = o.width * 0.5f;
    // With y down, a tile's centre lies above its anchor and a shape's below. A 32x16 rectangle at
    // (100, 50) has its centre at (116, 58), a tile object of that size at (116, 42).
    float dy = o.shape == ObjectShape::Tile ? -o.height * 0.5f : o.height * 0.5f;
    if (o.shape == ObjectShape::Point) dx = dy = 0;
    const float rad = o.rotation * kDeg2Rad;
    // Turned by 90 degrees, the rectangle's offset (16, 8) becomes (-8, 16), so its centre moves
    // to (92, 66).
    const float c = std::cos(rad), s = std::sin(rad);
    // In Tiled's y-down frame this turns clockwise on screen, as Tiled does.
    const Vector2 offset{dx * c - dy * s, dx * s + dy * c};
    return ToWorld({o.x + offset.x, o.y + offset.y});
}

// Other shapes give an empty path. A polygon's first point is not repeated at the end, so the
// caller has to close the loop.
std::vector<Vector2> TiledMap::WorldPath(const MapObject& o) const {
    std::vector<Vector2> out;
    if (o.shape != ObjectShape::Polyline && o.shape != ObjectShape::Polygon) return out;
    // Tiled turns the corners clockwise on screen about the object's (x, y), as in WorldCenter.
    const float rad = o.rotation * kDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    out.reserve(o.points.size());
    // Each point is turned first, then moved to the object's position, and flipped to y up last;
    // turning after the flip would reverse the direction.
    for (const Vector2& p : o.points) out.push_back(ToWorld({o.x + p.x * c - p.y * s, o.y + p.x * s + p.y * c}));
    return out;
}

// Lengths are only scaled, and the object's rotation is not taken into account.
Vector2 TiledMap::WorldSize(const MapObject& o) const { return {PixelsToUnits(o.width), PixelsToUnits(o.height)}; }

}  // namespace rb::game
