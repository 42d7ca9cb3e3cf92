/*
 * Copies the values of a remote-configuration service into the fields of GameDataManager. One
 * static table ties each key to a member pointer and a kind, and OnFetchComplete walks it from top
 * to bottom. InitRemoteConfig hands this manager to the service, which reports back through
 * OnFetchComplete; once the values have been written, later calls do nothing. The service is owned
 * here and is made on demand by whichever of Start and InitRemoteConfig runs first, unless
 * SetService has already supplied one.
 */
#include "game/data/RemoteConfigManager.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/RemoteConfigBackend.h"
#include "game/data/CloudRemoteConfigService.h"
#include "game/data/GameDataManager.h"

namespace rb::game {
namespace {

// Divisor shares the int32_t field with Int and differs only in the check made before the write.
enum class Kind { Int, Divisor, Float, String, Bool };

struct Binding {
    const char* key;
    Kind kind;
    // Just the pointer that fits kind is set; the others stay null, and writing through a null
    // member pointer is undefined behaviour. The helpers below keep kind and field type in step.
    int32_t GameDataManager::*intField = nullptr;
    float GameDataManager::*floatField = nullptr;
    std::string GameDataManager::*stringField = nullptr;
    bool GameDataManager::*boolField = nullptr;
};

Binding Int(const char* key, int32_t GameDataManager::*f) { return {key, Kind::Int, f}; }
// A per-level divisor: a value below 1 would divide by zero in the "every n-th level" rules.
Binding Divisor(const char* key, int32_t GameDataManager::*f) { return {key, Kind::Divisor, f}; }
Binding Float(const char* key, float GameDataManager::*f) { return {key, Kind::Float, nullptr, f}; }
Binding String(const char* key, std::string GameDataManager::*f) { return {key, Kind::String, nullptr, nullptr, f}; }
Binding Bool(const char* key, bool GameDataManager::*f) { return {key, Kind::Bool, nullptr, nullptr, nullptr, f}; }

const std::vector<Binding>& Bindings() {
    using G = GameDataManager;
    // Built on the first call and kept for the run. To add a key, add a row: Keys and
    // OnFetchComplete both read this table, and its order is the order of the writes.
    static const std::vector<Binding> table = {
        Int("adCoin", &G::adCoin),
        Int("adLife", &G::adLife),
        Int("coinValueInGame", &G::coinValueInGame),
        Int("blockAdTime", &G::blockAdTime),
        Float("squidGameDifficulty", &G::squidDifficulty),
        Divisor("showLotteryPerLevel", &G::showLotteryPerLevel),
        Int("levelShowLottery", &G::levelShowLottery),
        Divisor("showRatingPerLevel", &G::showRatingPerLevel),
        Int("levelShowRating", &G::levelShowRating),
        Int("levelShowDailyReward", &G::levelShowDailyReward),
        Divisor("showOfferPerLevel", &G::showOfferPerLevel),
        Int("levelShowSpecialOffer", &G::levelShowSpecialOffer),
        Int("freeSpinCooldownHours", &G::freeSpinCooldownHours),
        Divisor("showInterstitialPerLevel", &G::showInterstitialPerLevel),
        Int("minLevelShowInterstitial", &G::minLevelShowInterstitial),
        Int("checkInternetPerLevel", &G::checkInternetPerLevel),
        String("versionReview", &G::versionReview),
        Int("showContinueAfterLevel", &G::showContinueAfterLevel),
        Int("multipleCoinInMenu", &G::multipleCoinInMenu),
        Bool("showBannerInGame", &G::showBannerInGame),
        String("defaultSkin", &G::defaultSkin),
    };
    return table;
}

}  // namespace

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() { ReleaseInstance(); }

const std::vector<std::string>& RemoteConfigManager::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const Binding& b : Bindings()) out.emplace_back(b.key);
        return out;
    }();
    return keys;
}

void RemoteConfigManager::Awake() { ClaimInstance(); }
void RemoteConfigManager::Start() {
    // Keeps a service that SetService or an earlier InitRemoteConfig has already put in place.
    if (!_IRemoteConfigService) MakeDefaultService();
}
void RemoteConfigManager::OnDestroy() { ReleaseInstance(); }

void RemoteConfigManager::SetService(std::unique_ptr<IRemoteConfigService> service) {
    // Destroys the previous service, if there is one. InitRemoteConfig still has to be called for
    // the new one to receive this manager.
    _IRemoteConfigService = std::move(service);
}

void RemoteConfigManager::MakeDefaultService() {
    sdk::RemoteConfigSettings settings;
    settings.cache = platform::Platform::Saves();
    // Goes through scene() to reach the engine, so the component must already belong to a scene.
    auto backend = std::make_unique<sdk::RemoteConfigBackend>(scene()->engine().mainThread(), std::move(settings));
    _IRemoteConfigService = std::make_unique<CloudRemoteConfigService>(std::move(backend));
}

void RemoteConfigManager::InitRemoteConfig() {
    if (!_IRemoteConfigService) MakeDefaultService();  // analytics may be faster than our Start
    _IRemoteConfigService->Init(*this);
}

void RemoteConfigManager::OnFetchComplete() {
    if (applied_) return;  // once per run
    GameDataManager* data = GameDataManager::Instance();
    // applied_ is still false on this path, so a later call can apply the values once a data
    // manager exists.
    if (!data || !_IRemoteConfigService) {
        Log::Warn("RemoteConfigManager: no game data manager to apply the remote values to");
        return;
    }
    applied_ = true;
    IRemoteConfigService& svc = *_IRemoteConfigService;
    for (const Binding& b : Bindings()) {
        switch (b.kind) {
            case Kind::Int: data->*b.intField = svc.GetIntValue(b.key); break;
            case Kind::Divisor: {
                int32_t v = svc.GetIntValue(b.key);
                // The service answers 0 for an absent key, so an absent divisor keeps its current
                // value. For example, 0 and -3 are refused, while 1 is stored and means every
                // level.
                if (v >= 1) {
                    data->*b.intField = v;
                } else {
                    Log::Warn(std::string("remote value '") + b.key + "' = " + std::to_string(v) +
                              " would divide by zero; keeping " + std::to_string(data->*b.intField));
                }
                break;
            }
            case Kind::Float: data->*b.floatField = svc.GetFloatValue(b.key); break;
            case Kind::String: data->*b.stringField = svc.GetStringValue(b.key); break;
            case Kind::Bool: data->*b.boolField = svc.GetBoolValue(b.key); break;
        }
    }
    // Has to follow the loop: defaultSkin, the last row, must hold its remote value before the
    // default skin is granted.
    data->RemoteConfigLoaded();
}

}  // namespace rb::game
