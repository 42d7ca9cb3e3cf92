/*
 * Turns the shared enums into text and, for five of them, text back into members. Each enum has
 * one table of value and name pairs, and both directions search that same table, so the name
 * ToString gives for a listed member is one the matching Parse function accepts. The public
 * functions only pick the table; the search sits in the two templates. A new enum member needs a
 * row in its table, or it prints as "?" and cannot be parsed.
 */
#include "game/data/GameEnums.h"

#include <array>
#include <utility>

namespace rb::game {
namespace {
// Scans from the front and compares values, so rows need not follow the numeric order of the enum.
// A value with no row, such as an out-of-range integer cast to the enum, gives "?". The returned
// view points at a string literal and stays valid for the whole run.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
    for (const auto& [value, name] : table)
        if (value == v) return name;
    return "?";
}
// The match is exact, case included: "coin" is a ShopId but not a LocationType, whose row reads
// "Coin". An unknown name gives nullopt, which is not the same as a member called None: "None"
// parses to UnlockType::None.
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view n) {
    for (const auto& [value, name] : table)
        if (name == n) return value;
    return std::nullopt;
}

// The row count in the type is kept by hand, here and in the tables below. One row too many fails
// to compile, but a count set too high fills the rest with value 0 and an empty name.
constexpr std::array<std::pair<GameResult, std::string_view>, 3> kResults{
    {{GameResult::None, "None"}, {GameResult::Win, "Win"}, {GameResult::Lose, "Lose"}}};
constexpr std::array<std::pair<GameState, std::string_view>, 4> kStates{{{GameState::Prepare, "Prepare"},
                                                                         {GameState::Playing, "Playing"},
                                                                         {GameState::Pause, "Pause"},
                                                                         {GameState::End, "End"}}};
constexpr std::array<std::pair<DamageType, std::string_view>, 4> kDamage{{{DamageType::Object, "Object"},
                                                                          {DamageType::Water, "Water"},
                                                                          {DamageType::Fire, "Fire"},
                                                                          {DamageType::Enemy, "Enemy"}}};
// Left is -1, which works because the search never uses the value as an index.
constexpr std::array<std::pair<MoveDirection, std::string_view>, 3> kMoves{
    {{MoveDirection::None, "None"}, {MoveDirection::Left, "Left"}, {MoveDirection::Right, "Right"}}};
constexpr std::array<std::pair<LocationType, std::string_view>, 5> kLocations{
    {{LocationType::Premium, "Premium"},
     {LocationType::Rescue, "Rescue"},
     {LocationType::Coin, "Coin"},
     {LocationType::Star, "Star"},
     {LocationType::SpecialOffer, "SpecialOffer"}}};
constexpr std::array<std::pair<UnlockType, std::string_view>, 5> kUnlocks{{{UnlockType::None, "None"},
                                                                           {UnlockType::Level, "Level"},
                                                                           {UnlockType::Premium, "Premium"},
                                                                           {UnlockType::Coin, "Coin"},
                                                                           {UnlockType::Star, "Star"}}};
constexpr std::array<std::pair<ShopId, std::string_view>, 5> kShopIds{{{ShopId::special_offer, "special_offer"},
                                                                       {ShopId::coin, "coin"},
                                                                       {ShopId::life, "life"},
                                                                       {ShopId::ad, "ad"},
                                                                       {ShopId::subscription, "subscription"}}};
// PurchaseType has no member with value 0, so a zero-initialised one prints as "?".
constexpr std::array<std::pair<PurchaseType, std::string_view>, 1> kPurchases{{{PurchaseType::Ad, "Ad"}}};
}  // namespace

std::string_view ToString(GameResult v) { return NameOf(kResults, v); }
std::string_view ToString(GameState v) { return NameOf(kStates, v); }
std::string_view ToString(DamageType v) { return NameOf(kDamage, v); }
std::string_view ToString(MoveDirection v) { return NameOf(kMoves, v); }
std::string_view ToString(LocationType v) { return NameOf(kLocations, v); }
std::string_view ToString(UnlockType v) { return NameOf(kUnlocks, v); }
std::string_view ToString(ShopId v) { return NameOf(kShopIds, v); }
std::string_view ToString(PurchaseType v) { return NameOf(kPurchases, v); }

std::optional<DamageType> ParseDamageType(std::string_view name) { return ValueOf(kDamage, name); }
std::optional<LocationType> ParseLocationType(std::string_view name) { return ValueOf(kLocations, name); }
std::optional<UnlockType> ParseUnlockType(std::string_view name) { return ValueOf(kUnlocks, name); }
std::optional<ShopId> ParseShopId(std::string_view name) { return ValueOf(kShopIds, name); }
std::optional<PurchaseType> ParsePurchaseType(std::string_view name) { return ValueOf(kPurchases, name); }

}  // namespace rb::game
