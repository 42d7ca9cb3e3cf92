/*
 * Checks the queue through which other threads hand work to the main thread: jobs wait until a
 * frame or a direct Drain runs them, in the order posted.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    constexpr int kPosts = 200;
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i)
            engine.mainThread().Post([&, i] {
                // These variables need no lock, since only the jobs touch them and the jobs run on
                // the main thread after the worker has been joined.
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                order.push_back(i);
            });
    });
    worker.join();
    engine.mainThread().Post(nullptr);  // ignored, never called
    EXPECT_TRUE(order.empty()) << "nothing runs until the next frame drains the queue";
    engine.RunFrames(1);
    ASSERT_EQ(order.size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(engine.mainThread().Pending(), 0u);
}

TEST(MainThreadQueue, PostsMadeWhileDrainingWaitForTheNextFrame) {
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    std::vector<uint64_t> ranAt;
    engine.mainThread().Post([&] {
        ranAt.push_back(engine.time().frameCount);
        // Posted during frame 1 and run in frame 2. If a drain took in new posts as well, a job
        // that posts itself again would never let the frame finish.
        engine.mainThread().Post([&] { ranAt.push_back(engine.time().frameCount); });
    });
    engine.RunFrames(2);
    EXPECT_EQ(ranAt, (std::vector<uint64_t>{1, 2}));
}

TEST(MainThreadQueue, ManyThreadsPostingAtOnceLoseNothing) {
    rb::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // The plain int is enough because Post only stores the job; the additions happen in
            // Drain, after the threads have ended.
            for (int i = 0; i < kEach; ++i) queue.Post([&] { ++total; });
        });
    for (auto& t : threads) t.join();
    queue.Drain();
    EXPECT_EQ(total, kThreads * kEach);
}
