#pragma once
// Keys of the save record's counters (UserData::currency) and flags (UserData::trigger).
#include <string>
#include <string_view>

#include "game/data/GameEnums.h"

namespace rb::game::keys {

inline constexpr std::string_view kSaveKey = "ball_data_t1";

// Counters.
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kLife = "life";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kStarSpent = "star_spent";
inline constexpr std::string_view kCountSkinCoin = "count_skin_coin";
inline constexpr std::string_view kCountSkinStar = "count_skin_star";
inline constexpr std::string_view kOffer = "offer";

// Flags.
inline constexpr std::string_view kInfinityLife = "infinityLife";
inline constexpr std::string_view kPurchaseBlockAd = "purchase_block_ad";
inline constexpr std::string_view kSubscription = "subscription";
inline constexpr std::string_view kSpecialOffer = "special_offer";

// Rewarded ads watched toward a shop entry: "shop_" + the id's member name ("shop_coin").
inline std::string ShopAdKey(ShopId id) { return "shop_" + std::string(ToString(id)); }

}  // namespace rb::game::keys
