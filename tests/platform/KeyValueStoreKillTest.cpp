// A process that saves in a loop is killed at random moments; every load afterwards must give
// a sound record at least as new as the last save the process saw complete.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::platform {
namespace {

using Json = nlohmann::json;

std::string CheckSeq(std::string_view text) {
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc["seq"].is_number_integer() || !doc["pad"].is_string()) return "wrong types";
    // The padding is derived from seq, so a record mixed from two saves shows.
    if (doc["pad"].get<std::string>() != std::string(2000 + doc["seq"].get<int64_t>() % 97, 'x')) return "torn";
    return {};
}

[[noreturn]] void SaveForever(const std::string& folder, int64_t first, int reportFd) {
    KeyValueStore store(folder);
    for (int64_t seq = first;; ++seq) {
        Json doc{{"seq", seq}, {"pad", std::string(2000 + seq % 97, 'x')}};
        if (!store.Save("ball_data_t1", doc.dump())) ::_exit(3);
        if (::write(reportFd, &seq, sizeof seq) != sizeof seq) ::_exit(4);
    }
}

TEST(KeyValueStoreKill, EveryLoadAfterAKillIsSoundAndNotOlderThanTheLastCompletedSave) {
    test::TempFolder dir;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pauseUs(0, 3000);
    constexpr int kKills = 220;
    int64_t lastCompleted = -1;
    int64_t next = 0;
    int killedMidWay = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Log::SetMinimumLevel(LogLevel::Error);
            SaveForever(dir.path(), next, fds[1]);
        }
        ::close(fds[1]);
        // Let it finish one save first, so every round makes progress however slow the disk
        // is, then kill it at a random moment of the saves that follow.
        int64_t seq = 0;
        if (::read(fds[0], &seq, sizeof seq) == sizeof seq) lastCompleted = seq;
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself, status " << status;
        while (::read(fds[0], &seq, sizeof seq) == sizeof seq) lastCompleted = seq;
        ::close(fds[0]);

        KeyValueStore store(dir.path());
        LoadResult r = store.Load("ball_data_t1", CheckSeq);
        ASSERT_TRUE(r.setAside.empty()) << "round " << round << ": a file was damaged";
        ASSERT_GE(lastCompleted, 0) << "round " << round << ": the child never finished a save";
        ASSERT_TRUE(r.document) << "round " << round;
        int64_t loaded = Json::parse(*r.document)["seq"].get<int64_t>();
        ASSERT_GE(loaded, lastCompleted) << "round " << round;
        ASSERT_EQ(r.source, LoadSource::Primary);
        if (loaded > lastCompleted) ++killedMidWay;
        next = loaded + 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("kills", kKills);
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_GE(lastCompleted, kKills - 1);
    std::printf("%d kills in %.1f s, %lld saves, %d kills between a save and its report\n", kKills, seconds,
                static_cast<long long>(lastCompleted), killedMidWay);
}

}  // namespace
}  // namespace rb::platform
