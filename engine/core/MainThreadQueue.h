#pragma once
// The one way work from other threads reaches game code: post from any thread, and the main
// loop runs everything posted at the start of the next frame, in order.
#include <functional>
#include <mutex>
#include <vector>

namespace rb {

class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        if (!work) return;  // an empty callable would throw on the main thread, far from its sender
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& w : batch) w();
    }
    size_t Pending() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace rb
