/*
 * Builds the record of a first run in two steps: New sets clocks and star lists, then SetBaseData
 * adds the starting values.
 */
#include "game/data/UserData.h"

#include "game/data/DataKeys.h"

namespace rb::game {

DailyGiftTime DailyGiftTime::New() {
    DailyGiftTime d;
    // Yesterday's start in UTC, the clock every claim is stamped with.
    d.lastRewardTime = DateTime::UtcNow().Date().AddDays(-1);
    return d;
}

UserData UserData::New() {
    UserData u;
    u.createTime = DateTime::Now();
    for (int32_t k = 0; k <= 3; ++k) u.stars[k] = {};
    u.lastSpinTime = DateTime::MinValue();
    u.dailyData = DailyGiftTime::New();
    return u;
}

void UserData::SetBaseData(const StartData& data) {
    currency[std::string(keys::kLife)] = data.life;
    currency[std::string(keys::kLevel)] = data.level;
    currentSkin = data.currentSkin;
    // Emptied first, so calling this on a used record still leaves exactly one owned skin.
    unlockSkin.clear();
    unlockSkin.push_back(data.currentSkin);
}

}  // namespace rb::game
