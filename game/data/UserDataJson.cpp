/*
 * Turns the save record into JSON text and back. SerializeUserData writes the fields under their
 * stored names, and ParseUserData reads the same names through a Reader, which checks type and
 * range and remembers the first failure. Some failures end the reading at once, others let it run
 * on to a final check. The record is handed out only if no error was noted, so a caller gets
 * either a whole record or a reason. A field added to one function has to be added to the other.
 */
#include "game/data/UserDataJson.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace rb::game {
namespace {

using Json = nlohmann::json;

// Beyond these no play could have taken a counter; such a value means the file was tampered
// with or broken.

Json DateJson(const DateTime& t) { return t.ToIsoString(); }

// Checked reading of single JSON values. The typed methods return false and note a reason when
// they refuse a value; apart from StringList they leave the output untouched then, so defaults
// survive a failure.
struct Reader {
    std::string error;

    // Keeps the first reason only, so later failures don't hide where the trouble began. The
    // constant false lets a check note its reason and return in one statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The result points into obj and is valid only as long as obj is. An optional field that is
    // missing or null gives nullptr with no error; a required field holding null is still
    // returned, and the type check that follows decides about it.
    const Json* Field(const Json& obj, const char* name, bool optional = false) {
        auto it = obj.find(name);
        if (it == obj.end() || (optional && it->is_null())) {
            if (!optional) Fail(std::string("the field '") + name + "' is missing");
            return nullptr;
        }
        return &*it;
    }
    bool Int(const Json& v, const std::string& what, int32_t& out, int64_t lo = std::numeric_limits<int32_t>::min(),
             int64_t hi = std::numeric_limits<int32_t>::max()) {
        if (!v.is_number_integer()) return Fail(what + " is not a whole number");
        // JSON numbers above the int64_t maximum are held as unsigned, and a plain conversion
        // could make them negative. They are pinned to the maximum instead: 9223372036854775808
        // becomes 9223372036854775807 and then fails the upper bound.
        int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                        ? std::numeric_limits<int64_t>::max()
                        : v.get<int64_t>();
        // Compared in 64 bits before narrowing, so 4294967297 is refused here instead of being
        // stored as 1.
        if (n < lo || n > hi) return Fail(what + " = " + std::to_string(n) + " is out of range");
        out = static_cast<int32_t>(n);
        return true;
    }
    bool Bool(const Json& v, const std::string& what, bool& out) {
        if (!v.is_boolean()) return Fail(what + " is not true or false");
        out = v.get<bool>();
        return true;
    }
    // With nullable set, null reads as an empty string, which the record uses for "no skin".
    bool String(const Json& v, const std::string& what, std::string& out, bool nullable = false) {
        if (nullable && v.is_null()) {
            out.clear();
            return true;
        }
        if (!v.is_string()) return Fail(what + " is not text");
        out = v.get<std::string>();
        return true;
    }
    bool Date(const Json& v, const std::string& what, DateTime& out) {
        if (!v.is_string()) return Fail(what + " is not a date");
        auto parsed = DateTime::Parse(v.get<std::string>());
        if (!parsed) return Fail(what + " is not a valid date");
        out = *parsed;
        return true;
    }
    // Stops at the first entry that is not text. The output then holds only the entries before it,
    // so a caller has to drop the list on false.
    bool StringList(const Json& v, const std::string& what, std::vector<std::string>& out) {
        if (!v.is_array()) return Fail(what + " is not a list");
        out.clear();
        for (const auto& e : v) {
            std::string s;
            if (!String(e, what + " entry", s)) return false;
            out.push_back(std::move(s));
        }
        return true;
    }
};

}  // namespace

std::string SerializeUserData(const UserData& u) {
    Json j = Json::object();
    j["createTime"] = DateJson(u.createTime);
    // Set to an object before the loop, so an empty map is stored as {} and not left as null,
    // which the reader refuses.
    j["currency"] = Json::object();
    for (const auto& [k, v] : u.currency) j["currency"][k] = v;
    j["trigger"] = Json::object();
    for (const auto& [k, v] : u.trigger) j["trigger"][k] = v;
    j["stars"] = Json::object();
    // JSON object keys are text, so star count 3 is stored as "3"; the reader turns it back into a
    // number.
    for (const auto& [k, v] : u.stars) j["stars"][std::to_string(k)] = v;
    j["currentSkin"] = u.currentSkin;
    j["trySkin"] = u.trySkin;
    j["unlockSkin"] = u.unlockSkin;
    if (u.LastLevelData) {
        const auto& l = *u.LastLevelData;
        j["LastLevelData"] = {{"result", static_cast<int32_t>(l.result)},
                              {"level", l.level},
                              {"stars", l.stars},
                              {"coins", l.coins}};
    } else {
        // An explicit null keeps the key in the text, and reading it gives an empty optional
        // again.
        j["LastLevelData"] = nullptr;
    }
    if (u.giftData) {
        j["giftData"] = {{"refreshTime", DateJson(u.giftData->refreshTime)},
                         {"skinList", u.giftData->skinList},
                         {"adProgress", u.giftData->adProgress}};
    } else {
        j["giftData"] = nullptr;
    }
    j["lastSpinTime"] = DateJson(u.lastSpinTime);
    j["dailyData"] = {{"dayIndex", u.dailyData.dayIndex},
                      {"dayClaimed", u.dailyData.dayClaimed},
                      {"lastRewardTime", DateJson(u.dailyData.lastRewardTime)},
                      {"enableDaily", u.dailyData.enableDaily}};
    // Starts as an array for the same reason as the maps above: with no entries it must be stored
    // as [] and not null.
    Json played = Json::array();
    for (const auto& p : u.levelPlayedInfoList)
        played.push_back({{"level", p.level}, {"win", p.win}, {"countGame", p.countGame}});
    j["levelPlayedInfoList"] = std::move(played);
    j["squidLevel"] = u.squidLevel;
    return j.dump();
}

UserDataParse ParseUserData(std::string_view text) {
    UserDataParse out;
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is handled by the next check.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.error = "the record is not a JSON object";
        return out;
    }
    Reader r;
    UserData u;
    // Ends the reading early with the error noted so far. As out.record is filled only at the very
    // end, results returned through here carry no record.
    auto done = [&]() {
        out.error = r.error;
        return out;
    };

    if (auto* v = r.Field(j, "createTime")) r.Date(*v, "createTime", u.createTime);
    if (auto* v = r.Field(j, "currency")) {
        // The comma runs Fail for its message first, and done() then copies that message into the
        // result.
        if (!v->is_object()) return r.Fail("currency is not a map"), done();
        for (const auto& [k, n] : v->items()) {
            int32_t value = 0;
            // Every counter counts up from 0; the coin count is clamped at 0 too.
            if (!r.Int(n, "currency['" + k + "']", value, 0)) return done();
            if (k == "level" && (value < 1 || value > kMaxLevelNumber))
                return r.Fail("the frontier level " + std::to_string(value) + " is impossible"), done();
            u.currency[k] = value;
        }
    }
    if (auto* v = r.Field(j, "trigger")) {
        if (!v->is_object()) return r.Fail("trigger is not a map"), done();
        for (const auto& [k, b] : v->items()) {
            bool value = false;
            if (!r.Bool(b, "trigger['" + k + "']", value)) return done();
            u.trigger[k] = value;
        }
    }
    if (auto* v = r.Field(j, "stars")) {
        if (!v->is_object()) return r.Fail("stars is not a map"), done();
        std::map<int32_t, std::set<int32_t>> seen;
        for (const auto& [k, list] : v->items()) {
            // One character from 0 to 3 is required, so "03" and "4" are refused and the
            // subtraction below can only give 0 to 3.
            if (k.size() != 1 || k[0] < '0' || k[0] > '3')
                return r.Fail("stars has the key '" + k + "' (only 0-3 exist)"), done();
            if (!list.is_array()) return r.Fail("stars['" + k + "'] is not a list"), done();
            int32_t key = k[0] - '0';
            auto& levels = u.stars[key];
            for (const auto& e : list) {
                int32_t level = 0;
                if (!r.Int(e, "a level in stars['" + k + "']", level, 1, kMaxLevelNumber)) return done();
                levels.push_back(level);
            }
        }
        // Mend: every key present; a level stands only under its best count, once.
        std::set<int32_t> placed;
        // Goes from the best count down, so the first place a level is met is its best. With "3":
        // [4, 4] and "1": [4, 7], key 3 keeps one 4 and key 1 keeps only 7, with one removal
        // reported for each. Indexing the map also creates missing keys.
        for (int32_t key = 3; key >= 0; --key) {
            auto& levels = u.stars[key];
            size_t before = levels.size();
            std::vector<int32_t> kept;
            for (int32_t level : levels)
                if (placed.insert(level).second) kept.push_back(level);
            if (kept.size() != before)
                out.repairs.push_back("removed " + std::to_string(before - kept.size()) +
                                      " repeated level(s) from stars[" + std::to_string(key) + "]");
            levels = std::move(kept);
        }
    }
    // This key must be present but may be null, while trySkin on the next line may also be missing
    // altogether.
    if (auto* v = r.Field(j, "currentSkin")) r.String(*v, "currentSkin", u.currentSkin, true);
    if (auto* v = r.Field(j, "trySkin", true)) r.String(*v, "trySkin", u.trySkin, true);
    if (auto* v = r.Field(j, "unlockSkin")) r.StringList(*v, "unlockSkin", u.unlockSkin);
    if (auto* v = r.Field(j, "LastLevelData", true)) {
        if (!v->is_object()) return r.Fail("LastLevelData is not a record"), done();
        game::LastLevelData l;
        int32_t result = 0;
        // Bounded here because the number is cast to GameResult below without another check.
        if (auto* f = r.Field(*v, "result")) r.Int(*f, "LastLevelData.result", result, 0, 2);
        // The level end reports these as they are; only their types are checked.
        if (auto* f = r.Field(*v, "level")) r.Int(*f, "LastLevelData.level", l.level);
        if (auto* f = r.Field(*v, "stars")) r.Int(*f, "LastLevelData.stars", l.stars);
        if (auto* f = r.Field(*v, "coins")) r.Int(*f, "LastLevelData.coins", l.coins);
        l.result = static_cast<GameResult>(result);
        u.LastLevelData = l;
    }
    if (auto* v = r.Field(j, "giftData", true)) {
        if (!v->is_object()) return r.Fail("giftData is not a record"), done();
        GiftData g;
        if (auto* f = r.Field(*v, "refreshTime")) r.Date(*f, "giftData.refreshTime", g.refreshTime);
        if (auto* f = r.Field(*v, "skinList")) r.StringList(*f, "giftData.skinList", g.skinList);
        if (auto* f = r.Field(*v, "adProgress")) r.Int(*f, "giftData.adProgress", g.adProgress);
        u.giftData = std::move(g);
    }
    if (auto* v = r.Field(j, "lastSpinTime")) r.Date(*v, "lastSpinTime", u.lastSpinTime);
    if (auto* v = r.Field(j, "dailyData")) {
        if (!v->is_object()) return r.Fail("dailyData is not a record"), done();
        DailyGiftTime& d = u.dailyData;
        if (auto* f = r.Field(*v, "dayIndex")) r.Int(*f, "dailyData.dayIndex", d.dayIndex, 1);
        if (auto* f = r.Field(*v, "dayClaimed")) {
            if (!f->is_array()) return r.Fail("dailyData.dayClaimed is not a list"), done();
            // Appending is enough, as the record was created in this call and its list starts
            // empty.
            for (const auto& e : *f) {
                int32_t day = 0;
                if (!r.Int(e, "a claimed day", day, 1)) return done();
                d.dayClaimed.push_back(day);
            }
        }
        if (auto* f = r.Field(*v, "lastRewardTime")) r.Date(*f, "dailyData.lastRewardTime", d.lastRewardTime);
        if (auto* f = r.Field(*v, "enableDaily")) r.Bool(*f, "dailyData.enableDaily", d.enableDaily);
    }
    if (auto* v = r.Field(j, "levelPlayedInfoList")) {
        if (!v->is_array()) return r.Fail("levelPlayedInfoList is not a list"), done();
        for (const auto& e : *v) {
            if (!e.is_object()) return r.Fail("a levelPlayedInfoList entry is not a record"), done();
            LevelPlayedInfo p;
            // A bad or missing member doesn't skip the entry: it is still appended with defaults,
            // and the noted error later discards the whole record.
            if (auto* f = r.Field(e, "level")) r.Int(*f, "levelPlayedInfoList.level", p.level);
            if (auto* f = r.Field(e, "win")) r.Bool(*f, "levelPlayedInfoList.win", p.win);
            if (auto* f = r.Field(e, "countGame")) r.Int(*f, "levelPlayedInfoList.countGame", p.countGame, 0);
            u.levelPlayedInfoList.push_back(p);
        }
    }
    // No lower bound: the mini-game level has none in the game either; only the cap of 10.
    if (auto* v = r.Field(j, "squidLevel")) r.Int(*v, "squidLevel", u.squidLevel, std::numeric_limits<int32_t>::min(), 10);

    // Catches the failures of the calls above whose return value was ignored, such as a missing
    // field or a bad date.
    if (!r.error.empty()) return done();
    out.record = std::move(u);
    return out;
}

}  // namespace rb::game
