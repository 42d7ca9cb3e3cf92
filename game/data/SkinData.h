#pragma once
// The skin catalogue: every skin, the board it shows on and how it is unlocked, and the prices
// of random skins on the coin and star boards. One shared instance (SkinData::Instance()).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameEnums.h"
#include "game/services/SingletonScriptableObject.h"

namespace rb {
class SkeletonData;
}

namespace rb::game {

struct SkinInfo {
    std::string skinName;
    UnlockType unlockType = UnlockType::None;
    int32_t unlockValue = 0;  // for UnlockType::Level: the level whose caged ball carries it
    LocationType location = LocationType::Coin;
};

class SkinData : public SingletonScriptableObject<SkinData> {
public:
    // The ball's skeletal-animation data; its skins are the skin names that exist.
    std::shared_ptr<const SkeletonData> skeleton;
    // The skin names of the skeleton, in their stored order ("default" included).
    std::vector<std::string> skeletonSkins;
    std::vector<SkinInfo> skinList;
    int32_t baseCoinValue = 0;
    int32_t increaseCoinValue = 0;
    int32_t baseStarValue = 0;
    int32_t increaseStarValue = 0;

    // The registered catalogue; the shipped one (CatalogueStore::Default) is loaded first
    // when none is registered yet. Never null.
    static SkinData* Instance();

    const std::vector<SkinInfo>& Skins() const { return skinList; }
    // Entry lookup; nullptr for a name with no entry.
    const SkinInfo* Find(std::string_view skinName) const;
    // False for a name with no entry (callers are meant to pass catalogue names only).
    bool IsSkinPremium(std::string_view skinName) const;
    // Skeleton skin names in order, each once, without "default".
    std::vector<std::string> GetAllSkinName() const;
    std::vector<SkinInfo> GetAllPremiumSkin() const;
    std::vector<SkinInfo> GetNormalSkin() const;  // Coin and Star boards
    std::vector<SkinInfo> GetSkinByLocation(LocationType location) const;
    std::vector<std::string> GetSkinNameCanBuyDirectly() const;  // the Rescue board
    int GetSkinIndex(std::string_view skinName) const;             // in GetAllSkinName(), or -1

    // Price of the next random skin, from how many were bought before.
    int32_t NextCoinSkinPrice(int32_t boughtWithCoins) const;
    int32_t NextStarSkinPrice(int32_t boughtWithStars) const;
};

}  // namespace rb::game
