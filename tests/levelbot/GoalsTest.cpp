// The bot's hints and how it ranks runs: a ranking that points the wrong way sends every search
// into a wall, so the cases that steer it are pinned here.
#include "Goals.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/TiledMap.h"

using namespace rb;
using namespace rb::levelbot;
using nlohmann::json;

namespace {

// A 20x10 map of 64 px tiles with an object layer "things" and the bot's layer.
std::optional<game::TiledMap> MapWith(json things, json bot, std::string& error) {
    json j = {{"width", 20}, {"height", 10}, {"tilewidth", 64}, {"tileheight", 64}, {"orientation", "orthogonal"},
              {"tilesets", json::array()},
              {"layers", json::array({{{"type", "objectgroup"}, {"name", "things"}, {"objects", things}},
                                      {{"type", "objectgroup"}, {"name", "bot"}, {"objects", bot}}})}};
    return game::TiledMap::Parse(j.dump(), "hints.tmj", error);
}

json Point(int id, const char* cls, float x, float y) {
    return {{"id", id}, {"type", cls}, {"x", x * 64}, {"y", (10 - y) * 64}, {"point", true}, {"width", 0}, {"height", 0}};
}

json RouteLine(int id, std::vector<std::pair<float, float>> pts) {
    json p = json::array();
    for (auto [x, y] : pts) p.push_back({{"x", x * 64}, {"y", -y * 64}});
    return {{"id", id}, {"type", ""}, {"x", 0}, {"y", 10 * 64}, {"width", 0}, {"height", 0}, {"polyline", p}};
}

}  // namespace

TEST(LevelBotHints, TheBotLayerIsReadByTheBotAndSkippedByTheGame) {
    std::string error;
    auto map = MapWith(json::array({Point(1, "StartLevel", 1, 1)}),
                       json::array({RouteLine(2, {{1, 1}, {10, 4}, {19, 1}}), Point(3, "jump", 9, 1)}), error);
    ASSERT_TRUE(map) << error;
    const auto hints = ReadHints(*map, error);
    ASSERT_TRUE(hints) << error;
    ASSERT_EQ(hints->route.size(), 3u);
    EXPECT_NEAR(hints->route[1].x, 10, 1e-4);
    EXPECT_NEAR(hints->route[1].y, 4, 1e-4);
    ASSERT_EQ(hints->jumps.size(), 1u);
    EXPECT_NEAR(hints->jumps[0].x, 9, 1e-4);
    // The game builds objects from AllObjects and resolves references with FindObject.
    ASSERT_EQ(map->AllObjects().size(), 1u);
    EXPECT_EQ(map->AllObjects()[0]->className, "StartLevel");
    EXPECT_EQ(map->FindObject(3), nullptr);
    EXPECT_NE(map->FindObject(1), nullptr);
}

TEST(LevelBotHints, AnythingElseOnTheBotLayerIsRefusedByName) {
    struct Case {
        const char* what;
        json bot;
        const char* says;
    } cases[] = {
        {"a coin", json::array({Point(5, "Coin", 3, 3)}), "object 5"},
        {"two routes", json::array({RouteLine(5, {{1, 1}, {2, 2}}), RouteLine(6, {{1, 1}, {3, 3}})}), "second route"},
        {"a one-point route", json::array({RouteLine(5, {{1, 1}})}), "two points"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto map = MapWith(json::array(), c.bot, error);
        ASSERT_TRUE(map) << c.what << ": " << error;
        EXPECT_FALSE(ReadHints(*map, error)) << c.what;
        EXPECT_NE(error.find("hints.tmj"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelBotRoute, ProjectsOntoTheNearestStretch) {
    const Route route({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        Vector2 p;
        float along, off;
    } cases[] = {
        {{5, 1}, 5, 1}, {{-3, 0}, 0, 3}, {{11, 5}, 15, 1}, {{10, 12}, 20, 2}, {{9, 9}, 19, 1},
    };
    for (const Case& c : cases) {
        const Route::Place at = route.Project(c.p);
        EXPECT_NEAR(at.along, c.along, 1e-4) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(at.off, c.off, 1e-4) << c.p.x << "," << c.p.y;
    }
    EXPECT_NEAR(route.length(), 20, 1e-4);
}

TEST(LevelBotScorer, AimsAtTheStarsInOrderThenTheExit) {
    const std::vector<StarInfo> stars = {{{30, 2}}, {{10, 2}}, {{20, 6}}};
    const Scorer scorer(stars, Vector2{40, 2}, Hints{}, 3);
    ASSERT_EQ(scorer.order(), (std::vector<int>{1, 2, 0}));  // left to right without a route
    Probe p;
    p.starCount = 3;
    p.hp = 3;
    p.ball = {5, 2};
    EXPECT_EQ(*scorer.NextGoal(p), (Vector2{10, 2}));
    p.starMask = 0b010;
    EXPECT_EQ(*scorer.NextGoal(p), (Vector2{20, 6}));
    p.starMask = 0b111;
    EXPECT_EQ(*scorer.NextGoal(p), (Vector2{40, 2}));

    // Closer is better; a star outweighs any distance in the level; deaths and hits cost.
    Probe near = p, far = p;
    near.starMask = far.starMask = 0;
    near.ball = {9, 2};
    far.ball = {2, 2};
    EXPECT_GT(scorer.Score(near), scorer.Score(far));
    Probe star = far;
    star.starMask = 0b010;
    star.stars = 1;
    EXPECT_GT(scorer.Score(star), scorer.Score(near));
    Probe died = near, hit = near;
    died.deaths = 1;
    hit.hp = 2;
    EXPECT_LT(scorer.Score(died), scorer.Score(hit));
    EXPECT_LT(scorer.Score(hit), scorer.Score(near));

    // A win with every star beats everything, sooner beating later; a win without them, or a
    // loss, is a dead end.
    Probe won = p;
    won.stars = 3;
    won.won = true;
    won.frame = 900;
    Probe sooner = won;
    sooner.frame = 600;
    EXPECT_GT(scorer.Score(sooner), scorer.Score(won));
    EXPECT_TRUE(scorer.Solved(won));
    Probe short_ = won;
    short_.stars = 2;
    Probe lost = near;
    lost.lost = true;
    EXPECT_FALSE(scorer.Solved(short_));
    EXPECT_LE(scorer.Score(short_), -Scorer::kWin);
    EXPECT_LE(scorer.Score(lost), -Scorer::kWin);
}

TEST(LevelBotScorer, WithARouteTheWayRoundCountsNotTheStraightLine) {
    // The route climbs a wall at x = 10 and comes back above the start to the star at (2, 8).
    Hints hints;
    hints.route = {{0, 1}, {10, 1}, {10, 8}, {2, 8}};
    const Scorer scorer({{{2, 8}}}, Vector2{20, 1}, hints, 3);
    Probe start, climbing;
    start.starCount = climbing.starCount = 1;
    start.hp = climbing.hp = 3;
    start.ball = {2, 1};      // under the star, the wrong side of the wall's way up
    climbing.ball = {10, 6};  // halfway up, further from the star in a straight line
    EXPECT_GT(scorer.Score(climbing), scorer.Score(start));
}

TEST(LevelBotScorer, TheArenaThenBlowsToTheBossThenTheStarsLeftAndTheExit) {
    // The arena's trigger at x = 30; star 0 on the way, star 1 beyond the arena's door.
    Scorer scorer({{{10, 2}}, {{50, 2}}}, Vector2{60, 2}, Hints{}, 3);
    scorer.SetArena({30, 5});
    Probe before;
    before.hp = 3;
    before.starCount = 2;
    before.stars = 1;
    before.starMask = 0b01;
    before.ball = {20, 2};
    before.boss = {36, 2};
    EXPECT_EQ(*scorer.NextGoal(before), (Vector2{30, 5})) << "the star beyond the arena waits for the fight";
    Probe inside = before;
    inside.arena = true;
    inside.ball = {28, 2};
    EXPECT_GT(scorer.Score(inside), scorer.Score(before) + 400) << "reaching the arena counts";
    EXPECT_EQ(*scorer.NextGoal(inside), (Vector2{36, 4}));  // above the boss, where a stomp comes from

    // While it is not stunned, a run keeps within reach of it but off it; once it is, above it.
    Probe fight = inside;
    fight.bossFight = true;
    fight.bossHealth = 1;
    fight.ball = {32, 2};
    Probe onIt = fight, farOff = fight;
    onIt.ball = {35, 2};
    farOff.ball = {22, 2};
    EXPECT_GT(scorer.Score(fight), scorer.Score(onIt));
    EXPECT_GT(scorer.Score(fight), scorer.Score(farOff));
    Probe stunned = fight, overIt = fight;
    stunned.bossStunned = overIt.bossStunned = true;
    overIt.ball = {36, 4};
    EXPECT_GT(scorer.Score(overIt), scorer.Score(stunned));

    // A blow outweighs any place in the arena; a hit costs less than a blow, a death more
    // than the whole fight; the beaten boss sends the run on to the star and then the exit.
    Probe blow = farOff;
    blow.bossHealth = 0.6f;
    EXPECT_GT(scorer.Score(blow), scorer.Score(overIt) + 1000);
    Probe hitBlow = blow;
    hitBlow.hp = 2;
    EXPECT_GT(scorer.Score(hitBlow), scorer.Score(overIt));
    Probe died = blow;
    died.deaths = 1;
    EXPECT_LT(scorer.Score(died), scorer.Score(fight));
    Probe beaten = inside;
    beaten.bossFight = false;
    beaten.bossBeaten = true;
    EXPECT_GT(scorer.Score(beaten), scorer.Score(blow));
    EXPECT_EQ(*scorer.NextGoal(beaten), (Vector2{50, 2}));
    beaten.stars = 2;
    beaten.starMask = 0b11;
    EXPECT_EQ(*scorer.NextGoal(beaten), (Vector2{60, 2}));
}
