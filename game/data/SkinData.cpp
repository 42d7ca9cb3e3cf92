/*
 * Answers questions about the skin catalogue and works out the next skin prices. Lookups by name
 * or location scan skinList, while the list of names and the index come from skeletonSkins, so a
 * skin can be in one and not in the other. The filtered lists are copies in catalogue order.
 */
#include "game/data/SkinData.h"

#include <algorithm>
#include <limits>

#include "game/data/CatalogueStore.h"

namespace rb::game {
namespace {
// The price grows by step for each skin already bought: base 100, step 50 and count 3 give 250. A
// negative count is taken as 0. The sum is made in 64 bits and then clamped, so a large count
// stops at the int32_t maximum instead of overflowing.
int32_t PriceOf(int32_t base, int32_t step, int32_t count) {
    int64_t price = int64_t{base} + int64_t{std::max(count, 0)} * step;
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
}
}  // namespace

SkinData* SkinData::Instance() {
    if (SkinData* s = SingletonScriptableObject<SkinData>::Instance()) return s;
    return &CatalogueStore::Default().skins();
}

// The pointer leads into skinList and becomes invalid when that list is reallocated. If a name
// occurs twice, the first entry wins.
const SkinInfo* SkinData::Find(std::string_view skinName) const {
    for (const auto& s : skinList)
        if (s.skinName == skinName) return &s;
    return nullptr;
}

// Goes by unlockType, whereas GetAllPremiumSkin goes by location, so the two can disagree about a
// skin.
bool SkinData::IsSkinPremium(std::string_view skinName) const {
    const SkinInfo* s = Find(skinName);
    return s && s->unlockType == UnlockType::Premium;
}

std::vector<std::string> SkinData::GetAllSkinName() const {
    std::vector<std::string> out;
    // Skips "default" and repeats, keeping first-seen order: default, a, b, a gives a, b.
    for (const auto& skin : skeletonSkins)
        if (skin != "default" && std::find(out.begin(), out.end(), skin) == out.end()) out.push_back(skin);
    return out;
}

std::vector<SkinInfo> SkinData::GetAllPremiumSkin() const { return GetSkinByLocation(LocationType::Premium); }

std::vector<SkinInfo> SkinData::GetNormalSkin() const {
    std::vector<SkinInfo> out;
    for (const auto& s : skinList)
        if (s.location == LocationType::Coin || s.location == LocationType::Star) out.push_back(s);
    return out;
}

std::vector<SkinInfo> SkinData::GetSkinByLocation(LocationType location) const {
    std::vector<SkinInfo> out;
    for (const auto& s : skinList)
        if (s.location == location) out.push_back(s);
    return out;
}

std::vector<std::string> SkinData::GetSkinNameCanBuyDirectly() const {
    std::vector<std::string> out;
    for (const auto& s : skinList)
        if (s.location == LocationType::Rescue) out.push_back(s.skinName);
    return out;
}

// The index counts within GetAllSkinName, not skeletonSkins: with default, a, b the index of b is
// 1, and default itself gives -1.
int SkinData::GetSkinIndex(std::string_view skinName) const {
    auto names = GetAllSkinName();
    auto it = std::find(names.begin(), names.end(), skinName);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int32_t SkinData::NextCoinSkinPrice(int32_t boughtWithCoins) const {
    return PriceOf(baseCoinValue, increaseCoinValue, boughtWithCoins);
}
int32_t SkinData::NextStarSkinPrice(int32_t boughtWithStars) const {
    return PriceOf(baseStarValue, increaseStarValue, boughtWithStars);
}

}  // namespace rb::game
