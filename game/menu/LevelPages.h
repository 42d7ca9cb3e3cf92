#pragma once
// The level select's arithmetic: which page holds a level, how many pages there are, which
// highlighted dot marks a page, and what a tile shows. Pure, so the popup stays thin.
#include <cstdint>
#include <optional>

namespace rb::game {

class LevelPages {
public:
    LevelPages() = delete;

    static constexpr int32_t kBossEvery = 15;  // every fifteenth level is a boss level

    // 0-based page holding `level`; levels below 1 count as level 1.
    static int32_t PageOf(int32_t level, int32_t perPage);
    // ceil(maxLevel / perPage); 0 when there is no level.
    static int32_t PageCount(int32_t maxLevel, int32_t perPage);
    // The page to open on: the current level's page, kept within the pages that exist (with
    // every level finished the current level is maxLevel + 1, which may start a page of its own).
    static int32_t OpeningPage(int32_t currentLevel, int32_t maxLevel, int32_t perPage);
    // Level shown by tile `index` (0-based) of `page`.
    static int32_t LevelOnTile(int32_t page, int32_t index, int32_t perPage);
    static bool IsBossLevel(int32_t level) { return level > 0 && level % kBossEvery == 0; }
    // Index of the highlighted dot to show for `page`, out of `dotCount` dots; none without dots.
    static std::optional<int32_t> HighlightedDot(int32_t page, int32_t pages, int32_t dotCount);
    // The level started by the select's play button.
    static int32_t LevelToPlay(int32_t currentLevel, int32_t maxLevel);
};

// What one tile shows for a level, given the player's current (frontier) level.
struct TileLook {
    bool pass = false;     // the plain (or passed) tile face
    bool locked = false;   // the lock overlay
    bool boss = false;     // boss face and boss marker
    bool starRow = false;  // the row that holds the stars
    bool number = false;   // the level number
    int32_t starsShown = 0;

    static TileLook For(int32_t level, int32_t current, int32_t star, bool isBossLevel);
    bool operator==(const TileLook&) const = default;
};

}  // namespace rb::game
