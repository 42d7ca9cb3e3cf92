/*
 * Holds the save record in memory and puts the game's rules around it: reads go through Record,
 * which loads the record on first need, and changes are made in place and then written whole by
 * SaveData. Counter and Flag give keyed access to the numbers and switches, so most progress,
 * currency and entitlement methods are thin rules over those two. Tuning fields start from the
 * catalogues or from defaults and shape the answers without being part of the record. The count of
 * levels finished offline lives only in memory and starts again at zero with each new instance.
 */
#include "game/data/GameDataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/data/CatalogueStore.h"
#include "game/services/PlayerNotices.h"
#include "game/data/DataKeys.h"
#include "game/data/ShopData.h"
#include "game/data/SkinData.h"
#include "game/data/UserDataJson.h"

namespace rb::game {

bool GameDataManager::FirstOpen = true;

namespace {

constexpr int kTargetFrameRate = 300;
constexpr std::string_view kSaveNotice = "save";
const char* const kSaveNoticeText =
    "Saving failed: disk full or read-only. Your progress is kept for now.";
constexpr int32_t kMaxSquidLevel = 10;
constexpr int32_t kMaxStarsPerLevel = 3;
constexpr double kGiftRefreshHours = 24.0;
constexpr double kSpecialOfferDays = 3.0;
constexpr double kNewGiftBoxAgeDays = 2.0;  // makes a fresh gift box refreshable at once
constexpr int32_t kLastDailyGiftDay = 6;
constexpr int32_t kMinSpinCooldownHours = 1;

// The sum is made in 64 bits, where two 32-bit values cannot overflow, and then clamped:
// 2147483647 + 1 stays 2147483647 instead of being undefined.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// to_chars writes the shortest text that reads back as the same float and adds no terminator, so
// the string's end comes from res.ptr. 32 characters are enough for any float.
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

// Start values and links are copied, while skinData and shopData point into the shared store,
// which therefore has to outlive this object.
GameDataManager::GameDataManager() {
    CatalogueStore& content = CatalogueStore::Default();
    startData = content.startData();
    skinData = &content.skins();
    shopData = &content.shop();
    maxLevel = content.gameData().maxLevel;
    termOfUseUrl = content.gameData().termOfUseUrl;
    privacyPolicyUrl = content.gameData().privacyPolicyUrl;
}

// Released here as well as in OnDestroy, so the claim is given up even if the object is deleted
// without that call.
GameDataManager::~GameDataManager() { ReleaseInstance(); }

void GameDataManager::Awake() { ClaimInstance(); }

void GameDataManager::Start() { platform::Device::SetTargetFrameRate(kTargetFrameRate); }

void GameDataManager::OnDestroy() { ReleaseInstance(); }

// ---------------------------------------------------------------- record

void GameDataManager::LoadUserData() {
    if (_userData) return;  // loaded once per run; every change since is already saved
    // The store judges a document with the same parser that reads it below, so the two cannot
    // disagree about what is readable.
    auto check = [](std::string_view doc) { return ParseUserData(doc).error; };
    platform::LoadResult loaded = Store().Load(keys::kSaveKey, check);
    if (loaded.document) {
        UserDataParse parsed = ParseUserData(*loaded.document);
        _userData = std::move(parsed.record);
        for (const auto& r : parsed.repairs) Log::Warn("save: mended the record: " + r);
        // Writes the mended record back, so the same repairs are not needed at the next load.
        if (!parsed.repairs.empty()) SaveData();
        return;
    }
    // Files set aside mean a record existed but could not be read; none means a first run. Both
    // continue with a new record, and only the log differs.
    if (!loaded.setAside.empty())
        Log::Error("save: no readable record (the damaged files are kept beside the new one); a fresh first-run "
                   "record starts");
    else
        Log::Info("save: no record yet; a first-run record starts");
    _userData = UserData::New();
    // The start values are applied only to a new record, so changing startData later does not
    // touch an existing player.
    _userData->SetBaseData(startData);
    SaveData();
}

UserData& GameDataManager::Record() {
    if (!_userData) {
        Log::Warn("GameDataManager: the record was read before LoadUserData; loading it now");
        LoadUserData();
    }
    // LoadUserData leaves a record in place on every path, so the dereference is valid.
    return *_userData;
}

const UserData& GameDataManager::userData() { return Record(); }

// With saveService unset, the platform's save service must exist before the first load or save.
platform::KeyValueStore& GameDataManager::Store() const {
    return saveService ? *saveService : *platform::Platform::Saves();
}

void GameDataManager::SaveData() {
    // Before loading there is nothing to write, so an early FlushSave cannot replace the stored
    // record with an empty one.
    if (!_userData) return;
    // A refused save loses nothing: the whole record stays here and goes out with the next one.
    if (Store().Save(keys::kSaveKey, SerializeUserData(*_userData))) PlayerNotices::Clear(kSaveNotice);
    else PlayerNotices::Tell(kSaveNotice, kSaveNoticeText);
}

// The reference points into the record: a caller that changes the number through it must call
// SaveData afterwards. Only the adding of a missing key is saved here.
int32_t& GameDataManager::Counter(std::string_view key) {
    auto& currency = Record().currency;
    auto it = currency.find(key);
    if (it == currency.end()) {
        it = currency.emplace(std::string(key), 0).first;
        SaveData();
    }
    return it->second;
}

bool GameDataManager::Flag(std::string_view key) {
    auto& trigger = Record().trigger;
    auto it = trigger.find(key);
    if (it == trigger.end()) {
        it = trigger.emplace(std::string(key), false).first;
        SaveData();
    }
    return it->second;
}

void GameDataManager::SetFlag(std::string_view key, bool value) {
    Record().trigger[std::string(key)] = value;
    SaveData();
}

// The equipped skin is the player's: in the unlocked list, or a premium skin while subscribed.
bool GameDataManager::WearsOwnedSkin() {
    const std::string& worn = Record().currentSkin;
    if (worn.empty()) return false;
    if (IsSkinUnlock(worn)) return true;
    // A premium skin worn under a subscription need not be in the unlocked list, so it stops
    // counting as owned once the subscription flag is cleared.
    return IsSubscription() && skinData && skinData->IsSkinPremium(worn);
}

void GameDataManager::RemoteConfigLoaded() {
    UserData& u = Record();
    // Removed before the ownership checks below, so a player wearing "Base" without a subscription
    // that covers it counts as wearing a skin that is not theirs and is moved to the default one.
    std::erase(u.unlockSkin, std::string("Base"));
    // An empty or unknown default skin would leave the ball with no look at all.
    if (defaultSkin.empty()) {
        Log::Warn("GameDataManager: remote configuration named no default skin; none granted");
    } else if (skinData && !skinData->skinList.empty() && !skinData->Find(defaultSkin)) {
        // The lookup is skipped when the catalogue is absent or empty, because then every name
        // would seem unknown and no default skin could be granted.
        Log::Warn("GameDataManager: the default skin '" + defaultSkin + "' is not in the skin catalogue; none granted");
    } else if (!IsSkinUnlock(defaultSkin) || !WearsOwnedSkin()) {
        UnlockSkin(defaultSkin);
        return;  // UnlockSkin saved
    }
    // Reached when nothing is granted; it keeps the removal of "Base".
    SaveData();
}

// ---------------------------------------------------------------- progress

int32_t GameDataManager::GetCurrentLevel() { return Counter(keys::kLevel); }

void GameDataManager::GameResult(game::GameResult result, int32_t level, int32_t coins, int32_t star) {
    UserData& u = Record();
    // The fields go in as level, star, coins, while the parameters come as level, coins, star;
    // both are int32_t, so a swap would compile unnoticed. The result waits here until
    // UpdateLastLevel or ForgetLastLevel drops it.
    u.LastLevelData = game::LastLevelData{result, level, star, coins};
    auto it = std::find_if(u.levelPlayedInfoList.begin(), u.levelPlayedInfoList.end(),
                           [&](const LevelPlayedInfo& p) { return p.level == level; });
    if (it != u.levelPlayedInfoList.end()) {
        // Runs are counted only until the first win.
        if (result == game::GameResult::Lose && !it->win) it->countGame = SaturatingAdd(it->countGame, 1);
    } else {
        // The first result for a level opens its entry with one run already counted.
        u.levelPlayedInfoList.push_back({level, result == game::GameResult::Win, 1});
    }
    SaveData();
}

// Returns a copy, or nullopt for a level with no recorded result.
std::optional<LevelPlayedInfo> GameDataManager::GetCurrentLevelInfo(int32_t level) {
    for (const auto& p : Record().levelPlayedInfoList)
        if (p.level == level) return p;
    return std::nullopt;
}

std::optional<LastLevelData> GameDataManager::GetLastLevelData() { return Record().LastLevelData; }

void GameDataManager::UpdateLastLevel() {
    UserData& u = Record();
    if (!u.LastLevelData) {
        Log::Warn("GameDataManager.UpdateLastLevel: no level result to consume; nothing changes");
        return;
    }
    // Copied out first, because the reset on the next line destroys the result it is read from.
    // PassLevel then saves both the dropped result and the new frontier in one write.
    const int32_t level = u.LastLevelData->level;
    u.LastLevelData.reset();
    PassLevel(level);  // saves
    if (platform::Device::IsOnline())
        _countLevelNoInternet = 0;
    else
        ++_countLevelNoInternet;
}

void GameDataManager::PassLevel(int32_t level) {
    int32_t& frontier = Counter(keys::kLevel);
    // With the frontier at 7, passing level 7 moves it to 8, while replaying level 3 leaves it at
    // 7.
    if (frontier == level) frontier = SaturatingAdd(frontier, 1);
    SaveData();
}

void GameDataManager::ForgetLastLevel() {
    UserData& u = Record();
    if (!u.LastLevelData) return;
    u.LastLevelData.reset();
    SaveData();
}

bool GameDataManager::CanPlayWithoutInternet() {
    if (platform::Device::IsOnline()) {
        _countLevelNoInternet = 0;
        return true;
    }
    // The limit itself is still allowed: with the default of 10, play goes on at a count of 10 and
    // stops at 11. Being online at either check brings the count back to zero.
    return _countLevelNoInternet <= checkInternetPerLevel;
}

// ---------------------------------------------------------------- stars

int32_t GameDataManager::GetLevelStar(int32_t level) {
    int32_t found = 0;
    for (const auto& [key, levels] : Record().stars)
        if (std::find(levels.begin(), levels.end(), level) != levels.end()) found = key;
    return found;
}

void GameDataManager::SetLevelStars(int32_t level, int32_t stars) {
    if (level < 1 || level > kMaxLevelNumber) {
        Log::Warn("GameDataManager.SetLevelStars: ignored level " + std::to_string(level));
        return;
    }
    if (stars < 0 || stars > kMaxStarsPerLevel) {
        Log::Warn("GameDataManager.SetLevelStars: " + std::to_string(stars) + " stars clamped to 0-3");
        stars = std::clamp(stars, 0, kMaxStarsPerLevel);
    }
    // Only a better result is kept. This also ends the call for 0 stars, so no list is made under
    // key 0.
    if (stars <= GetLevelStar(level)) return;
    UserData& u = Record();
    // The level leaves its old list before joining the new one, otherwise GetTotalStars would
    // count it twice. Going from 1 star to 3 adds 2 to the total.
    for (auto& [key, levels] : u.stars) std::erase(levels, level);
    u.stars[stars].push_back(level);
    SaveData();
}

// Each list adds its star number times its length: two levels with 3 stars and one with 2 give 8.
// The sum is kept in 64 bits and capped on return.
int32_t GameDataManager::GetTotalStars() {
    int64_t total = 0;
    for (const auto& [key, levels] : Record().stars) total += int64_t{key} * static_cast<int64_t>(levels.size());
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// Spending is counted apart from earning, so levels keep their ratings when stars are used: 8
// earned and 5 spent leave 3.
int32_t GameDataManager::GetCurrentStars() { return GetTotalStars() - Counter(keys::kStarSpent); }

// The amount is booked whatever the balance, so whether the player can afford it must be settled
// before the call.
void GameDataManager::UseStar(int32_t value) {
    if (value < 0) {
        Log::Warn("GameDataManager.UseStar: ignored a negative amount " + std::to_string(value));
        return;
    }
    int32_t& spent = Counter(keys::kStarSpent);
    spent = SaturatingAdd(spent, value);
    SaveData();
}

// ---------------------------------------------------------------- lives and coins

bool GameDataManager::LostLife() {
    if (IsInfinityLife()) return true;
    int32_t& life = Counter(keys::kLife);
    if (life <= 1) return false;  // the last life is never taken; the caller offers a revive
    --life;
    SaveData();
    return true;
}

int32_t GameDataManager::GetCurrentLife() { return Counter(keys::kLife); }

void GameDataManager::AddLife(int32_t value) {
    int32_t& life = Counter(keys::kLife);
    // A negative amount is ignored, so lives are only taken through LostLife.
    if (value >= 0) life = SaturatingAdd(life, value);
    SaveData();
}

bool GameDataManager::IsInfinityLife() { return Flag(keys::kInfinityLife); }

// Takes both earnings and, as negative values, spending. The balance stops at zero: 50 coins and
// -80 give 0, and the shortfall is not reported, so the price has to be checked beforehand.
void GameDataManager::UpdateCoin(int32_t value) {
    int32_t& coin = Counter(keys::kCoin);
    coin = std::max(0, SaturatingAdd(coin, value));
    SaveData();
}

int32_t GameDataManager::GetCurrentCoin() { return Counter(keys::kCoin); }

// ---------------------------------------------------------------- advertisements

bool GameDataManager::IsPurchaseBlockAd() { return Flag(keys::kPurchaseBlockAd); }

bool GameDataManager::CanShowInterstitialAd(int32_t countLevel) {
    if (IsPurchaseBlockAd()) return false;
    // Two conditions hold together: the frontier has reached the minimum level, and countLevel is
    // a multiple of the divisor. With a divisor of 3, counts 0, 3 and 6 pass while 7 does not.
    return GetCurrentLevel() >= minLevelShowInterstitial && countLevel % PerLevelDivisor(showInterstitialPerLevel) == 0;
}

// ---------------------------------------------------------------- mini-game

int32_t GameDataManager::GetSquidGameLevel() { return Record().squidLevel; }

void GameDataManager::SetSquidGameLevel(int32_t level) {
    Record().squidLevel = std::min(level, kMaxSquidLevel);
    SaveData();
}

float GameDataManager::GetSquidLevelDifficulty() {
    const float level = static_cast<float>(Record().squidLevel);
    // Each mini-game level adds a tenth of the base, and the tuning value is read as a percentage:
    // 50 at level 5 gives 50 * 1.5 / 100 = 0.75. The cap of 10 in SetSquidGameLevel limits the
    // factor to 2.
    const float result = squidDifficulty * (level / 10.0f + 1.0f) / 100.0f;
    Log::Debug("remote squid difficulty: " + FloatText(squidDifficulty));
    Log::Debug("squid game level difficulty: " + FloatText(result));
    return result;
}

// ---------------------------------------------------------------- skins

const std::vector<std::string>& GameDataManager::GetUnlockedSkin() { return Record().unlockSkin; }

// A skin on trial hides the equipped one without replacing it, so clearing the trial brings the
// player's own choice back.
std::string GameDataManager::GetCurrentSkin() {
    const UserData& u = Record();
    return u.trySkin.empty() ? u.currentSkin : u.trySkin;
}

// Choosing a skin ends any trial; otherwise GetCurrentSkin would go on returning the trial skin.
// Ownership is not checked here.
void GameDataManager::SetSkin(const std::string& skinName) {
    UserData& u = Record();
    u.currentSkin = skinName;
    u.trySkin.clear();
    SaveData();
}

void GameDataManager::SetTrySkin(const std::string& trySkin) {
    Record().trySkin = trySkin;
    SaveData();
}

// Grants the skin and puts it on. Granting one already owned adds no second entry but still equips
// it.
void GameDataManager::UnlockSkin(const std::string& skinName) {
    if (skinName.empty()) {
        Log::Warn("GameDataManager: a reward with no skin name unlocks nothing");
        return;
    }
    UserData& u = Record();
    if (std::find(u.unlockSkin.begin(), u.unlockSkin.end(), skinName) == u.unlockSkin.end())
        u.unlockSkin.push_back(skinName);
    u.currentSkin = skinName;
    SaveData();
}

bool GameDataManager::IsSkinUnlock(std::string_view skin) {
    const auto& owned = Record().unlockSkin;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

// Only counts the purchase; the payment and the unlocking are separate calls.
void GameDataManager::BuySkinByCoin() {
    int32_t& n = Counter(keys::kCountSkinCoin);
    n = SaturatingAdd(n, 1);
    SaveData();
}
int32_t GameDataManager::GetCountSkinBuyByCoin() { return Counter(keys::kCountSkinCoin); }
void GameDataManager::BuySkinByStar() {
    int32_t& n = Counter(keys::kCountSkinStar);
    n = SaturatingAdd(n, 1);
    SaveData();
}
int32_t GameDataManager::GetCountSkinBuyByStar() { return Counter(keys::kCountSkinStar); }

// ---------------------------------------------------------------- gift box

const std::vector<std::string>& GameDataManager::GetGiftList() {
    UserData& u = Record();
    // Only a missing box is made anew: a box emptied by a redraw that found no skin left keeps
    // the player's advertisement progress and its refresh time.
    if (!u.giftData) {
        // Dated two days back, the new box is past the 24-hour wait, so CanRefresh is true
        // straight away.
        u.giftData = GiftData{DateTime::UtcNow().AddDays(-kNewGiftBoxAgeDays), {}, 0};
        SaveData();
    }
    // This refers to the list inside the record, so a later SetGiftList changes what the caller
    // sees; copy it to keep the old contents.
    return u.giftData->skinList;
}

GiftData& GameDataManager::Gift() {
    if (!Record().giftData) GetGiftList();
    return *Record().giftData;
}

bool GameDataManager::CanRefresh() {
    const UserData& u = Record();
    // Asking does not create a box, so the answer stays false until GetGiftList or one of the
    // accessors using Gift has made one.
    if (!u.giftData) return false;
    return (DateTime::UtcNow() - u.giftData->refreshTime).TotalHours() >= kGiftRefreshHours;
}

DateTime GameDataManager::GetRefreshTime() { return Gift().refreshTime; }

// Replaces the skins only. The 24-hour wait starts again through SetRefreshTime, and the
// advertisement progress has its own setter.
void GameDataManager::SetGiftList(std::vector<std::string> list) {
    Gift().skinList = std::move(list);
    SaveData();
}

void GameDataManager::SetRefreshTime() {
    Gift().refreshTime = DateTime::UtcNow();
    SaveData();
}

int32_t GameDataManager::GetAdProgress() { return Gift().adProgress; }

void GameDataManager::SetAdProgressCount(int32_t val) {
    Gift().adProgress = val;
    SaveData();
}

// ---------------------------------------------------------------- lucky wheel

DateTime GameDataManager::GetLastSpinTime() { return Record().lastSpinTime; }

TimeSpan GameDataManager::GetSpinCooldown() const {
    // A setting of 0 or below becomes one hour, so the wheel cannot be free without end.
    return TimeSpan::FromHours(static_cast<double>(std::max(kMinSpinCooldownHours, freeSpinCooldownHours)));
}

// The spin clock is UTC: a change of time zone or of summer time neither gives a spin early nor
// holds one back.
bool GameDataManager::IsSpinAvailable() {
    return (DateTime::UtcNow() - Record().lastSpinTime).TotalSeconds() >= GetSpinCooldown().TotalSeconds();
}

// The minimum date stands for never having spun. It also makes the elapsed time in IsSpinAvailable
// enormous, so the first spin needs no wait.
bool GameDataManager::IsFirstSpin() { return Record().lastSpinTime == DateTime::MinValue(); }

// Starts the cooldown without testing it; IsSpinAvailable has to be asked first.
void GameDataManager::Spin() {
    Record().lastSpinTime = DateTime::UtcNow();
    SaveData();
}

// ---------------------------------------------------------------- daily gift

int32_t GameDataManager::GetDailyIndex() { return Record().dailyData.dayIndex; }
const std::vector<int32_t>& GameDataManager::GetClaimedDays() { return Record().dailyData.dayClaimed; }
DateTime GameDataManager::GetLastClaimedTime() { return Record().dailyData.lastRewardTime; }

void GameDataManager::ClaimDailyReward(const DailyGiftItem& /*data*/, bool /*x2*/) {
    DailyGiftTime& d = Record().dailyData;
    // The day is booked under the current index, which does not move here. SetNextDailyGift has to
    // follow, or a second claim would book the same day again.
    d.dayClaimed.push_back(d.dayIndex);
    d.lastRewardTime = DateTime::UtcNow();
    SaveData();
}

bool GameDataManager::IsDailyEnable() { return Record().dailyData.enableDaily; }

void GameDataManager::SetNextDailyGift() {
    DailyGiftTime& d = Record().dailyData;
    d.dayIndex = SaturatingAdd(d.dayIndex, 1);
    // The last valid index is 6: stepping from 5 to 6 keeps the gift on, and stepping to 7 turns
    // it off. Nothing in this class turns it on again.
    if (d.dayIndex > kLastDailyGiftDay) d.enableDaily = false;
    SaveData();
}

// ---------------------------------------------------------------- ad counters

void GameDataManager::ViewAd(const std::string& currency) {
    int32_t& n = Counter(currency);
    n = SaturatingAdd(n, 1);
    SaveData();
}

// Reading a counter that does not exist yet creates it at 0 and saves, so even this getter can
// write.
int32_t GameDataManager::GetAdValue(const std::string& currency) { return Counter(currency); }

void GameDataManager::ResetAdValue(const std::string& currency) {
    Counter(currency) = 0;
    SaveData();
}

// ---------------------------------------------------------------- entitlements

void GameDataManager::SetInfinityLife() { SetFlag(keys::kInfinityLife, true); }
// The subscription is the one entitlement that can be withdrawn here; the other setters only
// switch theirs on.
void GameDataManager::SetInSubscription(bool active) { SetFlag(keys::kSubscription, active); }
bool GameDataManager::IsSubscription() { return Flag(keys::kSubscription); }
void GameDataManager::PurchaseBlockAd() { SetFlag(keys::kPurchaseBlockAd, true); }
void GameDataManager::SetBuySpecialOffer() { SetFlag(keys::kSpecialOffer, true); }

bool GameDataManager::IsBuySpecialOfferTaken() { return Flag(keys::kSpecialOffer); }

bool GameDataManager::IsBuySpecialOfferAvailable() {
    // A taken offer is closed at once, even inside its three days.
    if (Flag(keys::kSpecialOffer)) return false;
    return (DateTime::Now() - Record().createTime).TotalDays() < kSpecialOfferDays;
}

// Counts down from three days after the record's creation: 2.5 days in, 12 hours remain. Past the
// end the result is negative, and it takes no account of whether the offer was taken.
TimeSpan GameDataManager::GetSpecialOfferRemainTime() {
    return Record().createTime.AddDays(kSpecialOfferDays) - DateTime::Now();
}

}  // namespace rb::game
