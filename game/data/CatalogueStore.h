#pragma once
// Loads the authored catalogues (skins, shop, daily gift, wheels, first-run values, authored
// manager settings) from JSON files in a folder, content/catalogues by default. A file that is
// missing or wrong is named in the log with what is wrong, and its catalogue stays empty (or
// at its defaults): the game runs on. The skin and shop catalogues are data assets: the store
// registers them (engine/core/Assets.h) for as long as it lives.
#include <memory>
#include <string>
#include <vector>

#include "game/data/DailyGiftData.h"
#include "game/data/LuckyBonusIngame.h"
#include "game/data/LuckySpinData.h"
#include "game/data/ShopData.h"
#include "game/data/SkinData.h"
#include "game/data/StartData.h"

namespace rb::game {

// Authored fields of GameDataManager that are content rather than tuning (game_data.json).
struct AuthoredGameData {
    int32_t maxLevel = 1;
    std::string termOfUseUrl;
    std::string privacyPolicyUrl;
};

class CatalogueStore {
public:
    // Loads every catalogue in `folder`; errors() lists each problem found (also logged).
    // `registerAssets` false keeps them out of the asset registry (tests of one file).
    static std::unique_ptr<CatalogueStore> LoadFrom(const std::string& folder, bool registerAssets = true);
    // The store loaded once from the shipped content.
    static CatalogueStore& Default();

    const SkinData& skins() const { return skins_; }
    const ShopData& shop() const { return shop_; }
    const DailyGiftData& dailyGift() const { return dailyGift_; }
    const LuckySpinData& luckySpin() const { return luckySpin_; }
    const LuckyBonusIngame& luckyBonus() const { return luckyBonus_; }
    const StartData& startData() const { return startData_; }
    const AuthoredGameData& gameData() const { return gameData_; }
    const std::vector<std::string>& errors() const { return errors_; }
    SkinData& skins() { return skins_; }
    ShopData& shop() { return shop_; }

private:
    SkinData skins_;
    ShopData shop_;
    DailyGiftData dailyGift_;
    LuckySpinData luckySpin_;
    LuckyBonusIngame luckyBonus_;
    StartData startData_;
    AuthoredGameData gameData_;
    std::vector<std::string> errors_;
};

}  // namespace rb::game
