/*
 * Builds small maps as JSON, parses them from text and checks what TiledMap makes of them:
 * objects, paths, properties, tile layers, tilesets and error messages. Map files measure in
 * pixels with y down, while the world uses tiles with y up, so on this 5-tile-high map a pixel y
 * becomes 5 - y / 32. Parse returns an empty optional on failure and puts the reason in a string
 * that starts with the map's path. That path also decides where external tilesets are looked for,
 * so those tests write real files to a scratch folder first.
 */
#include "game/level/TiledMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/game/level/LevelTestSupport.h"

using namespace rb;
using namespace rb::game;
using namespace rb::game::test;
using nlohmann::json;

namespace {

// A 10x5 map of 32 px tiles (world: 10 x 5 units) holding the given objects and tilesets.
json MapWith(json objects, json tilesets = json::array()) {
    // The json::array calls state a list outright, because nlohmann reads a brace list of
    // string-keyed pairs as an object.
    return {{"width", 10}, {"height", 5}, {"tilewidth", 32}, {"tileheight", 32}, {"orientation", "orthogonal"},
            {"tilesets", tilesets},
            {"layers", json::array({{{"type", "objectgroup"}, {"name", "things"}, {"objects", objects}}})}};
}

// Raises no test failure itself: a bad map comes back as an empty optional with the reason in
// error, and the caller checks it. The default path need not exist, since the text is handed over
// directly.
std::optional<TiledMap> ParseOrFail(const json& j, std::string& error, const std::string& path = "test.tmj") {
    return TiledMap::Parse(j.dump(), path, error);
}

}  // namespace

TEST(TiledMap, ClearFlipBitsKeepsTheTileId) {
    // The top four bits of a gid are flags. The cases set the upper three one at a time, then all
    // four together, and the id 5 must come through each time.
    const uint32_t cases[][2] = {{5, 5}, {0x80000005u, 5}, {0x40000005u, 5}, {0x20000005u, 5}, {0xF0000005u, 5}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClearFlipBits(c[0]), c[1]) << std::hex << c[0];
}

TEST(TiledMap, ObjectCentresInWorldUnitsWithYUp) {
    struct Case {
        const char* name;
        json object;
        Vector2 center;
        Vector2 size;
    };
    // The rectangle's centre is at pixel (32 + 32, 32 + 16) = (64, 48), so world (2, 5 - 1.5) =
    // (2, 3.5). The tile object's y marks its bottom edge, so its centre is 16 px above 160, at
    // 144, which gives 5 - 4.5 = 0.5. For the turned box the offset to the centre (32, 16) becomes
    // (-16, 32), which moves it to pixel (144, 64), so world (4.5, 3).
    const std::vector<Case> cases = {
        {"rectangle from its top-left", {{"x", 32}, {"y", 32}, {"width", 64}, {"height", 32}}, {2.0f, 3.5f}, {2, 1}},
        {"point", {{"x", 16}, {"y", 160}, {"point", true}}, {0.5f, 0.0f}, {0, 0}},
        {"tile object from its bottom-left", {{"x", 0}, {"y", 160}, {"width", 32}, {"height", 32}, {"gid", 1}}, {0.5f, 0.5f}, {1, 1}},
        // Turned 90° clockwise about its top-left: the box now hangs to the left of it.
        {"rectangle turned 90 degrees", {{"x", 160}, {"y", 32}, {"width", 64}, {"height", 32}, {"rotation", 90}},
         {4.5f, 3.0f}, {2, 1}},
    };
    // Covers gid 1, which the tile object uses.
    const json tileset = json::array({{{"firstgid", 1}, {"name", "t"}, {"tilecount", 1}, {"tilewidth", 32}, {"tileheight", 32}}});
    int id = 1;
    json objects = json::array();
    for (const Case& c : cases) {
        json o = c.object;
        // Ids count up from 1 in case order, so case i is found again as object i + 1.
        o["id"] = id++;
        o["name"] = c.name;
        objects.push_back(o);
    }
    std::string error;
    auto map = ParseOrFail(MapWith(objects, tileset), error);
    ASSERT_TRUE(map) << error;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const MapObject* o = map->FindObject(static_cast<int>(i + 1));
        ASSERT_NE(o, nullptr);
        Vector2 c = map->WorldCenter(*o);
        EXPECT_NEAR(c.x, cases[i].center.x, 1e-4f);
        EXPECT_NEAR(c.y, cases[i].center.y, 1e-4f);
        // The size is that of the unturned box: the case turned by 90 degrees still expects 2 by
        // 1, and the turn is reported by WorldRotation alone.
        Vector2 s = map->WorldSize(*o);
        EXPECT_FLOAT_EQ(s.x, cases[i].size.x);
        EXPECT_FLOAT_EQ(s.y, cases[i].size.y);
    }
    // Object 4 is the turned rectangle, so a case added before it would shift this id. The map
    // counts clockwise turns as positive and the world counterclockwise ones, hence the change of
    // sign.
    EXPECT_FLOAT_EQ(TiledMap::WorldRotation(*map->FindObject(4)), -90.0f);
}

TEST(TiledMap, PathsInWorldUnitsWithTheirRotation) {
    struct Case {
        const char* name;
        json object;
        ObjectShape shape;
        std::vector<Vector2> path;
    };
    // Points are pixel offsets from the object's own position with y down, so the last one lies 32
    // px above the anchor.
    const json corners = json::array({{{"x", 0}, {"y", 0}}, {{"x", 64}, {"y", 0}}, {{"x", 64}, {"y", -32}}});
    // The polyline's anchor (32, 128) is world (1, 1), so its corners are 2 to the right and then
    // 1 up. The polygon's anchor (32, 64) is world (1, 3); turned, the offset (64, 0) becomes (0,
    // 64), two units down at (1, 1), and (64, -32) becomes (32, 64), at (2, 1).
    const std::vector<Case> cases = {
        {"polyline from its anchor", {{"x", 32}, {"y", 128}, {"polyline", corners}}, ObjectShape::Polyline,
         {{1, 1}, {3, 1}, {3, 2}}},
        // Turned 90° clockwise on screen about its anchor: right becomes down, up becomes right.
        {"polygon turned 90 degrees", {{"x", 32}, {"y", 64}, {"rotation", 90}, {"polygon", corners}}, ObjectShape::Polygon,
         {{1, 3}, {1, 1}, {2, 1}}},
        {"rectangle has no path", {{"x", 32}, {"y", 32}, {"width", 32}, {"height", 32}}, ObjectShape::Rectangle, {}},
    };
    json objects = json::array();
    int id = 1;
    for (const Case& c : cases) {
        json o = c.object;
        o["id"] = id++;
        objects.push_back(o);
    }
    std::string error;
    auto map = ParseOrFail(MapWith(objects), error);
    ASSERT_TRUE(map) << error;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const MapObject& o = *map->FindObject(static_cast<int>(i + 1));
        EXPECT_EQ(o.shape, cases[i].shape);
        const std::vector<Vector2> path = map->WorldPath(o);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(path.size(), cases[i].path.size());
        for (size_t k = 0; k < path.size(); ++k) {
            EXPECT_NEAR(path[k].x, cases[i].path[k].x, 1e-4f) << "point " << k;
            EXPECT_NEAR(path[k].y, cases[i].path[k].y, 1e-4f) << "point " << k;
        }
    }
}

TEST(TiledMap, ReadsEveryPropertyType) {
    json props = json::array({
        {{"name", "s"}, {"type", "string"}, {"value", "hello"}},
        {{"name", "i"}, {"type", "int"}, {"value", -7}},
        {{"name", "f"}, {"type", "float"}, {"value", 0.25}},
        {{"name", "b"}, {"type", "bool"}, {"value", true}},
        {{"name", "c"}, {"type", "color"}, {"value", "#80ff0000"}},
        {{"name", "c6"}, {"type", "color"}, {"value", "#00ff00"}},
        {{"name", "o"}, {"type", "object"}, {"value", 1}},
        {{"name", "file"}, {"type", "file"}, {"value", "../music/theme.json"}},
        {{"name", "untyped"}, {"value", "plain"}},
    });
    std::string error;
    auto map = ParseOrFail(MapWith(json::array({{{"id", 1}, {"type", "Thing"}, {"properties", props}}})), error);
    ASSERT_TRUE(map) << error;
    // Points into the map, so the map must stay alive while the object is read.
    const MapObject& o = *map->FindObject(1);
    EXPECT_EQ(o.className, "Thing");
    EXPECT_EQ(o.Find("s")->text, "hello");
    EXPECT_EQ(o.Find("i")->integer, -7);
    EXPECT_EQ(o.Find("i")->type, PropertyType::Int);
    EXPECT_DOUBLE_EQ(o.Find("f")->number, 0.25);
    EXPECT_TRUE(o.Find("b")->flag);
    const Color c = o.Find("c")->color;
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    // Eight hex digits put alpha first: 80 is 128 of 255, then ff red. With six digits, as in c6,
    // alpha is 1.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(o.Find("c6")->color.g, 1.0f);
    EXPECT_FLOAT_EQ(o.Find("c6")->color.a, 1.0f);
    EXPECT_EQ(o.Find("o")->type, PropertyType::Object);
    // An object property keeps the id it refers to in the integer field.
    EXPECT_EQ(o.Find("o")->integer, 1);
    EXPECT_EQ(o.Find("file")->type, PropertyType::File);
    EXPECT_EQ(o.Find("untyped")->type, PropertyType::String);
    EXPECT_EQ(o.Find("absent"), nullptr);
}

// A map reads its tilesets only from its own folder, by a relative path, within the size cap.
TEST(TiledMap, ATilesetOutsideTheLevelsFolderIsRefused) {
    // Two separate folders: the map lives in the inside one, and the outside one holds a valid
    // tileset, so a refusal to load that file comes from where it is and not from its content.
    ScratchDir outside("tsj_outside");
    ScratchDir dir("tsj_inside");
    const std::string tileset =
        json({{"name", "ground"}, {"tilecount", 3}, {"tilewidth", 32}, {"tileheight", 32}}).dump();
    const std::string away = outside.Write("away.tsj", tileset);
    std::filesystem::create_directories(dir.path() / "sub");
    dir.Write("sub/ok.tsj", tileset);
    // The link's own name lies in the map's folder and only its target is outside, so a check on
    // the text of the path would let it pass.
    std::filesystem::create_symlink(away, dir.path() / "link.tsj");
    // One byte over the cap, the smallest size that has to be refused.
    dir.Write("huge.tsj", std::string(TiledMap::kMaxFileBytes + 1, ' '));
    struct Case {
        std::string source;
        const char* says;  // nullptr: it loads
    };
    const Case cases[] = {
        {"sub/ok.tsj", nullptr},
        {away, "not a path relative to the map"},
        {"../" + outside.path().filename().string() + "/away.tsj", "leaves the levels folder"},
        {"sub/../../x.tsj", "leaves the levels folder"},
        {"link.tsj", "leaves the levels folder (through a link)"},
        {"huge.tsj", "larger than"},
        {"", "not a path relative to the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        json m = MapWith(json::array(), json::array({{{"firstgid", 1}, {"source", c.source}}}));
        std::string error;
        // The map is written into the scratch folder and its real path passed on, since sources
        // are resolved from the folder of that path.
        auto map = ParseOrFail(m, error, dir.Write("map.tmj", m.dump()));
        if (!c.says) {
            EXPECT_TRUE(map) << error;
        } else {
            EXPECT_FALSE(map);
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

TEST(TiledMap, ReadsAnExternalTilesetNextToTheMap) {
    ScratchDir dir("tsj");
    dir.Write("ground.tsj", json({{"name", "ground"}, {"tilecount", 3}, {"tilewidth", 32}, {"tileheight", 32},
                                  {"tiles", json::array({{{"id", 2}, {"type", "fill"}}})}})
                                .dump());
    // With firstgid 10 and three tiles, this tileset owns gids 10 to 12, and the tile with id 2 is
    // gid 12.
    json m = MapWith(json::array(), json::array({{{"firstgid", 10}, {"source", "ground.tsj"}}}));
    std::vector<int> data(50, 0);
    // Index 49 is the last cell, column 9 of row 4, as 4 * 10 + 9 = 49. The diagonal flag is used
    // because it still fits in a signed int.
    data[49] = 12 | static_cast<int>(0x20000000);  // flipped diagonally
    m["layers"].push_back({{"type", "tilelayer"}, {"name", "ground"}, {"width", 10}, {"height", 5}, {"data", data}});
    std::string error;
    auto map = ParseOrFail(m, error, dir.Write("map.tmj", m.dump()));
    ASSERT_TRUE(map) << error;
    const TileLayer* layer = map->FindTileLayer("ground");
    ASSERT_NE(layer, nullptr);
    // At gives the bare tile id; the flip flag set above is already gone.
    EXPECT_EQ(layer->At(9, 4), 12u);
    const TilesetTile* tile = map->TileFor(layer->At(9, 4));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->className, "fill");
    // Gids 9 and 13 lie just outside the range on either side.
    EXPECT_EQ(map->TilesetFor(9), nullptr);
    EXPECT_EQ(map->TilesetFor(13), nullptr);
}

TEST(TiledMap, ATileObjectTakesItsClassFromItsTileUnlessItHasOne) {
    // Gid 2 is the tile with id 1, the one that has a class. Gid 1 is the tile with id 0, which
    // has no entry, so object 3 ends up with an empty class and no error.
    const json tileset = json::array({{{"firstgid", 1}, {"name", "props"}, {"tilecount", 2}, {"tilewidth", 32}, {"tileheight", 32},
                                       {"tiles", json::array({{{"id", 1}, {"type", "Coin"}}})}}});
    const json objects = json::array({{{"id", 1}, {"gid", 2}, {"width", 32}, {"height", 32}},
                                      {{"id", 2}, {"gid", 2}, {"type", "Star"}, {"width", 32}, {"height", 32}},
                                      {{"id", 3}, {"gid", 1}, {"width", 32}, {"height", 32}}});
    std::string error;
    auto map = ParseOrFail(MapWith(objects, tileset), error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->FindObject(1)->className, "Coin");
    EXPECT_EQ(map->FindObject(2)->className, "Star");
    EXPECT_EQ(map->FindObject(3)->className, "");
}

TEST(TiledMap, ReadsLayersInsideGroups) {
    json m = MapWith(json::array());
    // A copy, taken before the map's layers are replaced below, so the group can hold the old
    // layer list.
    json inner = m["layers"];
    inner[0]["objects"] = json::array({{{"id", 5}, {"type", "Marker"}, {"x", 0}, {"y", 0}}});
    m["layers"] = json::array({{{"type", "group"}, {"name", "g"}, {"layers", inner}}});
    std::string error;
    auto map = ParseOrFail(m, error);
    ASSERT_TRUE(map) << error;
    ASSERT_NE(map->FindObject(5), nullptr);
    // The object reports the layer that directly holds it, not the group around it.
    EXPECT_EQ(map->FindObject(5)->layerName, "things");
}

TEST(TiledMap, RejectsUnsupportedForms) {
    struct Case {
        const char* name;
        // Edits a valid map in place. Each case starts from a fresh one, so what the edit breaks
        // is the sole reason for the refusal.
        std::function<void(json&)> change;
        const char* says;
    };
    // Apart from the fault it is about, a case keeps the rest valid: the layer of negative cells
    // still has 50 values for its 10 by 5 cells. The rotation of 1e300 is a finite double but far
    // above the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"not an object", [](json& m) { m = json::array(); }, "not a JSON object"},
        {"no layers", [](json& m) { m.erase("layers"); }, "no 'layers'"},
        {"isometric", [](json& m) { m["orientation"] = "isometric"; }, "orthogonal"},
        {"non-square tiles", [](json& m) { m["tileheight"] = 16; }, "square"},
        {"zero tile size", [](json& m) { m["tilewidth"] = 0; m["tileheight"] = 0; }, "positive"},
        {"width as text", [](json& m) { m["width"] = "10"; }, "'width' is not a whole number"},
        {"base64 layer",
         [](json& m) { m["layers"].push_back({{"type", "tilelayer"}, {"name", "b"}, {"width", 10}, {"height", 5}, {"encoding", "base64"}, {"data", "AAAA"}}); },
         "CSV"},
        {"negative cell",
         [](json& m) { m["layers"].push_back({{"type", "tilelayer"}, {"name", "n"}, {"width", 10}, {"height", 5}, {"data", std::vector<int>(50, -1)}}); },
         "not a tile id"},
        {"unknown layer type", [](json& m) { m["layers"].push_back({{"type", "weird"}, {"name", "w"}}); }, "unknown type"},
        {"overlapping tilesets",
         [](json& m) {
             // The first tileset owns gids 1 to 4, so one that starts at 3 would claim 3 and 4 a
             // second time.
             m["tilesets"] = json::array({{{"firstgid", 1}, {"name", "a"}, {"tilecount", 4}, {"tilewidth", 32}, {"tileheight", 32}},
                                          {{"firstgid", 3}, {"name", "b"}, {"tilecount", 4}, {"tilewidth", 32}, {"tileheight", 32}}});
         },
         "overlaps"},
        {"class property type", [](json& m) { m["properties"] = json::array({{{"name", "k"}, {"type", "class"}, {"value", json::object()}}}); },
         "type 'class'"},
        {"groups nested without end",
         [](json& m) {
             json layers = json::array();
             // Wraps the list so far in one more group on each pass, which gives 40 levels with an
             // empty list innermost.
             for (int i = 0; i < 40; ++i) layers = json::array({{{"type", "group"}, {"name", "g"}, {"layers", layers}}});
             m["layers"] = layers;
         },
         "nest deeper"},
        {"round tile collision",
         [](json& m) {
             // The ellipse sits in the collision shapes of a tile, not on an object layer.
             m["tilesets"] = json::array({{{"firstgid", 1}, {"name", "a"}, {"tilecount", 1}, {"tilewidth", 32}, {"tileheight", 32},
                                           {"tiles", json::array({{{"id", 0}, {"objectgroup", {{"objects", json::array({{{"id", 1}, {"ellipse", true}, {"width", 8}, {"height", 8}}})}}}}})}}});
         },
         "rectangles"},
        {"object id zero", [](json& m) { m["layers"][0]["objects"] = json::array({{{"id", 0}}}); }, "not positive"},
        {"infinite rotation", [](json& m) { m["layers"][0]["objects"] = json::array({{{"id", 1}, {"rotation", 1e300}}}); }, "out of range"},
        {"polyline not a list", [](json& m) { m["layers"][0]["objects"] = json::array({{{"id", 1}, {"polyline", 3}}}); }, "not a list of points"},
        {"polygon point without y",
         [](json& m) { m["layers"][0]["objects"] = json::array({{{"id", 1}, {"polygon", json::array({{{"x", 1}}})}}}); },
         "needs x and y"},
        {"polyline point as text",
         [](json& m) { m["layers"][0]["objects"] = json::array({{{"id", 1}, {"polyline", json::array({{{"x", "1"}, {"y", 0}}})}}}); },
         "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json m = MapWith(json::array());
        c.change(m);
        std::string error;
        EXPECT_FALSE(ParseOrFail(m, error, "odd.tmj"));
        // Finding the text at position 0 means the message starts with the path, so whoever reads
        // it knows which map to open.
        EXPECT_EQ(error.rfind("odd.tmj: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
