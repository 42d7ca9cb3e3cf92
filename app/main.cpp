// Rollbound entry point: flags, data folder, log, then the frame loop.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/AppLog.h"
#include "app/AppOptions.h"
#include "app/DataDir.h"
#include "app/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    using namespace rb;
    std::vector<std::string> args(argv, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (parsed.exit) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const app::AppOptions& options = parsed.options;

    std::string error;
    std::string dataDir = app::PrepareDataDir(options.dataDir, error);
    if (dataDir.empty()) {
        std::fprintf(stderr, "rollbound: %s\n", error.c_str());
        return 1;
    }
    app::StartFileLog(dataDir, options.verbose);
    Log::Info(std::string("rollbound ") + app::Version() + ", data folder " + dataDir);

    EngineSettings settings;
    if (options.seed) {
        settings.deterministic = true;
        settings.seed = *options.seed;
    }
    Engine engine(settings);
    engine.scenes().Register("Demo", app::BuildDemoScene);
    engine.scenes().LoadScene(options.scene.empty() ? "Demo" : options.scene);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto frameBudget = std::chrono::microseconds(1'000'000 / 60);
    int frame = 0;
    while (!engine.quitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Tick(dt);
        ++frame;
        if (!settings.deterministic) std::this_thread::sleep_until(now + frameBudget);
    }
    Log::Info("rollbound: stopped after " + std::to_string(frame) + " frames");
    app::StopFileLog();
    return 0;
}
