// levelbot: finds input that wins a level with every star, playing the real game, and writes it
// as the level's replay; then plays that replay with the game's own executable to prove it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "Goals.h"
#include "Search.h"
#include "Verify.h"
#include "engine/core/Log.h"
#include "game/level/TiledMap.h"

namespace fs = std::filesystem;
using namespace rb;
using namespace rb::levelbot;

// Reads the options, fills in defaults, loads the map's hints, runs the search and then has the
// game replay the result. Returns 0 when solved and, unless switched off, confirmed; 1 when the
// search or the confirmation fails; 2 for a missing stop point, an unusable file name or a map
// that cannot be read. Option errors and the help text return the code CLI11 gives them.
int main(int argc, char** argv) {
    CLI::App cli{"Finds input that wins a level with every star and writes it as the level's replay.", "levelbot"};
    std::string map, out, exe, reportDir;
    // 0 stands for "not given": the range check on --level refuses it, so the file name decides
    // only when this is still 0.
    int level = 0;
    SearchOptions o;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 2 cores
    // give 2 jobs and 16 give 4.
    o.jobs = static_cast<int>(std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    bool verify = true;
    cli.add_option("map", map, "The level's Tiled map (level_N.tmj)")->required()->check(CLI::ExistingFile);
    cli.add_option("-o,--out", out, "Where to write the winning replay (default: level_N.replay here)");
    cli.add_option("--level", level, "The level's number (default: N of level_N.tmj)")->check(CLI::Range(1, 9999));
    cli.add_option("-j,--jobs", o.jobs, "Runs simulated at once (default: up to 4 cores)")->check(CLI::Range(1, 256));
    cli.add_option("--beam", o.beam, "Runs kept after each chunk")->check(CLI::Range(1, 512));
    cli.add_option("--chunk", o.chunkFrames, "Frames of one chunk of input")->check(CLI::Range(2, 64));
    cli.add_option("--max-frames", o.maxFrames, "Frames of play the search may take")->check(CLI::Range(60, 100000));
    cli.add_option("--patience", o.patience, "Chunks without a better run before it gives up")->check(CLI::Range(1, 100000));
    cli.add_option("--rebase-every", o.rebaseEvery, "Chunks between replays of the beam from a shallow run, which keep forks cheap (0: never)")->check(CLI::Range(0, 100000));
    cli.add_option("--exe", exe, "The game's executable that checks the replay (default: rollbound beside this tool)");
    cli.add_option("--report", reportDir, "Where a failed search leaves its best replay and screenshot (default: the output's folder)");
    // Kept apart from o.fromX, because 0 is a valid position: whether the option was given is what
    // counts, and that is asked of fromXOpt after parsing.
    float fromX = 0;
    auto* fromOpt = cli.add_option("--from", o.fromReplay, "Start from an earlier replay of this level (a level grown at its end)")->check(CLI::ExistingFile);
    cli.add_option("--from-frame", o.fromFrame, "Play the earlier replay up to this frame")->needs(fromOpt)->check(CLI::Range(2, 100000));
    auto* fromXOpt = cli.add_option("--from-x", fromX, "Play the earlier replay until the ball reaches this x (tiles)")->needs(fromOpt);
    // The leading "!" makes the flag store false, so verify stays true unless it is given.
    cli.add_flag("!--no-verify", verify, "Do not play the replay with the game afterwards");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    if (*fromXOpt) o.fromX = fromX;
    // fromFrame 0 can only mean "not given", as the option accepts nothing below 2. Either stop
    // point is enough, and both may be given together.
    if (!o.fromReplay.empty() && o.fromFrame == 0 && !o.fromX) {
        std::fprintf(stderr, "levelbot: --from needs --from-frame or --from-x: where the earlier replay stops\n");
        return 2;
    }
    std::smatch m;
    // The matches in m point into this string, so it has to be a named variable that outlives
    // their use below.
    const std::string file = fs::path(map).filename().string();
    if (level == 0) {
        // The whole name must match, so "level_12.tmj" gives 12 while "old_level_12.tmj" is
        // refused. At most four digits also keep stoi from overflowing.
        if (!std::regex_match(file, m, std::regex(R"(level_([0-9]{1,4})\.tmj)"))) {
            std::fprintf(stderr, "levelbot: %s is not named level_N.tmj; give --level N\n", map.c_str());
            return 2;
        }
        level = std::stoi(m[1]);
    }
    if (out.empty()) out = "level_" + std::to_string(level) + ".replay";
    // Goes two folders up from the tool's own: build/tools/levelbot/levelbot leads to
    // build/app/rollbound.
    if (exe.empty()) exe = (fs::path(argv[0]).parent_path() / ".." / ".." / "app" / "rollbound").lexically_normal().string();
    // Made absolute first, because a bare "level_3.replay" has no parent folder to take.
    if (reportDir.empty()) reportDir = fs::absolute(out).parent_path().string();

    std::string error;
    std::optional<game::TiledMap> tiled = game::TiledMap::LoadFile(map, error);
    if (!tiled) {
        std::fprintf(stderr, "levelbot: %s\n", error.c_str());
        return 2;
    }
    std::optional<Hints> hints = ReadHints(*tiled, error);
    if (!hints) {
        std::fprintf(stderr, "levelbot: %s\n", error.c_str());
        return 2;
    }
    o.hints = *hints;
    // The game run later takes the parent folder of this path as its level folder, which a bare
    // file name would leave empty.
    o.mapPath = fs::absolute(map).string();
    o.level = level;
    o.replayOut = out;
    const std::string bestReplay = (fs::path(reportDir) / ("level_" + std::to_string(level) + ".best.replay")).string();
    o.bestOut = bestReplay;
    o.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed after each line, so progress shows at once even when the output is a pipe or a
        // file.
        std::fflush(stdout);
    };
    // The game's own log lines would drown the progress; errors still show.
    Log::SetMinimumLevel(LogLevel::Error);

    const SearchResult r = Search(o);
    // The floor of one millisecond keeps the rates finite when the search ends at once.
    std::printf("figures: %lld frames simulated in %.1f s on %d jobs: %.0f frames/s, %.0f frames/s per job; %lld played again to check\n",
                static_cast<long long>(r.framesSimulated), r.seconds, o.jobs, r.framesSimulated / std::max(r.seconds, 1e-3),
                r.framesSimulated / std::max(r.seconds, 1e-3) / o.jobs, static_cast<long long>(r.framesChecked));
    // Tested before solved: with an error the level was not played at all, so there is no best run
    // to report.
    if (!r.error.empty()) {
        std::fprintf(stderr, "levelbot: %s\n", r.error.c_str());
        return 1;
    }
    // Starts with the winning replay; the failure branch below swaps in the best run's replay
    // before taking the picture.
    VerifyOptions v{.exe = exe, .replay = out, .mapPath = o.mapPath, .level = level};
    if (!r.solved) {
        std::printf("not solved. best run: frame %d, ball at %.1f,%.1f, stars %d/%d, deaths %d, hp %d\n", r.best.frame,
                    r.best.ball.x, r.best.ball.y, r.best.stars, r.starCount, r.best.deaths, r.best.hp);
        std::printf("furthest right: %.1f,%.1f at frame %d with %d stars\n", r.furthest.ball.x, r.furthest.ball.y,
                    r.furthest.frame, r.furthest.stars);
        for (Vector2 d : r.deaths) std::printf("a run died at %.1f,%.1f\n", d.x, d.y);
        if (fs::exists(bestReplay)) {
            std::printf("best run's replay: %s\n", bestReplay.c_str());
            v.replay = bestReplay;
            const std::string shot = (fs::path(reportDir) / ("level_" + std::to_string(level) + ".best.png")).string();
            // A failed picture is only reported, as the exit code is 1 on this path either way.
            if (Screenshot(v, r.best.frame, shot, error)) std::printf("its last frame: %s\n", shot.c_str());
            else std::fprintf(stderr, "levelbot: no screenshot: %s\n", error.c_str());
        }
        return 1;
    }
    // Play runs at 60 frames a second, so a win at frame 900 is shown as 15.0 s.
    std::printf("solved: won with %d/%d stars at frame %d (%.1f s of play), %d deaths; replay %s\n", r.best.stars,
                r.starCount, r.best.frame, r.best.frame / 60.0, r.best.deaths, out.c_str());
    if (!verify) return 0;
    // Runs for the frame limit in the replay's header, not just up to the winning frame of the
    // search.
    const VerifyResult checked = VerifyReplay(v, r.replayFrames);
    if (!checked.won) {
        std::fprintf(stderr, "levelbot: the game did not win with %s: %s\n", out.c_str(), checked.error.c_str());
        return 1;
    }
    // Winning is not enough: the game's own record must show the full star count. A save that
    // could not be read counts as 0 stars here.
    if (checked.stars != r.starCount) {
        std::fprintf(stderr, "levelbot: the game won with %s but took %d of %d stars\n", out.c_str(), checked.stars, r.starCount);
        return 1;
    }
    std::printf("checked: %s wins level %d with %d/%d stars under %s --replay\n", out.c_str(), level, checked.stars,
                r.starCount, exe.c_str());
    return 0;
}
