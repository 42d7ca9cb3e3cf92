#include "Search.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/input/InputReplay.h"

namespace rb::levelbot {

namespace {

constexpr int kMaxChunk = 64;
constexpr int kMaxStars = 32;
constexpr int kExitMargin = 60;  // frames a replay's limit allows past its win

// One chunk of input: per frame, bit 0 left, bit 1 right, bit 2 jump.
struct Plan {
    int frames = 0;
    uint8_t held[kMaxChunk] = {};
};

enum class CommandKind : int32_t { Extend, Quit, Write, Replay };
struct Command {
    CommandKind kind = CommandKind::Quit;
    int32_t child = 0;
    int32_t frames = 0;  // Write: the header's frame limit
    Plan plan;
    char path[512] = {};  // Write: the replay; Replay: the held buttons of every frame, one byte each
};

enum class ReportKind : int32_t { Result, Gone, Written, Info };
struct Report {
    ReportKind kind = ReportKind::Result;
    int32_t id = 0;
    int32_t ok = 1;
    Probe probe;
    bool jumpHeld = false;
    // Info: what the level holds.
    int32_t stars = 0;
    Vector2 starAt[kMaxStars];
    bool hasExit = false;
    Vector2 exit;
    bool hasArena = false;
    Vector2 arena;
    char error[256] = {};
};
static_assert(std::is_trivially_copyable_v<Command> && std::is_trivially_copyable_v<Report>);

Held Decode(uint8_t bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }
uint8_t Encode(Held h) { return static_cast<uint8_t>((h.left ? 1 : 0) | (h.right ? 2 : 0) | (h.jump ? 4 : 0)); }

// Held buttons of frames, one byte each, as a run played from a file reads them.
bool WriteHeld(const std::string& path, const uint8_t* held, size_t frames) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(held, 1, frames, out) == frames;
    return std::fclose(out) == 0 && written;
}

// Whether a run's input starts with all of another's.
bool Extends(const std::vector<uint8_t>& history, const std::vector<uint8_t>& from) {
    return history.size() >= from.size() && std::equal(from.begin(), from.end(), history.begin());
}

// A run played again from the same input must end where it first did.
bool EndsTheSame(const Probe& first, const Probe& again) {
    return first.frame == again.frame && first.ball == again.ball && first.stars == again.stars;
}

bool SendAll(int fd, const void* data, size_t size) { return send(fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size); }

template <class T>
bool Receive(int fd, T& out) {
    const ssize_t n = recv(fd, &out, sizeof out, 0);
    return n == static_cast<ssize_t>(sizeof out);
}

sockaddr_un Address(const std::string& name) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // Abstract: nothing on disk to clean up, gone with the coordinator.
    std::memcpy(a.sun_path + 1, name.data(), std::min(name.size(), sizeof a.sun_path - 2));
    return a;
}

int Connect(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_un a = Address(name);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

Report ResultOf(int id, const LevelSim& sim, bool jumpHeld) {
    Report r;
    r.kind = ReportKind::Result;
    r.id = id;
    r.probe = sim.probe();
    r.jumpHeld = jumpHeld;
    return r;
}

// A run paused at the end of a chunk: it waits for the coordinator to fork its next chunks,
// to write its replay, or to let it go.
[[noreturn]] void NodeLoop(const std::string& socketName, int fd, LevelSim& sim, bool jumpHeld) {
    std::map<pid_t, int> children;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 200);
        // A child that ended before it reported (a crash in the game) is told as gone.
        for (pid_t pid; (pid = waitpid(-1, nullptr, WNOHANG)) > 0;) {
            auto it = children.find(pid);
            if (it == children.end()) continue;
            Report gone;
            gone.kind = ReportKind::Gone;
            gone.id = it->second;
            SendAll(fd, &gone, sizeof gone);
            children.erase(it);
        }
        if (ready <= 0) continue;
        Command c;
        if (!Receive(fd, c)) _exit(0);  // the coordinator is gone
        if (c.kind == CommandKind::Quit) _exit(0);
        if (c.kind == CommandKind::Write) {
            Report r;
            r.kind = ReportKind::Written;
            r.id = c.child;
            std::string error;
            const std::string path(c.path, strnlen(c.path, sizeof c.path));
            r.ok = sim.Replay(c.frames).Save(path, error) ? 1 : 0;
            std::snprintf(r.error, sizeof r.error, "%s", error.c_str());
            SendAll(fd, &r, sizeof r);
            continue;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            Report failed;
            failed.kind = ReportKind::Gone;
            failed.id = c.child;
            SendAll(fd, &failed, sizeof failed);
            continue;
        }
        if (pid > 0) {
            children[pid] = c.child;
            continue;
        }
        close(fd);
        bool jump = jumpHeld;
        std::vector<uint8_t> frames(c.plan.held, c.plan.held + c.plan.frames);
        if (c.kind == CommandKind::Replay) {
            std::FILE* in = std::fopen(c.path, "rb");
            if (!in) _exit(1);
            frames.clear();
            for (int b; (b = std::fgetc(in)) != EOF;) frames.push_back(static_cast<uint8_t>(b));
            std::fclose(in);
        }
        for (size_t f = 0; f < frames.size() && !sim.probe().won && !sim.probe().lost; ++f) {
            const Held h = Decode(frames[f]);
            sim.Step(h);
            jump = h.jump;
        }
        const int up = Connect(socketName);
        if (up < 0) _exit(1);
        const Report r = ResultOf(c.child, sim, jump);
        if (!SendAll(up, &r, sizeof r)) _exit(1);
        NodeLoop(socketName, up, sim, jump);
    }
}

// Plays the start of an earlier replay of this level, so a search for a level grown at its end
// begins where that replay stood instead of from the first frame. Appends the held buttons of
// every frame played to `held`.
bool PlayEarlierReplay(LevelSim& sim, const SearchOptions& o, std::vector<uint8_t>& held, std::string& error) {
    std::optional<InputReplay> replay = InputReplay::Load(o.fromReplay, error);
    if (!replay) return false;
    if (!replay->segments.empty()) {
        error = o.fromReplay + ": a replay of several scenes cannot start a search";
        return false;
    }
    Held h;
    size_t next = 0;
    const auto& events = replay->events;
    const uint64_t lastStamp = events.empty() ? 0 : events.back().frame;
    for (;;) {
        const Probe& p = sim.probe();
        if (o.fromFrame > 0 && p.frame >= o.fromFrame) return true;
        if (o.fromX && p.ball.x >= *o.fromX) return true;
        if (p.won || p.lost) {
            error = o.fromReplay + (p.won ? " wins" : " loses") + " the level at frame " + std::to_string(p.frame) +
                    " before its start ends (move the gate past where it stops, or stop it sooner)";
            return false;
        }
        // The replay's events are stamped with the engine frame that first sees them.
        const uint64_t stamp = sim.nextStamp();
        if (next == events.size() && stamp > lastStamp + static_cast<uint64_t>(std::max(replay->header.frames, 0))) {
            error = o.fromReplay + " ends at frame " + std::to_string(p.frame) + " with the ball at x " +
                    std::to_string(p.ball.x) + ", before the point it was to play to";
            return false;
        }
        for (; next < events.size() && events[next].frame <= stamp; ++next) {
            const InputEvent& e = events[next].event;
            if (e.type != InputEvent::Type::ActionDown && e.type != InputEvent::Type::ActionUp) continue;
            const bool down = e.type == InputEvent::Type::ActionDown;
            if (e.action == Action::Left) h.left = down;
            if (e.action == Action::Right) h.right = down;
            if (e.action == Action::Jump) h.jump = down;
        }
        sim.Step(h);
        held.push_back(Encode(h));
    }
}

[[noreturn]] void RootProcess(const std::string& socketName, const SearchOptions& o, const std::string& prefixFile) {
    // The coordinator's log sink and files are its own; a run keeps quiet.
    Log::SetMinimumLevel(LogLevel::Error);
    std::unique_ptr<LevelSim> sim;
    Report info;
    info.kind = ReportKind::Info;
    try {
        sim = std::make_unique<LevelSim>(o.mapPath, o.level);
    } catch (const std::exception& e) {
        info.ok = 0;
        std::snprintf(info.error, sizeof info.error, "%s", e.what());
    }
    const int fd = Connect(socketName);
    if (fd < 0) _exit(1);
    if (sim) {
        info.stars = static_cast<int32_t>(std::min<size_t>(sim->stars().size(), kMaxStars));
        for (int i = 0; i < info.stars; ++i) info.starAt[i] = sim->stars()[i].position;
        info.hasExit = sim->hasExit();
        info.exit = sim->exitPoint();
        info.hasArena = sim->arenaPoint().has_value();
        info.arena = sim->arenaPoint().value_or(Vector2{});
        info.probe = sim->probe();
    }
    std::vector<uint8_t> prefix;
    if (sim && !o.fromReplay.empty()) {
        std::string error;
        if (!PlayEarlierReplay(*sim, o, prefix, error)) {
            info.ok = 0;
            std::snprintf(info.error, sizeof info.error, "%s", error.c_str());
            sim.reset();
        } else if (!WriteHeld(prefixFile, prefix.data(), prefix.size())) {
            info.ok = 0;
        }
        if (!info.ok && !info.error[0]) std::snprintf(info.error, sizeof info.error, "cannot write %s", prefixFile.c_str());
    }
    SendAll(fd, &info, sizeof info);
    if (!sim) _exit(0);
    const Report r = ResultOf(0, *sim, !prefix.empty() && Decode(prefix.back()).jump);
    SendAll(fd, &r, sizeof r);
    NodeLoop(socketName, fd, *sim, false);
}

struct Node {
    int fd = -1;
    Probe probe;
    bool jumpHeld = false;
    double score = 0;
    std::vector<uint8_t> history;  // held buttons of every frame after the first
};

// A coarse cell of the level: where a run is, with which stars and how far into the boss's
// health. New cells are worth a look even when they score worse: the way to a star often leads
// away from it first, and each blow opens the arena to be explored again.
auto CellKey(const Probe& p) {
    return std::make_tuple(std::lround(p.ball.x), std::lround(p.ball.y), p.starMask,
                           p.bossBeaten ? -1L : std::lround(p.bossHealth * 100));
}

// The chunks tried from a run: right, nothing or left, each with no jump, a held jump, a
// fresh press held to the end, or a short tap; near a jump hint, presses at later frames too.
std::vector<Plan> Chunks(int frames, bool nearJump) {
    std::vector<std::pair<int, int>> jumps = {{-1, 0}, {0, frames}, {1, frames}, {1, 5}};
    if (nearJump)
        for (int at = 3; at < frames; at += 2) jumps.push_back({at, frames});
    std::vector<Plan> plans;
    for (uint8_t dir : {uint8_t{2}, uint8_t{0}, uint8_t{1}})
        for (auto [from, to] : jumps) {
            Plan p;
            p.frames = frames;
            for (int f = 0; f < frames; ++f) p.held[f] = dir | ((from >= 0 && f >= from && f < to) ? 4 : 0);
            plans.push_back(p);
        }
    return plans;
}

// Runs that end in the same place, moving the same way, with the same stars, are one.
auto StateKey(const Node& n) {
    const Probe& p = n.probe;
    return std::make_tuple(std::lround(p.ball.x * 4), std::lround(p.ball.y * 4), std::lround(p.velocity.x),
                           std::lround(p.velocity.y / 2), p.starMask, p.deaths, n.jumpHeld);
}

class Coordinator {
public:
    explicit Coordinator(const SearchOptions& o) : o_(o) {}
    SearchResult Run();

private:
    void Say(const std::string& line) const {
        if (o_.log) o_.log(line);
    }
    // Waits for reports; false when nothing came for far too long.
    bool Pump(int timeoutMs);
    void Handle(int fd);
    void Quit(int id);
    void Dispatch();
    // Runs the queue to its end; false when the runs stopped reporting.
    bool Drain();
    // Plays the newest stretch of a run of the beam again from the run it came from at the last
    // check, and compares the ends; that run becomes the next check's start. False with `error`
    // when they differ.
    bool CheckStretch(const std::vector<int>& beam, int& nextId, std::string& error);
    // Plays each run of the beam again from a shallow run and goes on with the copies: every
    // fork of a fork lengthens the chain of memory maps the kernel copies at the next fork, so a
    // long search would slow with its depth. The copies are compared with what they copy.
    bool Rebase(std::vector<int>& beam, int& nextId, std::string& error);
    int base_ = 0;                // the shallow run the last rebase made; the first run before
    int anchor_ = 0;              // where the next check plays from: a run kept alive for it
    int64_t checkedFrames_ = 0;   // frames of play checked so far
    std::set<decltype(CellKey(Probe{}))> visited_;
    std::string tempDir_;

    const SearchOptions& o_;
    std::string socketName_;
    int listen_ = -1;
    std::vector<int> fds_;                 // connections, reported or not yet
    std::map<int, int> idOfFd_;
    std::map<int, Node> nodes_;            // live runs by id
    std::map<int, Node> stageResults_;     // this chunk's new runs
    std::set<int> outstanding_;            // asked for, not reported yet
    std::deque<std::tuple<int, int, Plan, std::string>> queue_;  // parent, child, chunk, or a whole run's file
    std::map<int, std::vector<uint8_t>> pendingHistory_;  // what each asked-for run will have played
    std::map<int, int64_t> replayLength_;                 // frames a run played from a file plays
    std::optional<Report> info_;
    std::optional<Report> written_;
    bool rootUp_ = false;
    int64_t frames_ = 0;
};

void Coordinator::Quit(int id) {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) return;
    Command c;
    c.kind = CommandKind::Quit;
    SendAll(it->second.fd, &c, sizeof c);
    nodes_.erase(it);
}

void Coordinator::Dispatch() {
    while (!queue_.empty() && static_cast<int>(outstanding_.size()) < o_.jobs) {
        auto [parent, child, plan, file] = queue_.front();
        queue_.pop_front();
        auto it = nodes_.find(parent);
        if (it == nodes_.end()) continue;
        Command c;
        c.kind = file.empty() ? CommandKind::Extend : CommandKind::Replay;
        c.child = child;
        c.plan = plan;
        std::snprintf(c.path, sizeof c.path, "%s", file.c_str());
        if (!SendAll(it->second.fd, &c, sizeof c)) continue;
        outstanding_.insert(child);
        frames_ += file.empty() ? plan.frames : replayLength_[child];
        replayLength_.erase(child);
    }
}

void Coordinator::Handle(int fd) {
    Report r;
    if (!Receive(fd, r)) {
        close(fd);
        fds_.erase(std::remove(fds_.begin(), fds_.end(), fd), fds_.end());
        idOfFd_.erase(fd);
        return;
    }
    switch (r.kind) {
        case ReportKind::Info:
            info_ = r;
            break;
        case ReportKind::Result: {
            idOfFd_[fd] = r.id;
            Node n{fd, r.probe, r.jumpHeld, 0, {}};
            if (r.id == 0) {
                rootUp_ = true;
                nodes_[0] = n;
            } else if (outstanding_.erase(r.id)) {
                n.history = std::move(pendingHistory_[r.id]);
                pendingHistory_.erase(r.id);
                // A run stops at its win or loss, maybe before the end of its chunk.
                n.history.resize(std::min<size_t>(n.history.size(), std::max(0, r.probe.frame - 1)));
                stageResults_[r.id] = n;
                nodes_[r.id] = n;
            }
            break;
        }
        case ReportKind::Gone:
            outstanding_.erase(r.id);
            pendingHistory_.erase(r.id);
            break;
        case ReportKind::Written:
            written_ = r;
            break;
    }
}

bool Coordinator::Drain() {
    Dispatch();
    while (!queue_.empty() || !outstanding_.empty()) {
        if (!Pump(120000)) return false;
        Dispatch();
    }
    return true;
}

bool Coordinator::CheckStretch(const std::vector<int>& beam, int& nextId, std::string& error) {
    const auto start = nodes_.find(anchor_);
    if (start == nodes_.end()) return true;
    const std::vector<uint8_t>& from = start->second.history;
    std::optional<int> pick;
    for (int id : beam)
        if (id != anchor_ && Extends(nodes_[id].history, from)) {
            pick = id;
            break;
        }
    const int previous = anchor_;
    anchor_ = beam.empty() ? anchor_ : beam[0];
    if (!pick) return true;  // the beam left that run's line: the next stretch is checked instead
    const Node& run = nodes_[*pick];
    const std::string file = tempDir_ + "/run_" + std::to_string(nextId) + ".held";
    const size_t tail = run.history.size() - from.size();
    if (!WriteHeld(file, run.history.data() + from.size(), tail)) {
        error = "cannot write " + file;
        return false;
    }
    const int again = nextId++;
    pendingHistory_[again] = run.history;
    replayLength_[again] = static_cast<int64_t>(tail);
    stageResults_.clear();
    queue_.emplace_back(previous, again, Plan{}, file);
    if (!Drain()) {
        error = "no run reported for two minutes";
        return false;
    }
    std::remove(file.c_str());
    const auto it = stageResults_.find(again);
    if (it == stageResults_.end()) {
        error = "a run played again did not report";
        return false;
    }
    const Probe &was = run.probe, &now = it->second.probe;
    Quit(again);
    if (!EndsTheSame(was, now)) {
        char line[240];
        std::snprintf(line, sizeof line,
                      "the game is not deterministic: frames %d-%d played again end at %.3f,%.3f (frame %d), first at %.3f,%.3f (frame %d)",
                      start->second.probe.frame, was.frame, now.ball.x, now.ball.y, now.frame, was.ball.x, was.ball.y, was.frame);
        error = line;
        return false;
    }
    checkedFrames_ += static_cast<int64_t>(tail);
    return true;
}

bool Coordinator::Rebase(std::vector<int>& beam, int& nextId, std::string& error) {
    const auto extends = [this](const Node& n, int from) {
        const auto it = nodes_.find(from);
        return it != nodes_.end() && Extends(n.history, it->second.history);
    };
    std::map<int, std::pair<int, size_t>> copyOf;  // run -> its copy and the frames it plays
    std::vector<std::string> files;
    stageResults_.clear();
    for (int id : beam) {
        const Node& n = nodes_[id];
        const int from = base_ != 0 && extends(n, base_) ? base_ : 0;
        if (!extends(n, from)) continue;  // never: every run starts where the first one stood
        const size_t skip = nodes_[from].history.size(), tail = n.history.size() - skip;
        const int copy = nextId++;
        const std::string file = tempDir_ + "/rebase_" + std::to_string(copy) + ".held";
        if (!WriteHeld(file, n.history.data() + skip, tail)) {
            error = "cannot write " + file;
            return false;
        }
        files.push_back(file);
        pendingHistory_[copy] = n.history;
        replayLength_[copy] = static_cast<int64_t>(tail);
        queue_.emplace_back(from, copy, Plan{}, file);
        copyOf[id] = {copy, tail};
    }
    const bool drained = Drain();
    for (const std::string& f : files) std::remove(f.c_str());
    if (!drained) {
        error = "no run reported for two minutes";
        return false;
    }
    for (int& id : beam) {
        const auto copy = copyOf.find(id);
        if (copy == copyOf.end()) continue;
        const auto [copyId, tail] = copy->second;
        const auto it = stageResults_.find(copyId);
        if (it == stageResults_.end()) {
            error = "a run played again did not report";
            return false;
        }
        const Probe &was = nodes_[id].probe, &now = it->second.probe;
        if (!EndsTheSame(was, now)) {
            char line[240];
            std::snprintf(line, sizeof line,
                          "the game is not deterministic: a run played again to frame %d ends at %.3f,%.3f, first at %.3f,%.3f",
                          was.frame, now.ball.x, now.ball.y, was.ball.x, was.ball.y);
            error = line;
            return false;
        }
        checkedFrames_ += static_cast<int64_t>(tail);
        nodes_[copyId].score = nodes_[id].score;
        id = copyId;
    }
    if (!beam.empty()) base_ = beam[0];
    return true;
}

bool Coordinator::Pump(int timeoutMs) {
    std::vector<pollfd> polls{{listen_, POLLIN, 0}};
    for (int fd : fds_) polls.push_back({fd, POLLIN, 0});
    const int ready = poll(polls.data(), polls.size(), timeoutMs);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (ready <= 0) return false;
    if (polls[0].revents & POLLIN) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) fds_.push_back(fd);
    }
    for (size_t i = 1; i < polls.size(); ++i)
        if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) Handle(polls[i].fd);
    return true;
}

SearchResult Coordinator::Run() {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    SearchResult result;
    auto elapsed = [&started] { return std::chrono::duration<double>(clock::now() - started).count(); };

    // Orphaned runs (their parent let go first) come to us to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    static int counter = 0;
    socketName_ = "rollbound-levelbot-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    listen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(socketName_);
    if (listen_ < 0 || bind(listen_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, 128) != 0) {
        result.error = std::string("cannot open the bot's socket: ") + std::strerror(errno);
        return result;
    }
    std::string pattern = "/tmp/levelbot-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        result.error = "cannot make a temporary folder";
        return result;
    }
    tempDir_ = pattern;
    std::fflush(nullptr);
    const pid_t root = fork();
    if (root == 0) {
        close(listen_);
        RootProcess(socketName_, o_, tempDir_ + "/prefix.held");
    }
    if (root < 0) {
        result.error = "cannot fork the first run";
        return result;
    }
    auto finish = [&] {
        for (auto& [id, n] : std::map<int, Node>(nodes_)) Quit(id);
        for (int fd : fds_) close(fd);
        close(listen_);
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
        // Every run has been told to go; wait for them so nothing is left behind.
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        result.framesSimulated = frames_;
        result.framesChecked = checkedFrames_;
        result.seconds = elapsed();
        return result;
    };

    while (!rootUp_ && !(info_ && !info_->ok)) {
        if (!Pump(60000)) {
            result.error = o_.mapPath + ": the level did not start";
            return finish();
        }
    }
    if (info_ && !info_->ok) {
        result.error = info_->error;
        return finish();
    }
    if (!o_.fromReplay.empty()) {
        std::FILE* in = std::fopen((tempDir_ + "/prefix.held").c_str(), "rb");
        for (int b; in && (b = std::fgetc(in)) != EOF;) nodes_[0].history.push_back(static_cast<uint8_t>(b));
        if (in) std::fclose(in);
        Say("played " + o_.fromReplay + " to frame " + std::to_string(nodes_[0].probe.frame) + ", ball at x " +
            std::to_string(static_cast<int>(nodes_[0].probe.ball.x)) + " with " + std::to_string(nodes_[0].probe.stars) + " stars");
    }
    std::vector<StarInfo> stars;
    for (int i = 0; i < info_->stars; ++i) stars.push_back({info_->starAt[i]});
    result.starCount = info_->stars;
    Scorer scorer(stars, info_->hasExit ? std::optional<Vector2>(info_->exit) : std::nullopt, o_.hints, nodes_[0].probe.hp);
    if (info_->hasArena) scorer.SetArena(info_->arena);
    nodes_[0].score = scorer.Score(nodes_[0].probe);
    Say("level " + std::to_string(o_.level) + ": " + std::to_string(stars.size()) + " stars, exit " +
        (info_->hasExit ? "at " + std::to_string(static_cast<int>(info_->exit.x)) + "," + std::to_string(static_cast<int>(info_->exit.y)) : "missing") +
        (o_.hints.route.empty() ? ", no route hint" : ", route of " + std::to_string(o_.hints.route.size()) + " points"));

    std::vector<int> beam{0};
    Node best = nodes_[0], furthest = nodes_[0];
    int bestStars = 0, sinceBetter = 0, nextId = 1, stage = 0;
    double lastLine = 0;
    std::optional<int> solvedId;
    while (!solvedId) {
        ++stage;
        // A run the gate has taken with every star only waits for its win: it goes on alone.
        for (int id : beam)
            if (nodes_[id].probe.exiting && nodes_[id].probe.stars == nodes_[id].probe.starCount) beam = {id};
        for (int id : beam) {
            const Node& n = nodes_[id];
            std::vector<Plan> plans = Chunks(o_.chunkFrames, scorer.NearJumpHint(n.probe.ball, 2.5f));
            if (n.probe.exiting) {
                plans.assign(1, Plan{});
                plans[0].frames = o_.chunkFrames;
            }
            for (const Plan& p : plans) {
                std::vector<uint8_t>& h = pendingHistory_[nextId];
                h = n.history;
                h.insert(h.end(), p.held, p.held + p.frames);
                queue_.emplace_back(id, nextId++, p, std::string());
            }
        }
        stageResults_.clear();
        Dispatch();
        if (!Drain()) {
            result.error = "no run reported for two minutes";
            return finish();
        }
        // The next beam: the best distinct runs of this chunk.
        std::vector<std::pair<double, int>> ranked;
        for (auto& [id, n] : stageResults_) {
            n.score = scorer.Score(n.probe);
            nodes_[id].score = n.score;
            ranked.emplace_back(-n.score, id);
            if (scorer.Solved(n.probe) && (!solvedId || n.probe.frame < nodes_[*solvedId].probe.frame)) solvedId = id;
            if (n.probe.ball.x > furthest.probe.ball.x && !n.probe.lost) furthest = n;
            if (n.probe.deaths > 0 && result.deaths.size() < 8 && n.probe.deaths == 1 &&
                std::none_of(result.deaths.begin(), result.deaths.end(),
                             [&n](Vector2 d) { return Vector2::Distance(d, n.probe.lastDeath) < 2; }))
                result.deaths.push_back(n.probe.lastDeath);
        }
        std::sort(ranked.begin(), ranked.end());
        // Half the beam goes on with the best runs, the other half with runs that reached a
        // cell no run had reached before (best first), so a dead end of the score is left.
        std::vector<int> next;
        std::set<decltype(StateKey(Node{}))> seen;
        const int exploit = std::max(1, o_.beam / 2);
        for (auto [negScore, id] : ranked) {
            if (static_cast<int>(next.size()) >= exploit || negScore >= Scorer::kWin) break;
            if (seen.insert(StateKey(nodes_[id])).second) next.push_back(id);
        }
        std::set<decltype(CellKey(Probe{}))> fresh;
        for (auto [negScore, id] : ranked) {
            if (static_cast<int>(next.size()) >= o_.beam || negScore >= Scorer::kWin) break;
            const auto cell = CellKey(nodes_[id].probe);
            if (visited_.count(cell) || !fresh.insert(cell).second) continue;
            if (seen.insert(StateKey(nodes_[id])).second) next.push_back(id);
        }
        for (auto [negScore, id] : ranked) {
            if (static_cast<int>(next.size()) >= o_.beam || negScore >= Scorer::kWin) break;
            if (std::find(next.begin(), next.end(), id) == next.end() && seen.insert(StateKey(nodes_[id])).second)
                next.push_back(id);
        }
        for (auto& [negScore, id] : ranked) visited_.insert(CellKey(nodes_[id].probe));
        // Now and then the newest stretch of a run is played again from where it was at the
        // last check: the game must play the same input the same way. Each stretch is played
        // once, so the check grows with the level's length, not with its square.
        if (o_.checkEvery > 0 && stage % o_.checkEvery == 0 && !solvedId) {
            std::string why;
            if (!CheckStretch(next, nextId, why)) {
                result.error = why;
                return finish();
            }
        }
        if (o_.rebaseEvery > 0 && stage % o_.rebaseEvery == 0 && !solvedId && !next.empty()) {
            std::string why;
            if (!Rebase(next, nextId, why)) {
                result.error = why;
                return finish();
            }
        }
        std::set<int> keep(next.begin(), next.end());
        keep.insert(anchor_);  // where the next check plays from
        keep.insert(0);        // where a rebase plays from
        keep.insert(base_);
        if (solvedId) keep.insert(*solvedId);
        for (auto& [id, n] : std::map<int, Node>(nodes_))
            if (!keep.count(id)) Quit(id);
        beam = next;
        if (beam.empty() && !solvedId) {
            const Probe& last = ranked.empty() ? nodes_[0].probe : stageResults_[ranked[0].second].probe;
            char line[200];
            std::snprintf(line, sizeof line, "every run ends here: the best %s at frame %d with %d/%zu stars, ball at %.1f,%.1f",
                          last.won ? "won" : last.lost ? "lost" : "stopped", last.frame, last.stars, stars.size(), last.ball.x, last.ball.y);
            Say(line);
            break;
        }
        if (!beam.empty() && nodes_[beam[0]].score > best.score + 0.25) {
            best = nodes_[beam[0]];
            sinceBetter = 0;
        } else {
            ++sinceBetter;
        }
        const Probe& top = beam.empty() ? nodes_[*solvedId].probe : nodes_[beam[0]].probe;
        const bool starLine = top.stars > bestStars;
        bestStars = std::max(bestStars, top.stars);
        if (starLine || elapsed() - lastLine >= 2.0 || solvedId) {
            lastLine = elapsed();
            char line[256];
            std::snprintf(line, sizeof line,
                          "chunk %4d  frame %5d  ball %6.1f,%5.1f  stars %d/%zu  deaths %d  hp %d  %s  | %lld frames simulated, %.0f/s",
                          stage, top.frame, top.ball.x, top.ball.y, top.stars, stars.size(), top.deaths, top.hp,
                          solvedId ? "WON" : starLine ? "star taken" : "", static_cast<long long>(frames_), frames_ / std::max(elapsed(), 1e-3));
            std::string text = line;
            if (top.bossFight) {
                char boss[96];
                std::snprintf(boss, sizeof boss, "  | boss at %.1f,%.1f, health %.0f%%%s", top.boss.x, top.boss.y, top.bossHealth * 100,
                              top.bossStunned ? ", stunned" : "");
                text += boss;
            }
            Say(text);
        }
        if (solvedId) break;
        if (sinceBetter >= o_.patience) {
            Say("no better run in " + std::to_string(o_.patience) + " chunks; giving up");
            break;
        }
        if (top.frame >= o_.maxFrames) {
            Say("out of time: " + std::to_string(o_.maxFrames) + " frames of play");
            break;
        }
    }

    result.solved = solvedId.has_value();
    const int writeId = solvedId ? *solvedId : (!beam.empty() ? beam[0] : -1);
    if (solvedId) result.best = nodes_[*solvedId].probe;
    else result.best = best.probe;
    result.furthest = furthest.probe;
    const std::string out = solvedId ? o_.replayOut : o_.bestOut;
    if (writeId >= 0 && !out.empty() && nodes_.count(writeId)) {
        Command c;
        c.kind = CommandKind::Write;
        c.child = writeId;
        result.replayFrames = nodes_[writeId].probe.frame + (solvedId ? kExitMargin : 0);
        c.frames = result.replayFrames;
        std::snprintf(c.path, sizeof c.path, "%s", out.c_str());
        if (!solvedId) result.best = nodes_[writeId].probe;
        SendAll(nodes_[writeId].fd, &c, sizeof c);
        while (!written_ && Pump(30000)) {
        }
        if (!written_ || !written_->ok) result.error = "could not write " + out + (written_ ? ": " + std::string(written_->error) : "");
    }
    return finish();
}

}  // namespace

SearchResult Search(const SearchOptions& options) {
    Coordinator c(options);
    return c.Run();
}

}  // namespace rb::levelbot
