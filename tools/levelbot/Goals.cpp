#include "Goals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level/TiledMap.h"

namespace rb::levelbot {

namespace {
constexpr const char* kHintLayer = "bot";
constexpr const char* kJumpClass = "jump";

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

std::optional<Hints> ReadHints(const game::TiledMap& map, std::string& error) {
    Hints hints;
    for (const game::ObjectLayer& layer : map.objectLayers()) {
        if (layer.name != kHintLayer) continue;
        for (const game::MapObject& o : layer.objects) {
            if (o.shape == game::ObjectShape::Polyline) {
                if (!hints.route.empty()) {
                    error = map.path() + ": " + o.Describe() + " is a second route on layer 'bot'; draw one polyline";
                    return std::nullopt;
                }
                hints.route = map.WorldPath(o);
                if (hints.route.size() < 2) {
                    error = map.path() + ": " + o.Describe() + " on layer 'bot' needs two points or more";
                    return std::nullopt;
                }
            } else if (o.className == kJumpClass) {
                hints.jumps.push_back(map.WorldCenter(o));
            } else {
                error = map.path() + ": " + o.Describe() + " on layer 'bot' is neither a route polyline nor a 'jump' point";
                return std::nullopt;
            }
        }
    }
    return hints;
}

Route::Route(std::vector<Vector2> points) : points_(std::move(points)) {
    float along = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) along += Length(points_[i] - points_[i - 1]);
        lengths_.push_back(along);
    }
}

Route::Place Route::Project(Vector2 p) const {
    Place best{0, std::numeric_limits<float>::max()};
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vector2 a = points_[i - 1], d = points_[i] - a;
        const float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector2 q{a.x + d.x * t, a.y + d.y * t};
        const float off = Length(p - q);
        if (off < best.off) best = {lengths_[i - 1] + t * (lengths_[i] - lengths_[i - 1]), off};
    }
    if (points_.size() == 1) best = {0, Length(p - points_[0])};
    return best;
}

Scorer::Scorer(const std::vector<StarInfo>& stars, std::optional<Vector2> exit, const Hints& hints, int startHp)
    : stars_(stars), exit_(exit), hints_(hints), route_(hints.route), startHp_(startHp) {
    for (size_t i = 0; i < stars_.size(); ++i) order_.push_back(static_cast<int>(i));
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int a, int b) { return Along(stars_[a].position) < Along(stars_[b].position); });
}

// How far along the level a point lies: along the route when there is one, else from left to right.
float Scorer::Along(Vector2 p) const { return route_.empty() ? p.x : route_.Project(p).along; }

std::optional<Vector2> Scorer::NextGoal(const Probe& p) const {
    // In a boss fight the way on is through the boss: from above, where a stomp lands; first
    // through the enemies it sent, when it waits for them to go.
    if (InFight(p) || (!arena_ && p.bossFight && !p.bossBeaten))
        return (p.minions > 0 && !p.bossStunned ? p.minion : p.boss) + Vector2{0, 2.0f};
    std::optional<Vector2> goal = exit_;
    for (int i : order_)
        if (i >= 32 || !(p.starMask & (1u << i))) {
            goal = stars_[i].position;
            break;
        }
    if (goal && arena_ && !p.arena && !p.bossBeaten && Along(*goal) > Along(*arena_)) return arena_;
    return goal;
}

double Scorer::Distance(Vector2 ball, Vector2 goal) const {
    const double straight = Length(goal - ball);
    if (route_.empty()) return straight;
    // Far off, the way there is along the route; close by, straight to the goal. Straying from
    // the route costs a little, so a run follows the way the designer drew.
    const Route::Place b = route_.Project(ball), g = route_.Project(goal);
    return std::max<double>(std::fabs(g.along - b.along), straight) + 0.5 * b.off;
}

double Scorer::Score(const Probe& p) const {
    if (p.lost || (p.won && p.stars < p.starCount)) return -kWin;
    if (p.won) return kWin - p.frame;
    double score = p.stars * kStar - p.deaths * kDeath - std::max(0, startHp_ - p.hp) * kHitPoint;
    if (arena_ && (p.arena || p.bossBeaten)) score += kArena;
    // Each blow to the boss counts like a star; a fight begun costs nothing.
    if (p.bossBeaten) score += kBoss;
    else if (p.bossFight) score += (1.0 - std::clamp(p.bossHealth, 0.0f, 1.0f)) * kBoss;
    score -= p.minions * kMinion;
    const std::optional<Vector2> goal = NextGoal(p);
    if (!goal) return score;
    if ((InFight(p) || p.bossFight) && !p.bossStunned && p.minions == 0) {
        // Not stompable: close enough to be on it when it is, but off its body.
        const float dx = std::fabs(p.ball.x - p.boss.x), d = Length(p.ball - p.boss);
        return score - std::max(0.0f, dx - kBossReach) - 10.0 * std::max(0.0f, kBossKeepOff - d);
    }
    return score - Distance(p.ball, *goal);
}

bool Scorer::NearJumpHint(Vector2 ball, float reach) const {
    for (Vector2 j : hints_.jumps)
        if (Length(j - ball) <= reach) return true;
    return false;
}

}  // namespace rb::levelbot
