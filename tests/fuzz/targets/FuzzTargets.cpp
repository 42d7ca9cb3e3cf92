/*
 * Holds one run function for each loader, along with the table that pairs it with a name and
 * seeds. A run function places the input where the loader would find it, in a scratch folder or in
 * memory, loads it, and for stored data or configuration also plays on with the result. Broken
 * expectations go to Violation, which calls the installed handler or aborts. Engines, stores and
 * folders are mostly made anew for each input, so one run does not colour the next; the scratch
 * folder itself lasts for the whole process.
 */
#include "tests/fuzz/targets/FuzzTargets.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/camera/CameraConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputReplay.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Atlas.h"
#include "engine/sdk/NotificationManager.h"
#include "engine/sdk/RemoteConfigBackend.h"
#include "game/ball/BallTuning.h"
#include "game/data/CatalogueStore.h"
#include "game/data/CloudRemoteConfigService.h"
#include "game/data/GameDataManager.h"
#include "game/data/RemoteConfigManager.h"
#include "game/data/UserDataJson.h"
#include "game/level/LevelLoader.h"
#include "game/scenes/LoadingSettings.h"
#include "game/services/KeyBindingSettings.h"

#ifndef RB_CONTENT_DIR
// Used when the build does not set the path; it is relative, so it depends on the working
// directory.
#define RB_CONTENT_DIR "content"
#endif
#ifndef RB_BUILD_ASSET_DIR
#define RB_BUILD_ASSET_DIR "assets"
#endif

namespace rb::fuzz {
namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;

// A function-local static is constructed on first use, whatever the order in which other globals
// start. An empty handler means that a violation aborts.
ViolationHandler& Handler() {
    static ViolationHandler handler;
    return handler;
}

// Binary mode keeps the input byte for byte, and truncation leaves no tail of a longer file
// behind.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties the scratch folder (keeping what `keep` names) so that no input sees another's files.
fs::path FreshFolder(const char* sub) {
    // Each kind of target passes its own subfolder name, so emptying one leaves the others, such
    // as the atlas links, in place.
    fs::path dir = fs::path(ScratchFolder()) / sub;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

// The data of a save envelope; none when the input is not one (or too deep to take apart).
std::optional<std::string> EnvelopeData(std::string_view input) {
    // Checked before parsing because dump() recurses into each nested value, and a deep document
    // could use up the stack.
    if (!JsonDepthWithin(input)) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the nullopt below.
    auto env = nlohmann::json::parse(input, nullptr, false);
    if (!env.is_object() || !env.contains("data")) return std::nullopt;
    return env["data"].dump();
}

// A stored key as a player's disk may hold it: the main file holds the input as it stands, and
// the backup the input wrapped in a sound envelope, so that a mutated document also gets past
// the checksum. Seeds are files the game wrote: for those the backup wraps their data.
std::shared_ptr<KeyValueStore> StoreHolding(const char* sub, const char* key, std::string_view input) {
    fs::path dir = FreshFolder(sub);
    auto store = std::make_shared<KeyValueStore>(dir.string());
    std::string inner(input);
    // For a file such as {"data":{"coin":5}} the inner document is {"coin":5}; wrapping the whole
    // file again would put an envelope inside an envelope.
    if (auto data = EnvelopeData(input)) inner = *data;
    // Save writes the main file, which is then renamed to become the backup. This must come before
    // the raw input is written, or Save would overwrite that input.
    if (store->Save(key, inner)) fs::rename(store->PathFor(key), store->BackupPathFor(key));
    WriteBytes(store->PathFor(key), input);
    return store;
}

// What the next start would read: the file the game wrote must pass the same check, unmended.
void ExpectReadBack(const std::shared_ptr<KeyValueStore>& store, const char* key,
                    const platform::DocumentCheck& check, const char* what) {
    // A second store over the same folder has to read from disk, so nothing the first one holds in
    // memory can hide a bad file.
    KeyValueStore again(store->folder());
    std::string why;
    // The check's answer is both kept for the message and returned to Load. An empty string means
    // accepted, and so does having no check at all.
    auto loaded = again.Load(key, [&](std::string_view doc) { return why = check ? check(doc) : std::string(); });
    // Falling back to the backup or setting a file aside also counts as a failure, even when a
    // document came out in the end.
    if (!loaded.document || loaded.source != platform::LoadSource::Primary || !loaded.setAside.empty())
        Violation(std::string(what) + " that the game wrote is refused on the next start: " +
                  (why.empty() ? "its file is damaged" : why));
}

// ------------------------------------------------------------------------------ stored keys

void RunSave(std::string_view input) {
    auto store = StoreHolding("save", "ball_data_t1", input);
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Fuzz");
    auto* data = scene.CreateObject("GameData")->AddComponent<game::GameDataManager>();
    // The store has to be attached before LoadUserData, which reads through it.
    data->saveService = store;
    data->LoadUserData();

    // Play on with the record: huge amounts saturate instead of wrapping, coins never drop.
    const int32_t coins = data->GetCurrentCoin();
    // Adding the largest int to the loaded balance overflows for any balance above 0 unless the
    // sum is clamped; a wrapped sum would show up as fewer coins than before.
    data->UpdateCoin(INT32_MAX);
    if (data->GetCurrentCoin() < coins) Violation("coins dropped when a huge amount was added");
    data->AddLife(INT32_MAX);
    data->GameResult(game::GameResult::Win, data->GetCurrentLevel(), INT32_MAX, 3);
    data->SetLevelStars(data->GetCurrentLevel(), 3);
    (void)data->GetTotalStars();
    (void)data->GetCurrentStars();
    data->UseStar(1);
    data->ViewAd("offer");
    data->Spin();
    (void)data->GetSquidLevelDifficulty();
    (void)data->GetSpecialOfferRemainTime();
    (void)data->IsSpinAvailable();
    (void)data->CanRefresh();
    (void)data->IsDailyEnable();
    data->SetNextDailyGift();
    // Every write the game can make must pass its own load check, extremes included.
    for (int32_t extreme : {INT32_MIN, -1, 0, INT32_MAX}) {
        // The loop feeds both limits, -1 and 0 to each setter, levels and amounts alike, so that
        // the record saved afterwards carries whatever they let through.
        data->SetAdProgressCount(extreme);
        data->SetSquidGameLevel(extreme);
        data->SetLevelStars(extreme, 3);
        data->GameResult(game::GameResult::Lose, extreme, extreme, extreme);
        data->UseStar(extreme);
        data->AddLife(extreme);
        data->UpdateCoin(extreme);
    }
    data->ClaimDailyReward(game::DailyGiftItem{}, true);
    // The empty name tests that a list the game can store is also one it accepts on loading.
    data->SetGiftList({"classic", ""});
    data->SetRefreshTime();
    data->UpdateLastLevel();

    // Uses the game's own parser, so the file is judged by the same rules as at a real start.
    auto check = [](std::string_view doc) { return game::ParseUserData(doc).error; };
    ExpectReadBack(store, "ball_data_t1", check, "a save record");
    engine.scenes().UnloadAll();
}

void RunPrefs(std::string_view input) {
    auto store = StoreHolding("prefs", "player_prefs", input);
    // PlayerPrefs is reached through static calls, so this store stays in place until Close; each
    // run has to pair the two.
    platform::PlayerPrefs::Open(store);
    (void)platform::PlayerPrefs::GetInt("bgm", 1);
    // Flips the value so that the write is a change whatever the input held: 0 becomes 1, anything
    // else becomes 0.
    platform::PlayerPrefs::SetInt("sfx", platform::PlayerPrefs::GetInt("sfx") == 0 ? 1 : 0);
    // The player's chosen keys are stored preferences too.
    (void)game::KeyBindingSettings::Apply({});
    (void)game::KeyBindingSettings::Bind(Action::Jump, Key::Space);
    // Closed before the read-back, so that the file is compared after the preferences are finished
    // with it.
    platform::PlayerPrefs::Close();
    ExpectReadBack(store, "player_prefs", {}, "the preferences");
}

void RunNotifications(std::string_view input) {
    auto store = StoreHolding("notifications", "notifications", input);
    {
        // The block destroys the manager before the file is read back, so anything it writes on
        // the way out is included.
        sdk::NotificationManager manager(store);
        manager.Initialize({{"reminder", "Reminders", "", 3}});
        manager.DeliverDue(DateTime::FromUnixMs(1'800'000'000'000));
        if (auto n = manager.CreateNotification()) {
            n->id = 1;
            // Later than the time passed to DeliverDue above, so the notification is still pending
            // when the schedule is stored.
            n->deliveryTime = DateTime::FromUnixMs(1'900'000'000'000);
            manager.ScheduleNotification(*n, "reminder");
        }
    }
    ExpectReadBack(store, "notifications", {}, "the notification schedule");
}

// Runs the queue until `done` says so or a second has passed (the fetch reads on a worker).
template <typename Done>
void Pump(MainThreadQueue& queue, Done done) {
    // A steady clock keeps the limit at one second even if the system time changes. Running out of
    // time is not reported, so the caller must look at its own result afterwards.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Callbacks run here, on the calling thread, which is why done can read plain locals
        // without a lock.
        queue.Drain();
        // Asks again after draining, so that a result just delivered does not cost another sleep.
        if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void RunRemoteConfigCache(std::string_view input) {
    auto store = StoreHolding("remote_cache", sdk::RemoteConfigBackend::kCacheKey, input);
    // Declared before the backend, so it is still there when the backend is destroyed.
    MainThreadQueue queue;
    int64_t now = 1'800'000'000'000;
    sdk::RemoteConfigSettings settings;
    // The source is the shipped configuration, which leaves the cache as the only part under test.
    settings.source = std::string(RB_CONTENT_DIR) + "/config/remote_config.json";
    settings.cache = store;
    // Captured by reference: moving now forward later also moves the backend's clock.
    settings.nowUtcMs = [&now] { return now; };
    sdk::RemoteConfigBackend backend(queue, settings);
    int outcomes = 0;
    backend.FetchAsync(12.0, [&](sdk::FetchTaskOutcome) { ++outcomes; });
    // The first outcome may be of any kind, since the cache can hold anything; only the later
    // fetch is judged.
    Pump(queue, [&] { return outcomes == 1; });
    // Whatever the cache held, a day later the game fetches again.
    now += 24 * 3'600'000LL;
    std::optional<sdk::FetchTaskOutcome> later;
    backend.FetchAsync(12.0, [&](sdk::FetchTaskOutcome o) { later = o; });
    Pump(queue, [&] { return later.has_value(); });
    // The optional is still empty if no callback came within the second, and an empty optional
    // differs from Completed, so a hang is reported as well.
    if (later != sdk::FetchTaskOutcome::Completed) Violation("a stored cache kept the game from fetching a day later");
}

// ------------------------------------------------------------------------------ remote values

void RunRemoteConfig(std::string_view input) {
    fs::path dir = FreshFolder("remote");
    WriteBytes(dir / "remote_config.json", input);
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Fuzz");
    // The save folder lies inside the emptied one, so the player starts without a record and the
    // input reaches it only through remote values.
    auto store = std::make_shared<KeyValueStore>((dir / "data").string());
    fs::create_directories(dir / "data");
    auto* data = scene.CreateObject("GameData")->AddComponent<game::GameDataManager>();
    data->saveService = store;
    data->LoadUserData();
    auto* remote = scene.CreateObject("Remote")->AddComponent<game::RemoteConfigManager>();
    sdk::RemoteConfigSettings settings;
    settings.source = (dir / "remote_config.json").string();
    // The service has to be in place before InitRemoteConfig, which starts from it.
    remote->SetService(std::make_unique<game::CloudRemoteConfigService>(
        std::make_unique<sdk::RemoteConfigBackend>(engine.mainThread(), settings)));
    remote->InitRemoteConfig();
    // The cast holds because the service handed over just above is of this type.
    auto* cloud = static_cast<game::CloudRemoteConfigService*>(remote->service());
    Pump(engine.mainThread(), [&] {
        // Input that is refused may never be applied, so a finished fetch with an empty queue also
        // ends the wait; otherwise each such input would cost the full second.
        return remote->applied() || (cloud->backend().Info().lastFetchStatus != sdk::LastFetchStatus::Pending &&
                                     engine.mainThread().Pending() == 0);
    });
    engine.RunFrames(1);

    // Read after the remote values had their chance to act, so a change they make to the balance
    // is not taken for a drop.
    const int32_t coins = data->GetCurrentCoin();
    data->UpdateCoin(INT32_MAX);
    if (data->GetCurrentCoin() < coins) Violation("coins dropped when a huge amount was added");
    data->GameResult(game::GameResult::Win, 1, INT32_MAX, 3);
    (void)data->CanShowInterstitialAd(INT32_MAX);
    (void)data->CanPlayWithoutInternet();
    (void)data->IsSpinAvailable();
    (void)data->GetSquidLevelDifficulty();
    (void)data->IsBuySpecialOfferAvailable();
    auto check = [](std::string_view doc) { return game::ParseUserData(doc).error; };
    // Odd remote values can end up in the player's record, which must still load at the next
    // start.
    ExpectReadBack(store, "ball_data_t1", check, "a save record");
    engine.scenes().UnloadAll();
}

// ------------------------------------------------------------------------------ levels

void LoadLevelAndPlay(const fs::path& mapPath) {
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
    game::LevelLoadResult result = game::LevelLoader::Load(scene, mapPath.string());
    // Only a level that loaded is run; a refused one is a normal outcome for this input.
    if (result.ok()) engine.RunFrames(3);  // a few physics steps over what was built
    engine.scenes().UnloadAll();
}

void RunLevel(std::string_view input) {
    fs::path dir = FreshFolder("levels");
    // The loader takes a path, so the input goes through a real file.
    WriteBytes(dir / "level_1.tmj", input);
    LoadLevelAndPlay(dir / "level_1.tmj");
}

// The map of level 1 with its tileset moved out into the file the input fills.
void RunTileset(std::string_view input) {
    // Built once and reused, since the shipped map does not change between inputs.
    static const std::string map = [] {
        std::ifstream in(std::string(RB_CONTENT_DIR) + "/levels/level_1.tmj", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        // Finds the array after the "tilesets" key and counts brackets up to its partner: over
        // [{"a":[1]}] the depth goes 1, 2, 1, 0 and stops at the last one, not at the inner one.
        size_t at = text.find("\"tilesets\"");
        size_t open = text.find('[', at);
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '[') ++depth;
            if (text[close] == ']' && --depth == 0) break;
        }
        // The new text brings its own opening bracket, and the rest of the map starts with the old
        // closing one, so the array stays balanced.
        return text.substr(0, open) + "[{\"firstgid\":1,\"source\":\"terrain.tsj\"}" + text.substr(close);
    }();
    fs::path dir = FreshFolder("levels");
    // The map is written again each time because FreshFolder has just removed it.
    WriteBytes(dir / "level_1.tmj", map);
    // The map names its tileset without a folder, so the file is placed beside it.
    WriteBytes(dir / "terrain.tsj", input);
    LoadLevelAndPlay(dir / "level_1.tmj");
}

// ------------------------------------------------------------------------------ content files

void RunSkeleton(std::string_view input) { (void)SkeletonData::Parse(input, "fuzz.json"); }

void RunAtlas(std::string_view input) {
    // Set up once and kept: the images do not depend on the input, so they are linked rather than
    // copied, and only fuzz.json is overwritten for each run.
    static const fs::path dir = [] {
        fs::path d = fs::path(ScratchFolder()) / "atlases";
        std::error_code ec;
        fs::create_directories(d, ec);
        for (const auto& e : fs::directory_iterator(std::string(RB_BUILD_ASSET_DIR) + "/atlases", ec))
            if (e.path().extension() == ".png") fs::create_symlink(e.path(), d / e.path().filename(), ec);
        return d;
    }();
    WriteBytes(dir / "fuzz.json", input);
    std::string error;
    (void)Atlas::Load((dir / "fuzz.json").string(), error);
}

void RunCatalogue(std::string_view input) {
    fs::path dir = FreshFolder("catalogues");
    // Each catalogue gets the same bytes, so one input reaches all of their readers; those it does
    // not suit have to refuse it cleanly.
    for (const char* name : {"skins.json", "shop.json", "daily_gift.json", "lucky_spin.json",
                             "lucky_bonus_ingame.json", "start_data.json", "game_data.json"})
        WriteBytes(dir / name, input);
    (void)game::CatalogueStore::LoadFrom(dir.string(), /*registerAssets=*/false);
}

void RunCamera(std::string_view input) {
    // The result is dropped here and in the parsers below: refusing the input is fine, and only a
    // crash or a sanitizer report counts.
    CameraConfigData data;
    std::string error;
    (void)CameraConfig::Parse(std::string(input), data, error);
}

void RunPhysics(std::string_view input) {
    PhysicsSettings settings;
    (void)settings.LoadFromJson(input, "fuzz.json");
}

void RunInput(std::string_view input) {
    std::string error;
    (void)InputBindings::Parse(std::string(input), error);
}

void RunBall(std::string_view input) {
    game::BallTuning tuning;
    (void)tuning.LoadFromJson(input, "fuzz.json");
}

void RunLoading(std::string_view input) { (void)game::LoadingSettings::FromText(std::string(input), "fuzz.json"); }

void RunAudio(std::string_view input) {
    // Synthesis runs whether or not the text was accepted, so clips from a partly read library are
    // covered too.
    ClipLibrary library;
    (void)library.LoadText(input, "fuzz.json");
    (void)library.SynthesizeAll();
}

void RunReplay(std::string_view input) {
    // The braces matter: with parentheses this line would declare a function instead of a stream.
    std::istringstream in{std::string(input)};
    std::string error;
    (void)InputReplay::Parse(in, error);
}

}  // namespace

// The name selects the harness and the regression folder, and becomes the test's name, so it has
// to be unique and keep to letters, digits and underscores. Seed paths start at the source root,
// except that "@assets/" stands for the build's asset folder.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"save", {"tests/fuzz/seeds/save"}, RunSave},
        {"prefs", {"tests/fuzz/seeds/prefs"}, RunPrefs},
        {"notifications", {"tests/fuzz/seeds/notifications"}, RunNotifications},
        {"remote_config_cache", {"tests/fuzz/seeds/remote_config_cache"}, RunRemoteConfigCache},
        {"remote_config", {"content/config/remote_config.json"}, RunRemoteConfig},
        {"level", {"content/levels"}, RunLevel},
        {"tileset", {"tests/fuzz/seeds/tileset"}, RunTileset},
        {"skeleton", {"content/skeletons"}, RunSkeleton},
        {"atlas", {"@assets/atlases"}, RunAtlas},
        {"catalogue", {"content/catalogues"}, RunCatalogue},
        {"camera", {"content/config/camera.json"}, RunCamera},
        {"physics", {"content/config/physics_layers.json"}, RunPhysics},
        {"input", {"content/config/input.json"}, RunInput},
        {"ball", {"content/ball/ball.json"}, RunBall},
        {"loading", {"content/config/loading.json"}, RunLoading},
        {"audio", {"content/audio"}, RunAudio},
        {"replay", {"tests/e2e"}, RunReplay},
    };
    return targets;
}

// The pointer leads into the static table, which is not changed after it is built, so it can be
// kept; an unknown name gives null.
const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

// Passing an empty handler brings back the abort.
void SetViolationHandler(ViolationHandler handler) { Handler() = std::move(handler); }

// With a handler, control returns and the run goes on, so one input can report several violations.
// Without one, the abort is what makes libFuzzer keep the input.
void Violation(const std::string& what) {
    if (Handler()) return Handler()(what);
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

const std::string& ScratchFolder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string* folder = [] {
        // In memory when the system has it: the save service flushes every file it writes.
        std::error_code ec;
        // The folder must exist and be writable by this process; otherwise the system's temporary
        // folder is used.
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards pattern holds the real name. Each process gets its own folder, so parallel
        // runs do not mix files.
        std::string pattern = (base / "rb-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* name = new std::string(pattern);
        // Registered inside the initializer, so exactly once, and only after the folder exists.
        std::atexit([] {
            // The error code form is used because an exception leaving an exit handler would
            // terminate the process.
            std::error_code failed;
            fs::remove_all(*folder, failed);
        });
        return name;
    }();
    return *folder;
}

}  // namespace rb::fuzz
