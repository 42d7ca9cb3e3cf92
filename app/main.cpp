// Rollbound entry point: flags, data folder, log, engine, window (or headless), scene, loop.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <future>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <thread>

#include "app/AppLog.h"
#include "app/AppOptions.h"
#include "app/AssetRoot.h"
#include "app/Lifecycle.h"
#include "app/WindowPrefs.h"
#include "app/DataDir.h"
#include "app/DemoScene.h"
#include "app/FramePacer.h"
#include "app/GalleryScene.h"
#include "app/PlaygroundScene.h"
#include "app/RandomPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/input/SdlInputFeeder.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/sdk/NotificationManager.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelLoader.h"
#include "game/services/AdManager.h"
#include "game/services/ControlSettings.h"
#include "game/services/Haptics.h"
#include "game/services/KeyBindingSettings.h"
#include "game/services/MobileNotification.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"

namespace {

// Frames a window draws before the pages it has not drawn let their pixels go: the first scene
// is up and its pictures uploaded by then.
constexpr int kPagesSettleFrames = 120;

// Window events the loop itself handles; everything else is input.
void HandleWindowEvent(const SDL_Event& e, rb::Engine& engine, rb::RenderDevice& device, bool& fullscreen) {
    if (e.type == SDL_QUIT) engine.Quit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        device.OnResized();
        // The size the player dragged the window to; a full-screen size is not a window size.
        if (!fullscreen) rb::app::RememberWindowSize(e.window.data1, e.window.data2);
    }
    if (e.type == SDL_RENDER_DEVICE_RESET) device.OnDeviceReset();
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        fullscreen = !fullscreen;
        device.SetFullscreen(fullscreen);
        rb::app::RememberFullscreen(fullscreen);
    }
}

// Resident and peak resident memory, from the kernel's own account of this process.
void LogMemoryUse() {
    std::ifstream status("/proc/self/status");
    std::optional<double> rssKb, peakKb;
    std::string key;
    while (status >> key) {
        double kb = 0;
        if ((key == "VmRSS:" || key == "VmHWM:") && status >> kb) (key == "VmRSS:" ? rssKb : peakKb) = kb;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (!rssKb || !peakKb) {
        rb::Log::Info("memory: not known on this system");
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "memory: rss %.1f MB, peak %.1f MB", *rssKb / 1024.0, *peakKb / 1024.0);
    rb::Log::Info(line);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rb;
#ifdef __GLIBC__
    // Decoded atlas pages are big blocks freed on the decoding threads; with the default,
    // rising threshold those threads' arenas keep the freed pages for the whole run (~28 MB).
    // A fixed threshold gives big blocks their own mappings, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const auto startedAt = std::chrono::steady_clock::now();  // start-up is timed to the first drawn frame
    auto sinceStart = [startedAt] {
        return std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt).count());
    };
    // Where start-up time goes, with --verbose.
    auto stage = [&sinceStart](const char* name) { Log::Debug(std::string("startup: ") + name + " done at " + sinceStart() + " ms"); };
    std::vector<std::string> args(argv, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (parsed.exit) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const app::AppOptions& options = parsed.options;

    std::string error;
    if (!app::PrepareAssetRoot(options.assets, error)) {
        std::fprintf(stderr, "rollbound: %s\n", error.c_str());
        return 1;
    }
    std::string dataDir = app::PrepareDataDir(options.dataDir, error);
    if (dataDir.empty()) {
        std::fprintf(stderr, "rollbound: %s\n", error.c_str());
        return 1;
    }
    app::StartFileLog(dataDir, options.verbose);

    // A replay fixes the seed, frame time and first scene (or map) it was recorded with.
    std::optional<InputReplay> replay;
    if (!options.replay.empty()) {
        replay = InputReplay::Load(options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "rollbound: %s\n", error.c_str());
            return 1;
        }
    }
    // A map played on its own reads the player's save and settings but never writes them.
    const std::string mapFile = !options.map.empty() ? options.map : replay ? replay->header.map : std::string();
    if (mapFile.empty())
        platform::Platform::Init(dataDir);  // save record, player prefs, remote-config cache, analytics
    else
        platform::Platform::InitReadOnly(dataDir);
    Log::Info(std::string("rollbound ") + app::Version() + ", data folder " + dataDir + ", files from " +
              (AssetFiles::Root().empty() ? std::string("the package") : AssetFiles::Root()));
    if (options.resetVideo) game::ControlSettings::ResetVideoSettings();
    game::ControlSettings::ApplyScreenShake();
    EngineSettings settings;
    if (options.seed) {
        settings.deterministic = true;
        settings.seed = *options.seed;
    }
    if (options.randomPlay && !options.seed) {
        settings.deterministic = true;
        settings.seed = *options.randomPlay;
    }
    if (replay) {
        settings.deterministic = true;
        settings.seed = replay->header.seed;
        settings.frameTime = replay->header.frameTime;
    }
    // A player's window draws bodies between their physics steps, so motion is smooth at any
    // refresh rate; deterministic runs draw the stepped poses, as they always have.
    settings.interpolateBodies = !options.headless && !settings.deterministic;
    Engine engine(settings);
    // A deterministic run keeps its own calendar, starting on the same day every time, so a
    // replay that claims a daily gift or waits out a cooldown plays the same on any day.
    std::shared_ptr<FakeClock> runClock;
    if (settings.deterministic) {
        runClock = std::make_shared<FakeClock>();
        engine.SetClock(runClock);
    }

    // Decoding the atlas pages takes about as long as making a window's renderer and opening
    // the sound device: it happens meanwhile, on its own threads.
    auto atlasesDecoded = std::async(std::launch::async, [] {
        AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder());
        SDL_TLSCleanup();  // SDL keeps error text per thread; a thread it did not make must free it
    });
    std::unique_ptr<RenderDevice> device;
    if (options.headless) {
        device = RenderDevice::CreateHeadless(1280, 720);
    } else {
        const app::WindowChoice chosen = app::ChooseWindow(options);
        WindowSettings window;
        window.width = chosen.width;
        window.height = chosen.height;
        window.fullscreen = chosen.fullscreen;
#ifdef __ANDROID__
        // A phone plays landscape and edge to edge: SDL's activity hides the system bars of a
        // full-screen window (immersive mode).
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key is Escape
        window.fullscreen = true;
#endif
        device = RenderDevice::CreateWindowed(window, error);
        if (!device) {
            std::fprintf(stderr, "rollbound: %s (try --headless)\n", error.c_str());
            return 1;
        }
    }
    if (!device) {
        std::fprintf(stderr, "rollbound: no renderer could be made\n");
        return 1;
    }
    RenderSystem renderer(engine, device.get());
    stage("renderer");
    // Effects are synthesised here when a sound card opens, so the first jump has its sound.
    AudioSystem::Instance().OpenDevice(!options.headless);
    // The sound thread stops on every way out, before anything it reads goes.
    struct CloseAudio {
        ~CloseAudio() { AudioSystem::Instance().CloseDevice(); }
    } closeAudio;
    stage("sound device");
    atlasesDecoded.get();
    stage("atlases");
    AudioSystem::Instance().LoadContent();
    game::AdManager::clientKind = options.ads == "editor" ? game::AdClientKind::Editor : game::AdClientKind::Sdk;
    game::MobileNotification::SetManager(std::make_shared<sdk::NotificationManager>(platform::Platform::Saves()));
    // A connected controller rumbles for the game's haptic taps; with none the call only logs.
    game::Haptics::SetRumbleHandler([](game::HapticKind kind) {
        const bool light = kind == game::HapticKind::Selection;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (auto* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                if (SDL_GameControllerRumble(pad, light ? 0x2000 : 0xFFFF, 0x8000, light ? 30 : 250) == 0) return true;
        return false;
    });
    stage("sound clips");

    InputSystem input(engine);
    game::KeyBindingSettings::ApplyToInput();  // the player's own keys, from the stored settings
    std::unique_ptr<SdlInputFeeder> feeder;
    if (!device->headless()) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        feeder = std::make_unique<SdlInputFeeder>(input);
        feeder->OpenConnectedControllers();
        // A phone or a touch screen shows the touch buttons from the start; elsewhere the first touch does.
        platform::Device::SetTouchScreen(SDL_GetNumTouchDevices() > 0);
    }
    UiSystem::Get(engine);

    // The game's scenes first, so the first scene is build position 0.
    game::GameSceneOptions sceneOptions;
    sceneOptions.shippedLevels = game::CountShippedLevels();
    sceneOptions.levelBuilder = game::BuildLevelScene;
    game::RegisterGameScenes(engine, sceneOptions);
    std::string firstScene = options.scene.empty() ? std::string(game::kSplashScene) : options.scene;
    if (replay && options.scene.empty() && !replay->header.scene.empty()) firstScene = replay->header.scene;
    // A map that cannot be built says why on one line and ends the run with a failure.
    bool mapFailed = false;
    if (!mapFile.empty()) {
        firstScene = std::string(game::kMapScene);
        engine.scenes().Register(game::kMapScene, [&engine, &mapFailed, mapFile, sceneOptions](Scene& s) {
            if (!game::GameDataManager::Instance()) {
                game::BuildLongLivedObjects(s, sceneOptions);
                if (game::GameDataManager* data = game::GameDataManager::Instance()) data->LoadUserData();
            }
            game::BuildLevelSceneFromMap(s, mapFile, [&engine, &mapFailed](const std::string& why) {
                std::fprintf(stderr, "rollbound: %s\n", why.c_str());
                mapFailed = true;
                engine.Quit();
            });
        });
    }
    engine.scenes().Register("Demo", app::BuildDemoScene);
    app::RegisterGalleryScenes(engine.scenes());
    app::RegisterPlaygroundScene(engine.scenes());
    stage("scene list");
    if (!engine.scenes().LoadScene(firstScene)) {
        std::vector<std::string> names;
        for (int i = 0; i < engine.scenes().SceneCountInBuildSettings(); ++i) names.push_back(engine.scenes().NameAt(i));
        std::fputs(app::UnknownSceneMessage(firstScene, names, sceneOptions.shippedLevels).c_str(), stderr);
        return 1;
    }
    if (replay) input.StartPlayback(std::move(*replay));
    std::optional<app::RandomPlayer> randomPlayer;
    // Random play keeps off the menu's quit button: a soak that leaves the game covers nothing more.
    if (options.randomPlay && !replay) randomPlayer.emplace(engine, input, *options.randomPlay, std::vector<std::string>{"quitButton"});
    // Replay segments wait for their scene, however many frames the loads before it take.
    engine.scenes().sceneLoaded.Add([&input](Scene& scene) { input.SceneStarted(scene.name()); });
    if (!options.record.empty()) {
        ReplayHeader header{settings.seed, firstScene, settings.frameTime};
        if (!mapFile.empty()) {
            namespace fs = std::filesystem;
            std::error_code ec;
            const fs::path from = fs::absolute(options.record, ec).parent_path();
            header.map = fs::absolute(mapFile, ec).lexically_relative(from).generic_string();
            if (!InputReplay::IsMapPath(header.map)) {
                std::fprintf(stderr, "rollbound: --record: a replay finds its map beside it or below it, not at %s; "
                                     "record into the map's folder or one above it\n", header.map.c_str());
                return 1;
            }
        }
        if (!input.StartRecording(options.record, header, error)) {
            std::fprintf(stderr, "rollbound: %s\n", error.c_str());
            return 1;
        }
    }

    using clock = std::chrono::steady_clock;
    app::PacingFacts pacing{.window = !device->headless(),
                            .deterministic = settings.deterministic,
                            .frameTime = settings.frameTime,
                            .vsync = device->vsync(),
                            .refreshHz = device->refreshRate(),
                            .targetFrameRate = platform::Device::targetFrameRate()};
    if (pacing.window)
        Log::Info("loop: " + std::string(pacing.deterministic ? "paced at the replay's frame rate"
                                          : pacing.vsync ? "presents with the display" : "sleeps to the target frame rate") +
                  ", display at " + std::to_string(pacing.refreshHz) + " Hz");
    app::FrameDeadline deadline;
    auto last = clock::now();
    bool fullscreen = !options.headless && app::ChooseWindow(options).fullscreen;
    int frame = 0;
    const Scene* bootScene = engine.scenes().activeScene();
    bool startupLogged = false;
    const auto runStart = clock::now();
    auto nextMemoryLog = runStart + std::chrono::duration_cast<clock::duration>(
                                        std::chrono::duration<double>(options.memoryEverySeconds));
    while (!engine.quitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && std::chrono::duration<double>(clock::now() - runStart).count() >= *options.seconds) break;
        if (options.memoryEverySeconds > 0 && clock::now() >= nextMemoryLog) {
            LogMemoryUse();
            nextMemoryLog += std::chrono::duration_cast<clock::duration>(
                std::chrono::duration<double>(options.memoryEverySeconds));
        }
        SDL_Event e;
        while (feeder && SDL_PollEvent(&e)) {
            HandleWindowEvent(e, engine, *device, fullscreen);
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
                pacing.refreshHz = device->refreshRate();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                if (auto* reminders = game::MobileNotification::Instance()) reminders->OnApplicationFocus(true);
            if (app::HandleLifecycleEvent(e, engine, input)) continue;
            feeder->Feed(&e);
        }
        if (randomPlayer) randomPlayer->Step();
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // Scene switches land at the end of a frame: the first frame that draws the first scene is the
        // one after the switch.
        const bool firstSceneUp = engine.scenes().activeScene() != bootScene;
        engine.Tick(dt);
        if (runClock) runClock->AdvanceSeconds(settings.frameTime);
        ++frame;
        if (options.screenshotEvery > 0 && !options.screenshot.empty() && frame % options.screenshotEvery == 0) {
            const std::string shot = app::NumberedScreenshot(options.screenshot, frame);
            const bool presents = renderer.present;
            renderer.present = false;
            renderer.RenderFrame();
            renderer.present = presents;
            if (!renderer.SaveScreenshot(shot, error)) std::fprintf(stderr, "rollbound: %s\n", error.c_str());
        }
        if (firstSceneUp && !startupLogged) {
            startupLogged = true;
            Log::Info("startup: first frame after " + sinceStart() + " ms");
        }
        // A window's renderer has its copy of every page drawn so far; the pages not drawn yet
        // (other times of day, enemies in the menu) read their files again if ever drawn.
        // Headless, the software renderer reads the pixels every frame.
        if (!options.headless && frame == kPagesSettleFrames) {
            const size_t freed = AtlasLibrary::Get().ReleasePixels();
            Log::Info("pictures: pages not drawn yet let " + std::to_string(freed / 1024) + " KB of pixels go");
        }
        pacing.targetFrameRate = platform::Device::targetFrameRate();  // the game may change it
        const double took = std::chrono::duration<double>(clock::now() - now).count();
        if (app::LoopWaits(pacing, took)) std::this_thread::sleep_until(deadline.Next(now, app::FrameInterval(pacing)));
    }

    int status = mapFailed ? 1 : 0;
    if (!options.screenshot.empty()) {
        // Drawn once more without presenting, so a window's back buffer still holds the frame.
        renderer.present = false;
        renderer.RenderFrame();
        if (renderer.SaveScreenshot(options.screenshot, error)) {
            Log::Info("rollbound: screenshot written to " + options.screenshot);
        } else {
            std::fprintf(stderr, "rollbound: %s\n", error.c_str());
            status = 1;
        }
    }
    if (const Scene* active = engine.scenes().activeScene(); active && active->name() == app::kPlaygroundScene)
        Log::Info("playground: final " + app::DescribePlayground(*active));
    if (randomPlayer) Log::Info("random play: " + std::to_string(randomPlayer->uiTaps()) + " taps on the interface");
    Log::Info("rollbound: stopped after " + std::to_string(frame) + " frames");
    LogMemoryUse();
    platform::Platform::Shutdown();
    app::StopFileLog();
    return status;
}
