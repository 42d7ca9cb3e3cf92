/*
 * Builds a CatalogueStore from seven JSON files in one folder. Each loader opens its file through
 * a FileReader, which checks the fields and adds every problem to one error list shared by all
 * loaders, so a bad file or entry does not stop the others. The loaders differ in what they do
 * with a bad entry: some drop it, others keep its place. Skins load before the start data, which
 * looks its skin up among them. The store is returned even when there were errors, after they have
 * been logged.
 */
#include "game/data/CatalogueStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetFiles.h"
#include "engine/core/Assets.h"
#include "engine/core/FileText.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"


namespace rb::game {
namespace {

using Json = nlohmann::json;

// Reads one catalogue file, collecting each problem as "file: where: what".
class FileReader {
public:
    // A failed read or parse adds one problem and leaves the root null, so ok() is false and the
    // loaders return before asking for any field. The file name and the error list are not copied
    // and must outlive the reader.
    FileReader(const std::string& folder, const char* file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {
        std::string text, error;
        if (!ReadFileText((std::filesystem::path(folder) / file).string(), text, error)) {
            Problem("", "cannot open the file");
            return;
        }
        root_ = Json::parse(text, nullptr, false);
        if (root_.is_discarded() || !root_.is_object()) {
            Problem("", "not a JSON object");
            root_ = Json();
        }
    }
    bool ok() const { return root_.is_object(); }
    const Json& root() const { return root_; }

    // With where "skinList[2]" the text reads "skins.json: skinList[2]: 'skinName' is missing". An
    // empty where drops out together with its colon.
    void Problem(const std::string& where, const std::string& what) {
        errors_.push_back(std::string(file_) + (where.empty() ? "" : ": " + where) + ": " + what);
    }
    // An absent optional field returns true and leaves out untouched, so the default already there
    // stands. A present but bad value is a problem even when the field is optional. The range is
    // checked in 64 bits before the cast to 32.
    bool Int(const Json& obj, const std::string& where, const char* name, int32_t& out, int32_t min = 0,
             bool required = true) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            if (required) Problem(where, std::string("'") + name + "' is missing");
            return !required;
        }
        if (!it->is_number_integer() || it->get<int64_t>() < min ||
            it->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            Problem(where, std::string("'") + name + "' must be a whole number >= " + std::to_string(min));
            return false;
        }
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    }
    bool Bool(const Json& obj, const std::string& where, const char* name, bool& out) {
        auto it = obj.find(name);
        if (it == obj.end()) return true;  // flags default to false
        if (!it->is_boolean()) {
            Problem(where, std::string("'") + name + "' must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // An explicit null counts as absent here, whereas Int and Bool report it as a bad value. An
    // empty string is accepted, so a caller that needs text must test for it.
    bool String(const Json& obj, const std::string& where, const char* name, std::string& out, bool required) {
        auto it = obj.find(name);
        if (it == obj.end() || it->is_null()) {
            if (required) Problem(where, std::string("'") + name + "' is missing");
            return !required;
        }
        if (!it->is_string()) {
            Problem(where, std::string("'") + name + "' must be text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    // The field is required. String has already reported a missing or non-text value, so only an
    // unknown name adds a problem here. On failure out keeps its old value.
    template <class E>
    bool Enum(const Json& obj, const std::string& where, const char* name, E& out,
              std::optional<E> (*parse)(std::string_view)) {
        std::string text;
        if (!String(obj, where, name, text, true)) return false;
        auto v = parse(text);
        if (!v) {
            Problem(where, std::string("'") + name + "' has the unknown value \"" + text + "\"");
            return false;
        }
        out = *v;
        return true;
    }
    // Looks only at the top level of the file. The pointer leads into root_, so it is good only
    // while this reader lives.
    const Json* List(const std::string& where, const char* name) {
        auto it = root_.find(name);
        if (it == root_.end() || !it->is_array()) {
            Problem(where, std::string("'") + name + "' must be a list");
            return nullptr;
        }
        return &*it;
    }
    // The single & runs all three reads where && would stop at the first failure, so one pass
    // reports every bad field. Fields that read well are written even when the result is false.
    // All three are optional, so an empty object is a valid reward.
    bool Item(const Json& obj, const std::string& where, ItemData& out) {
        if (!obj.is_object()) {
            Problem(where, "a reward must be an object");
            return false;
        }
        return Int(obj, where, "coinValue", out.coinValue, 0, false) &
               Int(obj, where, "lifeValue", out.lifeValue, 0, false) &
               String(obj, where, "skinName", out.skinName, false);
    }

private:
    const char* file_;
    std::vector<std::string>& errors_;
    Json root_;
};

// Indexes count from 0, so the first day is reported as "data[0]".
std::string At(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

void LoadSkins(const std::string& folder, SkinData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "skins.json", errors);
    if (!f.ok()) return;
    const Json& root = f.root();
    f.Int(root, "", "baseCoinValue", out.baseCoinValue);
    f.Int(root, "", "increaseCoinValue", out.increaseCoinValue);
    f.Int(root, "", "baseStarValue", out.baseStarValue);
    f.Int(root, "", "increaseStarValue", out.increaseStarValue);
    if (const Json* list = f.List("", "skinList")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            SkinInfo s;
            std::string where = At("skinList", i);
            if (!e.is_object()) {
                f.Problem(where, "must be an object");
                continue;
            }
            // Joined with & so that each field of the entry is checked and reported, not just the
            // first bad one.
            bool ok = f.String(e, where, "skinName", s.skinName, true) &
                      f.Enum(e, where, "unlockType", s.unlockType, ParseUnlockType) &
                      f.Int(e, where, "unlockValue", s.unlockValue, 0, false) &
                      f.Enum(e, where, "location", s.location, ParseLocationType);
            // Each of these checks runs only while ok still holds, so an entry gets at most one
            // problem from them, and none if a field already failed. The comma keeps both the flag
            // change and the report under the if.
            if (ok && s.skinName.empty()) ok = false, f.Problem(where, "'skinName' is empty");
            // The list holds only entries accepted so far, so the first of two equal names stays
            // and the later one is dropped.
            if (ok && out.Find(s.skinName)) ok = false, f.Problem(where, "the skin '" + s.skinName + "' is listed twice");
            // 'unlockValue' is optional in the read above, so a Level skin with a value of 0 gets
            // this far and is turned away here.
            if (ok && s.unlockType == UnlockType::Level && s.unlockValue < 1)
                ok = false, f.Problem(where, "a Level skin needs the level number in 'unlockValue'");
            if (ok) out.skinList.push_back(std::move(s));
        }
    }
    // The skin names that exist are the skeleton's; every catalogue entry must be one of them.
    std::string skeletonPath;
    // Without a skeleton there are no names to compare with, so both early returns skip the
    // cross-check. The skins read so far stay in the list.
    if (!f.String(root, "", "skeleton", skeletonPath, true)) return;
    out.skeleton = SkeletonData::LoadFile((std::filesystem::path(folder) / skeletonPath).string());
    if (!out.skeleton) {
        f.Problem("", "the skeleton '" + skeletonPath + "' could not be loaded");
        return;
    }
    for (const auto& skin : out.skeleton->skins) out.skeletonSkins.push_back(skin.name);
    // A skin the skeleton lacks is reported but not removed from skinList.
    for (const auto& s : out.skinList)
        if (std::find(out.skeletonSkins.begin(), out.skeletonSkins.end(), s.skinName) == out.skeletonSkins.end())
            f.Problem("", "the skin '" + s.skinName + "' is not a skin of the skeleton '" + skeletonPath + "'");
}

void LoadShop(const std::string& folder, ShopData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "shop.json", errors);
    if (!f.ok()) return;
    const Json* list = f.List("", "shopItemsAndroid");
    if (!list) return;
    // A bad item is dropped and the later ones move up, so the index in a message is the position
    // in the file, not in shopItemsAndroid.
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        std::string where = At("shopItemsAndroid", i);
        if (!e.is_object()) {
            f.Problem(where, "must be an object");
            continue;
        }
        ShopItemData item;
        bool ok = f.Enum(e, where, "id", item.id, ParseShopId) &
                  f.Enum(e, where, "purchaseType", item.purchaseType, ParsePurchaseType) &
                  f.Int(e, where, "adValue", item.adValue, 1) &
                  f.Bool(e, where, "removesAds", item.removesAds);
        auto reward = e.find("reward");
        // Item is called before ok is tested; the other way round, an earlier failure would skip
        // the call and hide problems inside the reward.
        if (reward == e.end()) ok = false, f.Problem(where, "'reward' is missing");
        else ok = f.Item(*reward, where + ".reward", item.reward) && ok;
        if (ok) out.shopItemsAndroid.push_back(std::move(item));
    }
}

// Position is the day, so a malformed day still takes a slot, with no rewards. If data[2] is bad,
// the next day is still data[3].
void LoadDaily(const std::string& folder, DailyGiftData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "daily_gift.json", errors);
    if (!f.ok()) return;
    const Json* list = f.List("", "data");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& day = (*list)[i];
        std::string where = At("data", i);
        // Only an object is searched for the key; anything else takes end() and fails the test
        // below.
        auto items = day.is_object() ? day.find("itemData") : day.end();
        if (!day.is_object() || items == day.end() || !items->is_array() || items->empty()) {
            f.Problem(where, "'itemData' must be a list of at least one reward");
            out.data.push_back({});  // keep the days in their places
            continue;
        }
        DailyGiftItem gift;
        for (size_t k = 0; k < items->size(); ++k) {
            ItemData item;
            // A bad reward is left out and the day keeps the others, so a day can end up empty if
            // none of them reads well.
            if (f.Item((*items)[k], where + "." + At("itemData", k), item)) gift.itemData.push_back(item);
        }
        out.data.push_back(std::move(gift));
    }
}

void LoadSpin(const std::string& folder, LuckySpinData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "lucky_spin.json", errors);
    if (!f.ok()) return;
    const Json* list = f.List("", "spinData");
    if (!list) return;
    int firsts = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        std::string where = At("spinData", i);
        SpinItemData slot;
        if (!e.is_object()) {
            f.Problem(where, "must be an object");
        } else {
            auto item = e.find("itemData");
            // The result is ignored on purpose of place: the slot is kept with whatever fields
            // read well. A slot without 'itemData' is allowed and keeps the default reward.
            if (item != e.end()) f.Item(*item, where + ".itemData", slot.itemData);
            f.Bool(e, where, "isFirstReward", slot.isFirstReward);
            f.Bool(e, where, "isSkin", slot.isSkin);
        }
        // Counted over all slots, and a slot that is not an object adds nothing. Zero or two
        // marked slots, or an empty list, give the problem below, but the slots stay loaded.
        firsts += slot.isFirstReward ? 1 : 0;
        out.spinData.push_back(std::move(slot));  // every slot keeps its place on the wheel
    }
    if (firsts != 1) f.Problem("spinData", "exactly one slot must be the first reward, found " + std::to_string(firsts));
}

// As on the wheel, a bad slot is not dropped: it stays in its place with the default bonusValue.
void LoadBonus(const std::string& folder, LuckyBonusIngame& out, std::vector<std::string>& errors) {
    FileReader f(folder, "lucky_bonus_ingame.json", errors);
    if (!f.ok()) return;
    const Json* list = f.List("", "spinData");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        LuckyBonusData slot;
        if ((*list)[i].is_object()) f.Int((*list)[i], At("spinData", i), "bonusValue", slot.bonusValue, 1);
        else f.Problem(At("spinData", i), "must be an object");
        out.spinData.push_back(slot);
    }
}

// All or nothing: the fields go into a local copy, and out is replaced only when every check
// passes. A bad life value thus also discards a good level.
void LoadStart(const std::string& folder, const SkinData& skins, StartData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "start_data.json", errors);
    if (!f.ok()) return;
    StartData read;
    bool ok = f.Int(f.root(), "", "level", read.level, 1) & f.Int(f.root(), "", "life", read.life, 1) &
              f.String(f.root(), "", "currentSkin", read.currentSkin, true);
    // With an empty skin list the lookup is skipped. A skins file that failed to load then does
    // not cost the start level and life as well.
    if (ok && !skins.skinList.empty() && !skins.Find(read.currentSkin))
        ok = false, f.Problem("", "'currentSkin' \"" + read.currentSkin + "\" is not in the skin catalogue");
    if (ok) out = read;
}

// Unlike the start data, each field stands alone: a bad maxLevel is reported while the two
// addresses are still taken. Those are optional, and their text is not checked.
void LoadGameData(const std::string& folder, AuthoredGameData& out, std::vector<std::string>& errors) {
    FileReader f(folder, "game_data.json", errors);
    if (!f.ok()) return;
    f.Int(f.root(), "", "maxLevel", out.maxLevel, 1);
    f.String(f.root(), "", "termOfUseUrl", out.termOfUseUrl, false);
    f.String(f.root(), "", "privacyPolicyUrl", out.privacyPolicyUrl, false);
}

}  // namespace

std::unique_ptr<CatalogueStore> CatalogueStore::LoadFrom(const std::string& folder, bool registerAssets) {
    auto store = std::make_unique<CatalogueStore>();
    auto& errors = store->errors_;
    // Must run before LoadStart, which checks the starting skin against this list.
    LoadSkins(folder, store->skins_, errors);
    LoadShop(folder, store->shop_, errors);
    LoadDaily(folder, store->dailyGift_, errors);
    LoadSpin(folder, store->luckySpin_, errors);
    LoadBonus(folder, store->luckyBonus_, errors);
    LoadStart(folder, store->skins_, store->startData_, errors);
    LoadGameData(folder, store->gameData_, errors);
    for (const auto& e : errors) Log::Error("catalogue " + e);
    // The names are set before Register is given the objects.
    store->skins_.name = "skins";
    store->shop_.name = "shop";
    if (registerAssets) {
        // The addresses are of members inside the heap-allocated store, so they stay the same when
        // the unique_ptr passes to the caller. They go stale once the store is destroyed.
        Assets::Register(&store->skins_);
        Assets::Register(&store->shop_);
    }
    return store;
}

// Loads on the first call and hands out the same store from then on, so later changes to the files
// are not picked up. The language makes this first construction safe when threads race to it.
CatalogueStore& CatalogueStore::Default() {
    static const std::unique_ptr<CatalogueStore> store = LoadFrom(AssetFiles::ContentPath("catalogues"));
    return *store;
}

}  // namespace rb::game
