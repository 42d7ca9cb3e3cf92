#pragma once
// What the bot aims for and how it ranks runs: the stars in order, then the exit, followed along
// the designer's route when the map gives one. Hints live on an object layer named "bot", which
// the game skips: a polyline is the route (in the direction it is drawn), and points of class
// "jump" mark where a jump is wanted (the bot tries finer press timings near them).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "LevelSim.h"

namespace rb::game {
class TiledMap;
}

namespace rb::levelbot {

struct Hints {
    std::vector<Vector2> route;  // world units; empty: none
    std::vector<Vector2> jumps;
};

// Reads the "bot" layer of a map; an error names the file and the object at fault.
std::optional<Hints> ReadHints(const game::TiledMap& map, std::string& error);

// A polyline measured along its length.
class Route {
public:
    Route() = default;
    explicit Route(std::vector<Vector2> points);
    bool empty() const { return points_.size() < 2; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    struct Place {
        float along = 0;   // distance along the route of the nearest point
        float off = 0;     // distance from the route
    };
    Place Project(Vector2 p) const;

private:
    std::vector<Vector2> points_;
    std::vector<float> lengths_;  // along the route at each corner
};

class Scorer {
public:
    static constexpr double kWin = 1e9;
    static constexpr double kStar = 1000;
    static constexpr double kDeath = 5000;
    static constexpr double kHitPoint = 150;
    static constexpr double kBoss = 3000;  // the whole of a boss's health
    static constexpr double kArena = 500;  // into the boss's room
    static constexpr double kMinion = 300; // each of the boss's own enemies alive: stomp them
    // Between its stuns a boss hurts to touch: a run waits within reach of it, not on it.
    static constexpr float kBossReach = 6.0f, kBossKeepOff = 3.0f;

    Scorer(const std::vector<StarInfo>& stars, std::optional<Vector2> exit, const Hints& hints, int startHp);
    // The boss's room: no goal beyond it comes before the fight in it.
    void SetArena(Vector2 at) { arena_ = at; }

    // Higher is better. A run that lost, or won without every star, is a dead end.
    double Score(const Probe& p) const;
    bool Solved(const Probe& p) const { return p.won && p.stars == p.starCount; }
    // Star indices (scene order) in the order they are aimed at.
    const std::vector<int>& order() const { return order_; }
    // The point aimed at next: the first star of the order not taken yet, else the exit; the
    // arena first while they lie beyond it; in the arena, above the boss until it is beaten.
    std::optional<Vector2> NextGoal(const Probe& p) const;
    bool NearJumpHint(Vector2 ball, float reach) const;
    const Route& route() const { return route_; }

private:
    double Distance(Vector2 ball, Vector2 goal) const;
    float Along(Vector2 p) const;
    bool InFight(const Probe& p) const { return arena_ && (p.arena || p.bossFight) && !p.bossBeaten; }

    std::vector<StarInfo> stars_;
    std::optional<Vector2> exit_;
    std::optional<Vector2> arena_;
    Hints hints_;
    Route route_;
    std::vector<int> order_;
    int startHp_ = 3;
};

}  // namespace rb::levelbot
