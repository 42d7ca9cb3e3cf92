#pragma once
// One run of a level as `--replay` plays it: the same scene builders, deterministic engine, seed,
// frame time and run clock, headless and without drawing. The bot holds the three actions
// through the bound keys, so what it records is exactly what a recording of a player would be;
// it reads the game's state to score a run and never writes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputReplay.h"

namespace rb {
class Scene;
}

namespace rb::levelbot {

// The three touch buttons for one frame.
struct Held {
    bool left = false, right = false, jump = false;
    bool operator==(const Held&) const = default;
};

// What the bot may know about a run at the end of a frame.
struct Probe {
    int frame = 0;         // frames run since the start
    Vector2 ball;          // world units
    Vector2 velocity;      // units/s
    int hp = 0;
    int deaths = 0;        // lives lost so far in this run
    int stars = 0;         // collected
    int starCount = 0;     // in the level
    uint32_t starMask = 0; // bit i: star i (scene order) collected
    bool won = false;      // the exit reached and the result recorded
    bool lost = false;     // the level is over without a win
    bool exiting = false;  // the gate has the ball: nothing the buttons do matters now
    Vector2 lastDeath;     // where the ball died last (valid when deaths > 0)
    bool arena = false;        // the ball has set off the boss's room trigger
    bool bossFight = false;    // the boss bar is up
    float bossHealth = 0;      // 0..1, while the bar is up
    bool bossStunned = false;  // its stomp area is open: a ball coming down on it lands a blow
    bool bossBeaten = false;
    Vector2 boss;              // its stomp area, else its body
    int minions = 0;           // the boss's own enemies alive (a boss may wait for them to go)
    Vector2 minion;            // the nearest of them to the ball
};

struct StarInfo {
    Vector2 position;
};

class LevelSim {
public:
    static constexpr uint64_t kSeed = 7;  // as the shipped replays
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Builds "Level <level>" from mapPath. Throws std::runtime_error when the map cannot be built.
    LevelSim(const std::string& mapPath, int level);
    ~LevelSim();
    LevelSim(const LevelSim&) = delete;
    LevelSim& operator=(const LevelSim&) = delete;

    // Runs one frame with these buttons held.
    void Step(Held held);
    const Probe& probe() const { return probe_; }
    // The stamp the next Step's input events will carry.
    uint64_t nextStamp() const;
    const std::vector<StarInfo>& stars() const { return stars_; }
    Vector2 exitPoint() const { return exit_; }
    bool hasExit() const { return hasExit_; }
    // The boss's room trigger, when the level has one.
    std::optional<Vector2> arenaPoint() const { return arena_; }

    // Everything the frames so far were built from, as a replay whose header allows `frames`.
    InputReplay Replay(int frames) const;
    std::string sceneName() const { return scene_; }

private:
    void ReadProbe();
    void FindBoss(Scene& scene);
    struct Game;
    std::unique_ptr<Game> game_;
    std::string scene_;
    Held held_;
    Probe probe_;
    std::vector<StarInfo> stars_;
    Vector2 exit_;
    bool hasExit_ = false;
    std::optional<Vector2> arena_;
    bool wasDead_ = false;
    int frame_ = 0;
    std::vector<StampedInputEvent> events_;
};

}  // namespace rb::levelbot
