#pragma once
// The one owner of the save record and of the game's tuning values: progress, results, stars,
// lives, coins, skins, gift box, lucky wheel, daily gift, ad counters, entitlements and the
// special-offer window. Every change is saved whole, at once, before the call returns; a read
// that finds a counter or flag missing adds it (0 / false) and saves.
// Lives for the whole run (the first scene marks its object to survive loads); the newest
// instance wins. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InstanceSlot.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameEnums.h"
#include "game/data/StartData.h"
#include "game/data/UserData.h"

namespace rb::platform {
class KeyValueStore;
}

namespace rb::game {

class SkinData;
class ShopData;

class GameDataManager : public Component, public SingleInstance<GameDataManager> {
public:
    GameDataManager();
    ~GameDataManager() override;

    // True from app start until the first level scene clears it.
    static bool FirstOpen;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A served per-level divisor below 1 would divide by zero; every "every n-th level" rule
    // divides by this instead, which is never below 1.
    static int32_t PerLevelDivisor(int32_t value) { return value < 1 ? 1 : value; }

    // --- Tuning values (defaults here; remote configuration overrides most of them) ---
    bool cheated = false;  // tester switch: all levels open, no banner/interstitials, free rewards
    int32_t coinValueInGame = 100;
    int32_t maxLevel = 1;  // authored in content/catalogues/game_data.json
    int32_t maxHpInGame = 3;
    bool showBannerInGame = false;
    float squidDifficulty = 1.0f;
    int32_t blockAdTime = 30;  // s between interstitials
    int32_t minLevelShowInterstitial = 2;
    int32_t showInterstitialPerLevel = 1;  // divisor: read through PerLevelDivisor
    int32_t adCoin = 1000;
    int32_t adLife = 1000;
    int32_t checkInternetPerLevel = 10;
    std::string versionReview = "0.2.5";
    int32_t freeSpinCooldownHours = 8;
    int32_t levelShowSpecialOffer = 11;
    int32_t showOfferPerLevel = 10;  // divisor
    int32_t levelShowDailyReward = 3;
    int32_t levelShowRating = 14;
    int32_t showRatingPerLevel = 10;  // divisor
    int32_t levelShowLottery = 9;
    int32_t showLotteryPerLevel = 10;  // divisor
    int32_t showContinueAfterLevel = 10;
    int32_t multipleCoinInMenu = 5;
    StartData startData;                 // content/catalogues/start_data.json
    const SkinData* skinData = nullptr;  // the shared catalogue unless a scene sets another
    const ShopData* shopData = nullptr;
    std::string termOfUseUrl;
    std::string privacyPolicyUrl;
    std::string defaultSkin;  // set by remote configuration

    // Where the record is kept; when unset, the app's save service (platform::Platform::Saves()),
    // looked up at each load and save so the order of start-up steps does not matter.
    std::shared_ptr<platform::KeyValueStore> saveService;

    // --- Record ---
    void LoadUserData();
    // Writes the record out again (the phone leaving the game: it may be stopped unseen).
    void FlushSave() { SaveData(); }
    bool IsLoaded() const { return _userData.has_value(); }
    const UserData& userData();  // loads the record first if nobody has
    // Grants the default skin; it is put on only when it is new to the player or when the
    // skin worn is not theirs, so a chosen skin stays on across launches.
    void RemoteConfigLoaded();

    // --- Progress ---
    int32_t GetCurrentLevel();
    void GameResult(game::GameResult result, int32_t level, int32_t coins, int32_t star);
    std::optional<LevelPlayedInfo> GetCurrentLevelInfo(int32_t level);
    std::optional<game::LastLevelData> GetLastLevelData();
    void UpdateLastLevel();
    // The result has been shown: it is dropped without moving the frontier, so it is shown once.
    void ForgetLastLevel();
    // The frontier moves past `level` when `level` is the frontier (a won or skipped level).
    void PassLevel(int32_t level);
    bool CanPlayWithoutInternet();
    int32_t countLevelNoInternet() const { return _countLevelNoInternet; }

    // --- Stars ---
    void SetLevelStars(int32_t level, int32_t stars);
    int32_t GetLevelStar(int32_t level);
    int32_t GetTotalStars();
    int32_t GetCurrentStars();
    void UseStar(int32_t value);

    // --- Lives and coins ---
    bool LostLife();
    int32_t GetCurrentLife();
    void AddLife(int32_t value);
    bool IsInfinityLife();
    void UpdateCoin(int32_t value);
    int32_t GetCurrentCoin();

    // --- Advertisements ---
    bool IsPurchaseBlockAd();
    bool CanShowInterstitialAd(int32_t countLevel);

    // --- Mini-game ---
    int32_t GetSquidGameLevel();
    void SetSquidGameLevel(int32_t level);
    float GetSquidLevelDifficulty();

    // --- Skins ---
    const std::vector<std::string>& GetUnlockedSkin();
    std::string GetCurrentSkin();
    std::string GetSkinInGame() { return GetCurrentSkin(); }
    void SetSkin(const std::string& skinName);
    void SetTrySkin(const std::string& trySkin);
    void UnlockSkin(const std::string& skinName);
    bool IsSkinUnlock(std::string_view skin);
    void BuySkinByCoin();
    int32_t GetCountSkinBuyByCoin();
    void BuySkinByStar();
    int32_t GetCountSkinBuyByStar();

    // --- Gift box (UTC clock) ---
    const std::vector<std::string>& GetGiftList();
    bool CanRefresh();
    DateTime GetRefreshTime();
    void SetGiftList(std::vector<std::string> list);
    void SetRefreshTime();
    int32_t GetAdProgress();
    void SetAdProgressCount(int32_t val);

    // --- Lucky wheel (local clock) ---
    DateTime GetLastSpinTime();
    // The free spin's cooldown: freeSpinCooldownHours, at least an hour whatever a remote value says.
    TimeSpan GetSpinCooldown() const;
    bool IsSpinAvailable();
    bool IsFirstSpin();
    void Spin();

    // --- Daily gift ---
    int32_t GetDailyIndex();
    const std::vector<int32_t>& GetClaimedDays();
    DateTime GetLastClaimedTime();
    // The popup grants the reward (and its doubling); this only books the claim.
    void ClaimDailyReward(const DailyGiftItem& data, bool x2);
    bool IsDailyEnable();
    void SetNextDailyGift();

    // --- Ad counters: "offer" or keys::ShopAdKey(id) ---
    void ViewAd(const std::string& currency);
    int32_t GetAdValue(const std::string& currency);
    void ResetAdValue(const std::string& currency);

    // --- Entitlements and the special offer (local clock) ---
    void SetInfinityLife();
    void SetInSubscription(bool active);
    bool IsSubscription();
    void PurchaseBlockAd();
    void SetBuySpecialOffer();
    bool IsBuySpecialOfferAvailable();
    bool IsBuySpecialOfferTaken();  // granted, whatever the time
    TimeSpan GetSpecialOfferRemainTime();

private:
    bool WearsOwnedSkin();
    UserData& Record();
    platform::KeyValueStore& Store() const;
    void SaveData();
    int32_t& Counter(std::string_view key);  // adds a missing key with 0 and saves
    bool Flag(std::string_view key);         // adds a missing key with false and saves
    void SetFlag(std::string_view key, bool value);
    GiftData& Gift();  // the gift box, made as GetGiftList makes it when missing

    std::optional<UserData> _userData;
    int32_t _countLevelNoInternet = 0;
};

}  // namespace rb::game
