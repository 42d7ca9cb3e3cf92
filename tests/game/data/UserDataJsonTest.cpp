/*
 * Checks how a player's UserData is turned into JSON text and read back. Parsing has three
 * outcomes: a record without repairs, a record with a list of repairs for harmless slips, or no
 * record and an error that names the cause. Most tests start from Sample, serialize it, edit the
 * JSON where needed, and parse the result. Field names and value forms are checked on the raw
 * JSON, since a round trip alone would not notice a renamed field.
 */
#include "game/data/UserDataJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

namespace rb::game {
namespace {

using Json = nlohmann::json;

// A valid record that parses without repairs, so a test that edits one field knows that any
// complaint comes from its edit. Each level stands under one star count: level 2 under 1, and
// levels 1 and 4 under 3.
UserData Sample() {
    UserData u;
    // Dereferenced directly, because the date exists. The record mixes local, UTC and unspecified
    // times to exercise the different kinds.
    u.createTime = *DateTime::FromParts(2026, 2, 3, 4, 5, 6, 7, DateTimeKind::Local);
    u.currency = {{"level", 7}, {"life", 2}, {"coin", 1234}};
    u.trigger = {{"infinityLife", true}, {"special_offer", false}};
    u.stars = {{0, {}}, {1, {2}}, {2, {}}, {3, {1, 4}}};
    u.currentSkin = "lime";
    u.trySkin = "ninja";
    u.unlockSkin = {"classic", "lime"};
    u.LastLevelData = LastLevelData{GameResult::Win, 6, 3, 450};
    u.giftData = GiftData{DateTime::FromUnixMs(1'767'225'600'000), {"gold", "frost"}, 2};
    u.lastSpinTime = DateTime::MinValue();
    u.dailyData = DailyGiftTime{3, {1, 2}, *DateTime::FromParts(2026, 1, 1), false};
    u.levelPlayedInfoList = {{1, true, 1}, {2, false, 4}};
    u.squidLevel = 4;
    return u;
}

TEST(UserDataJson, FieldsAreStoredUnderTheirOwnNames) {
    // Read with the plain JSON parser and not ParseUserData, so a name changed on both the writing
    // and the reading side still fails here.
    Json j = Json::parse(SerializeUserData(Sample()));
    for (const char* field : {"createTime", "currency", "trigger", "stars", "currentSkin", "trySkin", "unlockSkin",
                              "LastLevelData", "giftData", "lastSpinTime", "dailyData", "levelPlayedInfoList",
                              "squidLevel"})
        EXPECT_TRUE(j.contains(field)) << field;
    EXPECT_EQ(j["LastLevelData"]["result"], 1);  // enumerations as their values
    // JSON object keys are text, so the number 3 becomes "3".
    EXPECT_EQ(j["stars"]["3"], Json::array({1, 4}));
    EXPECT_EQ(j["lastSpinTime"], "0001-01-01T00:00:00.0000000");
}

TEST(UserDataJson, RoundTripKeepsEverything) {
    UserData in = Sample();
    UserDataParse out = ParseUserData(SerializeUserData(in));
    // Stops here on failure, because the lines below dereference the record.
    ASSERT_TRUE(out.record) << out.error;
    // A valid record must come back without being mended.
    EXPECT_TRUE(out.repairs.empty());
    const UserData& u = *out.record;
    EXPECT_EQ(u.createTime, in.createTime);
    EXPECT_EQ(u.currency, in.currency);
    EXPECT_EQ(u.trigger, in.trigger);
    EXPECT_EQ(u.stars, in.stars);
    EXPECT_EQ(u.currentSkin, "lime");
    EXPECT_EQ(u.trySkin, "ninja");
    EXPECT_EQ(u.unlockSkin, in.unlockSkin);
    ASSERT_TRUE(u.LastLevelData);
    EXPECT_EQ(u.LastLevelData->coins, 450);
    ASSERT_TRUE(u.giftData);
    EXPECT_EQ(u.giftData->refreshTime, in.giftData->refreshTime);
    // The kind has to survive as well as the instant, or a UTC refresh time could later be taken
    // for local time.
    EXPECT_EQ(u.giftData->refreshTime.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(u.giftData->skinList, in.giftData->skinList);
    EXPECT_EQ(u.lastSpinTime, DateTime::MinValue());
    EXPECT_EQ(u.dailyData.dayIndex, 3);
    EXPECT_EQ(u.dailyData.dayClaimed, in.dailyData.dayClaimed);
    EXPECT_FALSE(u.dailyData.enableDaily);
    ASSERT_EQ(u.levelPlayedInfoList.size(), 2u);
    EXPECT_EQ(u.levelPlayedInfoList[1].countGame, 4);
    EXPECT_EQ(u.squidLevel, 4);
}

TEST(UserDataJson, NullChildRecordsReadAsNone) {
    UserData in = Sample();
    in.LastLevelData.reset();
    in.giftData.reset();
    Json j = Json::parse(SerializeUserData(in));
    // trySkin is a plain string with no state for none, so null has to become an empty one.
    j["trySkin"] = nullptr;
    UserDataParse out = ParseUserData(j.dump());
    ASSERT_TRUE(out.record) << out.error;
    EXPECT_FALSE(out.record->LastLevelData);
    EXPECT_FALSE(out.record->giftData);
    EXPECT_TRUE(out.record->trySkin.empty());
}

TEST(UserDataJson, UntrustworthyRecordsAreRefusedWithAReason) {
    // Each edit makes one value unacceptable, and the reason is a piece of text the error must
    // contain. The limits differ: 5,000,000,000 does not fit in 32 bits, whose largest signed
    // value is 2,147,483,647. A frontier level of 2,000,000,000 does fit, and is refused by the
    // level's own limit.
    struct Case {
        const char* name;
        // Takes the document by reference, so an edit can also replace it whole, as the case with
        // a top-level array does.
        std::function<void(Json&)> edit;
        const char* reason;
    } cases[] = {
        {"coin as text", [](Json& j) { j["currency"]["coin"] = "lots"; }, "currency['coin']"},
        {"negative coins", [](Json& j) { j["currency"]["coin"] = -5; }, "out of range"},
        {"coins beyond 32 bits", [](Json& j) { j["currency"]["coin"] = 5'000'000'000LL; }, "out of range"},
        {"frontier level 0", [](Json& j) { j["currency"]["level"] = 0; }, "frontier level"},
        {"frontier level absurd", [](Json& j) { j["currency"]["level"] = 2'000'000'000; }, "frontier level"},
        {"flag as number", [](Json& j) { j["trigger"]["infinityLife"] = 1; }, "trigger['infinityLife']"},
        {"star key 4", [](Json& j) { j["stars"]["4"] = Json::array(); }, "only 0-3"},
        {"star level 0", [](Json& j) { j["stars"]["1"] = Json::array({0}); }, "out of range"},
        {"stars as list", [](Json& j) { j["stars"] = Json::array(); }, "stars is not a map"},
        {"skin list of numbers", [](Json& j) { j["unlockSkin"] = Json::array({1, 2}); }, "unlockSkin"},
        {"bad date", [](Json& j) { j["createTime"] = "2026-02-30T00:00:00"; }, "createTime"},
        {"date as number", [](Json& j) { j["lastSpinTime"] = 12345; }, "lastSpinTime"},
        {"squid level 11", [](Json& j) { j["squidLevel"] = 11; }, "squidLevel"},
        {"day index 0", [](Json& j) { j["dailyData"]["dayIndex"] = 0; }, "dayIndex"},
        {"negative run count", [](Json& j) { j["levelPlayedInfoList"][0]["countGame"] = -1; }, "countGame"},
        {"unknown result", [](Json& j) { j["LastLevelData"]["result"] = 9; }, "result"},
        {"missing field", [](Json& j) { j.erase("dailyData"); }, "'dailyData' is missing"},
        {"not an object", [](Json& j) { j = Json::array(); }, "not a JSON object"},
    };
    for (const Case& c : cases) {
        // A fresh valid document for each case, so that edits do not add up.
        Json j = Json::parse(SerializeUserData(Sample()));
        c.edit(j);
        UserDataParse out = ParseUserData(j.dump());
        EXPECT_FALSE(out.record) << c.name;
        // Searching for a part of the text leaves the rest of the wording free to change.
        EXPECT_NE(out.error.find(c.reason), std::string::npos) << c.name << ": " << out.error;
    }
}

// Slips that leave no doubt about the meaning are repaired, so the player keeps the record, unlike
// the values refused above.
TEST(UserDataJson, HarmlessSlipsAreMended) {
    Json j = Json::parse(SerializeUserData(Sample()));
    // The list 2, 4, 2 comes back as just 2: the repeat is dropped, and level 4 stays under its
    // higher count, 3.
    j["stars"]["1"] = Json::array({2, 4, 2});  // 4 also stands under 3; 2 twice
    j["stars"].erase("0");
    UserDataParse out = ParseUserData(j.dump());
    ASSERT_TRUE(out.record) << out.error;
    // The erased key 0 is put back, so all four star counts exist again.
    EXPECT_EQ(out.record->stars.size(), 4u);
    EXPECT_EQ(out.record->stars.at(1), std::vector<int32_t>{2});
    EXPECT_EQ(out.record->stars.at(3), (std::vector<int32_t>{1, 4}));
    // One repair is reported, although the edits above left several slips.
    EXPECT_EQ(out.repairs.size(), 1u);
}

TEST(UserDataJson, NewRecordAndBaseData) {
    UserData u = UserData::New();
    EXPECT_EQ(u.stars.size(), 4u);
    EXPECT_TRUE(u.currency.empty());
    // Start level 2 and 4 lives go into the currency map, and the skin becomes the one unlocked
    // skin.
    u.SetBaseData(StartData{2, 4, "ocean"});
    EXPECT_EQ(u.currency.at("level"), 2);
    EXPECT_EQ(u.currency.at("life"), 4);
    EXPECT_EQ(u.unlockSkin, std::vector<std::string>{"ocean"});
    // A record built this way must pass the parser's own checks, or a new player's first save
    // could not be read back.
    EXPECT_TRUE(ParseUserData(SerializeUserData(u)).record);
}

}  // namespace
}  // namespace rb::game
