#pragma once
// The enumerations the whole game shares. Values are the ones stored in the save and logged.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rb::game {

enum class GameResult : int32_t { None = 0, Win = 1, Lose = 2 };
enum class GameState : int32_t { Prepare = 0, Playing = 1, Pause = 2, End = 3 };
// The name is logged as the cause of death.
enum class DamageType : int32_t { Object = 0, Water = 1, Fire = 2, Enemy = 3 };
// The value is the sign of horizontal motion.
enum class MoveDirection : int32_t { None = 0, Left = -1, Right = 1 };
// The skin board on which a skin is shown.
enum class LocationType : int32_t { Premium = 0, Rescue = 1, Coin = 2, Star = 3, SpecialOffer = 4 };
// Level: granted by the first win of level unlockValue. Premium: the kind IsSkinPremium reports.
enum class UnlockType : int32_t { None = 0, Level = 1, Premium = 2, Coin = 3, Star = 4 };
// Member names are lower case because they are part of ad-counter keys ("shop_coin").
enum class ShopId : int32_t { special_offer = 0, coin = 1, life = 2, ad = 3, subscription = 4 };
enum class PurchaseType : int32_t { Ad = 1 };

std::string_view ToString(GameResult v);
std::string_view ToString(GameState v);
std::string_view ToString(DamageType v);
std::string_view ToString(MoveDirection v);
std::string_view ToString(LocationType v);
std::string_view ToString(UnlockType v);
std::string_view ToString(ShopId v);
std::string_view ToString(PurchaseType v);

// Name to member, for catalogues; none for a name that is not a member.
std::optional<DamageType> ParseDamageType(std::string_view name);
std::optional<LocationType> ParseLocationType(std::string_view name);
std::optional<UnlockType> ParseUnlockType(std::string_view name);
std::optional<ShopId> ParseShopId(std::string_view name);
std::optional<PurchaseType> ParsePurchaseType(std::string_view name);

}  // namespace rb::game
