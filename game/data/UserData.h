#pragma once
// The save record and its child records: plain data, owned and changed only by
// GameDataManager, written whole under "ball_data_t1" after every change.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/data/GameEnums.h"
#include "game/data/StartData.h"

namespace rb::game {

// The highest level number a record may hold: reading refuses more, so nothing may store more.
inline constexpr int32_t kMaxLevelNumber = 1'000'000;

// The result of the last finished level, kept until the menu consumes it.
struct LastLevelData {
    GameResult result = GameResult::None;
    int32_t level = 0;
    int32_t stars = 0;  // collected in that run
    int32_t coins = 0;  // collected in that run
};

struct GiftData {
    DateTime refreshTime;  // UTC: when the gift list was last refreshed
    std::vector<std::string> skinList;
    int32_t adProgress = 0;  // rewarded ads watched toward the gift box
};

struct DailyGiftTime {
    int32_t dayIndex = 1;
    std::vector<int32_t> dayClaimed;
    DateTime lastRewardTime;
    bool enableDaily = true;
    // dayIndex 1, nothing claimed, last reward at yesterday's local midnight.
    static DailyGiftTime New();
};

struct LevelPlayedInfo {
    int32_t level = 0;
    bool win = false;       // the first finished run of the level was a win
    int32_t countGame = 0;  // finished runs counted until the first win
};

struct UserData {
    DateTime createTime;  // local clock; starts the special-offer window
    std::map<std::string, int32_t, std::less<>> currency;
    std::map<std::string, bool, std::less<>> trigger;
    // Best star count per level: key = stars (0-3, always present), value = levels with that best.
    std::map<int32_t, std::vector<int32_t>> stars;
    std::string currentSkin;
    std::string trySkin;  // empty: no lent skin
    std::vector<std::string> unlockSkin;
    std::optional<game::LastLevelData> LastLevelData;  // named as stored
    std::optional<GiftData> giftData;
    DateTime lastSpinTime;  // local clock; MinValue: never spun
    DailyGiftTime dailyData;
    std::vector<LevelPlayedInfo> levelPlayedInfoList;
    int32_t squidLevel = 1;

    // A record as a new player gets it, stamped with the engine clock's local time.
    static UserData New();
    // First run: lives and frontier level from `data`, and its skin as the only one owned.
    void SetBaseData(const StartData& data);
};

}  // namespace rb::game
